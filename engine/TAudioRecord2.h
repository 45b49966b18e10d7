// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

// Capture from a device and input line of the sound server.
// All calls and all signals happen on the GUI thread. "Samples" are frames
// (one value per channel). Failing calls throw OperationError.
class TAudioRecord2 : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TAudioRecord2() override = default;

    // Begins (or resumes) capture; CurrentSamples restarts at 0.
    virtual void StartCapture() = 0;
    // Ends capture; no signal is emitted after it returns.
    virtual void StopCapture() = 0;
    // Blocks come in this format (the writer file's PcmFormat).
    virtual void SetPcmFormat(int first, int second) = 0;
    // The oldest complete block not yet taken; empty when none is waiting.
    virtual AudioBlock TakeBlock() = 0;
    // Once capture has stopped (StopCapture, or a fault that ended it): the
    // oldest block of what was captured and not yet taken, the unfinished
    // block (fewer than SetBlockSize samples) last; empty when nothing is
    // left, and always empty while capturing. Taken until empty, it hands
    // over every sample captured up to the stop. Not for a pause: what it
    // takes no longer leads the next block after StartCapture.
    virtual AudioBlock TakeRemainingBlock() = 0;
    virtual qint64 DurationToSamples(qint64 milliseconds) = 0;
    virtual qint64 SamplesToDuration(qint64 samples) = 0;
    // Samples per block, i.e. per OnEndArrayRecord.
    virtual void SetBlockSize(int samples) = 0;
    // 0 after a good StartCapture; anything else means it failed.
    virtual int GetErrorCode() = 0;

    // Highest device index (count - 1), -1 when there is none.
    virtual qint16 GetDeviceCount() = 0;
    virtual QString GetDeviceName() = 0;
    virtual void SetDevice(int index) = 0;
    // Lines of the selected device are numbered from 1.
    virtual qint16 GetLineCount() = 0;
    virtual QString GetLineName() = 0;
    virtual void SetLine(int oneBasedIndex) = 0;
    // The selected line's volume; 65536 is 100 %.
    virtual int GetLineVolume() = 0;
    virtual void SetLineVolume(int volume) = 0;
    // The selected line is the device's recording source.
    virtual bool IsLineSelected() = 0;
    virtual void SelectLine(bool select) = 0;

signals:
    // One per block of SetBlockSize samples ready for TakeBlock.
    void OnEndArrayRecord(int nBlock);
    // 10 to 20 times a second while capturing: samples since StartCapture and
    // per-channel peak levels, 0..32767.
    void OnTimer(qint64 currentSamples, int levelLeft, int levelRight);
    void OnGainChange(int newVolume);
    // The server's recording devices changed: one came or went, or another
    // became the default. A burst of changes comes as one signal.
    void OnDevicesChange();
};
