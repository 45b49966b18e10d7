// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ControlRows.h"
#include "settings/IDirWindow.h"
#include "settings/ISetWindow.h"
#include "settings/SettingsDialog.h"
#include "tests/support/Fakes.h"

#include <QCloseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>

// The settings dialog's window in memory: every control a fake, the window
// itself a plain widget whose show and close reach the dialog as the real
// window's do.
class FakeSetWindow : public ISetWindow {
public:
    // Stores the dialog in a QPointer, so the widget stops forwarding once the dialog is
    // destroyed. Until this is called, showing or closing the widget reaches no dialog at all.
    void Connect(SettingsDialog& logic) { widget.logic = &logic; }

    // The dialog shows and closes this widget. Its show and close events then run the forwarding
    // in Widget below.
    QWidget* Handle() override { return &widget; }
    // Goes through QWidget::close, so a close event is sent and FormCloseQuery runs, just as for a
    // close that starts at the widget. The handler never ignores the event, so the widget closes
    // whatever FormCloseQuery does.
    void Close() override { widget.close(); }
    // Returns the stored rectangle, not the widget's own geometry. A test sets frame to place the
    // dialog, and showing or moving the widget leaves it unchanged.
    QRect FrameGeometry() const override { return frame; }
    // Only records that the dialog asked, for a test to check.
    void ExpandOutputFormat() override { outputExpanded = true; }
    // Reads back whatever SelectNode last stored, or -1 if the dialog never selected one.
    int SelectedNode() const override { return selectedNode; }
    void SelectNode(int node) override { selectedNode = node; }
    void ShowPanel(SetPage page) override { visiblePanel = page; }
    // The table the constructor fills. Every slot points at one of the fakes below or at a fake it
    // owns itself.
    SetControls& Controls() override { return controls; }

    class Widget : public QWidget {
    public:
        QPointer<SettingsDialog> logic;

    protected:
        // Only shows that are not spontaneous reach FormShow: those caused by the program's own
        // show, not those the window system sends on its own. Without a connected dialog, the show
        // happens and nothing is called.
        void showEvent(QShowEvent* event) override
        {
            if (!event->spontaneous() && logic)
                logic->FormShow();
        }
        // Runs for every close, whether through Close or from elsewhere. With no dialog connected,
        // or with one already destroyed, the widget just closes.
        void closeEvent(QCloseEvent*) override
        {
            if (logic)
                logic->FormCloseQuery();
        }
    };

    Widget widget;
    // Left 400, top 300, 380 wide and 370 high, until a test sets its own.
    QRect frame{400, 300, 380, 370};
    bool outputExpanded = false;
    int selectedNode = -1;
    // Reports pl_about until the dialog calls ShowPanel.
    SetPage visiblePanel = SetPage::pl_about;
    // Each fake is named after its SetControls member plus a trailing underscore, and the
    // constructor binds it to that member.
    fake::TextField lb_name_, ed_dir_;
    fake::Check rb_time_, rb_cust_, cb_vbr_, cb_ogg_quality_, rb_cdquality_, rb_bestsuited_, rb_custom_;
    fake::Check RadioButton1_, RadioButton2_, RadioButton3_, cb_trigger_, cb_monitor_, cb_split_clock_,
        cb_marker_split_, cb_notify_;
    fake::Combo cb_format_, cb_mp3_frequency_, cb_mp3_bitrate_, cb_mp3_channel_, cb_mp3_vbr_;
    fake::Combo cb_ogg_fre_, cb_ogg_channel_, cb_ogg_minbit_, cb_ogg_maxbit_;
    fake::Combo cb_wav_frequency_, cb_wav_bit_, cb_wav_channel_;
    fake::Combo cb_wma_, cb_rawformat_, cb_rawf_, cb_rawc_, cb_rawb_;
    fake::Combo ComboBox1_, ComboBox2_, ComboBox3_, ComboBox4_, ComboBox5_, cb_trigger_action_;
    fake::UpDown ud_mp3_quality_, ud_mp3_vbr_, ud_ogg_quality_;
    fake::UpDown ud_trigger_level_, ud_trigger_hold_, ud_trigger_preroll_, ud_monitor_preroll_, ud_limit_duration_,
        ud_limit_size_, ud_split_, ud_split_size_;
    fake::Enabled edt_ogg_quality_;
    fake::DateTimePicker date_time_, Begintime_, endtime_;
    // devices, lines and volume stand for cb_rd, cb_rdson and tb_rd, and are named for what the
    // tests put in them.
    fake::Combo devices;
    fake::Combo lines;
    fake::TrackBar volume;
    // Declared after all the fakes it points at, so it is built after them and destroyed before
    // them.
    SetControls controls;

