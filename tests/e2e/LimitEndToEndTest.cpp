// SPDX-License-Identifier: GPL-3.0-or-later
// The real program stopping a recording by itself: with "[limit] duration"
// set, a recording started by a click ends on its own, and the file holds
// that much sound, as an independent decoder (ffmpeg) counts it: to the
// sample for WAV and RAW, within one encoder frame for the others.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr int kSeconds = 2;

struct LimitCase {
    const char* name;
    int format;
    qint64 slack; // samples the decoded length may be off by: one frame
    QStringList rawInput;
};

class LimitEndToEnd : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitEndToEnd, ADurationEndsTheRecordingWithThatMuchSound)
{
    const LimitCase& c = GetParam();
    TempDir dir;
    const QString out = dir.Path("out");
    dir.Write("troviRecord.ini",
              "[output]\nformat=" + QByteArray::number(c.format) + "\ndir=" + out.toUtf8()
                  + "\n[mp3]\nenable vbr=0\n[limit]\nduration=" + QByteArray::number(kSeconds) + "\n");
    ScriptedDialogs dialogs;
    RecorderProgram program(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
    program.Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
    program.Show();
    QTest::qWait(300);
    Click(program, program.MainWindowWidget(), "recorder");
    ASSERT_TRUE(program.Main().State().IsRecording);
    QDeadlineTimer deadline(10000);
    while (program.Main().State().IsRecording && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_FALSE(program.Main().State().IsRecording) << "the recording went on past its limit";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QString file = program.Main().State().RecordFileName;
    const std::vector<float> samples = DecodeWithFfmpeg(file, 1, c.rawInput);
    const auto frames = static_cast<qint64>(samples.size());
    std::printf("%s: %lld samples for %d s\n", c.name, static_cast<long long>(frames), kSeconds);
    EXPECT_NEAR(frames, kSeconds * 44100, c.slack);
    // Listed as a recording is.
    EXPECT_EQ(program.ListWindowWidget().lv().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, LimitEndToEnd,
                         ::testing::Values(LimitCase{"mp3", 0, 1152, {}}, LimitCase{"wav", 1, 0, {}},
                                           LimitCase{"wma", 2, 2048, {}}, LimitCase{"ogg", 3, 0, {}},
                                           LimitCase{"raw", 4, 0, {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
