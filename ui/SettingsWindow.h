// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ISetWindow.h"
#include "ui/QtControls.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsDialog;

// fm_set: the settings dialog. A tree of nine pages on the left, the page
// with its title strip on the right; the skin ("options") draws the frame
// and the ok, cancel and default buttons around them. Modeless, on top of
// the other windows, centred on the main window at each show.
class SettingsWindow : public QWidget, public ISetWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The window it opens centred on.
    void SetCentreOn(QWidget* mainWindow) { m_centreOn = mainWindow; }
    // Where the skin wants the tree and pages (window coordinates); asked at
    // each show, after the skin is applied.
    void SetClientArea(std::function<QRect()> clientArea) { m_clientArea = std::move(clientArea); }
    // Sends the controls' events to the dialog's handlers.
    void Connect(SettingsDialog& logic);

    // The window's size and the place of the tree and pages until the skin
    // gives its own (the default skin's).
    static constexpr QSize kDefaultSize{380, 380};
    static constexpr QRect kDefaultClientArea{10, 34, 360, 300};
    static constexpr int kPageWidth = 221;
    static constexpr int kTitleHeight = 35;

    QWidget* Handle() override { return this; }
    QObject* EventSource() override { return this; }
    void Close() override { close(); }
    QRect FrameGeometry() const override { return frameGeometry(); }

    void ExpandOutputFormat() override;
    int SelectedNode() const override;
    void SelectNode(int node) override;
    void ShowPanel(SetPage page) override;
    TextControl& lb_name() override { return m_lb_name; }

    CheckControl& rb_time() override { return m_rb_time; }
    CheckControl& rb_cust() override { return m_rb_cust; }
    ComboControl& cb_format() override { return m_cb_format; }
    TextControl& ed_dir() override { return m_ed_dir; }

    ComboControl& cb_mp3_frequency() override { return m_cb_mp3_frequency; }
    ComboControl& cb_mp3_bitrate() override { return m_cb_mp3_bitrate; }
    ComboControl& cb_mp3_channel() override { return m_cb_mp3_channel; }
    UpDownControl& ud_mp3_quality() override { return m_ud_mp3_quality; }
    CheckControl& cb_vbr() override { return m_cb_vbr; }
    ComboControl& cb_mp3_vbr() override { return m_cb_mp3_vbr; }
    UpDownControl& ud_mp3_vbr() override { return m_ud_mp3_vbr; }

    ComboControl& cb_ogg_fre() override { return m_cb_ogg_fre; }
    ComboControl& cb_ogg_channel() override { return m_cb_ogg_channel; }
    ComboControl& cb_ogg_minbit() override { return m_cb_ogg_minbit; }
    ComboControl& cb_ogg_maxbit() override { return m_cb_ogg_maxbit; }
    CheckControl& cb_ogg_quality() override { return m_cb_ogg_quality; }
    UpDownControl& ud_ogg_quality() override { return m_ud_ogg_quality; }
    EnabledControl& edt_ogg_quality() override { return m_edt_ogg_quality; }

    CheckControl& rb_cdquality() override { return m_rb_cdquality; }
    CheckControl& rb_bestsuited() override { return m_rb_bestsuited; }
    CheckControl& rb_custom() override { return m_rb_custom; }
    ComboControl& cb_wav_frequency() override { return m_cb_wav_frequency; }
    ComboControl& cb_wav_bit() override { return m_cb_wav_bit; }
    ComboControl& cb_wav_channel() override { return m_cb_wav_channel; }

    ComboControl& cb_wma() override { return m_cb_wma; }
    ComboControl& cb_rawformat() override { return m_cb_rawformat; }
    ComboControl& cb_rawf() override { return m_cb_rawf; }
    ComboControl& cb_rawc() override { return m_cb_rawc; }
    ComboControl& cb_rawb() override { return m_cb_rawb; }

    ComboControl& cb_rd() override { return m_cb_rd; }
    ComboControl& cb_rdson() override { return m_cb_rdson; }
    TrackBarControl& tb_rd() override { return m_tb_rd; }

    CheckControl& RadioButton1() override { return m_RadioButton1; }
    CheckControl& RadioButton2() override { return m_RadioButton2; }
    CheckControl& RadioButton3() override { return m_RadioButton3; }
    DateTimeControl& date_time() override { return m_date_time; }
    DateTimeControl& Begintime() override { return m_Begintime; }
    DateTimeControl& endtime() override { return m_endtime; }

    ComboControl& ComboBox1() override { return m_ComboBox1; }
    ComboControl& ComboBox2() override { return m_ComboBox2; }
    ComboControl& ComboBox3() override { return m_ComboBox3; }
    ComboControl& ComboBox4() override { return m_ComboBox4; }

    // The page panel of a page, for tests and screenshots.
    QWidget* Panel(SetPage page) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Widgets;
    void BuildTree();
    void BuildPages();
    void PlaceContent();

    std::unique_ptr<Widgets> m_w;
    QPointer<QWidget> m_centreOn;
    std::function<QRect()> m_clientArea;

    LabelTextControl m_lb_name;
    ButtonCheckControl m_rb_time, m_rb_cust;
    ComboBoxControl m_cb_format;
    LineEditTextControl m_ed_dir;
    ComboBoxControl m_cb_mp3_frequency, m_cb_mp3_bitrate, m_cb_mp3_channel;
    UpDownSpinControl m_ud_mp3_quality;
    ButtonCheckControl m_cb_vbr;
    ComboBoxControl m_cb_mp3_vbr;
    UpDownSpinControl m_ud_mp3_vbr;
    ComboBoxControl m_cb_ogg_fre, m_cb_ogg_channel, m_cb_ogg_minbit, m_cb_ogg_maxbit;
    ButtonCheckControl m_cb_ogg_quality;
    UpDownSpinControl m_ud_ogg_quality;
    WidgetEnabledControl m_edt_ogg_quality;
    ButtonCheckControl m_rb_cdquality, m_rb_bestsuited, m_rb_custom;
    ComboBoxControl m_cb_wav_frequency, m_cb_wav_bit, m_cb_wav_channel;
    ComboBoxControl m_cb_wma, m_cb_rawformat, m_cb_rawf, m_cb_rawc, m_cb_rawb;
    ComboBoxControl m_cb_rd, m_cb_rdson;
    SliderControl m_tb_rd;
    ButtonCheckControl m_RadioButton1, m_RadioButton2, m_RadioButton3;
    DateTimeEditControl m_date_time, m_Begintime, m_endtime;
    ComboBoxControl m_ComboBox1, m_ComboBox2, m_ComboBox3, m_ComboBox4;
};
