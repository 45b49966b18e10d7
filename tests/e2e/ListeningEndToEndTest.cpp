// SPDX-License-Identifier: GPL-3.0-or-later
// The real program listening to a private sound server while idle: a beep
// played into the null sink moves the level bars and writes nothing; the
// record key, pressed after the beep, gives a file that begins with the
// pre-record and so holds the whole beep, as an independent decoder
// (ffmpeg) hears it.
#include "app/VorelApplication.h"
#include "engine/INCTAmpBar2.h"
#include "mainwindow/MainDisplay.h"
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

// Seconds into the played file: the beep and when the keys are pressed.
// The null sink renders ahead of time until its low-latency client has
// played a while, so the beep comes once that has drained; when it is
// heard still varies by a second or more, which the wide margins allow.
constexpr double kBeepAt = 3.0;
constexpr double kBeepSeconds = 0.5;
constexpr double kRecordAt = 6.0;
constexpr double kStopAt = 7.5;
constexpr int kPreroll = 5;

TEST(ListeningEndToEnd, TheRecordKeyKeepsThePrerecordHeardBeforeIt)
{
    TempDir dir;
    const QString signal = dir.Path("beep.wav");
    WriteToneBursts(signal, {{kBeepAt, kBeepAt + kBeepSeconds}}, kStopAt + 2);
    ASSERT_TRUE(QFile::exists(signal));
    const QString out = dir.Path("out");
    dir.Write("troviRecord.ini",
              "[output]\nformat=1\ndir=" + out.toUtf8()
                  + "\n[monitor]\nenable=1\npreroll=" + QByteArray::number(kPreroll) + "\n");
    ScriptedDialogs dialogs;
    RecorderProgram program(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
    program.Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
    program.Show();
    QTest::qWait(300);
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    EXPECT_TRUE(program.Main().State().Listening);

    QProcess player;
    player.start("paplay", {"--device=vsink", "--latency-msec=20", signal});
    ASSERT_TRUE(player.waitForStarted());
    // The bars follow the beep while nothing records.
    int loudest = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < static_cast<qint64>(kRecordAt * 1000)) {
        QTest::qWait(20);
        loudest = std::max(loudest, program.Main().Display().LevelLeft().Value());
    }
    EXPECT_GT(loudest, 0) << "the level bars stayed still while listening";
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty()) << "a file written while only listening";
    Click(program, program.MainWindowWidget(), "recorder");
    QElapsedTimer recording;
    recording.start();
    EXPECT_TRUE(program.Main().State().IsRecording);
    EXPECT_FALSE(program.Main().State().Listening);
    QTest::qWait(static_cast<int>((kStopAt - kRecordAt) * 1000));
    Click(program, program.MainWindowWidget(), "stop");
    const double recorded = recording.elapsed() / 1000.0;
    player.kill();
    player.waitForFinished();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    // Listening again once the recording is over.
    QTest::qWait(300);
    EXPECT_TRUE(program.Main().State().Listening);

    const QStringList files = QDir(out).entryList({"*.wav"}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
    const std::vector<float> samples = DecodeWithFfmpeg(out + "/" + files.front(), 1);
    const double seconds = samples.size() / 44100.0;
    const auto [starts, ends] = SoundSpan(samples);
    ASSERT_GE(starts, 0) << "the beep before the key is missing";
    std::printf("%s: %.3f s, the beep from %.3f s to %.3f s\n", qPrintable(files.front()), seconds, starts, ends);
    // The whole beep lies in the pre-record, before the key's place in the
    // file.
    EXPECT_GT(starts, 0.05);
    EXPECT_LT(ends, kPreroll);
    EXPECT_GE(ends - starts, kBeepSeconds - 0.02);
    EXPECT_LE(ends - starts, kBeepSeconds + 0.15) << "a player falling behind only stretches it";
    // The pre-record, then what was heard from the key to the stop: the
    // null sink's monitor may still owe some of that at the stop.
    EXPECT_GE(seconds, kPreroll + 0.5) << "pressed Stop " << recorded << " s after Record";
    EXPECT_LE(seconds, kPreroll + recorded + 0.45) << "pressed Stop " << recorded << " s after Record";
}

} // namespace
