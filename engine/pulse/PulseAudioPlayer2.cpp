// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseAudioPlayer2.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseEvents.h"
#include "engine/pulse/PulseFormat.h"
#include "engine/pulse/PulseStream.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/timeval.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The server keeps a tick's worth: most of what a tick decodes goes on to
// the server in the same wake-up, while it is still in the processor's
// caches, instead of waiting in our queue (memory left alone for a second
// costs many times as much to read on a shared machine). With our own queue
// it bridges a GUI thread or a client library thread that a busy machine
// leaves waiting. Pause, seek and stop do not wait for it: the server drops
// what a paused or ended stream still held.
constexpr pa_usec_t kServerBufferUsec = 1'000'000;
// How long a stop waits for the server to pause the stream and say how far
// it played; without an answer the position is the interpolated one.
constexpr std::chrono::milliseconds kSettleTimeout{250};
constexpr int kVolumeFullScale = 65535;

pa_volume_t ServerVolume(int volume)
{
    return static_cast<pa_volume_t>(std::lround(static_cast<double>(volume) * PA_VOLUME_NORM / kVolumeFullScale));
}

pa_cvolume StreamVolume(int volume, int channels)
{
    pa_cvolume levels{};
    pa_cvolume_set(&levels, static_cast<unsigned>(channels), ServerVolume(volume));
    return levels;
}

} // namespace

PulseAudioPlayer2::PulseAudioPlayer2(QObject* parent)
    : TAudioPlayer2(parent),
      m_connection(std::make_unique<PulseConnection>(QStringLiteral("Vorel MP3 Recorder playback"))),
      m_stream(std::make_unique<PulseStream>(*m_connection, this))
{
    // Coarse timers may fire 5 % late, past the margin that keeps the ticks
    // just after their boundaries.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PulseAudioPlayer2::EmitTimer);
}

PulseAudioPlayer2::~PulseAudioPlayer2()
{
    // No callback may reach this object once its members start to go: end
    // the stream, then the library's thread.
    {
        PulseConnection::Lock lock(*m_connection);
        CancelDrain();
        m_stream->Close();
    }
    m_connection.reset();
}

void PulseAudioPlayer2::SetPcmFormat(int first, int second)
{
    const PcmFormat format{first, second};
    PulseFormat::Check(format);
    if (m_playing)
        throw OperationError(QStringLiteral("The playback format cannot change while playing."));
    PulseConnection::Lock lock(*m_connection);
    m_queue.SetFormat(format);
}

qint64 PulseAudioPlayer2::SamplesToDuration(qint64 samples)
{
    return PulseFormat::SamplesToDuration(samples, m_queue.Format().first);
}

// ---- volume ----

int PulseAudioPlayer2::GetVolume()
{
    return m_volume;
}

void PulseAudioPlayer2::SetVolume(int volume)
{
    if (volume < 0 || volume > kVolumeFullScale)
        throw OperationError(
            QStringLiteral("The playback volume %1 is out of range (0 to %2).").arg(volume).arg(kVolumeFullScale));
    m_volume = volume;
    PulseConnection::Lock lock(*m_connection);
    ApplyVolume();
}

bool PulseAudioPlayer2::GetMute()
{
    return m_mute;
}

void PulseAudioPlayer2::SetMute(bool mute)
{
    m_mute = mute;
    PulseConnection::Lock lock(*m_connection);
    ApplyVolume();
}

void PulseAudioPlayer2::ApplyVolume()
{
    if (!m_stream->IsReady())
        return;
    const uint32_t input = pa_stream_get_index(m_stream->Get());
    const pa_cvolume levels = StreamVolume(m_volume, m_queue.Format().second);
    m_connection->AwaitSuccess(
        [&](PulseConnection::SuccessCallback done, void* userdata) {
            return pa_context_set_sink_input_volume(m_connection->Context(), input, &levels, done, userdata);
        },
        QStringLiteral("Could not set the playback volume"));
    m_connection->AwaitSuccess(
        [&](PulseConnection::SuccessCallback done, void* userdata) {
            return pa_context_set_sink_input_mute(m_connection->Context(), input, m_mute ? 1 : 0, done, userdata);
        },
        QStringLiteral("Could not switch the playback sound"));
}

