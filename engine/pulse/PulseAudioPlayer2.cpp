#include "engine/pulse/PulseAudioPlayer2.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseEvents.h"
#include "engine/pulse/PulseFormat.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/timeval.h>
#include <pulse/stream.h>
#include <pulse/volume.h>

#include <algorithm>
#include <cmath>

namespace {

// The server keeps this much; with our own queue it bridges GUI pauses.
constexpr pa_usec_t kServerBufferUsec = 150'000;
constexpr std::chrono::milliseconds kTimerInterval{60};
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

void PulseAudioPlayer2::StreamDeleter::operator()(pa_stream* stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseAudioPlayer2::PulseAudioPlayer2(QObject* parent)
    : TAudioPlayer2(parent),
      m_connection(std::make_unique<PulseConnection>(QStringLiteral("Vorel MP3 Recorder playback")))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &PulseAudioPlayer2::EmitTimer);
}

PulseAudioPlayer2::~PulseAudioPlayer2()
{
    // No callback may reach this object once its members start to go: end
    // the stream, then the library's thread.
    {
        PulseConnection::Lock lock(*m_connection);
        CancelDrain();
        m_stream.reset();
    }
    m_connection.reset();
}

void PulseAudioPlayer2::SetPcmFormat(int first, int second)
{
    const PcmFormat format{first, second};
    PulseFormat::Check(format);
    if (m_playing)
        throw OperationError(QStringLiteral("The playback format cannot change while playing."));
    m_format = format;
    PulseConnection::Lock lock(*m_connection);
    ClearQueue();
}

qint64 PulseAudioPlayer2::SamplesToDuration(qint64 samples)
{
    return PulseFormat::SamplesToDuration(samples, m_format.first);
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
    ApplyVolume();
}

bool PulseAudioPlayer2::GetMute()
{
    return m_mute;
}

void PulseAudioPlayer2::SetMute(bool mute)
{
    m_mute = mute;
    ApplyVolume();
}

