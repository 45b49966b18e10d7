// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/BoundControls.h"

#include <type_traits>
#include <variant>

// The settings dialog's controls as its logic reads and writes them, by the
// names the pages give them. The window in ui/ binds each to its widget as
// its page builds it; tests bind them to in-memory fakes. Lists are filled
// by the logic; the controls that edit a stored setting are tied to its key
// in ControlRows.
struct SetControls {
    // The title over the shown page.
    Bound<TextControl> lb_name;

    // "Output Format"
    Bound<CheckControl> rb_time;
    Bound<CheckControl> rb_cust;
    Bound<ComboControl> cb_format;
    Bound<TextControl> ed_dir;

    // "MP3"
    Bound<ComboControl> cb_mp3_frequency;
    Bound<ComboControl> cb_mp3_bitrate;
    Bound<ComboControl> cb_mp3_channel;
    Bound<UpDownControl> ud_mp3_quality;
    Bound<CheckControl> cb_vbr;
    Bound<ComboControl> cb_mp3_vbr;
    Bound<UpDownControl> ud_mp3_vbr;

    // "OGG"
    Bound<ComboControl> cb_ogg_fre;
    Bound<ComboControl> cb_ogg_channel;
    Bound<ComboControl> cb_ogg_minbit;
    Bound<ComboControl> cb_ogg_maxbit;
    Bound<CheckControl> cb_ogg_quality;
    Bound<UpDownControl> ud_ogg_quality;
    Bound<EnabledControl> edt_ogg_quality;

    // "WAV"
    Bound<CheckControl> rb_cdquality;
    Bound<CheckControl> rb_bestsuited;
    Bound<CheckControl> rb_custom;
    Bound<ComboControl> cb_wav_frequency;
    Bound<ComboControl> cb_wav_bit;
    Bound<ComboControl> cb_wav_channel;

    // "WMA/RAW"
    Bound<ComboControl> cb_wma;
    Bound<ComboControl> cb_rawformat;
    Bound<ComboControl> cb_rawf;
    Bound<ComboControl> cb_rawc;
    Bound<ComboControl> cb_rawb;

    // "Recording Source": capture devices in the capture component's order;
    // input lines of the selected device (row r is line r + 1); the selected
    // line's recording volume, 0..kLineVolumeMax.
    Bound<ComboControl> cb_rd;
    Bound<ComboControl> cb_rdson;
    Bound<TrackBarControl> tb_rd;

    // "Schedule"
    Bound<CheckControl> RadioButton1;
    Bound<CheckControl> RadioButton2;
    Bound<CheckControl> RadioButton3;
    Bound<DateTimeControl> date_time;
    Bound<DateTimeControl> Begintime;
    Bound<DateTimeControl> endtime;

    // "Automatic Recording": recording by sound, and listening while idle.
    Bound<CheckControl> cb_trigger;
    Bound<UpDownControl> ud_trigger_level;
    Bound<UpDownControl> ud_trigger_hold;
    Bound<UpDownControl> ud_trigger_preroll;
    Bound<ComboControl> cb_trigger_action;
    Bound<CheckControl> cb_monitor;
    Bound<UpDownControl> ud_monitor_preroll;
    // and recordings that stop by themselves.
    Bound<UpDownControl> ud_limit_duration;
    Bound<UpDownControl> ud_limit_size;
    // that go on in new files,
    Bound<UpDownControl> ud_split;
    Bound<UpDownControl> ud_split_size;
    Bound<CheckControl> cb_split_clock;
    Bound<CheckControl> cb_marker_split;
    // and the desktop told of what happens unattended.
    Bound<CheckControl> cb_notify;

    // "Hot Key": record, play, pause, stop, marker.
    Bound<ComboControl> ComboBox1;
    Bound<ComboControl> ComboBox2;
    Bound<ComboControl> ComboBox3;
    Bound<ComboControl> ComboBox4;
    Bound<ComboControl> ComboBox5;
    // The hot keys taken for the whole desktop, and what the desktop offers.
    Bound<CheckControl> cb_hot_global;
    Bound<TextControl> lb_hot_global;

    static constexpr int kLineVolumeMax = 66535;
};

// One control of SetControls, by member, so that a table can name it and a
// misspelt one does not compile.
using ControlSlot = std::variant<std::monostate, Bound<ComboControl> SetControls::*, Bound<CheckControl> SetControls::*,
                                 Bound<UpDownControl> SetControls::*, Bound<TextControl> SetControls::*,
                                 Bound<TrackBarControl> SetControls::*, Bound<DateTimeControl> SetControls::*,
                                 Bound<EnabledControl> SetControls::*>;

// Whether a window has bound that control (false for none).
inline bool IsBound(const SetControls& controls, const ControlSlot& slot)
{
    return std::visit(
        [&controls](auto member) {
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return false;
            else
                return (controls.*member).IsBound();
        },
        slot);
}

// That control's enabled state; none for a label, a text field or a track
// bar.
inline EnabledControl* EnabledOf(SetControls& controls, const ControlSlot& slot)
{
    return std::visit(
        [&controls](auto member) -> EnabledControl* {
            if constexpr (std::is_same_v<decltype(member), std::monostate>)
                return nullptr;
            else if constexpr (std::is_base_of_v<EnabledControl, std::remove_reference_t<decltype(controls.*member)>>)
                return &(controls.*member);
            else
                return nullptr;
        },
        slot);
}
