#pragma once

#include <QDateTime>

class ISetWindow;
class SettingsIni;
class TAudioRecord2;

// The logic of the settings dialog fm_set: handlers of its controls.
class SettingsDialog {
public:
    SettingsDialog(ISetWindow& window, TAudioRecord2& capture, SettingsIni& settings);

    // Another capture device picked: record from it from now on, remember it
    // for the next start (rd/rd), and list its input lines.
    void cb_rdChange(int row);
    // Another input line picked: it becomes the recording source and the
    // volume bar shows its volume.
    void cb_rdsonChange(int row);
    // The volume bar moved by the user.
    void tb_rdChange(int position);

    // "ok" and before each new recording: check the format choices and save
    // the dialog's values to the store.
    void ApplySettings();
    // "default": put the factory values into the controls (saved only by ok).
    void ResetSettings();

    // The recording schedule as the dialog holds it now: 0 off, 1 every
    // day, 2 on the day of ScheduleDate; the pickers' current values.
    int ScheduleMode() const;
    QDateTime ScheduleDate() const;
    QDateTime ScheduleBegin() const;
    QDateTime ScheduleEnd() const;

private:
    ISetWindow& m_window;
    TAudioRecord2& m_capture;
    SettingsIni& m_settings;
};