// ---- playback ----

void PulseAudioPlayer2::StartPlayback()
{
    // Already playing: keep counting (the program restarts a running output
    // after a seek while paused).
    if (m_playing)
        return;
    PulseConnection::Lock lock(*m_connection);
    m_connection->Ensure();

    const PcmFormat format = m_queue.Format();
    m_stream->Open(
        format, "Playback", "music", QStringLiteral("Could not play the format %1").arg(PulseFormat::Describe(format)),
        [](bool serverUp, const QString& reason) {
            if (serverUp)
                return QStringLiteral("Playback stopped: the sound output is no longer available (%1).").arg(reason);
            return QStringLiteral(
                       "The connection to the sound server was lost while playing (%1). Playback was stopped.")
                .arg(reason);
        });
    m_queue.Start();
    m_wakePending = false;
    m_meter.Take();
    pa_stream_set_write_callback(
        m_stream->Get(), [](pa_stream*, size_t, void* self) { static_cast<PulseAudioPlayer2*>(self)->Pump(); }, this);

    const pa_sample_spec spec = PulseFormat::SampleSpec(format);
    pa_buffer_attr attr{};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kServerBufferUsec, &spec));
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING
                                                      | PA_STREAM_AUTO_TIMING_UPDATE
                                                      | (m_mute ? PA_STREAM_START_MUTED : PA_STREAM_START_UNMUTED));
    const pa_cvolume levels = StreamVolume(m_volume, format.second);
    m_stream->Connect(
        [&](pa_stream* stream) { return pa_stream_connect_playback(stream, nullptr, &attr, flags, &levels, nullptr); },
        QStringLiteral("Could not start playback (%1)").arg(PulseFormat::Describe(format)));
    // PipeWire's PulseAudio service (0.3.65) ignores the volume and mute a
    // stream asks for when it connects; set again on the ready stream, they
    // hold on both servers.
    ApplyVolume();
    m_playing = true;
    m_timer.start(m_queue.Running());
    Pump();
}

void PulseAudioPlayer2::StopPlayback()
{
    m_timer.stop();
    PulseConnection::Lock lock(*m_connection);
    if (m_playing) {
        // Paused first and asked, the server says which sample it played
        // last; the interpolated time runs ahead when the server fell behind,
        // and a resume from there would skip what was never heard.
        if (m_stream->CorkAndSettle(kSettleTimeout))
            m_stream->RefreshTiming(kSettleTimeout);
        m_queue.Played(ServerFrames());
    }
    m_playing = false;
    CancelDrain();
    m_stream->Close();
    m_queue.Stop();
}

void PulseAudioPlayer2::CancelDrain()
{
    if (!m_drain)
        return;
    pa_operation_cancel(m_drain);
    pa_operation_unref(m_drain);
    m_drain = nullptr;
}

void PulseAudioPlayer2::QueueBlock(const AudioBlock& block)
{
    const auto channels = static_cast<std::size_t>(m_queue.Format().second);
    if (block.size() % channels != 0)
        throw OperationError(QStringLiteral("A playback block of %1 values does not hold whole frames of %2 channels.")
                                 .arg(block.size())
                                 .arg(channels));
    AudioBlock copy;
    if (!block.empty()) {
        // A block already sent lends its storage: no allocation, and
        // nothing to zero before it is overwritten.
        {
            PulseConnection::Lock lock(*m_connection);
            copy = m_queue.TakeSpare();
        }
        PlaybackQueue::CopyInRange(block, copy);
    }
    PulseConnection::Lock lock(*m_connection);
    if (m_queue.Push(std::move(copy)))
        CancelDrain();
    Pump();
}

