// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/GenreNames.h"
#include "engine/WmaProfileTable.h"
#include "settings/ValueTables.h"

#include <cstddef>

// Every setting the program stores, described once: its section and key,
// what each of its readers takes when the key is missing, and the values it
// may hold. A misspelt name does not compile, and where two readers of one
// key pass different defaults both stand side by side, so a deliberate
// difference cannot pass for drift.
//
// "shown" is what the window that edits the setting shows (the settings
// dialog's load, which its "default" button repeats; the tag window's load).
// "used" is what the program acts on: a recording's format setup and
// naming, a hot key, the tag writer. The store checks no ranges: a value
// outside one is kept as it was written, and each reader says what it does
// with it.
struct SettingKey {
    const char* section;
    const char* key;
};

// The values a setting may hold, both ends included; for a list, its rows.
struct ValueRange {
    int minimum;
    int maximum;
};

template <class Table>
constexpr ValueRange RowsOf(const Table& table)
{
    return {0, static_cast<int>(std::size(table)) - 1};
}

// A row of a list or a number.
struct IntSetting {
    SettingKey at;
    int shown;
    int used;
    ValueRange range;
    constexpr operator SettingKey() const { return at; }
};

struct FlagSetting {
    SettingKey at;
    bool shown;
    bool used;
    constexpr operator SettingKey() const { return at; }
};

struct TextSetting {
    SettingKey at;
    const char* shown;
    const char* used;
    constexpr operator SettingKey() const { return at; }
};

// OGG's quality mode: a recording with no stored choice takes it from how
// its file is named.
struct OggQualityFlag {
    SettingKey at;
    bool shown;
    bool usedWithDateTimeName;
    bool usedWithCustomName;
    constexpr operator SettingKey() const { return at; }
};

// The genre: a row of the tag window's genre list (-1 for none), which the
// tag writer reads back as text (the stored digits, or a genre name).
struct GenreSetting {
    SettingKey at;
    int shown;
    const char* used;
    ValueRange range;
    constexpr operator SettingKey() const { return at; }
};

// The schedule modes "autorec"/"format" holds.
inline constexpr int kScheduleOff = 0;
inline constexpr int kScheduleEveryDay = 1;
inline constexpr int kScheduleSpecialDay = 2;

// The channel rows: 0 mono, 1 stereo.
inline constexpr ValueRange kChannelRows = RowsOf(ChannelNames);
// A hot key's stored index: a row of F1..F12, or -1 when a typed text named
// no key.
inline constexpr ValueRange kHotKeyRows{-1, kHotKeyCount - 1};

