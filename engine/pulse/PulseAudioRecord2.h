// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioRecord2.h"
#include "engine/pulse/PulseCaptureDevices.h"
#include "engine/pulse/PulseCaptureStream.h"
#include "engine/pulse/PulseEvents.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <utility>

class PulseConnection;

// Capture from a source of the sound server (PulseAudio or PipeWire).
//
// Devices are the server's sources, monitors included, with the server's
// default source last; GetDeviceCount is the highest index. Lines are the
// ports of the selected source (one line named after the source when it has
// none); the line volume is the source volume in the server's units (65536 =
// 100 %). Until SetDevice the device is the server's default source; after
// SetDevice and SetLine(0) the line is the source's active port
// (PulseCaptureDevices).
//
// Blocks hold interleaved float samples in the PcmFormat given (44100 Hz
// stereo until SetPcmFormat), SetBlockSize frames each (13230 = 300 ms until
// set); the server resamples to that format (PulseCaptureStream).
//
// Threading: every call and every signal happens on the GUI thread. The
// library's thread copies captured audio into a ring buffer of at least
// 30 s (so a stalled GUI thread loses nothing). About once per fragment the
// server sends (10 to 20 times a second), that same wake-up has the GUI
// thread announce the complete blocks (OnEndArrayRecord, once per block) and
// emit OnTimer with the frames received since StartCapture and the
// per-channel peaks (0..32767) since the previous OnTimer; a timer keeps
// OnTimer coming at least 5 times a second when the sound does not. Frames
// that do not yet fill a block when capture stops stay in the buffer: they
// lead the next block after StartCapture (nothing is lost across a pause),
// or TakeRemainingBlock hands them over, after the complete blocks not yet
// taken, when the recording ends. SetPcmFormat and SetBlockSize start a new
// sequence of blocks and drop what is kept.
//
// OnGainChange reports a new volume of the selected line's source, whoever
// changed it (this component or a mixer).
//
// Failures: calls throw OperationError. Without a reachable server the
// listing calls report nothing (GetDeviceCount -1, GetLineCount 0) and every
// call that needs the server throws "No sound server was found (...)". A
// failed StartCapture throws and leaves GetErrorCode non-zero. Faults found
// while capturing (server gone, device removed, buffer overflow) end the
// capture and are thrown from this object's event() while it handles the
// posted fault event, so they reach QApplication::notify like any failure of
// an event handler (the program's notify catches OperationError and calls its
// error hook); the complete blocks captured before the fault are announced
// first, and the rest stays for TakeRemainingBlock. StopCapture never throws;
// it takes in all the server captured up to the stop, waiting at most half a
// second for a server that does not confirm.
class PulseAudioRecord2 final : public TAudioRecord2 {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultBufferDuration{35000};
    // How long after the server's first news of a device change the
    // change is told: time for the rest of that change to arrive.
    static constexpr std::chrono::milliseconds kDevicesSettle{250};

    // GetErrorCode's values.
    using ErrorCode = PulseEvents::FaultCode;
    static constexpr ErrorCode kNoError = PulseEvents::kNoFault;
    static constexpr ErrorCode kStartFailed = PulseEvents::kStartFailed;
    static constexpr ErrorCode kStreamLost = PulseEvents::kStreamLost;
    static constexpr ErrorCode kOverflow = PulseEvents::kOverflow;

    // bufferDuration: how long the GUI thread may stall without loss.
    explicit PulseAudioRecord2(QObject* parent = nullptr,
                               std::chrono::milliseconds bufferDuration = kDefaultBufferDuration);
    ~PulseAudioRecord2() override;

    void StartCapture() override;
    void StopCapture() override;
    void SetPcmFormat(int first, int second) override;
    AudioBlock TakeBlock() override;
    AudioBlock TakeRemainingBlock() override;
    qint64 DurationToSamples(qint64 milliseconds) override;
    qint64 SamplesToDuration(qint64 samples) override;
    void SetBlockSize(int samples) override;
    int GetErrorCode() override;

    qint16 GetDeviceCount() override;
    QString GetDeviceName() override;
    void SetDevice(int index) override;
    qint16 GetLineCount() override;
    QString GetLineName() override;
    void SetLine(int oneBasedIndex) override;
    int GetLineVolume() override;
    void SetLineVolume(int volume) override;
    bool IsLineSelected() override;
    void SelectLine(bool select) override;

    // Frames received since the last StartCapture, those taken in at the
    // stop included; what the blocks of that run add up to.
    qint64 CapturedFrames() const { return m_capture.FramesCaptured(); }

protected:
    bool event(QEvent* event) override;

private:
    void SetSequence(const PcmFormat& format, int blockSize);
    void AnnounceBlocks();
    void Tick();

    // Declared first: the parts below use it, and it goes last.
    std::unique_ptr<PulseConnection> m_connection;
    PulseCaptureDevices m_devices;
    PulseCaptureStream m_capture;

    int m_errorCode = kNoError;
    bool m_capturing = false;
    int m_announced = 0;  // blocks announced and not yet taken
    int m_blockIndex = 0; // nBlock of the next announcement
    QTimer m_timer;
    QTimer m_devicesSettle;
    qint64 m_lastTimerFrames = -1;
    std::pair<int, int> m_lastLevels{0, 0};
};
