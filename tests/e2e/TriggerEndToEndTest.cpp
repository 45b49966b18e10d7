// SPDX-License-Identifier: GPL-3.0-or-later
// The real program recording by sound from a private sound server: two
// bursts of a tone with silence around them are played into the null sink
// while the recorder is armed; each burst must come out as a file of its
// own, beginning with its pre-roll and ending with the hold's tail, as an
// independent decoder (ffmpeg) hears it.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

// Seconds into the played file where the two bursts of tone begin; each
// lasts one second.
// A null sink renders ahead of time until its low-latency client has played
// a while: the recorder is armed once that has drained, and stopped well
// after the last hold.
constexpr double kBursts[] = {4.0, 7.5};
constexpr double kArmAt = 2.5;
constexpr double kStopAt = 12.0;

TEST(TriggerEndToEnd, EachBurstOfSoundIsAFileWithItsPrerollAndHold)
{
    TempDir dir;
    const QString signal = dir.Path("bursts.wav");
    WriteToneBursts(signal, {{kBursts[0], kBursts[0] + 1}, {kBursts[1], kBursts[1] + 1}}, kStopAt + 2);
    ASSERT_TRUE(QFile::exists(signal));
    const QString out = dir.Path("out");
    dir.Write("troviRecord.ini",
              "[output]\nformat=1\ndir=" + out.toUtf8()
                  + "\n[trigger]\nenable=1\nlevel=-30\nhold=1\npreroll=1\naction=1\n");
    ScriptedDialogs dialogs;
    RecorderProgram program(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
    program.Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
    program.Show();
    QTest::qWait(300);
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    // A low-latency player keeps the null sink rendering in real time.
    QProcess player;
    player.start("paplay", {"--device=vsink", "--latency-msec=20", signal});
    ASSERT_TRUE(player.waitForStarted());
    QTest::qWait(static_cast<int>(kArmAt * 1000));
    Click(program, program.MainWindowWidget(), "recorder");
    EXPECT_TRUE(program.Main().State().Armed);
    QTest::qWait(500);
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << "a file before any sound";
    QTest::qWait(static_cast<int>((kStopAt - kArmAt - 0.5) * 1000));
    Click(program, program.MainWindowWidget(), "stop");
    player.kill();
    player.waitForFinished();
    EXPECT_FALSE(program.Main().State().IsRecording);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QStringList files = QDir(out).entryList({"*.wav"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    for (const QString& name : files) {
        const std::vector<float> samples = DecodeWithFfmpeg(out + "/" + name, 1);
        const double seconds = samples.size() / 44100.0;
        const auto [starts, ends] = SoundSpan(samples);
        std::printf("%s: %.3f s, the tone from %.3f s to %.3f s\n", qPrintable(name), seconds, starts, ends);
        // One second of pre-roll before the 50 ms window the tone reached,
        // one second of tone, and the one-second hold after its last sound.
        EXPECT_GE(starts, 1.0 - 0.01) << name.toStdString();
        EXPECT_LE(starts, 1.05 + 0.01) << name.toStdString();
        // Nothing of the tone may be missing; a loaded machine may stretch
        // it, though, when the player falls behind and the null sink fills
        // the gap with silence, which is the sound server's doing.
        EXPECT_GE(ends - starts, 1.0 - 0.02) << name.toStdString();
        EXPECT_LE(ends - starts, 1.0 + 0.15) << name.toStdString();
        EXPECT_NEAR(seconds - ends, 1.0, 0.02) << name.toStdString();
    }
}

} // namespace
