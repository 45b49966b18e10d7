// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QtGlobal>

// One open input file, decoded to interleaved float frames. Positions and
// lengths are frames. Failures throw OperationError naming the file.
class AudioReader {
public:
    virtual ~AudioReader() = default;
    // Fills up to `frames` frames into out (frames * Channels() floats) and
    // returns how many it gave; 0 only at the end of the file.
    virtual qint64 Read(float* out, qint64 frames) = 0;
    // Moves to an exact frame; positions past the end go to the end.
    virtual void Seek(qint64 frame) = 0;
    virtual qint64 Length() const = 0;
    virtual int SampleRate() const = 0;
    virtual int Channels() const = 0; // 1 or 2
    virtual int Bitrate() const = 0;  // bit/s, nominal or average
};
