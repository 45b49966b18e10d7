// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QObject>
#include <QtGlobal>

// Block playback on the sound server. GUI thread only; signals arrive through
// the Qt event loop. "Samples" are frames. Failing calls throw OperationError.
class TAudioPlayer2 : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TAudioPlayer2() override = default;

    // Output of queued blocks starts; CurrentSamples restarts at 0.
    virtual void StartPlayback() = 0;
    // Output stops at once; queued blocks are dropped.
    virtual void StopPlayback() = 0;
    // Copies the block into the queue.
    virtual void QueueBlock(const AudioBlock& block) = 0;
    virtual void SetPcmFormat(int first, int second) = 0;
    // Samples output since the last StartPlayback, as far as the sound
    // server has played them now; after StopPlayback, the count at the
    // moment output stopped (the queued rest was dropped). More exact than
    // the last OnTimer, which lags by up to its period.
    virtual qint64 PlayedSamples() = 0;
    virtual qint64 SamplesToDuration(qint64 samples) = 0;
    // 0..65535 (the program passes at most 65534), linear.
    virtual int GetVolume() = 0;
    virtual void SetVolume(int volume) = 0;
    virtual bool GetMute() = 0;
    virtual void SetMute(bool mute) = 0;

signals:
    void OnEndArrayPlay();
    void OnTimer(qint64 currentSamples, int levelLeft, int levelRight);
    // Only while the queue is below its low-water mark.
    void OnRequestOnLoadArray();
    // Once, when the queued audio has run dry.
    void OnEndPlay();
};
