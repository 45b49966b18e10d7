#include "engine/pulse/PulseAudioRecord2.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseEvents.h"
#include "engine/pulse/PulseFormat.h"
#include "engine/pulse/PulseSources.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/proplist.h>
#include <pulse/stream.h>
#include <pulse/volume.h>

#include <algorithm>

namespace {

// Fragments shorter than the timer period keep the level meters live. Every
// wake-up costs CPU (the benchmark compares us with parecord), so the GUI
// thread is woken per complete block and per OnTimer only, and OnTimer runs
// near the low end of its 10 to 20 a second.
constexpr pa_usec_t kFragmentUsec = 80'000;
constexpr std::chrono::milliseconds kTimerInterval{90};
constexpr int kMaxBlockSize = 1 << 22;
constexpr int kMinBufferedBlocks = 3;

} // namespace

void PulseAudioRecord2::StreamDeleter::operator()(pa_stream* stream) const
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_read_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

PulseAudioRecord2::PulseAudioRecord2(QObject* parent, std::chrono::milliseconds bufferDuration)
    : TAudioRecord2(parent),
      m_connection(std::make_unique<PulseConnection>(QStringLiteral("Vorel MP3 Recorder capture"))),
      m_bufferDuration(bufferDuration)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTimerInterval);
    connect(&m_timer, &QTimer::timeout, this, &PulseAudioRecord2::EmitTimer);
}

PulseAudioRecord2::~PulseAudioRecord2()
{
    // No callback may reach this object once its members start to go: end
    // the stream, then the library's thread.
    {
        PulseConnection::Lock lock(*m_connection);
        m_stream.reset();
    }
    m_connection.reset();
}

// ---- format and blocks ----

void PulseAudioRecord2::SetPcmFormat(int first, int second)
{
    const PcmFormat format{first, second};
    PulseFormat::Check(format);
    if (m_capturing)
        throw OperationError(QStringLiteral("The recording format cannot change while recording."));
    m_format = format;
    ResetSequence();
}

void PulseAudioRecord2::SetBlockSize(int samples)
{
    if (samples < 1 || samples > kMaxBlockSize)
        throw OperationError(
            QStringLiteral("A recording block of %1 samples is not possible (1 to %2).").arg(samples).arg(kMaxBlockSize));
    if (m_capturing)
        throw OperationError(QStringLiteral("The recording block size cannot change while recording."));
    m_blockSize = samples;
    ResetSequence();
}

void PulseAudioRecord2::ResetSequence()
{
    m_ring.Clear();
    m_announced = 0;
    m_blockIndex = 0;
}

qint64 PulseAudioRecord2::DurationToSamples(qint64 milliseconds)
{
    return PulseFormat::DurationToSamples(milliseconds, m_format.first);
}

qint64 PulseAudioRecord2::SamplesToDuration(qint64 samples)
{
    return PulseFormat::SamplesToDuration(samples, m_format.first);
}

AudioBlock PulseAudioRecord2::TakeBlock()
{
    const std::size_t count = static_cast<std::size_t>(m_blockSize) * static_cast<std::size_t>(m_format.second);
    if (m_ring.Available() < count)
        return {};
    AudioBlock block(count);
    m_ring.Read(block.data(), count);
    m_announced = std::max(0, m_announced - 1);
    return block;
}

int PulseAudioRecord2::GetErrorCode()
{
    return m_errorCode;
}

// ---- capture ----

