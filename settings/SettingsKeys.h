// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every setting the program stores: its section and key, each defined once,
// so that a misspelt name does not compile. Defaults stay with the readers,
// since two readers of one key may pass different ones.
struct SettingKey {
    const char* section;
    const char* key;
};

namespace keys {

// Output: format 0 MP3, 1 WAV, 2 WMA, 3 OGG, 4 RAW; name: true when the
// user names each file; dir: where files named by date and time go.
inline constexpr SettingKey OutputFormat{"output", "format"};
inline constexpr SettingKey OutputName{"output", "name"};
inline constexpr SettingKey OutputDir{"output", "dir"};

inline constexpr SettingKey Mp3Frequency{"mp3", "frequency"};
inline constexpr SettingKey Mp3Bitrate{"mp3", "bitrate"};
inline constexpr SettingKey Mp3Channel{"mp3", "channel"};
inline constexpr SettingKey Mp3Quality{"mp3", "quality"};
inline constexpr SettingKey Mp3EnableVbr{"mp3", "enable vbr"};
inline constexpr SettingKey Mp3VbrBitrate{"mp3", "vbr bitrate"};
inline constexpr SettingKey Mp3VbrQuality{"mp3", "vbr quality"};

inline constexpr SettingKey WavMode{"wav", "mode"};
inline constexpr SettingKey WavBit{"wav", "bit"};
inline constexpr SettingKey WavChannel{"wav", "channel"};
inline constexpr SettingKey WavFrequency{"wav", "frequency"};

inline constexpr SettingKey WmaFormat{"wma", "format"};

inline constexpr SettingKey RawFormat{"raw", "format"};
inline constexpr SettingKey RawFrequency{"raw", "f"};
inline constexpr SettingKey RawBits{"raw", "b"};
inline constexpr SettingKey RawChannel{"raw", "c"};

inline constexpr SettingKey OggChannel{"ogg", "channel"};
inline constexpr SettingKey OggFrequency{"ogg", "frequency"};
inline constexpr SettingKey OggMaxBitrate{"ogg", "max bitrate"};
inline constexpr SettingKey OggMinBitrate{"ogg", "min bitrate"};
inline constexpr SettingKey OggEnableQuality{"ogg", "enable quality"};
inline constexpr SettingKey OggQuality{"ogg", "quality"};

// The recording schedule: format is the schedule mode (0 off, 1 every day,
// 2 on the stored date).
inline constexpr SettingKey ScheduleFormat{"autorec", "format"};
inline constexpr SettingKey ScheduleDate{"autorec", "date"};
inline constexpr SettingKey ScheduleBeginTime{"autorec", "begintime"};
inline constexpr SettingKey ScheduleEndTime{"autorec", "endtime"};

// Hot keys as indexes 0..11 for F1..F12.
inline constexpr SettingKey HotRec{"hot", "rec"};
inline constexpr SettingKey HotPlay{"hot", "play"};
inline constexpr SettingKey HotPause{"hot", "pause"};
inline constexpr SettingKey HotStop{"hot", "stop"};

// Tag texts for new recordings; the artist's key is spelt "arist" in every
// settings file written so far.
inline constexpr SettingKey InfoTitle{"info", "title"};
inline constexpr SettingKey InfoArtist{"info", "arist"};
inline constexpr SettingKey InfoAlbum{"info", "album"};
inline constexpr SettingKey InfoComment{"info", "comment"};
inline constexpr SettingKey InfoGenre{"info", "genre"};

// The capture device row chosen last.
inline constexpr SettingKey RecordingDevice{"rd", "rd"};

} // namespace keys
