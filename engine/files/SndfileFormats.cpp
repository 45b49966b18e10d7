// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/SndfileFormats.h"

#include <sndfile.h>

#include <algorithm>
#include <array>

namespace {

// One row of the RAW encoding table: monoOnly makes ForRaw write one channel whatever was asked
// for, and name becomes the format's name in messages. Both VOX rows share a subtype and differ
// only in name.
struct RawEncodingRow {
    int subtype;
    bool monoOnly;
    const char* name;
};

// One row per entry of the RAW encoding list; PCM picks its subtype by depth.
constexpr std::array<RawEncodingRow, 6> kRawEncodings{{
    {SF_FORMAT_PCM_16, false, "PCM"},
    {SF_FORMAT_ALAW, false, "A-law"},
    {SF_FORMAT_ULAW, false, "u-law"},
    {SF_FORMAT_GSM610, true, "GSM 6.10"},
    {SF_FORMAT_VOX_ADPCM, true, "VOX ADPCM (for IMA ADPCM)"},
    {SF_FORMAT_VOX_ADPCM, true, "VOX ADPCM (for MS ADPCM)"},
}};

// Any count below 1 becomes mono and any above 2 becomes stereo: 0 gives 1, and 6 gives 2.
int ClampChannels(int channels)
{
    return std::clamp(channels, 1, 2);
}

} // namespace

namespace SndfileFormats {

SndfileFormat ForWav(int bits, int channels)
{
    channels = ClampChannels(channels);
    // The depth picks the nearest codec by thresholds: up to 5 bits (zero and negatives included)
    // gives IMA ADPCM, 6 to 12 gives 8-bit, 13 to 20 gives 16-bit, and anything above gives
    // 32-bit, so 24 gives 32.
    if (bits <= 5)
        return {SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, channels, 4, QStringLiteral("IMA ADPCM WAV")};
    if (bits <= 12)
        return {SF_FORMAT_RF64 | SF_FORMAT_PCM_U8, channels, 8, QStringLiteral("8-bit WAV")};
    if (bits <= 20)
        return {SF_FORMAT_RF64 | SF_FORMAT_PCM_16, channels, 16, QStringLiteral("16-bit WAV")};
    return {SF_FORMAT_RF64 | SF_FORMAT_PCM_32, channels, 32, QStringLiteral("32-bit WAV")};
}

SndfileFormat ForRaw(int encoding, int bits, int channels)
{
    // Out-of-range encodings are clamped to a row: -3 reads row 0 (PCM) and 9 reads row 5.
    const auto& row = kRawEncodings[static_cast<size_t>(std::clamp(encoding, 0, 5))];
    channels = row.monoOnly ? 1 : ClampChannels(channels);
    int subtype = row.subtype;
    // The PCM row replaces its placeholder subtype by depth: 8 gives signed 8-bit, 17 gives 16-bit
    // and 24 gives 24-bit.
    if (encoding <= 0) {
        subtype = bits <= 12 ? SF_FORMAT_PCM_S8
            : bits <= 20     ? SF_FORMAT_PCM_16
            : bits <= 28     ? SF_FORMAT_PCM_24
                             : SF_FORMAT_PCM_32;
    }
    const int format = SF_FORMAT_RAW | subtype;
    // Bits are taken from the final subtype, not from the request, so A-law asked for at 16 bits
    // reports 8.
    return {format, channels, BitsPerSample(format), QString::fromLatin1(row.name)};
}

double BitsPerSample(int format)
{
    // Only the subtype bits count, so RF64|PCM_16 and RAW|PCM_16 both give 16.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_ULAW: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    case SF_FORMAT_GSM610: return 260.0 / 160.0; // 33-byte frames of 160 samples
    case SF_FORMAT_G723_24: return 3;
    case SF_FORMAT_G723_40: return 5;
    case SF_FORMAT_NMS_ADPCM_16: return 2;
    case SF_FORMAT_NMS_ADPCM_24: return 3;
    default: return 4; // the ADPCM family
    }
}

} // namespace SndfileFormats