void PulseAudioRecord2::StartCapture()
{
    if (m_capturing)
        return;
    m_errorCode = kStartFailed;

    const std::size_t channels = static_cast<std::size_t>(m_format.second);
    const auto bufferFrames = static_cast<std::size_t>(
        std::max<qint64>(DurationToSamples(m_bufferDuration.count()), qint64{kMinBufferedBlocks} * m_blockSize));
    if (m_ring.Capacity() != bufferFrames * channels)
        m_ring.Resize(bufferFrames * channels);

    PulseConnection::Lock lock(*m_connection);
    Connect();
    m_deviceLabel = QStringLiteral("the default recording device");
    if (!m_deviceName.isEmpty()) {
        const auto known = std::find_if(m_devices.begin(), m_devices.end(),
                                        [this](const SourceInfo& s) { return s.name == m_deviceName; });
        m_deviceLabel = QStringLiteral("\"%1\"").arg(known != m_devices.end() ? known->description : m_deviceName);
    }

    const pa_sample_spec spec = PulseFormat::SampleSpec(m_format);
    const pa_channel_map map = PulseFormat::ChannelMap(m_format);
    std::unique_ptr<pa_proplist, void (*)(pa_proplist*)> props(pa_proplist_new(), pa_proplist_free);
    pa_proplist_sets(props.get(), PA_PROP_MEDIA_ROLE, "production");
    m_stream.reset(pa_stream_new_with_proplist(m_connection->Context(), "Recording", &spec, &map, props.get()));
    if (!m_stream)
        throw OperationError(QStringLiteral("Could not record in the format %1: %2")
                                 .arg(PulseFormat::Describe(m_format), m_connection->LastError()));

    m_framesCaptured = 0;
    m_overflowed = false;
    m_meter.Take();
    ++m_run;
    pa_stream_set_state_callback(
        m_stream.get(), [](pa_stream*, void* self) { static_cast<PulseAudioRecord2*>(self)->StreamStateChanged(); },
        this);
    pa_stream_set_read_callback(
        m_stream.get(), [](pa_stream*, size_t, void* self) { static_cast<PulseAudioRecord2*>(self)->ReadAvailable(); },
        this);

    pa_buffer_attr attr{};
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
    attr.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(kFragmentUsec, &spec));
    // A device the user chose is recorded or nothing is: never move silently
    // to another one.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY |
                                                      (m_deviceName.isEmpty() ? 0 : PA_STREAM_DONT_MOVE));
    const QByteArray device = m_deviceName.toUtf8();
    const auto fail = [this](const QString& reason) {
        m_stream.reset();
        throw OperationError(QStringLiteral("Could not start recording from %1 (%2): %3")
                                 .arg(m_deviceLabel, PulseFormat::Describe(m_format), reason));
    };
    if (pa_stream_connect_record(m_stream.get(), m_deviceName.isEmpty() ? nullptr : device.constData(), &attr,
                                 flags) < 0)
        fail(m_connection->LastError());
    const bool settled = m_connection->WaitFor([this] {
        const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    if (pa_stream_get_state(m_stream.get()) != PA_STREAM_READY) {
        m_connection->ThrowIfDown();
        fail(settled ? m_connection->LastError() : QStringLiteral("the sound server did not answer"));
    }

    m_capturing = true;
    m_announced = 0;
    m_lastTimerFrames = -1;
    m_lastLevels = {0, 0};
    m_errorCode = kNoError;
    m_timer.start();
    // Frames kept from before a pause may already fill blocks.
    if (m_ring.Available() >= static_cast<std::size_t>(m_blockSize) * channels)
        PulseEvents::PostWake(this);
}

void PulseAudioRecord2::StopCapture()
{
    m_timer.stop();
    m_capturing = false;
    if (m_stream)
        EndStream();
}

void PulseAudioRecord2::EndStream()
{
    PulseConnection::Lock lock(*m_connection);
    m_stream.reset();
}

// Library thread, lock held.
void PulseAudioRecord2::ReadAvailable()
{
    pa_stream* stream = m_stream.get();
    const std::size_t channels = static_cast<std::size_t>(m_format.second);
    const std::size_t frameBytes = channels * sizeof(float);
    const std::size_t blockSamples = static_cast<std::size_t>(m_blockSize) * channels;
    const std::size_t before = m_ring.Available();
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
            written = 0;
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
                this, m_run, kOverflow,
                QStringLiteral("The recording buffer overflowed: the program did not take the recorded sound for "
                               "more than %1 seconds, so sound was lost. The recording was stopped.")
                    .arg(static_cast<double>(m_bufferDuration.count()) / 1000.0, 0, 'f', 1));
        }
        m_framesCaptured += static_cast<qint64>(frames);
        pa_stream_drop(stream);
    }
    // The reader only removes whole blocks, so a new one is complete exactly
    // when the count of whole blocks grew.
    if (m_ring.Available() / blockSamples > before / blockSamples)
        PulseEvents::PostWake(this);
}

