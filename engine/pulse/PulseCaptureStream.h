// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"
#include "engine/pulse/LevelMeter.h"
#include "engine/pulse/PulseStream.h"
#include "engine/pulse/RingBuffer.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <utility>

class PulseConnection;
class QObject;

// The recording stream of the capture component: on the client library's
// thread it copies what the source sends into a ring buffer and measures its
// peaks; on the GUI thread the buffer is handed out in blocks.
//
// Blocks hold interleaved float samples in the format set, blockSize frames
// (samples per channel) each. The ring buffer holds bufferDuration of sound,
// and at least three blocks, so a GUI thread that stalls that long loses
// nothing. If it fills up all the same, what comes after the gap is dropped
// (it would not join up) and a PulseEvents::Fault kOverflow is posted to the
// owner; faults of the stream itself arrive as kStreamLost (PulseStream).
//
// Ticks: the owner serves the blocks and its timer signal in one go on the
// GUI thread, a "tick", about once per fragment. The wake-up that brings
// sound also asks for the tick: after a delivery, when waiting for the next
// one would leave more than kFragment since the last tick (and at least
// kMinTickSpacing has passed), PulseEvents::WakeType() is posted to the
// owner, never more than one waiting. So the GUI thread wakes right after
// the library's thread and no more often, 10 to 20 times a second while
// sound comes at least 10 times a second. When it comes more slowly, or not
// at all, the owner's own timer has to tick.
//
// Threading: Start and Stop need the connection's lock held; everything else
// is for the GUI thread, without the lock. The library's thread only writes
// the ring buffer, the level meter and the frame count, and asks for ticks.
class PulseCaptureStream {
public:
    // How much sound the server sends at a time (when the source allows),
    // and so the period of the ticks.
    static constexpr std::chrono::milliseconds kFragment{100};
    static constexpr std::chrono::milliseconds kMinTickSpacing{50};

    PulseCaptureStream(PulseConnection& connection, QObject* owner, std::chrono::milliseconds bufferDuration);

    // Not while streaming. Drops every sample kept: a new sequence of blocks
    // begins.
    void SetFormat(const PcmFormat& format, int blockSize);
    const PcmFormat& Format() const { return m_format; }
    int BlockSize() const { return m_blockSize; }

    // Lock held, connection up. Streams from the source named `device`
    // (empty: the server's default source); `label` names it in messages.
    // Samples kept from before (the unfinished block of a pause) stay in
    // front. The frame count restarts at 0. Throws OperationError.
    void Start(const QString& device, const QString& label);
    // Lock held. Stops the capture on the server and takes in everything it
    // sent up to then (waiting at most half a second for it), then ends the
    // stream. Never throws.
    void Stop();
    bool IsStreaming() const { return m_stream.IsOpen(); }
    // The run that faults of the current (or last) stream carry.
    quint64 Run() const { return m_stream.Run(); }

    // Complete blocks waiting to be taken.
    std::size_t CompleteBlocks() const;
    // The oldest complete block; empty when there is none.
    AudioBlock TakeBlock();
    // Every sample kept, in whole frames; empty when there is none. Meant
    // for after Stop, when the complete blocks have been taken.
    AudioBlock TakeRest();
    // Frames received since Start (after an overflow, the dropped ones too).
    qint64 FramesCaptured() const { return m_framesCaptured.load(std::memory_order_relaxed); }
    // Per-channel peaks (0..32767) since the previous call.
    std::pair<int, int> TakeLevels() { return m_meter.Take(); }

    // The owner got the posted tick request: clears it, and says whether to
    // tick (not when the owner's timer ticked a moment ago).
    bool TakeTickRequest();
    // The owner ticks now, whatever made it.
    void Ticked();

private:
    // Lock held: the library's thread, or Stop.
    void ReadAvailable();
    void RequestTickIfDue();
    std::size_t BlockSamples() const;

    QObject* m_owner;
    PulseStream m_stream;
    std::chrono::milliseconds m_bufferDuration;
    PcmFormat m_format{44100, 2};
    int m_blockSize = 13230;

    // Shared with the library's thread.
    RingBuffer m_ring;
    LevelMeter m_meter;
    std::atomic<qint64> m_framesCaptured{0};
    std::atomic<bool> m_overflowed{false};
    std::atomic<bool> m_tickRequested{false};
    std::atomic<qint64> m_lastTick{0}; // steady clock, nanoseconds
    qint64 m_lastDelivery = 0;         // steady clock, nanoseconds; lock held
};