void PulseAudioPlayer2::ApplyVolume()
{
    PulseConnection::Lock lock(*m_connection);
    if (!m_stream || pa_stream_get_state(m_stream.get()) != PA_STREAM_READY)
        return;
    const uint32_t input = pa_stream_get_index(m_stream.get());
    const pa_cvolume levels = StreamVolume(m_volume, m_format.second);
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

    const pa_sample_spec spec = PulseFormat::SampleSpec(m_format);
    const pa_channel_map map = PulseFormat::ChannelMap(m_format);
    std::unique_ptr<pa_proplist, void (*)(pa_proplist*)> props(pa_proplist_new(), pa_proplist_free);
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "music");
    m_stream.reset(pa_stream_new_with_proplist(m_connection->Context(), "Playback", &spec, &map, props.get()));
    if (!m_stream)
        throw OperationError(QStringLiteral("Could not play the format %1: %2")
                                 .arg(PulseFormat::Describe(m_format), m_connection->LastError()));

    m_framesWritten = 0;
    m_sentBlocks = 0;
    m_requestPending = false;
    m_ended = false;
    m_wakePending = false;
    m_meter.Take();
    ++m_run;
    pa_stream_set_state_callback(
        m_stream.get(), [](pa_stream*, void* self) { static_cast<PulseAudioPlayer2*>(self)->StreamStateChanged(); },
        this);
    pa_stream_set_write_callback(
        m_stream.get(), [](pa_stream*, size_t, void* self) { static_cast<PulseAudioPlayer2*>(self)->Pump(); }, this);

    pa_buffer_attr attr{};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kServerBufferUsec, &spec));
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                                      PA_STREAM_AUTO_TIMING_UPDATE |
                                                      (m_mute ? PA_STREAM_START_MUTED : PA_STREAM_START_UNMUTED));
    const pa_cvolume levels = StreamVolume(m_volume, m_format.second);
    const auto fail = [this](const QString& reason) {
        m_stream.reset();
        throw OperationError(
            QStringLiteral("Could not start playback (%1): %2").arg(PulseFormat::Describe(m_format), reason));
    };
    if (pa_stream_connect_playback(m_stream.get(), nullptr, &attr, flags, &levels, nullptr) < 0)
        fail(m_connection->LastError());
    const bool settled = m_connection->WaitFor([this] {
        const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (pa_stream_get_state(m_stream.get()) != PA_STREAM_READY) {
        m_connection->ThrowIfDown();
        fail(settled ? m_connection->LastError() : QStringLiteral("the sound server did not answer"));
    }
    m_playing = true;
    m_endReported = false;
    m_lastPlayed = 0;
    m_timer.start();
    Pump();
}

void PulseAudioPlayer2::StopPlayback()
{
    m_timer.stop();
    PulseConnection::Lock lock(*m_connection);
    if (m_playing)
        m_lastPlayed = PlayedNow();
    m_playing = false;
    CancelDrain();
    m_stream.reset();
    ClearQueue();
    m_sentBlocks = 0;
    m_requestPending = false;
    m_ended = false;
}

void PulseAudioPlayer2::ClearQueue()
{
    m_queue.clear();
    m_headOffset = 0;
    m_queuedFrames = 0;
    m_inputEnded = false;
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
    const auto channels = static_cast<std::size_t>(m_format.second);
    if (block.size() % channels != 0)
        throw OperationError(QStringLiteral("A playback block of %1 values does not hold whole frames of %2 channels.")
                                 .arg(block.size())
                                 .arg(channels));
    AudioBlock copy;
    if (!block.empty()) {
        // The server would turn NaN into noise; keep the sound in range.
        copy.resize(block.size());
        std::transform(block.begin(), block.end(), copy.begin(),
                       [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f); });
    }
    PulseConnection::Lock lock(*m_connection);
    if (copy.empty()) {
        m_inputEnded = true;
    } else {
        if (m_inputEnded) {
            m_inputEnded = false;
            CancelDrain();
        }
        m_queuedFrames += static_cast<qint64>(copy.size() / channels);
        m_queue.push_back(std::move(copy));
    }
    Pump();
}

