// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"
#include "settings/SettingsPages.h"

#include <QRect>

class QObject;
class QWidget;

// The settings dialog fm_set as its logic sees it, control by control. The
// window in ui/ implements it; tests use an in-memory one. Lists are filled
// by the logic; the controls' own events reach the logic's handlers.
class ISetWindow {
public:
    virtual ~ISetWindow() = default;
    // The window itself: shown and closed on command, skinned while shown.
    virtual QWidget* Handle() = 0;
    // The same window as the object whose show and close events the logic
    // watches (a show runs the load, a close the close steps).
    virtual QObject* EventSource() = 0;
    // Closes the window as its close box would; also when it is hidden.
    virtual void Close() = 0;
    // Where the window stands on the screen, frame included.
    virtual QRect FrameGeometry() const = 0;

    // Navigation: the tree tv (nodes as in SetNodes) and the page panels.
    virtual void ExpandOutputFormat() = 0;
    // -1 when no node is selected.
    virtual int SelectedNode() const = 0;
    virtual void SelectNode(int node) = 0;
    // Shows that panel and hides every other.
    virtual void ShowPanel(SetPage page) = 0;
    virtual TextControl& lb_name() = 0;

    // "Output Format"
    virtual CheckControl& rb_time() = 0;
    virtual CheckControl& rb_cust() = 0;
    virtual ComboControl& cb_format() = 0;
    virtual TextControl& ed_dir() = 0;

    // "MP3"
    virtual ComboControl& cb_mp3_frequency() = 0;
    virtual ComboControl& cb_mp3_bitrate() = 0;
    virtual ComboControl& cb_mp3_channel() = 0;
    virtual UpDownControl& ud_mp3_quality() = 0;
    virtual CheckControl& cb_vbr() = 0;
    virtual ComboControl& cb_mp3_vbr() = 0;
    virtual UpDownControl& ud_mp3_vbr() = 0;

    // "OGG"
    virtual ComboControl& cb_ogg_fre() = 0;
    virtual ComboControl& cb_ogg_channel() = 0;
    virtual ComboControl& cb_ogg_minbit() = 0;
    virtual ComboControl& cb_ogg_maxbit() = 0;
    virtual CheckControl& cb_ogg_quality() = 0;
    virtual UpDownControl& ud_ogg_quality() = 0;
    virtual EnabledControl& edt_ogg_quality() = 0;

    // "WAV"
    virtual CheckControl& rb_cdquality() = 0;
    virtual CheckControl& rb_bestsuited() = 0;
    virtual CheckControl& rb_custom() = 0;
    virtual ComboControl& cb_wav_frequency() = 0;
    virtual ComboControl& cb_wav_bit() = 0;
    virtual ComboControl& cb_wav_channel() = 0;

    // "WMA/RAW"
    virtual ComboControl& cb_wma() = 0;
    virtual ComboControl& cb_rawformat() = 0;
    virtual ComboControl& cb_rawf() = 0;
    virtual ComboControl& cb_rawc() = 0;
    virtual ComboControl& cb_rawb() = 0;

    // "Recording Source": capture devices in the capture component's order;
    // input lines of the selected device (row r is line r + 1); the selected
    // line's recording volume, 0..kLineVolumeMax.
    virtual ComboControl& cb_rd() = 0;
    virtual ComboControl& cb_rdson() = 0;
    virtual TrackBarControl& tb_rd() = 0;

    // "Schedule"
    virtual CheckControl& RadioButton1() = 0;
    virtual CheckControl& RadioButton2() = 0;
    virtual CheckControl& RadioButton3() = 0;
    virtual DateTimeControl& date_time() = 0;
    virtual DateTimeControl& Begintime() = 0;
    virtual DateTimeControl& endtime() = 0;

    // "Hot Key": record, play, pause, stop.
    virtual ComboControl& ComboBox1() = 0;
    virtual ComboControl& ComboBox2() = 0;
    virtual ComboControl& ComboBox3() = 0;
    virtual ComboControl& ComboBox4() = 0;

    static constexpr int kLineVolumeMax = 66535;
};
