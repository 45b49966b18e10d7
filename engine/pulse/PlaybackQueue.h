// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

// The player's queue and the rules it plays by, apart from the sound server
// (PulseAudioPlayer2 connects it to one). It decides how far ahead of the
// server the audio stays (kLowWater, counting the blocks sent and owed an
// answer with the queue), when the GUI thread must be woken before the next
// tick (below kRunningDry), when that tick falls due, what a start and a stop
// do, and when the data has ended: an empty block says the reader ran dry,
// and once everything sent has been played the end is reported once.
//
// Counts are frames (samples per channel) of the PcmFormat set; blocks hold
// interleaved floats.
//
// Threading: the queue has no lock of its own; its owner's lock (the client
// library's mainloop lock) guards it. "Lock held" calls may come from the
// client library's thread or the GUI thread; "GUI thread" calls only from
// that thread. The atomic counts, and what only the GUI thread writes, the
// GUI thread also reads without the lock (marked "no lock needed").
class PlaybackQueue {
public:
    static constexpr std::chrono::milliseconds kTickPeriod{1000};
    // Topped up to the mark at a tick, twice kRunningDry still waits when the
    // next one is due. Kept short: audio that waits here a second goes cold
    // before the client library's thread copies it to the server.
    static constexpr std::chrono::milliseconds kLowWater{kTickPeriod * 3 / 2};
    static constexpr std::chrono::milliseconds kRunningDry{kTickPeriod / 4};
    // Just past each tick boundary of the played sound, so that a display of
    // whole seconds turns when the second has been heard, even when the
    // clock estimate wavers by a few milliseconds.
    static constexpr std::chrono::milliseconds kTickMargin{20};
    // Sent blocks kept for the next copies to reuse.
    static constexpr std::size_t kSpareBlocks = 4;

    // A tick: the frames played by now, and the wait until the next one.
    struct Tick {
        qint64 played = 0;
        std::chrono::milliseconds wait{0};
    };

    // ---- format and the marks in frames

    // Lock held, GUI thread. Drops what is queued (the end of the data too).
    // The format is read under the lock, or on the GUI thread without it.
    void SetFormat(const PcmFormat& format);
    const PcmFormat& Format() const { return m_format; }
    qint64 SpanFrames(std::chrono::milliseconds span) const;

    // ---- a run: start and stop

    // Lock held, GUI thread, before the stream connects (the library's
    // thread may send from then on). A run counts from zero; blocks queued
    // already stay and play first.
    void Start();
    // GUI thread, once the stream plays. The position restarts at 0 and the
    // end may be reported again; returns the wait until the first tick.
    std::chrono::milliseconds Running();
    // Lock held, GUI thread. Drops what is queued and what was owed; the
    // position played stays as it was last read. A seek is a stop and a
    // start: the empty queue then asks for blocks at once.
    void Stop();

    // ---- filling (GUI thread)

    // Lock held. Storage of a block already sent, to copy the next one into
    // without an allocation; empty when there is none.
    AudioBlock TakeSpare();
    // No lock needed. Copies `from` into `to`, resized to fit: the server
    // would turn NaN into noise, so NaN becomes 0 and the rest is kept in
    // -1..1.
    static void CopyInRange(const AudioBlock& from, AudioBlock& to);
    // Lock held. Queues a block of whole frames; an empty one says the
    // reader ran dry. Returns true when sound follows such an empty block:
    // the data goes on, and a drain asked for meanwhile must be called off.
    bool Push(AudioBlock block);
    // No lock needed. Frames Push took in this run.
    qint64 FramesHandedOver() const { return m_framesHandedOver; }
    // No lock needed. The queue and the blocks owed an answer reach the
    // mark, or the data has ended.
    bool Full() const { return FramesAhead() >= SpanFrames(kLowWater) || m_inputEnded; }
    // No lock needed; each answer takes the lock in Push. Tops the queue up
    // to the mark in one go: after a start or a seek the server holds
    // little, and a GUI thread busy elsewhere between single blocks would let
    // it run dry. ask() emits one request and returns false once the
    // playback stopped or restarted under it; the asking ends there, when
    // the queue is full, or when a request goes unanswered. `reported`: the
    // blocks just reported have been answered, which may have filled it.
    // Returns whether anything was answered (then the sink sends again).
    template <typename Ask>
    bool Fill(bool reported, Ask ask);

