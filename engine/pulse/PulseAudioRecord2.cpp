// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseAudioRecord2.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"
#include "engine/pulse/PulseFormat.h"

#include <algorithm>

namespace {

// SetBlockSize accepts 1 to 4194304 (2^22) frames; at 44100 Hz the largest block is about 95 s of
// sound.
constexpr int kMaxBlockSize = 1 << 22;

} // namespace

PulseAudioRecord2::PulseAudioRecord2(QObject* parent, std::chrono::milliseconds bufferDuration)
    : TAudioRecord2(parent),
      m_connection(std::make_unique<PulseConnection>(QStringLiteral("Vorel MP3 Recorder capture"))),
      m_devices(
          *m_connection,
          [this](int volume) {
              // Runs on the library's thread with the lock held; posting hands the new volume to
              // the GUI thread, where event() emits OnGainChange.
              QCoreApplication::postEvent(this, std::make_unique<PulseEvents::Gain>(volume).release());
          },
          [this] {
              // Posted like the gain, so event() on the GUI thread can fold a burst of list
              // changes into one OnDevicesChange.
              QCoreApplication::postEvent(this, std::make_unique<QEvent>(PulseEvents::DevicesType()).release());
          }),
      m_capture(*m_connection, this, bufferDuration)
{
    // Ticks come with the sound (PulseCaptureStream); the timer only stands
    // in when the sound stops coming or comes slowly.
    m_timer.setTimerType(Qt::PreciseTimer);
    // Tick restarts this timer each time, so it fires only after two fragments' time has passed
    // with no tick from the sound.
    m_timer.setInterval(2 * PulseCaptureStream::kFragment);
    connect(&m_timer, &QTimer::timeout, this, &PulseAudioRecord2::Tick);
    // A device plugged in comes as several changes (its source, its
    // monitor, a new default): they are told once, when they have settled.
    m_devicesSettle.setSingleShot(true);
    m_devicesSettle.setInterval(kDevicesSettle);
    // Single shot, so a burst of changes yields one OnDevicesChange.
    connect(&m_devicesSettle, &QTimer::timeout, this, &TAudioRecord2::OnDevicesChange);
}

PulseAudioRecord2::~PulseAudioRecord2()
{
    // No callback may reach this object once its members start to go: end
    // the stream, then the library's thread.
    {
        // Stopping under the lock keeps a callback of the library's thread from running halfway
        // through the stop.
        PulseConnection::Lock lock(*m_connection);
        m_capture.Stop();
    }
    // The members declared after m_connection would be destroyed before it; resetting it here ends
    // the library's thread while they still exist.
    m_connection.reset();
}

// ---- format and blocks ----

void PulseAudioRecord2::SetPcmFormat(int first, int second)
{
    const PcmFormat format{first, second};
    PulseFormat::Check(format);
    if (m_capturing)
        throw OperationError(QStringLiteral("The recording format cannot change while recording."));
    // Keeps the current block size.
    SetSequence(format, m_capture.BlockSize());
}

void PulseAudioRecord2::SetBlockSize(int samples)
{
    // Both checks come before any change, so a rejected call leaves the sequence as it was.
    if (samples < 1 || samples > kMaxBlockSize)
        throw OperationError(QStringLiteral("A recording block of %1 samples is not possible (1 to %2).")
                                 .arg(samples)
                                 .arg(kMaxBlockSize));
    if (m_capturing)
        throw OperationError(QStringLiteral("The recording block size cannot change while recording."));
    SetSequence(m_capture.Format(), samples);
}

void PulseAudioRecord2::SetSequence(const PcmFormat& format, int blockSize)
{
    m_capture.SetFormat(format, blockSize);
    // A new sequence starts with no blocks announced and numbers its blocks from 0 again.
    m_announced = 0;
    m_blockIndex = 0;
}

qint64 PulseAudioRecord2::DurationToSamples(qint64 milliseconds)
{
    return PulseFormat::DurationToSamples(milliseconds, m_capture.Format().first);
}

qint64 PulseAudioRecord2::SamplesToDuration(qint64 samples)
{
    return PulseFormat::SamplesToDuration(samples, m_capture.Format().first);
}

AudioBlock PulseAudioRecord2::TakeBlock()
{
    AudioBlock block = m_capture.TakeBlock();
    if (!block.empty())
        m_announced = std::max(0, m_announced - 1);
    return block;
}

