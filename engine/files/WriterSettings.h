// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <variant>

// The output format configured for the next CreateForWriting.

struct Mp3Settings {
    int rateHz = 44100;
    int channels = 2;
    int kbps = 128;  // constant bitrate
    int quality = 5; // LAME algorithm quality, 0 (best) .. 9
    bool vbr = false;
    int vbrMaxKbps = 128; // the VBR maximum
    int vbrQuality = 5;   // 0 (best) .. 9
};

struct WavSettings {
    int rateHz = 44100;
    int channels = 2;
    int bits = 16;
};

// encoding: 0 PCM, 1 A-law, 2 u-law, 3 GSM 6.10, 4 IMA ADPCM, 5 MS ADPCM.
struct RawSettings {
    int encoding = 0;
    int rateHz = 44100;
    int channels = 2;
    int bits = 16;
};

struct OggSettings {
    int rateHz = 44100;
    int channels = 2;
    int minKbps = 128;
    int nominalKbps = 128;
    int maxKbps = 128;
    int quality = 300; // 0..1000, or -1 for managed bitrate
};

struct WmaSettings {
    int profile = 10; // 1..47
};

using WriterSettings = std::variant<Mp3Settings, WavSettings, RawSettings, OggSettings, WmaSettings>;
