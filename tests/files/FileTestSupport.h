// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QString>
#include <QStringList>
#include <optional>

class TAudioFile2;

// Helpers shared by the file and tag tests: generated tones, a tone check,
// ffprobe/ffmpeg as independent readers, and format setups as text so that a
// child process can be told what to write.
namespace FileTest {

// A sine of `hz` at amplitude 0.5, in interleaved `channels`.
AudioBlock MakeTone(int rateHz, int channels, qint64 frames, double hz, qint64 firstFrame = 0);

// The share (0..1) of the signal's power at `hz`, taken over the middle of
// the mono mix; ~1 for a clean tone, ~0 when the tone is gone.
double ToneShare(const AudioBlock& interleaved, int channels, int rateHz, double hz);

// The tone frequency used for a rate: well below Nyquist.
double ToneFor(int rateHz);

// Configures a writer from a setup text:
//   "mp3 RATE CH KBPS QUALITY"   "mp3vbr RATE CH KBPS QUALITY VBRMAX VBRQ"
//   "wav RATE CH BITS"           "raw ENCODING RATE CH BITS"
//   "ogg RATE CH MIN MAX QUALITY" (quality -1: managed)   "wma PROFILE"
void ApplyFormatSetup(TAudioFile2& file, const QString& setup);

// The blocks WriteTone writes, as the recorder writes them.
constexpr double kBlockSeconds = 0.3;

// Writes `seconds` of tone through WriteBlock in 300 ms blocks; returns the
// frames written. accepted, when given, counts the frames of the blocks
// WriteBlock took, also when a later block throws.
qint64 WriteTone(TAudioFile2& file, double seconds, qint64* accepted = nullptr);

struct Probe {
    bool ok = false;
    QString error;
    QString formatName;
    QString codecName;
    int rateHz = 0;
    int channels = 0;
    double seconds = -1;
    QStringList tags; // "key=value", keys lower case, from format and stream
    QString Tag(const QString& key) const;
};

// ffprobe on path; inputArgs go before -i (e.g. {"-f","s16le",...}).
Probe RunFfprobe(const QString& path, const QStringList& inputArgs = {});
// The mono mix decoded by ffmpeg at rateHz, or empty on failure.
AudioBlock FfmpegDecodeMono(const QString& path, int rateHz, const QStringList& inputArgs = {});
// Runs ffmpeg with -y -v error prepended; true on success.
bool RunFfmpeg(const QStringList& args);

// Reads the whole open file through ReadBlock(4100).
AudioBlock ReadAll(TAudioFile2& file);

// Odd files, each tiny on disk. A PCM WAV whose header claims rateHz,
// channels and bits per sample (block align and byte rate follow from them,
// cut to their field sizes), holding dataBytes of a ramp.
void WriteWav(const QString& path, quint32 rateHz, quint16 channels, quint16 bits, quint32 dataBytes);
// A two-second VBR MP3 of this program's writer, then grown to `bytes` with a
// hole (sparse: it takes no disk). False when the file system refuses.
bool WriteSparseMp3(const QString& path, qint64 bytes);

} // namespace FileTest
