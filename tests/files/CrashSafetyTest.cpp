// SPDX-License-Identifier: GPL-3.0-or-later
// A recording process killed with SIGKILL leaves a file that our reader and
// ffprobe open, short of at most about one second.
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

struct KillCase {
    const char* setup;
    const char* extension;
    QStringList ffprobeInput;
};

class KilledRecording : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledRecording, LeavesAPlayableFile)
{
    const KillCase& c = GetParam();
    constexpr double kSeconds = 10.0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("killed") + QString::fromLatin1(c.extension));
    QProcess child;
    child.start(QStringLiteral(VOREL_WRITER_CHILD),
                {path, QString::fromLatin1(c.setup), QString::number(kSeconds), QStringLiteral("kill")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    while (!out.contains('\n') && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.startsWith("written ")) << out.toStdString() << child.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);

    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    const double seconds = static_cast<double>(reader.GetLength()) / reader.GetSampleRate();
    EXPECT_GE(seconds, kSeconds - 1.0);
    EXPECT_LE(seconds, kSeconds + 0.5);
    const AudioBlock audio = FileTest::ReadAll(reader);
    EXPECT_NEAR(static_cast<double>(audio.size()) / reader.GetChannels() / reader.GetSampleRate(), seconds, 0.01);
    EXPECT_GT(FileTest::ToneShare(audio, reader.GetChannels(), reader.GetSampleRate(), 1000), 0.5);

    const FileTest::Probe probe = FileTest::RunFfprobe(path, c.ffprobeInput);
    EXPECT_TRUE(probe.ok) << probe.error.toStdString();
    const AudioBlock decoded = FileTest::FfmpegDecodeMono(path, reader.GetSampleRate(), c.ffprobeInput);
    EXPECT_GE(static_cast<double>(decoded.size()) / reader.GetSampleRate(), kSeconds - 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, KilledRecording,
    ::testing::Values(KillCase{"mp3 44100 2 128 5", ".mp3", {}}, KillCase{"mp3vbr 44100 2 128 5 320 2", ".mp3", {}},
                      KillCase{"wav 44100 2 16", ".wav", {}}, KillCase{"wav 22050 1 4", ".wav", {}},
                      KillCase{"ogg 44100 2 128 128 300", ".OGG", {}}, KillCase{"ogg 44100 2 128 128 -1", ".OGG", {}},
                      KillCase{"raw 0 44100 2 16",
                               ".raw",
                               {QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ar"),
                                QStringLiteral("44100"), QStringLiteral("-ac"), QStringLiteral("2")}},
                      KillCase{"wma 10", ".wma", {}},
                      KillCase{"wma 38", ".wma", {}}), // 8 kHz at 24 kbit/s: one ASF packet holds ~1 s
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
