// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The WMA profiles, one row each: the text the settings dialog lists and the
// format the row records in. Profile number = row + 1; the store keeps the
// row. FFmpeg's wmav2 encoder takes at most 48 kHz and 2 channels and at least
// 24 kbit/s: rows below 24 kbit/s are raised to 24, the "VBR Quality" rows get
// the constant bitrate a listener would compare them with, and "Lossless"
// gets the highest constant bitrate (wmav2 has no VBR or lossless mode; WMA
// Pro, Lossless and Voice cannot be encoded). The list's "44KHz", "22KHz" and
// "11KHz" are 44100, 22050 and 11025 Hz.
struct WmaProfile {
    const char* name; // the list row, exactly as shown
    int rateHz;
    int channels;
    int kbps;       // what is encoded
    int listedKbps; // what the row names (0 for the quality and lossless rows)
};

namespace wma_rows {

inline constexpr int kMinKbps = 24;

constexpr WmaProfile Cbr(const char* name, int rateHz, int channels, int listedKbps)
{
    return {name, rateHz, channels, listedKbps < kMinKbps ? kMinKbps : listedKbps, listedKbps};
}

constexpr WmaProfile Quality(const char* name, int rateHz, int kbps)
{
    return {name, rateHz, 2, kbps, 0};
}

} // namespace wma_rows

inline constexpr std::array<WmaProfile, 47> kWmaProfiles{{
    wma_rows::Cbr(" 48KHz, 192Kbps, Stereo, CBR", 48000, 2, 192),
    wma_rows::Cbr(" 48KHz, 160Kbps, Stereo, CBR", 48000, 2, 160),
    wma_rows::Cbr(" 48KHz, 128Kbps, Stereo, CBR", 48000, 2, 128),
    wma_rows::Cbr(" 48KHz, 96Kbps, Stereo, CBR", 48000, 2, 96),
    wma_rows::Cbr(" 48KHz, 64Kbps, Stereo, CBR", 48000, 2, 64),
    wma_rows::Cbr(" 44KHz, 320Kbps, Stereo, CBR", 44100, 2, 320),
    wma_rows::Cbr(" 44KHz, 256Kbps, Stereo, CBR", 44100, 2, 256),
    wma_rows::Cbr(" 44KHz, 192Kbps, Stereo, CBR", 44100, 2, 192),
    wma_rows::Cbr(" 44KHz, 160Kbps, Stereo, CBR", 44100, 2, 160),
    wma_rows::Cbr(" 44KHz, 128Kbps, Stereo, CBR", 44100, 2, 128),
    wma_rows::Cbr(" 44KHz, 96Kbps, Stereo, CBR", 44100, 2, 96),
    wma_rows::Cbr(" 44KHz, 80Kbps, Stereo, CBR", 44100, 2, 80),
    wma_rows::Cbr(" 44KHz, 64Kbps, Stereo, CBR", 44100, 2, 64),
    wma_rows::Cbr(" 44KHz, 48Kbps, Stereo, CBR", 44100, 2, 48),
    wma_rows::Cbr(" 44KHz, 32Kbps, Stereo, CBR", 44100, 2, 32),
    wma_rows::Cbr(" 44KHz, 48Kbps, Mono, CBR", 44100, 1, 48),
    wma_rows::Cbr(" 44KHz, 32Kbps, Mono, CBR", 44100, 1, 32),
    wma_rows::Cbr(" 44KHz, 20Kbps, Mono, CBR", 44100, 1, 20),
    wma_rows::Cbr(" 32KHz, 48Kbps, Stereo, CBR", 32000, 2, 48),
    wma_rows::Cbr(" 32KHz, 40Kbps, Stereo, CBR", 32000, 2, 40),
    wma_rows::Cbr(" 32KHz, 32Kbps, Stereo, CBR", 32000, 2, 32),
    wma_rows::Cbr(" 32KHz, 20Kbps, Mono, CBR", 32000, 1, 20),
    wma_rows::Cbr(" 32KHz, 32Kbps, Stereo, CBR", 32000, 2, 32),
    wma_rows::Cbr(" 32KHz, 22Kbps, Stereo, CBR", 32000, 2, 22),
    wma_rows::Cbr(" 22KHz, 20Kbps, Stereo, CBR", 22050, 2, 20),
    wma_rows::Cbr(" 22KHz, 20Kbps, Mono, CBR", 22050, 1, 20),
    wma_rows::Cbr(" 22KHz, 16Kbps, Mono, CBR", 22050, 1, 16),
    wma_rows::Cbr(" 16KHz, 20Kbps, Stereo, CBR", 16000, 2, 20),
    wma_rows::Cbr(" 16KHz, 16Kbps, Stereo, CBR", 16000, 2, 16),
    wma_rows::Cbr(" 16KHz, 16Kbps, Mono, CBR", 16000, 1, 16),
    wma_rows::Cbr(" 16KHz, 12Kbps, Mono, CBR", 16000, 1, 12),
    wma_rows::Cbr(" 16KHz, 10Kbps, Mono, CBR", 16000, 1, 10),
    wma_rows::Cbr(" 11KHz, 10Kbps, Mono, CBR", 11025, 1, 10),
    wma_rows::Cbr(" 11KHz, 8Kbps, Mono, CBR", 11025, 1, 8),
    wma_rows::Cbr(" 8KHz,  12Kbps, Stereo, CBR", 8000, 2, 12),
    wma_rows::Cbr(" 8KHz,  8Kbps, Mono, CBR", 8000, 1, 8),
    wma_rows::Cbr(" 8KHz,  6Kbps, Mono, CBR", 8000, 1, 6),
    wma_rows::Cbr(" 8KHz,  5Kbps, Mono, CBR", 8000, 1, 5),
    wma_rows::Quality(" 48KHz, Stereo, VBR Quality 98", 48000, 256),
    wma_rows::Quality(" 48KHz, Stereo, VBR Quality 90", 48000, 192),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 98", 44100, 256),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 90", 44100, 192),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 75", 44100, 160),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 50", 44100, 128),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 25", 44100, 96),
    wma_rows::Quality(" 44KHz, Stereo, VBR Quality 10", 44100, 64),
    wma_rows::Quality(" 44KHz, Stereo, Lossless", 44100, 440),
}};

// Rows from here on are the quality and lossless profiles.
inline constexpr int kFirstWmaQualityRow = 38;
static_assert(kWmaProfiles[kFirstWmaQualityRow].listedKbps == 0
              && kWmaProfiles[kFirstWmaQualityRow - 1].listedKbps != 0);
