// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseCaptureStream.h"

#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseEvents.h"
#include "engine/pulse/PulseFormat.h"

#include <pulse/stream.h>

#include <algorithm>

namespace {

constexpr qint64 kMinBufferedBlocks = 3;
// A server that does not confirm the stop in this time keeps what it had
// not sent: the stop must not hang on it.
constexpr std::chrono::milliseconds kStopSettleTimeout{500};

qint64 Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr qint64 Nanoseconds(std::chrono::milliseconds duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

} // namespace

PulseCaptureStream::PulseCaptureStream(PulseConnection& connection, QObject* owner,
                                       std::chrono::milliseconds bufferDuration)
    : m_owner(owner), m_stream(connection, owner), m_bufferDuration(bufferDuration)
{
}

void PulseCaptureStream::SetFormat(const PcmFormat& format, int blockSize)
{
    m_format = format;
    m_blockSize = blockSize;
    m_ring.Clear();
}

std::size_t PulseCaptureStream::BlockSamples() const
{
    return static_cast<std::size_t>(m_blockSize) * static_cast<std::size_t>(m_format.second);
}

void PulseCaptureStream::Start(const QString& device, const QString& label)
{
    const auto channels = static_cast<std::size_t>(m_format.second);
    const auto bufferFrames = static_cast<std::size_t>(std::max(
        PulseFormat::DurationToSamples(m_bufferDuration.count(), m_format.first), kMinBufferedBlocks * m_blockSize));
    if (m_ring.Capacity() != bufferFrames * channels)
        m_ring.Resize(bufferFrames * channels);

    const QString format = PulseFormat::Describe(m_format);
    m_stream.Open(m_format, "Recording", "production", QStringLiteral("Could not record in the format %1").arg(format),
                  [label](bool serverUp, const QString& reason) {
                      if (!serverUp)
                          return QStringLiteral("The connection to the sound server was lost while recording (%1). "
                                                "The recording was stopped.")
                              .arg(reason);
                      return QStringLiteral("Recording from %1 stopped: the device is no longer available (%2).")
                          .arg(label, reason);
                  });
    m_framesCaptured = 0;
    m_overflowed = false;
    m_meter.Take();
    m_tickRequested = false;
    m_lastTick = m_lastDelivery = Now();
    pa_stream_set_read_callback(
        m_stream.Get(), [](pa_stream*, size_t, void* self) { static_cast<PulseCaptureStream*>(self)->ReadAvailable(); },
        this);

    const pa_sample_spec spec = PulseFormat::SampleSpec(m_format);
    pa_buffer_attr attr{};
    attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(
        pa_usec_to_bytes(static_cast<pa_usec_t>(std::chrono::microseconds(kFragment).count()), &spec));
    // A device the user chose is recorded or nothing is: never move silently
    // to another one.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | (device.isEmpty() ? 0 : PA_STREAM_DONT_MOVE));
    const QByteArray name = device.toUtf8();
    m_stream.Connect(
        [&](pa_stream* stream) {
            return pa_stream_connect_record(stream, device.isEmpty() ? nullptr : name.constData(), &attr, flags);
        },
        QStringLiteral("Could not start recording from %1 (%2)").arg(label, format));
}

void PulseCaptureStream::Stop()
{
    // What the server captured up to the stop belongs to the recording, also
    // what it has sent and the library's thread has not taken in yet (a
    // busy machine can leave a good part of a second of it in the socket).
    if (m_stream.IsReady()) {
        m_stream.CorkAndSettle(kStopSettleTimeout);
        ReadAvailable();
    }
    m_stream.Close();
}

// Lock held.
void PulseCaptureStream::ReadAvailable()
{
    pa_stream* stream = m_stream.Get();
    const auto channels = static_cast<std::size_t>(m_format.second);
    const std::size_t frameBytes = channels * sizeof(float);
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            break;
        const std::size_t frames = bytes / frameBytes;
        const std::size_t count = frames * channels;
        std::size_t written = 0;
        if (m_overflowed) {
            // After a gap the sound no longer joins up; keep only what came
            // before it, and let the fault end the capture.
        } else if (data) {
            const auto* samples = static_cast<const float*>(data);
            written = m_ring.Write(samples, count);
            m_meter.Add(samples, frames, static_cast<int>(channels));
        } else {
            // A hole: keep the timeline, fill it with silence.
            written = m_ring.WriteSilence(count);
        }
        if (written < count && !m_overflowed.exchange(true)) {
            PulseEvents::PostFault(
                m_owner, m_stream.Run(), PulseEvents::kOverflow,
                QStringLiteral("The recording buffer overflowed: the program did not take the recorded sound for "
                               "more than %1 seconds, so sound was lost. The recording was stopped.")
                    .arg(static_cast<double>(m_bufferDuration.count()) / 1000.0, 0, 'f', 1));
        }
        m_framesCaptured.fetch_add(static_cast<qint64>(frames), std::memory_order_relaxed);
        pa_stream_drop(stream);
    }
    RequestTickIfDue();
}

// Lock held.
void PulseCaptureStream::RequestTickIfDue()
{
    const qint64 now = Now();
    // The time to the next delivery, guessed from the last one; a long gap
    // says nothing about it.
    const qint64 next = std::min(now - m_lastDelivery, Nanoseconds(kFragment));
    m_lastDelivery = now;
    const qint64 sinceTick = now - m_lastTick.load(std::memory_order_relaxed);
    if (sinceTick >= Nanoseconds(kMinTickSpacing) && sinceTick + next > Nanoseconds(kFragment)
        && !m_tickRequested.exchange(true))
        PulseEvents::PostWake(m_owner);
}

bool PulseCaptureStream::TakeTickRequest()
{
    m_tickRequested = false;
    return Now() - m_lastTick.load(std::memory_order_relaxed) >= Nanoseconds(kMinTickSpacing);
}

void PulseCaptureStream::Ticked()
{
    m_lastTick.store(Now(), std::memory_order_relaxed);
}

std::size_t PulseCaptureStream::CompleteBlocks() const
{
    return m_ring.Available() / BlockSamples();
}

AudioBlock PulseCaptureStream::TakeBlock()
{
    const std::size_t count = BlockSamples();
    if (m_ring.Available() < count)
        return {};
    // Filled straight from the ring: zeroing 300 ms of samples first, only
    // to overwrite them, cost more than the copy.
    AudioBlock block;
    m_ring.ReadAppending(block, count);
    return block;
}

AudioBlock PulseCaptureStream::TakeRest()
{
    AudioBlock rest;
    m_ring.ReadAppending(rest, m_ring.Available());
    return rest;
}
