// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioPlayer2.h"
#include "engine/pulse/LevelMeter.h"
#include "engine/pulse/PlaybackQueue.h"

#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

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
// The queue and the rules above are PlaybackQueue's; this class connects it
// to a playback stream on the server.
//
// Threading: every call and every signal happens on the GUI thread. The
// client library's thread sends queued audio whenever the server takes more
// and posts events to this object; the queue is shared under the client
// library's mainloop lock (PlaybackQueue says which of its calls need it).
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
    static constexpr std::chrono::milliseconds kTickPeriod = PlaybackQueue::kTickPeriod;
    static constexpr std::chrono::milliseconds kLowWater = PlaybackQueue::kLowWater;
    static constexpr std::chrono::milliseconds kRunningDry = PlaybackQueue::kRunningDry;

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
    qint64 QueuedFrames() const { return m_queue.QueuedFrames(); }

protected:
    bool event(QEvent* event) override;

private:
    // Lock held; library thread or GUI thread.
    void Pump();
    void Drained(bool success);
    void CancelDrain();
    // The server's clock in frames of this run; none without an answer.
    std::optional<qint64> ServerFrames() const;

    // GUI thread.
    void Deliver();
    void EmitTimer();
    void EmitTick();
    // GUI thread, lock held.
    void ApplyVolume();

    std::unique_ptr<PulseConnection> m_connection;
    std::unique_ptr<PulseStream> m_stream;
    int m_volume = 65535;
    bool m_mute = false;
    bool m_playing = false;
    QTimer m_timer;
    PlaybackQueue m_queue;
    // Under the lock: the drain asked for once the data ended.
    pa_operation* m_drain = nullptr;
    // One wake at a time: the GUI thread clears it before it delivers.
    std::atomic<bool> m_wakePending{false};
    LevelMeter m_meter;
};