// Library thread, lock held.
void PulseAudioRecord2::StreamStateChanged()
{
    const pa_stream_state_t state = pa_stream_get_state(m_stream.get());
    m_connection->Signal();
    if (state != PA_STREAM_FAILED && state != PA_STREAM_TERMINATED)
        return;
    const QString reason = m_connection->LastError();
    QString message;
    if (!m_connection->IsReady())
        message = QStringLiteral("The connection to the sound server was lost while recording (%1). "
                                 "The recording was stopped.")
                      .arg(reason);
    else
        message = QStringLiteral("Recording from %1 stopped: the device is no longer available (%2).")
                      .arg(m_deviceLabel, reason);
    PulseEvents::PostFault(this, m_run, kStreamLost, message);
}

bool PulseAudioRecord2::event(QEvent* event)
{
    if (event->type() == PulseEvents::WakeType()) {
        if (m_capturing)
            AnnounceBlocks();
        return true;
    }
    if (event->type() == PulseEvents::Gain::Type()) {
        emit OnGainChange(static_cast<const PulseEvents::Gain*>(event)->volume);
        return true;
    }
    if (event->type() == PulseEvents::Fault::Type()) {
        const auto* fault = static_cast<const PulseEvents::Fault*>(event);
        if (!m_capturing || fault->run != m_run)
            return true;
        // What arrived before the fault still goes to the program.
        AnnounceBlocks();
        StopCapture();
        m_errorCode = fault->code;
        throw OperationError(fault->message);
    }
    return TAudioRecord2::event(event);
}

void PulseAudioRecord2::AnnounceBlocks()
{
    const std::size_t blockSamples = static_cast<std::size_t>(m_blockSize) * static_cast<std::size_t>(m_format.second);
    // A handler may stop the capture (or run a nested loop); check each time.
    while (m_capturing && m_ring.Available() / blockSamples > static_cast<std::size_t>(m_announced)) {
        ++m_announced;
        emit OnEndArrayRecord(m_blockIndex++);
    }
}

void PulseAudioRecord2::EmitTimer()
{
    // Catches a block whose wake-up raced with a TakeBlock.
    AnnounceBlocks();
    if (!m_capturing)
        return;
    const qint64 frames = m_framesCaptured;
    std::pair<int, int> levels = m_meter.Take();
    // No new audio since the last tick: the levels have not changed either.
    if (frames == m_lastTimerFrames)
        levels = m_lastLevels;
    m_lastTimerFrames = frames;
    m_lastLevels = levels;
    emit OnTimer(frames, levels.first, levels.second);
}

// ---- devices and lines ----

qint16 PulseAudioRecord2::GetDeviceCount()
{
    try {
        PulseConnection::Lock lock(*m_connection);
        Connect();
        m_devices = PulseSources(*m_connection).List();
    } catch (const OperationError&) {
        m_devices.clear();
    }
    return static_cast<qint16>(std::min<int>(static_cast<int>(m_devices.size()), 32768) - 1);
}

void PulseAudioRecord2::SetDevice(int index)
{
    if (m_devices.empty()) {
        PulseConnection::Lock lock(*m_connection);
        Connect();
        m_devices = PulseSources(*m_connection).List();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_devices.size())
        throw OperationError(QStringLiteral("There is no recording device number %1 (the devices are numbered 0 to %2).")
                                 .arg(index)
                                 .arg(static_cast<int>(m_devices.size()) - 1));
    m_deviceName = m_devices[static_cast<std::size_t>(index)].name;
    m_line = 0;
}

void PulseAudioRecord2::Connect()
{
    m_connection->Ensure();
    if (m_watchGeneration == m_connection->Generation())
        return;
    pa_context* context = m_connection->Context();
    pa_context_set_subscribe_callback(
        context,
        [](pa_context*, pa_subscription_event_type_t type, uint32_t index, void* self) {
            if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SOURCE &&
                (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE)
                static_cast<PulseAudioRecord2*>(self)->SourceChanged(index);
        },
        this);
    // Volume reports are a convenience: without them everything else works.
    if (pa_operation* operation = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SOURCE, nullptr, nullptr))
        pa_operation_unref(operation);
    m_watchGeneration = m_connection->Generation();
    m_watchedIndex = UINT32_MAX;
}

// Library thread, lock held.
void PulseAudioRecord2::SourceChanged(uint32_t index)
{
    if (index != m_watchedIndex)
        return;
    pa_operation* operation = pa_context_get_source_info_by_index(
        m_connection->Context(), index,
        [](pa_context*, const pa_source_info* info, int eol, void* self) {
            if (eol == 0 && info) {
                SourceInfo source;
                source.index = info->index;
                source.volumes.assign(info->volume.values, info->volume.values + info->volume.channels);
                static_cast<PulseAudioRecord2*>(self)->SourceVolumeRead(source);
            }
        },
        this);
    if (operation)
        pa_operation_unref(operation);
}

