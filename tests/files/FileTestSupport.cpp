// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/files/FileTestSupport.h"

#include "engine/TAudioFile2.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/LameEncSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>

namespace FileTest {

// Each frame's sample is copied to every channel of the interleaved block, at amplitude 0.5. Time
// is counted from firstFrame, so blocks made one after another join without a jump in phase. At
// 44100 Hz, a firstFrame of 4410 starts the sine at t = 0.1 s.
AudioBlock MakeTone(int rateHz, int channels, qint64 frames, double hz, qint64 firstFrame)
{
    AudioBlock block(static_cast<size_t>(frames * channels));
    for (qint64 i = 0; i < frames; ++i) {
        const double t = static_cast<double>(firstFrame + i) / rateHz;
        const float v = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * hz * t));
        for (int c = 0; c < channels; ++c)
            block[static_cast<size_t>(i * channels + c)] = v;
    }
    return block;
}

double ToneShare(const AudioBlock& interleaved, int channels, int rateHz, double hz)
{
    const qint64 frames = static_cast<qint64>(interleaved.size()) / channels;
    // The middle, away from encoder start-up and end padding.
    const qint64 n = std::min<qint64>(frames / 2, std::max<qint64>(rateHz / 2, 256));
    if (n < 64)
        return 0;
    const qint64 start = (frames - n) / 2;
    double re = 0, im = 0, power = 0, windowSum = 0;
    for (qint64 i = 0; i < n; ++i) {
        double x = 0;
        for (int c = 0; c < channels; ++c)
            x += interleaved[static_cast<size_t>((start + i) * channels + c)];
        x /= channels;
        // A Hann window tapers the ends against leakage. windowSum later scales the correlation
        // back to the tone's amplitude.
        const double w =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
        // The phase counts from the window's first frame. Only the size of (re, im) is used, not
        // its angle, so where the tone's own phase falls does not matter.
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rateHz;
        re += w * x * std::cos(phase);
        im -= w * x * std::sin(phase);
        power += x * x;
        windowSum += w;
    }
    power /= static_cast<double>(n);
    if (power <= 0)
        return 0;
    // A sine of amplitude A carries power A²/2, so the result is the share of the mean power that
    // lies at hz. A pure 0.5 tone gives about 0.125 / 0.125 = 1. The cap at 1 absorbs rounding.
    const double amplitude = 2.0 * std::hypot(re, im) / windowSum;
    return std::min(1.0, amplitude * amplitude / 2.0 / power);
}

double ToneFor(int rateHz)
{
    // The tone stays at or below an eighth of the rate: 8000 Hz gives 1000, 4000 Hz gives 500, and
    // 44100 Hz is held at 1000.
    return std::min(1000.0, rateHz / 8.0);
}

void ApplyFormatSetup(TAudioFile2& file, const QString& setup)
{
    // Fields after the kind are read by position as integers. A missing field throws, and a field
    // that is not a number reads as 0.
    const QStringList parts = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto arg = [&parts, &setup](int i) {
        if (i >= parts.size())
            throw std::invalid_argument("bad format setup: " + setup.toStdString());
        return parts[i].toInt();
    };
    const QString kind = parts.value(0);
    if (kind == QLatin1String("mp3") || kind == QLatin1String("mp3vbr")) {
        LameEncSettings lame;
        // The mp3 field order is rate, channels, bitrate and quality. "mp3vbr 44100 2 128 5 320 2"
        // adds 320 as the VBR bitrate and 2 as the VBR quality.
        lame.SetSampleRate(arg(1));
        lame.SetBitrate(arg(3));
        lame.SetChannels(arg(2));
        lame.SetQuality(arg(4));
        if (kind == QLatin1String("mp3vbr")) {
            lame.SetVbrBitrate(arg(5));
            lame.SetVbrQuality(arg(6));
        }
        file.SetRo3Zavoder(lame);
    } else if (kind == QLatin1String("wav")) {
        file.SetWavFormat(arg(1), arg(2), arg(3));
    } else if (kind == QLatin1String("raw")) {
        file.SetRawFormat(arg(1), arg(2), arg(3), arg(4));
    } else if (kind == QLatin1String("ogg")) {
        // Field 3 is passed for two parameters. With "ogg 44100 2 128 128 300" the call gets
        // 44100, 2, 128, 128, 128 and 300.
        file.SetOggFormat(arg(1), arg(2), arg(3), arg(3), arg(4), arg(5));
    } else if (kind == QLatin1String("wma")) {
        // wma takes a single profile number.
        file.SetWmaProfile(arg(1));
    } else {
        throw std::invalid_argument("bad format setup: " + setup.toStdString());
    }
}

qint64 WriteTone(TAudioFile2& file, double seconds, qint64* accepted)
{
    const int rate = file.GetPcmFormatFirst();
    const int channels = file.GetPcmFormatSecond();
    // The length is rounded to whole frames. A block is kBlockSeconds of frames, at least one, and
    // the last block holds whatever remains.
    const qint64 total = std::llround(seconds * rate);
    const qint64 blockFrames = std::max<qint64>(std::llround(rate * kBlockSeconds), 1);
    for (qint64 done = 0; done < total;) {
        const qint64 n = std::min(blockFrames, total - done);
        // Passing done as the first frame keeps the sine continuous across blocks.
        file.WriteBlock(MakeTone(rate, channels, n, ToneFor(rate), done));
        done += n;
        // accepted is updated after each WriteBlock returns, so it counts only frames already
        // handed to the writer.
        if (accepted)
            *accepted = done;
    }
    return total;
}

