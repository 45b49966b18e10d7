// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IDirWindow.h"
#include "settings/ISetWindow.h"
#include "settings/SettingsDialog.h"
#include "tests/support/Fakes.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QWidget>
#include <functional>

// The settings dialog's window in memory: every control a fake, the window
// itself a plain widget whose show and close reach the dialog as the real
// window's do.
class FakeSetWindow : public ISetWindow {
public:
    void Connect(SettingsDialog& logic) { widget.logic = &logic; }

    QWidget* Handle() override { return &widget; }
    void Close() override { widget.close(); }
    QRect FrameGeometry() const override { return frame; }
    void ExpandOutputFormat() override { outputExpanded = true; }
    int SelectedNode() const override { return selectedNode; }
    void SelectNode(int node) override { selectedNode = node; }
    void ShowPanel(SetPage page) override { visiblePanel = page; }
    SetControls& Controls() override { return controls; }

    class Widget : public QWidget {
    public:
        QPointer<SettingsDialog> logic;

    protected:
        void showEvent(QShowEvent* event) override
        {
            if (!event->spontaneous() && logic)
                logic->FormShow();
        }
        void closeEvent(QCloseEvent*) override
        {
            if (logic)
                logic->FormCloseQuery();
        }
    };

    Widget widget;
    QRect frame{400, 300, 380, 370};
    bool outputExpanded = false;
    int selectedNode = -1;
    SetPage visiblePanel = SetPage::pl_about;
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
    SetControls controls{
        lb_name_,         rb_time_,        rb_cust_,        cb_format_,     ed_dir_,           cb_mp3_frequency_,
        cb_mp3_bitrate_,  cb_mp3_channel_, ud_mp3_quality_, cb_vbr_,        cb_mp3_vbr_,       ud_mp3_vbr_,
        cb_ogg_fre_,      cb_ogg_channel_, cb_ogg_minbit_,  cb_ogg_maxbit_, cb_ogg_quality_,   ud_ogg_quality_,
        edt_ogg_quality_, rb_cdquality_,   rb_bestsuited_,  rb_custom_,     cb_wav_frequency_, cb_wav_bit_,
        cb_wav_channel_,  cb_wma_,         cb_rawformat_,   cb_rawf_,       cb_rawc_,          cb_rawb_,
        devices,          lines,           volume,          RadioButton1_,  RadioButton2_,     RadioButton3_,
        date_time_,       Begintime_,      endtime_,        ComboBox1_,     ComboBox2_,        ComboBox3_,
        ComboBox4_};
};

// The output directory chooser's window in memory. ShowModal runs what the
// test scripts as the user's action (a click on Ok or Cancel, or nothing
// for the close box).
class FakeDirWindow : public IDirWindow {
public:
    void MoveTo(const QPoint& topLeft) override { position = topLeft; }
    void ShowModal() override
    {
        ++shown;
        if (userAction)
            userAction();
    }
    QString SelectedPath() const override { return selected; }
    void Close() override { ++closed; }

    QPoint position;
    QString selected;
    std::function<void()> userAction;
    int shown = 0;
    int closed = 0;
};