// Library thread, lock held.
void PulseAudioRecord2::SourceVolumeRead(const SourceInfo& source)
{
    const uint32_t volume = MaxVolume(source);
    if (source.index != m_watchedIndex || volume == m_watchedVolume)
        return;
    m_watchedVolume = volume;
    QCoreApplication::postEvent(
        this, std::make_unique<PulseEvents::Gain>(static_cast<int>(std::min<uint32_t>(volume, INT32_MAX))).release());
}

SourceInfo PulseAudioRecord2::CurrentSource()
{
    Connect();
    PulseSources sources(*m_connection);
    const QString name = m_deviceName.isEmpty() ? sources.DefaultSourceName() : m_deviceName;
    if (name.isEmpty())
        throw OperationError(QStringLiteral("The sound server has no recording device."));
    std::optional<SourceInfo> source = sources.Find(name);
    if (!source)
        throw OperationError(QStringLiteral("The recording device \"%1\" is no longer available.").arg(name));
    m_watchedIndex = source->index;
    m_watchedVolume = MaxVolume(*source);
    return std::move(*source);
}

int PulseAudioRecord2::CurrentLineIndex(const SourceInfo& source) const
{
    const int count = std::max<int>(1, static_cast<int>(source.portNames.size()));
    if (m_line == 0)
        return std::max(0, source.activePort);
    if (m_line > count)
        throw OperationError(QStringLiteral("The input line %1 of \"%2\" is no longer available.")
                                 .arg(m_line)
                                 .arg(source.description));
    return m_line - 1;
}

QString PulseAudioRecord2::GetDeviceName()
{
    PulseConnection::Lock lock(*m_connection);
    return CurrentSource().description;
}

qint16 PulseAudioRecord2::GetLineCount()
{
    try {
        PulseConnection::Lock lock(*m_connection);
        const SourceInfo source = CurrentSource();
        return static_cast<qint16>(std::clamp<qsizetype>(source.portNames.size(), 1, 32767));
    } catch (const OperationError&) {
        return 0;
    }
}

QString PulseAudioRecord2::GetLineName()
{
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    if (source.portNames.isEmpty())
        return source.description;
    return source.portDescriptions.at(CurrentLineIndex(source));
}

void PulseAudioRecord2::SetLine(int oneBasedIndex)
{
    // 0 is what the program passes when no line reported active: take the
    // line the device records from now.
    if (oneBasedIndex == 0) {
        m_line = 0;
        return;
    }
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    const int count = std::max<int>(1, static_cast<int>(source.portNames.size()));
    if (oneBasedIndex < 0 || oneBasedIndex > count)
        throw OperationError(QStringLiteral("\"%1\" has no input line %2 (its lines are numbered 1 to %3).")
                                 .arg(source.description)
                                 .arg(oneBasedIndex)
                                 .arg(count));
    m_line = oneBasedIndex;
}

int PulseAudioRecord2::GetLineVolume()
{
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    CurrentLineIndex(source);
    return static_cast<int>(std::min<uint32_t>(MaxVolume(source), INT32_MAX));
}

void PulseAudioRecord2::SetLineVolume(int volume)
{
    if (volume < 0 || static_cast<uint32_t>(volume) > PA_VOLUME_MAX)
        throw OperationError(QStringLiteral("The line volume %1 is out of range (0 to %2).").arg(volume).arg(PA_VOLUME_MAX));
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    CurrentLineIndex(source);
    PulseSources(*m_connection).SetVolume(source.name, static_cast<uint32_t>(volume));
}

bool PulseAudioRecord2::IsLineSelected()
{
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    const int line = CurrentLineIndex(source);
    return source.portNames.isEmpty() || line == source.activePort;
}

void PulseAudioRecord2::SelectLine(bool select)
{
    // A source always records from one of its ports; there is nothing to
    // switch to when a line is "deselected".
    PulseConnection::Lock lock(*m_connection);
    const SourceInfo source = CurrentSource();
    const int line = CurrentLineIndex(source);
    if (!select || source.portNames.isEmpty() || line == source.activePort)
        return;
    PulseSources(*m_connection).SetActivePort(source.name, source.portNames.at(line));
}
