// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <array>

// The main window's skin objects that the display drives, in the order they
// are looked up. The enumerators are the objects' names in the skin, so a
// misspelt name does not compile; an object the skin lacks is skipped at run
// time.
enum class MainObject {
    s_time,   // elapsed or played time
    play_bar, // seek bar, 0..9820
    s_left,
    s_right,
    showp,
    s_size,
    s_sizeson, // size of the file being recorded, or of the played one
    s_filename,
    s_mono, // format text
    pb1,    // progress track
    pb2,    // progress fill, its right edge moved by the play position
    spb1,   // sound switch: shown while muted
    spb2,   // sound switch: shown while sound is on
    spb,    // volume slider
};

inline constexpr std::array<QLatin1StringView, 14> kMainObjectNames{
    QLatin1StringView("s_time"),    QLatin1StringView("play_bar"),   QLatin1StringView("s_left"),
    QLatin1StringView("s_right"),   QLatin1StringView("showp"),      QLatin1StringView("s_size"),
    QLatin1StringView("s_sizeson"), QLatin1StringView("s_filename"), QLatin1StringView("s_mono"),
    QLatin1StringView("pb1"),       QLatin1StringView("pb2"),        QLatin1StringView("spb1"),
    QLatin1StringView("spb2"),      QLatin1StringView("spb")};

constexpr QLatin1StringView SkinObjectName(MainObject object)
{
    return kMainObjectNames[static_cast<std::size_t>(object)];
}

// Pictures that show the recording's state, and nothing else changes for it:
// the title lamp, lit while sound is being recorded, and the picture shown
// while a recording is paused. A skin may leave them out.
inline constexpr QLatin1StringView kRecordingLampName("rec_lamp");
inline constexpr QLatin1StringView kRecordPausedName("rec_paused");
// The record key: checked for readers while a recording is open.
inline constexpr QLatin1StringView kRecordKeyName("recorder");
// The badge of a paused playback.
inline constexpr QLatin1StringView kPlayPausedName("play_paused");
// Shown while armed to record by sound and waiting for it.
inline constexpr QLatin1StringView kRecordArmedName("rec_armed");
// Shown while the input is listened to with nothing recording or playing.
inline constexpr QLatin1StringView kListeningName("rec_listening");
// The badge of a schedule that is set; its text (and so its tooltip) says
// when it next begins.
inline constexpr QLatin1StringView kScheduledName("rec_scheduled");
// "MARKER 3" for a moment after each marker, beside the running time.
inline constexpr QLatin1StringView kMarkerName("rec_marker");
// The moment a limited recording will stop, while it records.
inline constexpr QLatin1StringView kStopsAtName("s_stopat");