    // ---- sending (lock held; either thread)

    // The next samples to send, from the front block, at most `frames`
    // frames; empty when nothing is queued.
    std::span<const float> Next(qint64 frames) const;
    // The first `frames` frames of Next went to the server. A block sent
    // whole becomes owed an answer and is reported at the next collection.
    void Sent(qint64 frames);
    // After sending. Below the mark, notes a request for the next tick;
    // returns true when the GUI thread must be woken for it now, since the
    // queue could run out before that tick.
    bool CheckLevel();
    // Everything queued has been sent and the data has ended: the server
    // may be asked to play out what it holds.
    bool DrainDue() const { return m_blocks.empty() && m_inputEnded && !m_ended; }
    // The server's answer to that: played out (success) or called off.
    // Returns true when the GUI thread must be woken to report the end.
    bool Drained(bool success);
    qint64 FramesWritten() const { return m_framesWritten; }

    // ---- reporting (GUI thread)

    // Lock held, at a wake or a tick. The blocks sent whole since the last
    // collection, reported now; the caller answers them now, so they no
    // longer count as owed.
    int CollectSent();
    // No lock needed. A request is noted; the end of the data has played.
    bool RequestPending() const { return m_requestPending; }
    bool Ended() const { return m_ended; }
    // Lock held. The request was asked (answered or not); an unanswered one
    // is noted again when the server next takes audio.
    void RequestServed() { m_requestPending = false; }
    // No lock needed. The end is reported once per run: true the first time
    // after Ended.
    bool ClaimEnd();
    bool EndReported() const { return m_endReported; }

    // ---- position and ticks (GUI thread)

    // Lock held. The frames played by now from the server's clock
    // (`serverFrames`; none when it has no answer), never below what was
    // read before nor above what was written; remembered.
    qint64 Played(std::optional<qint64> serverFrames);
    // No lock needed. The position last read.
    qint64 LastPlayed() const { return m_lastPlayed; }
    // Lock held. A tick: the position now, and the next tick just after the
    // next multiple of kTickPeriod of played frames. While the sound stands
    // still (the server stalled) a boundary just ahead would be retried at
    // once, again and again, so then the next one comes a period later.
    Tick NextTick(std::optional<qint64> serverFrames);
    // No lock needed. The wait from `played` until just after the next
    // multiple of kTickPeriod.
    std::chrono::milliseconds TickWait(qint64 played) const;

    // No lock needed. Frames waiting, not yet sent to the server.
    qint64 QueuedFrames() const { return m_queuedFrames; }
    // No lock needed. Frames queued and owed an answer, set against the marks.
    qint64 FramesAhead() const { return m_queuedFrames + m_owedFrames; }

private:
    void Clear();
    std::size_t Channels() const { return static_cast<std::size_t>(m_format.second); }

    // Written by the GUI thread alone, under the lock.
    PcmFormat m_format{44100, 2};
    bool m_inputEnded = false;
    // GUI thread only.
    qint64 m_framesHandedOver = 0;
    qint64 m_lastPlayed = 0;
    bool m_endReported = false;

    // Under the lock.
    std::deque<AudioBlock> m_blocks;
    std::vector<AudioBlock> m_spare; // sent, storage kept for the next copies
    std::size_t m_headOffset = 0;    // samples of the front block already sent
    int m_sentBlocks = 0;            // sent whole, not yet reported
    qint64 m_framesWritten = 0;
    // Written under the lock; the GUI thread reads them without it between
    // the blocks it asks for while it fills the queue.
    std::atomic<qint64> m_queuedFrames{0};
    // Frames of the blocks sent and not yet reported: the caller answers
    // each with a block, so they count with the queue against the mark.
    std::atomic<qint64> m_owedFrames{0};
    std::atomic<bool> m_requestPending{false};
    std::atomic<bool> m_ended{false};
};

template <typename Ask>
bool PlaybackQueue::Fill(bool reported, Ask ask)
{
    qint64 takenBefore = m_framesHandedOver;
    bool answered = reported && Full();
    while (!Full()) {
        if (!ask())
            break;
        if (m_framesHandedOver == takenBefore)
            break;
        answered = true;
        takenBefore = m_framesHandedOver;
    }
    return answered;
}
