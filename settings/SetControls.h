// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

// The settings dialog's controls as its logic reads and writes them, by the
// names the pages give them. The window in ui/ binds them to its widgets;
// tests bind them to in-memory fakes. Lists are filled by the logic.
struct SetControls {
    // The title over the shown page.
    TextControl& lb_name;

    // "Output Format"
    CheckControl& rb_time;
    CheckControl& rb_cust;
    ComboControl& cb_format;
    TextControl& ed_dir;

    // "MP3"
    ComboControl& cb_mp3_frequency;
    ComboControl& cb_mp3_bitrate;
    ComboControl& cb_mp3_channel;
    UpDownControl& ud_mp3_quality;
    CheckControl& cb_vbr;
    ComboControl& cb_mp3_vbr;
    UpDownControl& ud_mp3_vbr;

    // "OGG"
    ComboControl& cb_ogg_fre;
    ComboControl& cb_ogg_channel;
    ComboControl& cb_ogg_minbit;
    ComboControl& cb_ogg_maxbit;
    CheckControl& cb_ogg_quality;
    UpDownControl& ud_ogg_quality;
    EnabledControl& edt_ogg_quality;

    // "WAV"
    CheckControl& rb_cdquality;
    CheckControl& rb_bestsuited;
    CheckControl& rb_custom;
    ComboControl& cb_wav_frequency;
    ComboControl& cb_wav_bit;
    ComboControl& cb_wav_channel;

    // "WMA/RAW"
    ComboControl& cb_wma;
    ComboControl& cb_rawformat;
    ComboControl& cb_rawf;
    ComboControl& cb_rawc;
    ComboControl& cb_rawb;

    // "Recording Source": capture devices in the capture component's order;
    // input lines of the selected device (row r is line r + 1); the selected
    // line's recording volume, 0..kLineVolumeMax.
    ComboControl& cb_rd;
    ComboControl& cb_rdson;
    TrackBarControl& tb_rd;

    // "Schedule"
    CheckControl& RadioButton1;
    CheckControl& RadioButton2;
    CheckControl& RadioButton3;
    DateTimeControl& date_time;
    DateTimeControl& Begintime;
    DateTimeControl& endtime;

    // "Hot Key": record, play, pause, stop.
    ComboControl& ComboBox1;
    ComboControl& ComboBox2;
    ComboControl& ComboBox3;
    ComboControl& ComboBox4;

    static constexpr int kLineVolumeMax = 66535;
};
