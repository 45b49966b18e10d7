// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// In-memory windows of the settings dialog and the output directory chooser.

#include "settings/IDirWindow.h"
#include "settings/ISetWindow.h"
#include "tests/support/Fakes.h"

#include <QWidget>
#include <functional>

// The settings dialog's window in memory: every control a fake, the
// window itself a plain widget whose show and close reach the dialog.
class FakeSetWindow : public ISetWindow {
public:
    // The plain widget the dialog shows and closes.
    QWidget* Handle() override { return &widget; }
    // The same widget as Handle. The widget forwards nothing by itself, so any show or close the
    // dialog reacts to has to be observed through this object.
    QObject* EventSource() override { return &widget; }
    void Close() override { widget.close(); }
    // Fixed at the value of frame, not the widget's real geometry.
    QRect FrameGeometry() const override { return frame; }

    // Only records the request, in outputExpanded.
    void ExpandOutputFormat() override { outputExpanded = true; }
    // Returns -1 until the dialog calls SelectNode.
    int SelectedNode() const override { return selectedNode; }
    void SelectNode(int node) override { selectedNode = node; }
    void ShowPanel(SetPage page) override { visiblePanel = page; }
    // Each accessor returns a reference to a member fake, so values a test puts in a fake are the
    // ones the dialog reads, and what the dialog writes stays there for the test.
    TextControl& lb_name() override { return lb_name_; }

    CheckControl& rb_time() override { return rb_time_; }
    CheckControl& rb_cust() override { return rb_cust_; }
    ComboControl& cb_format() override { return cb_format_; }
    TextControl& ed_dir() override { return ed_dir_; }
    ComboControl& cb_mp3_frequency() override { return cb_mp3_frequency_; }
    ComboControl& cb_mp3_bitrate() override { return cb_mp3_bitrate_; }
    ComboControl& cb_mp3_channel() override { return cb_mp3_channel_; }
    UpDownControl& ud_mp3_quality() override { return ud_mp3_quality_; }
    CheckControl& cb_vbr() override { return cb_vbr_; }
    ComboControl& cb_mp3_vbr() override { return cb_mp3_vbr_; }
    UpDownControl& ud_mp3_vbr() override { return ud_mp3_vbr_; }
    ComboControl& cb_ogg_fre() override { return cb_ogg_fre_; }
    ComboControl& cb_ogg_channel() override { return cb_ogg_channel_; }
    ComboControl& cb_ogg_minbit() override { return cb_ogg_minbit_; }
    ComboControl& cb_ogg_maxbit() override { return cb_ogg_maxbit_; }
    CheckControl& cb_ogg_quality() override { return cb_ogg_quality_; }
    UpDownControl& ud_ogg_quality() override { return ud_ogg_quality_; }
    EnabledControl& edt_ogg_quality() override { return edt_ogg_quality_; }
    CheckControl& rb_cdquality() override { return rb_cdquality_; }
    CheckControl& rb_bestsuited() override { return rb_bestsuited_; }
    CheckControl& rb_custom() override { return rb_custom_; }
    ComboControl& cb_wav_frequency() override { return cb_wav_frequency_; }
    ComboControl& cb_wav_bit() override { return cb_wav_bit_; }
    ComboControl& cb_wav_channel() override { return cb_wav_channel_; }
    ComboControl& cb_wma() override { return cb_wma_; }
    ComboControl& cb_rawformat() override { return cb_rawformat_; }
    ComboControl& cb_rawf() override { return cb_rawf_; }
    ComboControl& cb_rawc() override { return cb_rawc_; }
    ComboControl& cb_rawb() override { return cb_rawb_; }
    // The device list, the line list and the volume bar return devices, lines and volume, named
    // for what tests put in them.
    ComboControl& cb_rd() override { return devices; }
    ComboControl& cb_rdson() override { return lines; }
    TrackBarControl& tb_rd() override { return volume; }
    CheckControl& RadioButton1() override { return RadioButton1_; }
    CheckControl& RadioButton2() override { return RadioButton2_; }
    CheckControl& RadioButton3() override { return RadioButton3_; }
    DateTimeControl& date_time() override { return date_time_; }
    DateTimeControl& Begintime() override { return Begintime_; }
    DateTimeControl& endtime() override { return endtime_; }
    ComboControl& ComboBox1() override { return ComboBox1_; }
    ComboControl& ComboBox2() override { return ComboBox2_; }
    ComboControl& ComboBox3() override { return ComboBox3_; }
    ComboControl& ComboBox4() override { return ComboBox4_; }

    QWidget widget;
    // Left 400, top 300, 380 wide and 370 high, until a test changes it.
    QRect frame{400, 300, 380, 370};
    bool outputExpanded = false;
    int selectedNode = -1;
    // Stays pl_about until the dialog calls ShowPanel.
    SetPage visiblePanel = SetPage::pl_about;
    // Each fake is named after its accessor plus a trailing underscore.
    fake::TextField lb_name_, ed_dir_;
    fake::Check rb_time_, rb_cust_, cb_vbr_, cb_ogg_quality_, rb_cdquality_, rb_bestsuited_, rb_custom_;
    fake::Check RadioButton1_, RadioButton2_, RadioButton3_;
    fake::Combo cb_format_, cb_mp3_frequency_, cb_mp3_bitrate_, cb_mp3_channel_, cb_mp3_vbr_;
    fake::Combo cb_ogg_fre_, cb_ogg_channel_, cb_ogg_minbit_, cb_ogg_maxbit_;
    fake::Combo cb_wav_frequency_, cb_wav_bit_, cb_wav_channel_;
    fake::Combo cb_wma_, cb_rawformat_, cb_rawf_, cb_rawc_, cb_rawb_;
    fake::Combo ComboBox1_, ComboBox2_, ComboBox3_, ComboBox4_;
    fake::UpDown ud_mp3_quality_, ud_mp3_vbr_, ud_ogg_quality_;
    fake::Enabled edt_ogg_quality_;
    fake::DateTimePicker date_time_, Begintime_, endtime_;
    fake::Combo devices;
    fake::Combo lines;
    fake::TrackBar volume;
};

// The output directory chooser's window in memory. ShowModal runs what the
// test scripts as the user's action (a click on Ok or Cancel, or nothing
// for the close box).
class FakeDirWindow : public IDirWindow {
public:
    void MoveTo(const QPoint& topLeft) override { position = topLeft; }
    // The scripted action runs synchronously inside this call, after shown has been raised. An
    // empty action models the close box: nothing is chosen.
    void ShowModal() override
    {
        ++shown;
        if (userAction)
            userAction();
    }
    // Returns selected, which the test or its action sets.
    QString SelectedPath() const override { return selected; }
    // Counts the calls and does nothing else.
    void Close() override { ++closed; }

    QPoint position;
    QString selected;
    std::function<void()> userAction;
    int shown = 0;
    int closed = 0;
};