namespace keys {

// Output: format 0 MP3, 1 WAV, 2 WMA, 3 OGG, 4 RAW; name: true when the user
// names each file; dir: where files named by date and time go (every
// reader's default is DefaultOutputDirectory()).
inline constexpr IntSetting OutputFormat{{"output", "format"}, 0, 0, RowsOf(OutputFormatNames)};
inline constexpr FlagSetting OutputName{{"output", "name"}, false, false};
inline constexpr SettingKey OutputDir{"output", "dir"};

// A recording turns VBR on when the key is missing, the dialog shows it off;
// their VBR qualities differ likewise.
inline constexpr IntSetting Mp3Frequency{{"mp3", "frequency"}, 8, 8, RowsOf(FrequencyTable)};
inline constexpr IntSetting Mp3Bitrate{{"mp3", "bitrate"}, 11, 11, RowsOf(BitrateTable)};
inline constexpr IntSetting Mp3Channel{{"mp3", "channel"}, 1, 1, kChannelRows};
inline constexpr IntSetting Mp3Quality{{"mp3", "quality"}, 9, 9, {0, 9}};
inline constexpr FlagSetting Mp3EnableVbr{{"mp3", "enable vbr"}, false, true};
inline constexpr IntSetting Mp3VbrBitrate{{"mp3", "vbr bitrate"}, 11, 11, RowsOf(BitrateTable)};
inline constexpr IntSetting Mp3VbrQuality{{"mp3", "vbr quality"}, 9, 5, {0, 9}};

// Mode 0 "CD quality", 1 "Best suited", 2 "Custom format" (the three keys
// after it).
inline constexpr IntSetting WavMode{{"wav", "mode"}, 0, 0, {0, 2}};
inline constexpr IntSetting WavBit{{"wav", "bit"}, 1, 1, RowsOf(WavBitsTable)};
inline constexpr IntSetting WavChannel{{"wav", "channel"}, 1, 1, kChannelRows};
inline constexpr IntSetting WavFrequency{{"wav", "frequency"}, 8, 8, RowsOf(FrequencyTable)};

inline constexpr IntSetting WmaFormat{{"wma", "format"}, 9, 9, RowsOf(kWmaProfiles)};

inline constexpr IntSetting RawFormat{{"raw", "format"}, 0, 0, RowsOf(RawFormatNames)};
inline constexpr IntSetting RawFrequency{{"raw", "f"}, 8, 8, RowsOf(FrequencyTable)};
inline constexpr IntSetting RawBits{{"raw", "b"}, 5, 5, RowsOf(RawBitsTable)};
inline constexpr IntSetting RawChannel{{"raw", "c"}, 1, 1, kChannelRows};

inline constexpr IntSetting OggChannel{{"ogg", "channel"}, 1, 1, kChannelRows};
inline constexpr IntSetting OggFrequency{{"ogg", "frequency"}, 8, 8, RowsOf(FrequencyTable)};
inline constexpr IntSetting OggMaxBitrate{{"ogg", "max bitrate"}, 11, 11, RowsOf(BitrateTable)};
inline constexpr IntSetting OggMinBitrate{{"ogg", "min bitrate"}, 11, 11, RowsOf(BitrateTable)};
inline constexpr OggQualityFlag OggEnableQuality{{"ogg", "enable quality"}, true, false, true};
inline constexpr IntSetting OggQuality{{"ogg", "quality"}, 300, 300, {0, 1000}};

// The recording schedule, edited and read by the settings dialog alone (the
// schedule's checks read the dialog). The date and times default to the
// moment they are read.
inline constexpr IntSetting ScheduleFormat{
    {"autorec", "format"}, kScheduleOff, kScheduleOff, {kScheduleOff, kScheduleSpecialDay}};
inline constexpr SettingKey ScheduleDate{"autorec", "date"};
inline constexpr SettingKey ScheduleBeginTime{"autorec", "begintime"};
inline constexpr SettingKey ScheduleEndTime{"autorec", "endtime"};

// Recording by sound: with it on, the record key and a scheduled start arm
// the recorder, and each burst of sound (from its pre-roll to the end of
// its hold) is recorded. The level is in dBFS, hold and pre-roll in seconds;
// the action is what the end of a burst does (kTriggerAction*).
inline constexpr FlagSetting TriggerEnable{{"trigger", "enable"}, false, false};
inline constexpr IntSetting TriggerLevel{{"trigger", "level"}, -40, -40, {-60, 0}};
inline constexpr IntSetting TriggerHold{{"trigger", "hold"}, 3, 3, {1, 60}};
inline constexpr IntSetting TriggerPreroll{{"trigger", "preroll"}, 2, 2, {0, 10}};
inline constexpr IntSetting TriggerAction{{"trigger", "action"}, 1, 1, {0, 2}};

// Listening to the input while nothing records or plays: the level bars
// show it and nothing is written; a recording started by hand begins with
// the last `preroll` seconds of it.
inline constexpr FlagSetting MonitorEnable{{"monitor", "enable"}, false, false};
inline constexpr IntSetting MonitorPreroll{{"monitor", "preroll"}, 0, 0, {0, 10}};

// A recording stops by itself after so many seconds of sound (pauses do
// not count), or before its file passes so many megabytes (1,000,000
// bytes); 0 for no limit.
inline constexpr IntSetting LimitDuration{{"limit", "duration"}, 0, 0, {0, 7 * 24 * 3600}};
inline constexpr IntSetting LimitSize{{"limit", "size"}, 0, 0, {0, 1000 * 1000}};
// A recording goes on in a new file after so many seconds of sound, or
// before its file passes so many megabytes; 0 for no split. On the clock,
// time splits fall on the multiples of the split since midnight.
inline constexpr IntSetting LimitSplit{{"limit", "split"}, 0, 0, {0, 7 * 24 * 3600}};
inline constexpr IntSetting LimitSplitSize{{"limit", "splitsize"}, 0, 0, {0, 1000 * 1000}};
inline constexpr FlagSetting LimitClock{{"limit", "clock"}, false, false};
// A marker ends the file being recorded and the recording goes on in a new
// one, each file numbered as a track; otherwise markers are kept in the
// file (a WAV's cue points) and in a CUE sheet beside it.
inline constexpr FlagSetting MarkerSplit{{"marker", "split"}, false, false};

// Tells the desktop (its notification service) when a recording starts or
// ends with nobody at the program, and when one fails.
inline constexpr FlagSetting NotifyEnable{{"notify", "enable"}, true, true};

// Hot keys, F7..F10 until the user picks others.
inline constexpr IntSetting HotRec{{"hot", "rec"}, 6, 6, kHotKeyRows};
inline constexpr IntSetting HotPlay{{"hot", "play"}, 7, 7, kHotKeyRows};
inline constexpr IntSetting HotPause{{"hot", "pause"}, 8, 8, kHotKeyRows};
inline constexpr IntSetting HotStop{{"hot", "stop"}, 9, 9, kHotKeyRows};
// Marks the moment while recording; F6 until the user picks another.
inline constexpr IntSetting HotMark{{"hot", "mark"}, 5, 5, kHotKeyRows};
// The hot keys also work while another application has the focus.
inline constexpr FlagSetting HotGlobal{{"hot", "global"}, false, false};

// Tag texts for new recordings, shown by the tag window and used by the tag
// writer; the artist's key is spelt "arist" in every settings file written
// so far.
inline constexpr TextSetting InfoTitle{{"info", "title"}, "unknown title", "unknown title"};
inline constexpr TextSetting InfoArtist{{"info", "arist"}, "unknown artist", "unknown artist"};
inline constexpr TextSetting InfoAlbum{{"info", "album"}, "unknown album", "unknown album"};
inline constexpr TextSetting InfoComment{{"info", "comment"}, "", ""};
// Row 12 is "Other".
inline constexpr GenreSetting InfoGenre{{"info", "genre"}, 12, "Other", {-1, GenreNames::kCount - 1}};

// The capture device row chosen last; start-up's default is the capture
// component's GetDeviceCount, the last row.
inline constexpr SettingKey RecordingDevice{"rd", "rd"};

} // namespace keys
