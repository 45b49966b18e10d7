// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The 47 WMA profiles of the settings dialog's list (profile = row + 1),
// each mapped onto what FFmpeg's wmav2 encoder accepts: at most 48 kHz and 2
// channels, at least 24 kbit/s. Rows below 24 kbit/s are raised to 24; the
// "VBR Quality" rows get the constant bitrate a listener would compare them
// with; "Lossless" gets the highest constant bitrate (wmav2 has no VBR or
// lossless mode; WMA Pro, Lossless and Voice cannot be encoded).
struct WmaProfile {
    int rateHz;
    int channels;
    int kbps;       // what is encoded
    int listedKbps; // what the list row names (0 for quality/lossless rows)
};

namespace WmaProfiles {

constexpr int kCount = 47;
// profile 1..47; throws OperationError for any other number.
const WmaProfile& Get(int profile);

} // namespace WmaProfiles