// Lock held. Sends what the server takes, then lets the queue decide what to
// ask for.
void PulseAudioPlayer2::Pump()
{
    if (!m_stream->IsReady())
        return;
    const int channels = m_queue.Format().second;
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * sizeof(float);
    auto writable = static_cast<qint64>(pa_stream_writable_size(m_stream->Get()) / frameBytes);
    for (auto samples = m_queue.Next(writable); !samples.empty(); samples = m_queue.Next(writable)) {
        const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
        if (pa_stream_write(m_stream->Get(), samples.data(), frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            break; // the stream is failing; its state callback reports it
        m_meter.Add(samples.data(), frames, channels);
        m_queue.Sent(static_cast<qint64>(frames));
        writable -= static_cast<qint64>(frames);
    }
    if (!m_drain && m_queue.DrainDue()) {
        m_drain = pa_stream_drain(
            m_stream->Get(),
            [](pa_stream*, int success, void* self) { static_cast<PulseAudioPlayer2*>(self)->Drained(success != 0); },
            this);
    }
    if (m_queue.CheckLevel() && !m_wakePending.exchange(true))
        PulseEvents::PostWake(this);
}

// Lock held, library thread.
void PulseAudioPlayer2::Drained(bool success)
{
    if (m_drain) {
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    if (m_queue.Drained(success) && !m_wakePending.exchange(true))
        PulseEvents::PostWake(this);
}

bool PulseAudioPlayer2::event(QEvent* event)
{
    if (event->type() == PulseEvents::WakeType()) {
        Deliver();
        return true;
    }
    if (event->type() == PulseEvents::Fault::Type()) {
        const auto* fault = static_cast<const PulseEvents::Fault*>(event);
        if (!m_playing || fault->run != m_stream->Run())
            return true;
        StopPlayback();
        throw OperationError(fault->message);
    }
    return TAudioPlayer2::event(event);
}

void PulseAudioPlayer2::Deliver()
{
    int sent = 0;
    // Cleared first, so that a wake posted from here on is not lost.
    m_wakePending = false;
    {
        PulseConnection::Lock lock(*m_connection);
        sent = m_queue.CollectSent();
    }
    const bool request = m_queue.RequestPending();
    const bool ended = m_queue.Ended();
    if (!m_playing)
        return;
    const quint64 run = m_stream->Run();
    // A handler may stop (or stop and restart) the playback; check each time.
    const auto running = [&] { return m_playing && run == m_stream->Run(); };
    for (int i = 0; i < sent && running(); ++i)
        emit OnEndArrayPlay();
    if (request && running()) {
        const bool answered = m_queue.Fill(sent > 0, [&] {
            emit OnRequestOnLoadArray();
            return running();
        });
        PulseConnection::Lock lock(*m_connection);
        m_queue.RequestServed();
        // Unanswered: the server's next request for data asks again.
        if (run == m_stream->Run() && answered)
            Pump();
    }
    if (ended && running() && m_queue.ClaimEnd()) {
        m_timer.stop();
        qint64 written = 0;
        {
            PulseConnection::Lock lock(*m_connection);
            written = m_queue.FramesWritten();
        }
        const auto levels = m_meter.Take();
        emit OnTimer(written, levels.first, levels.second);
        if (running())
            emit OnEndPlay();
    }
}

qint64 PulseAudioPlayer2::PlayedSamples()
{
    if (!m_playing)
        return m_queue.LastPlayed();
    PulseConnection::Lock lock(*m_connection);
    return m_queue.Played(ServerFrames());
}

// Lock held.
std::optional<qint64> PulseAudioPlayer2::ServerFrames() const
{
    pa_usec_t usec = 0;
    if (!m_stream->IsOpen() || pa_stream_get_time(m_stream->Get(), &usec) != 0)
        return std::nullopt;
    return static_cast<qint64>(usec * static_cast<pa_usec_t>(m_queue.Format().first) / PA_USEC_PER_SEC);
}

void PulseAudioPlayer2::EmitTimer()
{
    if (!m_playing)
        return;
    // The tick brings the audio that became due since the last one.
    Deliver();
    if (m_playing && !m_queue.EndReported())
        EmitTick();
}

void PulseAudioPlayer2::EmitTick()
{
    PlaybackQueue::Tick tick;
    {
        PulseConnection::Lock lock(*m_connection);
        tick = m_queue.NextTick(ServerFrames());
    }
    m_timer.start(tick.wait);
    const auto levels = m_meter.Take();
    emit OnTimer(tick.played, levels.first, levels.second);
}
