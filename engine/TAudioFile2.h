// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QString>
#include <QtGlobal>

class TAudioFile2LameEnc;

// Audio file writing and reading in MP3, WAV, WMA, OGG and RAW. One instance
// writes the recording (AudioFileWrite), another reads the file being played
// or probed (AudioFilepaly). GUI thread only. "Samples" are frames. Failing
// calls throw OperationError whose message names the file and the cause.
class TAudioFile2 {
public:
    virtual ~TAudioFile2() = default;

    // mode and flags are the program's fixed (0, 1).
    virtual void OpenForReading(const QString& path, int mode = 0, int flags = 1) = 0;
    // Closes; a written file is completed. Harmless when nothing is open.
    virtual void CloseFile() = 0;
    // Creates path in the format configured last. The name must be free:
    // anything already there (a file, a link, a pipe) is left untouched and
    // NameTakenError thrown, so two writers never share one file.
    virtual void CreateForWriting(const QString& path, int mode = 0) = 0;
    // Encodes and appends an interleaved block in the file's PcmFormat.
    virtual void WriteBlock(const AudioBlock& block) = 0;
    // A marker at that frame of the file being written (ignored with none
    // open). A WAV file carries its markers as cue points with labels
    // ("Marker 1", …), written as it is completed; other formats have no
    // place for them.
    virtual void AddMarker(qint64 frame) = 0;
    // Up to `samples` frames; empty at the end of the file.
    virtual AudioBlock ReadBlock(int samples) = 0;
    // Moves the read position to a frame; origin 3 is "from the start".
    virtual qint64 Seek(qint64 samplePosition, int origin = 3) = 0;

    virtual bool CheckMp3Format(int rateHz, int bitrateKbps, int channels) = 0;
    virtual bool CheckOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps) = 0;

    // Each of these makes the next CreateForWriting write that format.
    virtual void SetWavFormat(int rateHz, int channels, int bits) = 0;
    // encoding: 0 PCM, 1 A-law, 2 u-law, 3 GSM 6.10, 4 IMA ADPCM, 5 MS ADPCM.
    virtual void SetRawFormat(int encoding, int rateHz, int channels, int bits) = 0;
    // Reads the settings at the next CreateForWriting.
    virtual void SetRo3Zavoder(const TAudioFile2LameEnc& encoder) = 0;
    // quality 0..1000, or -1 for managed bitrate (min, nominal, max kbit/s).
    virtual void SetOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps, int quality) = 0;
    // profile 1..47, the rows of the settings dialog's WMA list.
    virtual void SetWmaProfile(int profile) = 0;

    virtual qint64 GetLength() = 0;  // frames
    virtual int GetSampleRate() = 0; // Hz
    virtual bool IsOpen() = 0;
    virtual int GetChannels() = 0;    // 1 or 2
    virtual int GetBitrate() = 0;     // bit/s
    virtual qint64 GetDuration() = 0; // milliseconds
    // The PcmFormat of the file being written, or, with none open, of the
    // file the format configured last will write (known before it exists).
    virtual int GetPcmFormatSecond() = 0;
    virtual int GetPcmFormatFirst() = 0;
    // The frames the codec of the file being written takes at a time (1
    // for PCM and where any length is exact; 1 with no file open).
    virtual int GetFrameGranule() = 0;
    virtual void SetStartupOption(bool enabled) = 0;
};