// Lock held. Sends what the server takes, then decides what to ask for.
void PulseAudioPlayer2::Pump()
{
    if (!m_stream || pa_stream_get_state(m_stream.get()) != PA_STREAM_READY)
        return;
    const auto channels = static_cast<std::size_t>(m_format.second);
    const std::size_t frameBytes = channels * sizeof(float);
    std::size_t writable = pa_stream_writable_size(m_stream.get());
    bool wake = false;
    while (writable >= frameBytes && !m_queue.empty()) {
        const AudioBlock& front = m_queue.front();
        const std::size_t frames = std::min((front.size() - m_headOffset) / channels, writable / frameBytes);
        const float* data = front.data() + m_headOffset;
        if (pa_stream_write(m_stream.get(), data, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            break; // the stream is failing; its state callback reports it
        m_meter.Add(data, frames, static_cast<int>(channels));
        m_headOffset += frames * channels;
        writable -= frames * frameBytes;
        m_framesWritten += static_cast<qint64>(frames);
        m_queuedFrames -= static_cast<qint64>(frames);
        if (m_headOffset == front.size()) {
            m_queue.pop_front();
            m_headOffset = 0;
            ++m_sentBlocks;
            wake = true;
        }
    }
    if (m_queue.empty() && m_inputEnded && !m_drain && !m_ended) {
        m_drain = pa_stream_drain(
            m_stream.get(), [](pa_stream*, int success, void* self) {
                static_cast<PulseAudioPlayer2*>(self)->Drained(success != 0);
            },
            this);
    }
    const qint64 lowWater = PulseFormat::DurationToSamples(kLowWater.count(), m_format.first);
    if (!m_inputEnded && !m_requestPending && m_queuedFrames < lowWater) {
        m_requestPending = true;
        wake = true;
    }
    if (wake && !m_wakePending) {
        m_wakePending = true;
        PulseEvents::PostWake(this);
    }
}

// Lock held, library thread.
void PulseAudioPlayer2::Drained(bool success)
{
    if (m_drain) {
        pa_operation_unref(m_drain);
        m_drain = nullptr;
    }
    if (!success)
        return; // cancelled by new audio or a stop
    m_ended = true;
    if (!m_wakePending) {
        m_wakePending = true;
        PulseEvents::PostWake(this);
    }
}

// Lock held, library thread.
void PulseAudioPlayer2::StreamStateChanged()
{
    const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
    m_connection->Signal();
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    const QString reason = m_connection->LastError();
    const QString message =
        m_connection->IsReady()
            ? QStringLiteral("Playback stopped: the sound output is no longer available (%1).").arg(reason)
            : QStringLiteral("The connection to the sound server was lost while playing (%1). Playback was stopped.")
                  .arg(reason);
    PulseEvents::PostFault(this, m_run, 1, message);
}

bool PulseAudioPlayer2::event(QEvent* event)
{
    if (event->type() == PulseEvents::WakeType()) {
        Deliver();
        return true;
    }
    if (event->type() == PulseEvents::Fault::Type()) {
        const auto* fault = static_cast<const PulseEvents::Fault*>(event);
        if (!m_playing || fault->run != m_run)
            return true;
        StopPlayback();
        throw OperationError(fault->message);
    }
    return TAudioPlayer2::event(event);
}

void PulseAudioPlayer2::Deliver()
{
    int sent = 0;
    bool request = false;
    bool ended = false;
    qint64 queuedBefore = 0;
    {
        PulseConnection::Lock lock(*m_connection);
        m_wakePending = false;
        sent = std::exchange(m_sentBlocks, 0);
        request = m_requestPending;
        ended = m_ended;
        queuedBefore = m_queuedFrames;
    }
    if (!m_playing)
        return;
    const quint64 run = m_run;
    // A handler may stop (or stop and restart) the playback; check each time.
    for (int i = 0; i < sent && m_playing && run == m_run; ++i)
        emit OnEndArrayPlay();
    if (request && m_playing && run == m_run) {
        emit OnRequestOnLoadArray();
        PulseConnection::Lock lock(*m_connection);
        m_requestPending = false;
        // Answered with audio: ask again at once while still below the mark.
        // Unanswered: the server's next request for data asks again.
        if (run == m_run && m_queuedFrames > queuedBefore)
            Pump();
    }
    if (ended && m_playing && run == m_run && !m_endReported) {
        m_endReported = true;
        m_timer.stop();
        qint64 written = 0;
        {
            PulseConnection::Lock lock(*m_connection);
            written = m_framesWritten;
        }
        const auto levels = m_meter.Take();
        emit OnTimer(written, levels.first, levels.second);
        if (m_playing && run == m_run)
            emit OnEndPlay();
    }
}

qint64 PulseAudioPlayer2::PlayedSamples()
{
    if (!m_playing)
        return m_lastPlayed;
    PulseConnection::Lock lock(*m_connection);
    return m_lastPlayed = PlayedNow();
}

// Lock held.
qint64 PulseAudioPlayer2::PlayedNow()
{
    pa_usec_t usec = 0;
    if (!m_stream || pa_stream_get_time(m_stream.get(), &usec) != 0)
        return m_lastPlayed;
    const qint64 frames = static_cast<qint64>(usec * static_cast<pa_usec_t>(m_format.first) / PA_USEC_PER_SEC);
    return std::clamp(frames, m_lastPlayed, m_framesWritten);
}

void PulseAudioPlayer2::EmitTimer()
{
    if (!m_playing)
        return;
    qint64 played = 0;
    {
        PulseConnection::Lock lock(*m_connection);
        played = m_lastPlayed = PlayedNow();
    }
    const auto levels = m_meter.Take();
    emit OnTimer(played, levels.first, levels.second);
}
