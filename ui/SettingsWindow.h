#pragma once

#include "settings/ISetWindow.h"
#include "ui/QtControls.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QSlider;

// fm_set: the settings dialog. It holds the recording source controls the
// start-up fills; the other pages join it with the dialog's own logic.
class SettingsWindow : public QWidget, public ISetWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    QWidget* Handle() override { return this; }
    ComboControl& cb_rd() override { return m_deviceControl; }
    ComboControl& cb_rdson() override { return m_lineControl; }
    TrackBarControl& tb_rd() override { return m_volumeControl; }
    int ScheduleMode() const override { return m_scheduleMode; }
    QDateTime date_time() const override;
    QDateTime Begintime() const override;
    QDateTime endtime() const override;

signals:
    // The user picked a row or moved the bar (never raised by the program).
    void cb_rdChange(int row);
    void cb_rdsonChange(int row);
    void tb_rdChange(int position);

private:
    QComboBox* m_cb_rd;
    QComboBox* m_cb_rdson;
    QSlider* m_tb_rd;
    ComboBoxControl m_deviceControl;
    ComboBoxControl m_lineControl;
    SliderControl m_volumeControl;
    // Off until the schedule is chosen in the dialog.
    int m_scheduleMode = 0;
    QDateTimeEdit* m_date_time;
    QDateTimeEdit* m_Begintime;
    QDateTimeEdit* m_endtime;
};
