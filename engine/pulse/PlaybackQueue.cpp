// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PlaybackQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Keeps the player's queue and its counters: Push appends blocks, Next and Sent hand the front
// block to the server piece by piece, and a block sent whole moves its frames to the owed count
// and its storage to the spares. CheckLevel, Drained and ClaimEnd turn those counts into requests
// and a single end report, while Played, NextTick and TickWait turn the server's clock into a
// position and timer waits. Start and Stop reset the per-run counters, and Clear drops what is
// queued.
void PlaybackQueue::SetFormat(const PcmFormat& format)
{
    m_format = format;
    Clear();
}

// For example, kLowWater's 1500 ms at 44100 Hz gives 1500 * 44100 / 1000 = 66150 frames.
qint64 PlaybackQueue::SpanFrames(std::chrono::milliseconds span) const
{
    // Rounded toward zero; the spans are short, so no product overflows.
    return m_format.first > 0 ? span.count() * m_format.first / 1000 : 0;
}

void PlaybackQueue::Start()
{
    m_framesWritten = 0;
    m_framesHandedOver = 0;
    m_sentBlocks = 0;
    m_owedFrames = 0;
    m_requestPending = false;
    m_ended = false;
}

std::chrono::milliseconds PlaybackQueue::Running()
{
    m_endReported = false;
    m_lastPlayed = 0;
    return TickWait(0);
}

void PlaybackQueue::Stop()
{
    Clear();
    m_sentBlocks = 0;
    m_owedFrames = 0;
    m_requestPending = false;
    m_ended = false;
}

void PlaybackQueue::Clear()
{
    m_blocks.clear();
    m_headOffset = 0;
    m_queuedFrames = 0;
    m_inputEnded = false;
}

AudioBlock PlaybackQueue::TakeSpare()
{
    if (m_spare.empty())
        return {};
    // The storage pushed last by Sent is the one lent out first.
    AudioBlock block = std::move(m_spare.back());
    m_spare.pop_back();
    return block;
}

void PlaybackQueue::CopyInRange(const AudioBlock& from, AudioBlock& to)
{
    to.resize(from.size());
    std::transform(from.begin(), from.end(), to.begin(),
                   [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); });
}

bool PlaybackQueue::Push(AudioBlock block)
{
    // The frame count uses the current format's channels; an empty block adds 0 frames and only
    // marks the end.
    const auto frames = static_cast<qint64>(block.size() / Channels());
    m_framesHandedOver += frames;
    if (block.empty()) {
        m_inputEnded = true;
        return false;
    }
    // This is true only when an empty block came just before this one.
    const bool resumed = std::exchange(m_inputEnded, false);
    m_queuedFrames += frames;
    m_blocks.push_back(std::move(block));
    return resumed;
}

std::span<const float> PlaybackQueue::Next(qint64 frames) const
{
    if (m_blocks.empty() || frames <= 0)
        return {};
    const AudioBlock& front = m_blocks.front();
    // A span never crosses into the next block, so Pump calls Next again for the rest.
    const std::size_t count = std::min(front.size() - m_headOffset, static_cast<std::size_t>(frames) * Channels());
    return {front.data() + m_headOffset, count};
}

void PlaybackQueue::Sent(qint64 frames)
{
    // The queue must be non-empty and `frames` no more than the last Next returned.
    const AudioBlock& front = m_blocks.front();
    m_headOffset += static_cast<std::size_t>(frames) * Channels();
    m_framesWritten += frames;
    m_queuedFrames -= frames;
    if (m_headOffset < front.size())
        return;
    // Until CollectSent, these frames still count against the low-water mark.
    m_owedFrames += static_cast<qint64>(front.size() / Channels());
    // Beyond kSpareBlocks, the block's storage goes with it.
    if (m_spare.size() < kSpareBlocks)
        m_spare.push_back(std::move(m_blocks.front()));
    m_blocks.pop_front();
    m_headOffset = 0;
    ++m_sentBlocks;
}

bool PlaybackQueue::CheckLevel()
{
    // Below the mark the next tick asks for more; the GUI thread is woken
    // for it sooner only when the queue could run out before that tick.
    const qint64 ahead = FramesAhead();
    if (m_inputEnded || ahead >= SpanFrames(kLowWater))
        return false;
    m_requestPending = true;
    return ahead < SpanFrames(kRunningDry);
}

bool PlaybackQueue::Drained(bool success)
{
    if (!success)
        return false; // called off by new audio or a stop
    m_ended = true;
    return true;
}

int PlaybackQueue::CollectSent()
{
    m_owedFrames = 0;
    return std::exchange(m_sentBlocks, 0);
}

bool PlaybackQueue::ClaimEnd()
{
    if (!m_ended || m_endReported)
        return false;
    m_endReported = true;
    return true;
}

qint64 PlaybackQueue::Played(std::optional<qint64> serverFrames)
{
    if (serverFrames)
        m_lastPlayed = std::clamp(*serverFrames, m_lastPlayed, m_framesWritten);
    return m_lastPlayed;
}

PlaybackQueue::Tick PlaybackQueue::NextTick(std::optional<qint64> serverFrames)
{
    const qint64 before = m_lastPlayed;
    const qint64 played = Played(serverFrames);
    // An unchanged position waits a full period instead of a boundary just ahead.
    return {played, played != before ? TickWait(played) : kTickPeriod};
}

std::chrono::milliseconds PlaybackQueue::TickWait(qint64 played) const
{
    const qint64 period = SpanFrames(kTickPeriod);
    // For example, at 44100 Hz with 50000 played, next is 88200 and the wait is 38200 * 1000 /
    // 44100 = 866 ms, plus the 20 ms margin.
    const qint64 next = (played / period + 1) * period;
    return std::chrono::milliseconds((next - played) * 1000 / m_format.first) + kTickMargin;
}