AudioBlock PulseAudioRecord2::TakeRemainingBlock()
{
    // The unfinished tail exists only once capture has stopped; while capturing nothing is handed
    // out here.
    if (m_capturing)
        return {};
    AudioBlock block = TakeBlock();
    // Complete blocks first; only when none is left does the short tail follow.
    return block.empty() ? m_capture.TakeRest() : block;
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
    // If Connect or Start throws, GetErrorCode already reports the failed start; kNoError is set
    // only once both succeeded.
    m_errorCode = kStartFailed;
    {
        PulseConnection::Lock lock(*m_connection);
        m_devices.Connect();
        m_capture.Start(m_devices.DeviceName(), m_devices.DeviceLabel());
    }
    m_capturing = true;
    m_announced = 0;
    // No frame count is -1, so the first tick of a run always takes fresh levels instead of
    // repeating {0, 0}.
    m_lastTimerFrames = -1;
    m_lastLevels = {0, 0};
    m_errorCode = kNoError;
    m_timer.start();
}

void PulseAudioRecord2::StopCapture()
{
    m_timer.stop();
    m_capturing = false;
    // After a fault or without a prior start there is no stream, and the stop needs neither the
    // lock nor the server.
    if (!m_capture.IsStreaming())
        return;
    PulseConnection::Lock lock(*m_connection);
    m_capture.Stop();
}

bool PulseAudioRecord2::event(QEvent* event)
{
    if (event->type() == PulseEvents::WakeType()) {
        // TakeTickRequest runs first and always, so a request that arrives after the stop is
        // consumed rather than left to fire later.
        if (m_capture.TakeTickRequest() && m_capturing)
            Tick();
        return true;
    }
    if (event->type() == PulseEvents::DevicesType()) {
        // The window is not extended: changes at 0, 100 and 200 ms give one OnDevicesChange at 250
        // ms.
        if (!m_devicesSettle.isActive())
            m_devicesSettle.start();
        return true;
    }
    if (event->type() == PulseEvents::Gain::Type()) {
        emit OnGainChange(static_cast<const PulseEvents::Gain*>(event)->volume);
        return true;
    }
    if (event->type() == PulseEvents::Fault::Type()) {
        const auto* fault = static_cast<const PulseEvents::Fault*>(event);
        // A fault of an earlier run, or one arriving after the stop, is dropped.
        if (!m_capturing || fault->run != m_capture.Run())
            return true;
        // What arrived before the fault still goes to the program; the
        // unfinished block stays for TakeRemainingBlock.
        AnnounceBlocks();
        StopCapture();
        // Set after StopCapture, which leaves the error code alone, and before the throw, so the
        // program's error hook can read it.
        m_errorCode = fault->code;
        throw OperationError(fault->message);
    }
    return TAudioRecord2::event(event);
}

void PulseAudioRecord2::AnnounceBlocks()
{
    // A handler may stop the capture (or run a nested loop); check each time.
    while (m_capturing && m_capture.CompleteBlocks() > static_cast<std::size_t>(m_announced)) {
        ++m_announced;
        // m_blockIndex is reset only by SetSequence, so numbering continues across a pause and a
        // new StartCapture.
        emit OnEndArrayRecord(m_blockIndex++);
    }
}

void PulseAudioRecord2::Tick()
{
    m_capture.Ticked();
    m_timer.start();
    AnnounceBlocks();
    // A handler of OnEndArrayRecord may have stopped the capture.
    if (!m_capturing)
        return;
    const qint64 frames = m_capture.FramesCaptured();
    std::pair<int, int> levels = m_capture.TakeLevels();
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
    return m_devices.GetDeviceCount();
}

QString PulseAudioRecord2::GetDeviceName()
{
    return m_devices.GetDeviceName();
}

void PulseAudioRecord2::SetDevice(int index)
{
    m_devices.SetDevice(index);
}

qint16 PulseAudioRecord2::GetLineCount()
{
    return m_devices.GetLineCount();
}

QString PulseAudioRecord2::GetLineName()
{
    return m_devices.GetLineName();
}

void PulseAudioRecord2::SetLine(int oneBasedIndex)
{
    m_devices.SetLine(oneBasedIndex);
}

int PulseAudioRecord2::GetLineVolume()
{
    return m_devices.GetLineVolume();
}

void PulseAudioRecord2::SetLineVolume(int volume)
{
    m_devices.SetLineVolume(volume);
}

bool PulseAudioRecord2::IsLineSelected()
{
    return m_devices.IsLineSelected();
}

void PulseAudioRecord2::SelectLine(bool select)
{
    m_devices.SelectLine(select);
}