QString Probe::Tag(const QString& key) const
{
    // Stored keys are lowercased when the tags are gathered, so the lookup ignores case. A missing
    // key gives an empty string.
    const QString prefix = key.toLower() + QLatin1Char('=');
    for (const QString& tag : tags) {
        if (tag.startsWith(prefix))
            return tag.mid(prefix.size());
    }
    return {};
}

Probe RunFfprobe(const QString& path, const QStringList& inputArgs)
{
    Probe probe;
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
                              QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams")}
                      + inputArgs + QStringList{QStringLiteral("-i"), path});
    // After 60 s without an exit, only the error is set and ok stays false.
    if (!process.waitForFinished(60000)) {
        probe.error = QStringLiteral("ffprobe did not finish");
        return probe;
    }
    probe.error = QString::fromLocal8Bit(process.readAllStandardError());
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    for (const auto& value : streams) {
        const QJsonObject stream = value.toObject();
        if (stream.value(QStringLiteral("codec_type")).toString() != QLatin1String("audio"))
            continue;
        // Only the first audio stream fills the probe. A file without one keeps ok false, whatever
        // ffprobe's exit code.
        probe.ok = process.exitCode() == 0;
        probe.codecName = stream.value(QStringLiteral("codec_name")).toString();
        // ffprobe's JSON gives sample_rate as a string but channels as a number.
        probe.rateHz = stream.value(QStringLiteral("sample_rate")).toString().toInt();
        probe.channels = stream.value(QStringLiteral("channels")).toInt();
        const QString duration = stream.value(QStringLiteral("duration")).toString();
        // When the stream has no duration of its own, the container's duration is used.
        probe.seconds =
            duration.isEmpty() ? format.value(QStringLiteral("duration")).toString().toDouble() : duration.toDouble();
        // Format tags come before stream tags, so Tag returns the format's value when both hold
        // the same key.
        for (const QJsonObject& tagHolder : {format, stream}) {
            const QJsonObject tags = tagHolder.value(QStringLiteral("tags")).toObject();
            for (auto it = tags.begin(); it != tags.end(); ++it)
                probe.tags << it.key().toLower() + QLatin1Char('=') + it.value().toString();
        }
        break;
    }
    // The container name is filled in even when no audio stream was found.
    probe.formatName = format.value(QStringLiteral("format_name")).toString();
    return probe;
}

AudioBlock FfmpegDecodeMono(const QString& path, int rateHz, const QStringList& inputArgs)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error")} + inputArgs
                      + QStringList{QStringLiteral("-i"), path, QStringLiteral("-ac"), QStringLiteral("1"),
                                    QStringLiteral("-ar"), QString::number(rateHz), QStringLiteral("-f"),
                                    QStringLiteral("f32le"), QStringLiteral("-")});
    // A timeout or a non-zero exit gives an empty block. Otherwise the output is mono 32-bit float
    // at rateHz.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    const QByteArray bytes = process.readAllStandardOutput();
    // Integer division drops any trailing bytes short of a whole float.
    AudioBlock samples(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

bool RunFfmpeg(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"),
                  QStringList{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")} + args);
    // The call succeeds only when ffmpeg ends within 120 s, on its own, with code 0. -y lets it
    // overwrite its output.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void WriteWav(const QString& path, quint32 rateHz, quint16 channels, quint16 bits, quint32 dataBytes)
{
    QByteArray bytes;
    const auto put = [&bytes](quint64 value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    // The block size rounds bits up to whole bytes: 2 channels of 16 bits give 4, and 1 channel of
    // 4 bits gives 1.
    const quint64 blockAlign = quint64{channels} * ((bits + 7u) / 8u);
    bytes.append("RIFF");
    // The RIFF size counts the 36 header bytes after it plus the data. The fmt chunk is the
    // 16-byte PCM form, and the byte rate is rate × block size.
    put(36 + quint64{dataBytes}, 4);
    bytes.append("WAVEfmt ");
    put(16, 4);
    put(1, 2); // PCM
    put(channels, 2);
    put(rateHz, 4);
    put(quint64{rateHz} * blockAlign, 4);
    put(blockAlign, 2);
    put(bits, 2);
    bytes.append("data");
    put(dataBytes, 4);
    // The data is a repeating byte pattern rather than silence.
    for (quint32 i = 0; i < dataBytes; ++i)
        bytes.append(static_cast<char>(i * 7));
    QFile file(path);
    // Failing to open the file, or writing fewer bytes than built, throws.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

bool WriteSparseMp3(const QString& path, qint64 bytes)
{
    {
        // The writer lives in its own scope, so the file is closed and released before it is
        // resized.
        CodecAudioFile2 writer;
        ApplyFormatSetup(writer, QStringLiteral("mp3vbr 44100 2 128 5 320 2"));
        writer.CreateForWriting(path);
        WriteTone(writer, 2.0);
        writer.CloseFile();
    }
    QFile file(path);
    // The two-second VBR file is then cut or grown to the requested byte count, and the result of
    // the resize is returned.
    return file.resize(bytes);
}

AudioBlock ReadAll(TAudioFile2& file)
{
    AudioBlock all;
    for (;;) {
        // Blocks of 4100 are read and appended until an empty block marks the end.
        const AudioBlock block = file.ReadBlock(4100);
        if (block.empty())
            return all;
        all.insert(all.end(), block.begin(), block.end());
    }
}

} // namespace FileTest