    FakeSetWindow()
    {
        SetControls& c = controls;
        c.lb_name.Bind(lb_name_);
        c.ed_dir.Bind(ed_dir_);
        // Each braced list takes its element type from its first std::pair, so one loop binds only
        // controls of one kind. Slot is a pointer to a SetControls member, and fake is the address
        // of the matching member of this window.
        for (auto [slot, fake] : {std::pair{&SetControls::rb_time, &rb_time_},
                                  {&SetControls::rb_cust, &rb_cust_},
                                  {&SetControls::cb_vbr, &cb_vbr_},
                                  {&SetControls::cb_ogg_quality, &cb_ogg_quality_},
                                  {&SetControls::rb_cdquality, &rb_cdquality_},
                                  {&SetControls::rb_bestsuited, &rb_bestsuited_},
                                  {&SetControls::rb_custom, &rb_custom_},
                                  {&SetControls::RadioButton1, &RadioButton1_},
                                  {&SetControls::RadioButton2, &RadioButton2_},
                                  {&SetControls::RadioButton3, &RadioButton3_},
                                  {&SetControls::cb_trigger, &cb_trigger_},
                                  {&SetControls::cb_monitor, &cb_monitor_},
                                  {&SetControls::cb_split_clock, &cb_split_clock_},
                                  {&SetControls::cb_marker_split, &cb_marker_split_},
                                  {&SetControls::cb_notify, &cb_notify_}})
            (c.*slot).Bind(*fake);
        // Combo boxes, including the device and line lists, which bind to devices and lines.
        for (auto [slot, fake] : {std::pair{&SetControls::cb_format, &cb_format_},
                                  {&SetControls::cb_mp3_frequency, &cb_mp3_frequency_},
                                  {&SetControls::cb_mp3_bitrate, &cb_mp3_bitrate_},
                                  {&SetControls::cb_mp3_channel, &cb_mp3_channel_},
                                  {&SetControls::cb_mp3_vbr, &cb_mp3_vbr_},
                                  {&SetControls::cb_ogg_fre, &cb_ogg_fre_},
                                  {&SetControls::cb_ogg_channel, &cb_ogg_channel_},
                                  {&SetControls::cb_ogg_minbit, &cb_ogg_minbit_},
                                  {&SetControls::cb_ogg_maxbit, &cb_ogg_maxbit_},
                                  {&SetControls::cb_wav_frequency, &cb_wav_frequency_},
                                  {&SetControls::cb_wav_bit, &cb_wav_bit_},
                                  {&SetControls::cb_wav_channel, &cb_wav_channel_},
                                  {&SetControls::cb_wma, &cb_wma_},
                                  {&SetControls::cb_rawformat, &cb_rawformat_},
                                  {&SetControls::cb_rawf, &cb_rawf_},
                                  {&SetControls::cb_rawc, &cb_rawc_},
                                  {&SetControls::cb_rawb, &cb_rawb_},
                                  {&SetControls::ComboBox1, &ComboBox1_},
                                  {&SetControls::ComboBox2, &ComboBox2_},
                                  {&SetControls::ComboBox3, &ComboBox3_},
                                  {&SetControls::ComboBox4, &ComboBox4_},
                                  {&SetControls::ComboBox5, &ComboBox5_},
                                  {&SetControls::cb_trigger_action, &cb_trigger_action_},
                                  {&SetControls::cb_rd, &devices},
                                  {&SetControls::cb_rdson, &lines}})
            (c.*slot).Bind(*fake);
        // Up-down controls, in the same way.
        for (auto [slot, fake] : {std::pair{&SetControls::ud_mp3_quality, &ud_mp3_quality_},
                                  {&SetControls::ud_mp3_vbr, &ud_mp3_vbr_},
                                  {&SetControls::ud_ogg_quality, &ud_ogg_quality_},
                                  {&SetControls::ud_trigger_level, &ud_trigger_level_},
                                  {&SetControls::ud_trigger_hold, &ud_trigger_hold_},
                                  {&SetControls::ud_trigger_preroll, &ud_trigger_preroll_},
                                  {&SetControls::ud_monitor_preroll, &ud_monitor_preroll_},
                                  {&SetControls::ud_limit_duration, &ud_limit_duration_},
                                  {&SetControls::ud_limit_size, &ud_limit_size_},
                                  {&SetControls::ud_split, &ud_split_},
                                  {&SetControls::ud_split_size, &ud_split_size_}})
            (c.*slot).Bind(*fake);
        c.edt_ogg_quality.Bind(edt_ogg_quality_);
        // Date-time pickers. The text fields, the ogg quality edit and the track bar above each
        // stand alone, being the only ones of their kind or a pair.
        for (auto [slot, fake] : {std::pair{&SetControls::date_time, &date_time_},
                                  {&SetControls::Begintime, &Begintime_},
                                  {&SetControls::endtime, &endtime_}})
            (c.*slot).Bind(*fake);
        c.tb_rd.Bind(volume);
        // A control added to the rows since: a fake of its kind.
        for (const ControlRow& row : ControlRows())
            if (!IsBound(c, row.control))
                std::visit([&c](auto slot) { OwnFake(c, slot); }, row.control);
    }

private:
    // A row that holds no control gets nothing.
    static void OwnFake(SetControls&, std::monostate) {}
    // Own gives the slot a fake it keeps for itself, unlike Bind, which points at a member of this
    // window.
    static void OwnFake(SetControls& c, Bound<ComboControl> SetControls::*slot)
    {
        (c.*slot).Own(std::make_unique<fake::Combo>());
    }
    static void OwnFake(SetControls& c, Bound<CheckControl> SetControls::*slot)
    {
        (c.*slot).Own(std::make_unique<fake::Check>());
    }
    static void OwnFake(SetControls& c, Bound<UpDownControl> SetControls::*slot)
    {
        (c.*slot).Own(std::make_unique<fake::UpDown>());
    }
    // Any other kind of slot is left unbound. The non-template overloads above win whenever they
    // match exactly.
    template <class Other>
    static void OwnFake(SetControls&, Other)
    {
    }
};

// The output directory chooser's window in memory. ShowModal runs what the
// test scripts as the user's action (a click on Ok or Cancel, or nothing
// for the close box).
class FakeDirWindow : public IDirWindow {
public:
    void MoveTo(const QPoint& topLeft) override { position = topLeft; }
    // The whole modal session happens inside this call: the count goes up, then the scripted
    // action runs synchronously. An empty action stands for closing with the close box, which
    // leaves selected as it was.
    void ShowModal() override
    {
        ++shown;
        if (userAction)
            userAction();
    }
    // Returns whatever the test or its scripted action put in selected.
    QString SelectedPath() const override { return selected; }
    // Only counts the calls. The window keeps no other state that would change on close.
    void Close() override { ++closed; }

    QPoint position;
    QString selected;
    std::function<void()> userAction;
    int shown = 0;
    int closed = 0;
};
