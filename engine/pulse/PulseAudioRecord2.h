#pragma once

#include "engine/pulse/LevelMeter.h"
#include "engine/pulse/PulseSources.h"
#include "engine/pulse/RingBuffer.h"
#include "engine/TAudioRecord2.h"

#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class PulseConnection;
struct pa_stream;

// Capture from a source of the sound server (PulseAudio or PipeWire).
//
// Devices are the server's sources, monitors included, with the server's
// default source last; GetDeviceCount is the highest index. Lines are the
// ports of the selected source (one line named after the source when it has
// none); the line volume is the source volume in the server's units (65536 =
// 100 %). Until SetDevice the device is the server's default source; after
// SetDevice and SetLine(0) the line is the source's active port.
//
// Blocks hold interleaved float samples in the PcmFormat given (44100 Hz
// stereo until SetPcmFormat), SetBlockSize frames each (13230 = 300 ms until
// set); the server resamples to that format.
//
// Threading: every call and every signal happens on the GUI thread. The
// library's thread copies captured audio into a ring buffer of at least
// 30 s (so a stalled GUI thread loses nothing) and posts events to this
// object; OnEndArrayRecord is emitted once per complete block, OnTimer about
// 11 times a second from a GUI-thread timer with the frames received since
// StartCapture and the per-channel peaks (0..32767) since the previous
// OnTimer. Frames that do not yet fill a block when capture stops stay in the
// buffer and lead the next block after StartCapture (nothing is lost across a
// pause); SetPcmFormat and SetBlockSize start a new sequence of blocks.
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
// first. StopCapture never throws.
class PulseAudioRecord2 final : public TAudioRecord2 {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultBufferDuration{35000};

    enum ErrorCode { kNoError = 0, kStartFailed = 1, kStreamLost = 2, kOverflow = 3 };

    // bufferDuration: how long the GUI thread may stall without loss.
    explicit PulseAudioRecord2(QObject* parent = nullptr,
                               std::chrono::milliseconds bufferDuration = kDefaultBufferDuration);
    ~PulseAudioRecord2() override;

    void StartCapture() override;
    void StopCapture() override;
    void SetPcmFormat(int first, int second) override;
    AudioBlock TakeBlock() override;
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

protected:
    bool event(QEvent* event) override;

private:
    struct StreamDeleter {
        void operator()(pa_stream* stream) const;
    };

    // Library thread.
    void ReadAvailable();
    void StreamStateChanged();
    void SourceChanged(uint32_t index);
    void SourceVolumeRead(const SourceInfo& source);

    // GUI thread, lock held.
    void Connect();
    SourceInfo CurrentSource();
    int CurrentLineIndex(const SourceInfo& source) const;
    void ResetSequence();
    void AnnounceBlocks();
    void EmitTimer();
    void EndStream();

    std::unique_ptr<PulseConnection> m_connection;
    std::unique_ptr<pa_stream, StreamDeleter> m_stream;
    std::chrono::milliseconds m_bufferDuration;

    PcmFormat m_format{44100, 2};
    int m_blockSize = 13230;
    std::vector<SourceInfo> m_devices; // as last listed
    QString m_deviceName;              // empty: the server's default source
    QString m_deviceLabel;             // for messages
    int m_line = 0;                    // 1-based; 0: the active port
    int m_errorCode = kNoError;

    bool m_capturing = false;
    int m_announced = 0;    // blocks announced and not yet taken
    int m_blockIndex = 0;   // nBlock of the next announcement
    QTimer m_timer;
    qint64 m_lastTimerFrames = -1;
    std::pair<int, int> m_lastLevels{0, 0};

    // Shared with the library's thread.
    RingBuffer m_ring;
    LevelMeter m_meter;
    std::atomic<qint64> m_framesCaptured{0};  // since StartCapture
    std::atomic<quint64> m_run{0};
    std::atomic<bool> m_overflowed{false};

    // Guarded by the mainloop lock: the source whose volume changes are
    // reported with OnGainChange (the one the line calls used last).
    quint64 m_watchGeneration = 0;
    uint32_t m_watchedIndex = UINT32_MAX;
    uint32_t m_watchedVolume = 0;
};
