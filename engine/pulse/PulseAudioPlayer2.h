// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioPlayer2.h"
#include "engine/pulse/LevelMeter.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

class PulseConnection;
class PulseStream;
struct pa_operation;

// Block playback on the sound server's default output.
//
// Blocks are interleaved float samples in the PcmFormat given (44100 Hz
// stereo until SetPcmFormat); QueueBlock copies them. The component asks for
// more (OnRequestOnLoadArray) only while less than kLowWater of audio waits
// in its own queue, counting the blocks it has handed on to the server and
// not yet reported (OnEndArrayPlay), so a caller that answers each request
// and each report with one block keeps the queue below the mark and a
// block. Requests and reports come with the tick (OnTimer), which tops the
// queue up to the mark; the client library's thread wakes the GUI thread in
// between only when the queue runs below kRunningDry (at the start, after a
// seek, or when a tick came late). A request asks again at once while the
// answers still leave the queue below the mark. An empty block means the
// reading side has run dry: once everything queued has been played,
// OnEndPlay is emitted once.
//
// OnTimer comes once every kTickPeriod of played sound, just after the
// frames played since StartPlayback pass a multiple of it, with that count
// and the peaks (0..32767) of the audio sent since the last one; a last one
// comes just before OnEndPlay with every frame counted. Each tick wakes the
// GUI thread, and on a shared machine every wake costs far more than the
// little it does, so ticks come no oftener than a display of whole seconds
// and a slowly moving seek bar need.
//
// Volume 0..65535 maps linearly onto the server's stream volume 0..100 %
// (which the server applies on its cubic scale); volume and mute belong to
// the component, apply to the stream while it plays and to every later one,
// and work without a server.
//
// Threading: every call and every signal happens on the GUI thread; the
// client library's thread only posts events to this object.
//
// Failures: calls throw OperationError; StartPlayback without a reachable
// server throws "No sound server was found (...)". A fault while playing
// (server gone, output failed) ends the playback and is thrown from this
// object's event() while it handles the posted fault event, so it reaches
// QApplication::notify and the program's error hook. StopPlayback never
// throws.
class PulseAudioPlayer2 final : public TAudioPlayer2 {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTickPeriod{1000};
    // Topped up to the mark at a tick, twice kRunningDry still waits when the
    // next one is due. Kept short: audio that waits here a second goes cold
    // before the client library's thread copies it to the server.
    static constexpr std::chrono::milliseconds kLowWater{kTickPeriod * 3 / 2};
    static constexpr std::chrono::milliseconds kRunningDry{kTickPeriod / 4};

    explicit PulseAudioPlayer2(QObject* parent = nullptr);
    ~PulseAudioPlayer2() override;

    void StartPlayback() override;
    void StopPlayback() override;
    void QueueBlock(const AudioBlock& block) override;
    void SetPcmFormat(int first, int second) override;
    qint64 PlayedSamples() override;
    qint64 SamplesToDuration(qint64 samples) override;
    int GetVolume() override;
    void SetVolume(int volume) override;
    bool GetMute() override;
    void SetMute(bool mute) override;

    // Frames waiting in the component's own queue, not yet sent to the server.
    qint64 QueuedFrames() const { return m_queuedFrames; }

protected:
    bool event(QEvent* event) override;

private:
    // Lock held; library thread or GUI thread.
    void Pump();
    void Drained(bool success);
    void CancelDrain();
    void ClearQueue();
    // Frames the server has played of this run, never below what was
    // reported before nor above what was written.
    qint64 PlayedNow();

    // GUI thread.
    void Deliver();
    void EmitTimer();
    void EmitTick();
    // Frames queued and owed an answer, set against the marks; a span in frames.
    qint64 FramesAhead() const { return m_queuedFrames + m_owedFrames; }
    qint64 SpanFrames(std::chrono::milliseconds span) const;
    // Next tick just after the next multiple of kTickPeriod of played frames.
    void ScheduleTick(qint64 played);
    // GUI thread, lock held.
    void ApplyVolume();

    std::unique_ptr<PulseConnection> m_connection;
    std::unique_ptr<PulseStream> m_stream;
    PcmFormat m_format{44100, 2};
    int m_volume = 65535;
    bool m_mute = false;
    bool m_playing = false;
    bool m_endReported = false;
    QTimer m_timer;
    qint64 m_lastPlayed = 0;

    // Frames QueueBlock took in this run; GUI thread only.
    qint64 m_framesHandedOver = 0;

    // Written under the mainloop lock. The atomic ones (and m_inputEnded,
    // which only the GUI thread writes) the GUI thread also reads without
    // it between the blocks it asks for while it fills the queue.
    std::deque<AudioBlock> m_queue;
    std::vector<AudioBlock> m_spare; // sent, storage kept for the next copies
    std::size_t m_headOffset = 0;    // samples of the front block already sent
    int m_sentBlocks = 0;            // OnEndArrayPlay not yet emitted
    // Frames of those blocks: the caller answers each with a block, so they
    // count with the queue against the mark.
    std::atomic<qint64> m_owedFrames{0};
    std::atomic<bool> m_requestPending{false};
    bool m_inputEnded = false;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_wakePending{false};
    pa_operation* m_drain = nullptr;
    qint64 m_framesWritten = 0;
    std::atomic<qint64> m_queuedFrames{0};
    LevelMeter m_meter;
};
