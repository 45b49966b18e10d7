// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QtGlobal>
#include <deque>

// The most recent captured audio, kept so that a recording can begin before
// the moment it was asked for: at least the last `keepFrames` frames (whole
// blocks go only once the rest still covers that), each counted by the
// frame it was captured as.
class KeptAudio {
public:
    KeptAudio(int channels, qint64 keepFrames);

    // Consecutive audio: firstFrame follows what was kept before.
    void Keep(const float* interleaved, qint64 frames, qint64 firstFrame);
    // The frames held, and the first of them (orIfEmpty when none is).
    qint64 Frames() const;
    qint64 FirstFrame(qint64 orIfEmpty) const;
    // Everything held from fromFrame on (all of it when it begins later),
    // which is then no longer held.
    AudioBlock TakeFrom(qint64 fromFrame);

private:
    struct Block {
        qint64 firstFrame;
        AudioBlock audio;
    };
    int m_channels;
    qint64 m_keepFrames;
    std::deque<Block> m_blocks;
};
