// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How the WAV depths and RAW encodings of the settings map onto what
// libsndfile can write. Where no codec of the exact depth exists, the nearest
// one that does is used:
//   WAV 2, 3, 4, 5 bits -> IMA ADPCM (4 bits a sample; the only sub-8-bit
//                          WAV codec that other programs decode)
//   WAV 8 -> unsigned 8-bit PCM, 16 -> 16-bit PCM, 32 -> 32-bit PCM
//   WAV other depths -> the nearest of 8, 16, 32 (24 -> 32)
//   RAW PCM 2..8 bits -> signed 8-bit PCM; 16, 24, 32 as they are
//   RAW A-law, u-law: 8 bits whatever depth was asked for
//   RAW GSM 6.10: mono only (a stereo request records mono)
//   RAW IMA ADPCM, MS ADPCM: cannot be written headerless; VOX (Dialogic)
//                          ADPCM, the headerless 4-bit IMA-family codec, mono
struct SndfileFormat {
    int format = 0;           // SF_FORMAT_* container | subtype
    int channels = 0;         // what the file will really hold
    double bitsPerSample = 0; // per channel, for the nominal bitrate
    QString name;             // for messages
};

namespace SndfileFormats {

// Container is RF64 (downgraded to WAV at close) where the subtype allows it.
SndfileFormat ForWav(int bits, int channels);
// encoding 0..5; values beyond 5 are taken as the last row (MS ADPCM).
SndfileFormat ForRaw(int encoding, int bits, int channels);
// Bits per sample of a libsndfile subtype (for the nominal bitrate).
double BitsPerSample(int format);

} // namespace SndfileFormats
