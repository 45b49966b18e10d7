// SPDX-License-Identifier: GPL-3.0-or-later
// A recording process killed with SIGKILL leaves a file that our reader and
// ffprobe open, holding all that the process had written but the last block
// and what the codec itself holds back.
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <sys/types.h>

namespace {

struct KillCase {
    const char* setup;
    const char* extension;
    double codecHoldsBack; // seconds the encoder keeps for its next output
    QStringList ffprobeInput;
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.setup;
}

class KilledRecording : public ::testing::TestWithParam<KillCase> {};

// A writer that holds data back until some amount has gathered loses more
// or less of it depending on where the kill falls, so the child is killed
// after three lengths a block apart.
TEST_P(KilledRecording, KeepsAllButTheLastBlock)
{
    const KillCase& c = GetParam();
    for (const double length : {10.0, 10.0 + FileTest::kBlockSeconds, 10.0 + 2 * FileTest::kBlockSeconds}) {
        SCOPED_TRACE(length);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("killed") + QString::fromLatin1(c.extension));
        QProcess child;
        child.start(QStringLiteral(VOREL_WRITER_CHILD),
                    {path, QString::fromLatin1(c.setup), QString::number(length), QStringLiteral("kill")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray out;
        while (!out.contains('\n') && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        ASSERT_TRUE(out.startsWith("written ")) << out.toStdString() << child.readAllStandardError().toStdString();
        const qint64 written = out.mid(8).trimmed().toLongLong();
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

        CodecAudioFile2 reader;
        reader.OpenForReading(path);
        const int rate = reader.GetSampleRate();
        const double writtenSeconds = static_cast<double>(written) / rate;
        ASSERT_NEAR(writtenSeconds, length, 0.01);
        // The last block given may still be on its way; anything more lost
        // means the writer held back data it had been given before.
        const double least = writtenSeconds - FileTest::kBlockSeconds - c.codecHoldsBack;
        // Decoders may add the encoder's start-up delay.
        const double most = writtenSeconds + c.codecHoldsBack;
        const double seconds = static_cast<double>(reader.GetLength()) / rate;
        EXPECT_GE(seconds, least);
        EXPECT_LE(seconds, most);
        const AudioBlock audio = FileTest::ReadAll(reader);
        EXPECT_NEAR(static_cast<double>(audio.size()) / reader.GetChannels() / rate, seconds, 0.01);
        EXPECT_GT(FileTest::ToneShare(audio, reader.GetChannels(), rate, 1000), 0.5);

        const FileTest::Probe probe = FileTest::RunFfprobe(path, c.ffprobeInput);
        EXPECT_TRUE(probe.ok) << probe.error.toStdString();
        const AudioBlock decoded = FileTest::FfmpegDecodeMono(path, rate, c.ffprobeInput);
        const double decodedSeconds = static_cast<double>(decoded.size()) / rate;
        EXPECT_GE(decodedSeconds, least);
        EXPECT_LE(decodedSeconds, most);
    }
}

// Hold-backs: LAME keeps a few 1152-sample frames (more in VBR mode);
// Vorbis a long block of 2048 samples with its overlap; IMA ADPCM a block of
// 1017 samples; wmav2 a frame short of whole (2048 samples, 512 at 8 kHz) and
// the frame it needs as overlap; PCM nothing.
INSTANTIATE_TEST_SUITE_P(
    Formats, KilledRecording,
    ::testing::Values(KillCase{"mp3 44100 2 128 5", ".mp3", 0.1, {}},
                      KillCase{"mp3vbr 44100 2 128 5 320 2", ".mp3", 0.2, {}},
                      KillCase{"wav 44100 2 16", ".wav", 0.0, {}}, KillCase{"wav 22050 1 4", ".wav", 0.05, {}},
                      KillCase{"ogg 44100 2 128 128 300", ".OGG", 0.1, {}},
                      KillCase{"ogg 44100 2 128 128 -1", ".OGG", 0.1, {}},
                      KillCase{"raw 0 44100 2 16",
                               ".raw",
                               0.0,
                               {QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                                QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2")}},
                      KillCase{"wma 10", ".wma", 0.1, {}},
                      KillCase{"wma 38", ".wma", 0.15, {}}), // 8 kHz at 24 kbit/s: 3000 bytes a second
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
