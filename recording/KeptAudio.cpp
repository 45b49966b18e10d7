// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/KeptAudio.h"

#include <algorithm>

// The channel count is at least 1, so the frame counts below never divide by zero.
KeptAudio::KeptAudio(int channels, qint64 keepFrames) : m_channels(std::max(channels, 1)), m_keepFrames(keepFrames) {}

void KeptAudio::Keep(const float* interleaved, qint64 frames, qint64 firstFrame)
{
    if (frames <= 0)
        return;
    m_blocks.push_back({firstFrame, AudioBlock(interleaved, interleaved + frames * m_channels)});
    // Whole blocks go once the rest still covers what may be asked for.
    while (m_blocks.size() > 1
           && Frames() - static_cast<qint64>(m_blocks.front().audio.size()) / m_channels >= m_keepFrames)
        m_blocks.pop_front();
}

qint64 KeptAudio::Frames() const
{
    qint64 frames = 0;
    for (const Block& block : m_blocks)
        frames += static_cast<qint64>(block.audio.size()) / m_channels;
    return frames;
}

qint64 KeptAudio::FirstFrame(qint64 orIfEmpty) const
{
    return m_blocks.empty() ? orIfEmpty : m_blocks.front().firstFrame;
}

AudioBlock KeptAudio::TakeFrom(qint64 fromFrame)
{
    AudioBlock out;
    for (const Block& block : m_blocks) {
        const qint64 frames = static_cast<qint64>(block.audio.size()) / m_channels;
        // For example, fromFrame 700 with a block starting at frame 512 skips 188 frames. A block
        // starting after fromFrame is taken whole, and one ending before it adds nothing.
        const qint64 skip = std::clamp<qint64>(fromFrame - block.firstFrame, 0, frames);
        out.insert(out.end(), block.audio.begin() + skip * m_channels, block.audio.end());
    }
    m_blocks.clear();
    return out;
}
