// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/WmaProfiles.h"

#include "engine/OperationError.h"

#include <array>

namespace {

constexpr int kMinKbps = 24;

constexpr WmaProfile Row(int rateHz, int channels, int listedKbps)
{
    return {rateHz, channels, listedKbps < kMinKbps ? kMinKbps : listedKbps, listedKbps};
}

constexpr WmaProfile Quality(int rateHz, int kbps)
{
    return {rateHz, 2, kbps, 0};
}

// Index = list row. The list's "44KHz", "22KHz" and "11KHz" are 44100,
// 22050 and 11025 Hz.
constexpr std::array<WmaProfile, WmaProfiles::kCount> kProfiles{{
    Row(48000, 2, 192),  Row(48000, 2, 160),  Row(48000, 2, 128),  Row(48000, 2, 96),  // 0..3
    Row(48000, 2, 64),   Row(44100, 2, 320),  Row(44100, 2, 256),  Row(44100, 2, 192), // 4..7
    Row(44100, 2, 160),  Row(44100, 2, 128),  Row(44100, 2, 96),   Row(44100, 2, 80),  // 8..11
    Row(44100, 2, 64),   Row(44100, 2, 48),   Row(44100, 2, 32),   Row(44100, 1, 48),  // 12..15
    Row(44100, 1, 32),   Row(44100, 1, 20),   Row(32000, 2, 48),   Row(32000, 2, 40),  // 16..19
    Row(32000, 2, 32),   Row(32000, 1, 20),   Row(32000, 2, 32),   Row(32000, 2, 22),  // 20..23
    Row(22050, 2, 20),   Row(22050, 1, 20),   Row(22050, 1, 16),   Row(16000, 2, 20),  // 24..27
    Row(16000, 2, 16),   Row(16000, 1, 16),   Row(16000, 1, 12),   Row(16000, 1, 10),  // 28..31
    Row(11025, 1, 10),   Row(11025, 1, 8),    Row(8000, 2, 12),    Row(8000, 1, 8),    // 32..35
    Row(8000, 1, 6),     Row(8000, 1, 5),                                              // 36..37
    Quality(48000, 256), Quality(48000, 192),                                          // 38, 39: Q98, Q90
    Quality(44100, 256), Quality(44100, 192), Quality(44100, 160),                     // 40..42: Q98, Q90, Q75
    Quality(44100, 128), Quality(44100, 96),  Quality(44100, 64),                      // 43..45: Q50, Q25, Q10
    Quality(44100, 440),                                                               // 46: Lossless
}};

} // namespace

namespace WmaProfiles {

const WmaProfile& Get(int profile)
{
    if (profile < 1 || profile > kCount)
        throw OperationError(
            QStringLiteral("Unknown WMA profile %1 (the profiles are 1 to %2)").arg(profile).arg(kCount));
    return kProfiles[static_cast<size_t>(profile - 1)];
}

} // namespace WmaProfiles
