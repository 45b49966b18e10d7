// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

// A block of interleaved float samples in [-1, 1], in the PcmFormat of the
// file it comes from or goes to. The component interfaces count "samples" per
// channel (frames); a block of n such samples in stereo holds 2n floats.
// A block handed out belongs to the caller; a block handed in is copied.
using AudioBlock = std::vector<float>;

// The upper bound of the block's one dimension, as the program tests it
// ("below 1" means empty or a single value).
inline qint64 UpperBound(const AudioBlock& block)
{
    return static_cast<qint64>(block.size()) - 1;
}

// The opaque pair a file component states and the capture and player
// components accept unchanged: first = sample rate in Hz, second = channels.
struct PcmFormat {
    int first = 0;
    int second = 0;
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};
