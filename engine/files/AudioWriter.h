// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QtGlobal>

// One open output file of one format. Write takes interleaved float frames in
// Format(); Finish flushes the encoder and completes headers and index. Both
// throw OperationError naming the file and the cause. Destroying a writer
// without Finish releases everything and leaves what was written so far.
class AudioWriter {
public:
    virtual ~AudioWriter() = default;
    virtual void Write(const float* interleaved, qint64 frames) = 0;
    virtual void Finish() = 0;
    // first = sample rate in Hz, second = channels, as the file holds them.
    virtual PcmFormat Format() const = 0;
    // The frames the codec takes at a time: a file that ends on a multiple
    // of them ends in no padding. 1 where any length is exact.
    virtual int FrameGranule() const { return 1; }
    // A marker at that frame of the file. Formats with a place for markers
    // (WAV's cue points) write them as the file is finished; the others
    // have none and ignore it.
    virtual void Mark(qint64 /*frame*/) {}
};
