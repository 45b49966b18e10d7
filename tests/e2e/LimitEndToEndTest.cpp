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
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace e2e;

constexpr int kSeconds = 2;

struct LimitCase {
    const char* name;
    int format;
    qint64 slack; // samples the decoded length may be off by: one frame
    QStringList rawInput;
};

class LimitEndToEnd : public ::testing::TestWithParam<LimitCase> {
protected:
    // Starts the real program with these [limit] lines, clicks Record and
    // waits for the recording to stop by itself; false when it did not.
    bool RecordUntilItStops(const QByteArray& limits)
    {
        dir.Write("troviRecord.ini",
                  "[output]\nformat=" + QByteArray::number(GetParam().format) + "\ndir=" + Out().toUtf8()
                      + "\n[mp3]\nenable vbr=0\n[limit]\n" + limits);
        program =
            std::make_unique<RecorderProgram>(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
        program->Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
        program->Show();
        QTest::qWait(300);
        Click(*program, program->MainWindowWidget(), "recorder");
        if (!program->Main().State().IsRecording)
            return false;
        QDeadlineTimer deadline(15000);
        while (program->Main().State().IsRecording && !deadline.hasExpired())
            QTest::qWait(20);
        return !program->Main().State().IsRecording;
    }
    QString Out() const { return dir.Path("out"); }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<RecorderProgram> program;
};

TEST_P(LimitEndToEnd, ADurationEndsTheRecordingWithThatMuchSound)
{
    const LimitCase& c = GetParam();
    ASSERT_TRUE(RecordUntilItStops("duration=" + QByteArray::number(kSeconds) + "\n"))
        << "the recording did not start, or went on past its limit";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QString file = program->Main().State().RecordFileName;
    const std::vector<float> samples = DecodeWithFfmpeg(file, 1, c.rawInput);
    const auto frames = static_cast<qint64>(samples.size());
    std::printf("%s: %lld samples for %d s\n", c.name, static_cast<long long>(frames), kSeconds);
    EXPECT_NEAR(frames, kSeconds * 44100, c.slack);
    // Listed as a recording is.
    EXPECT_EQ(program->ListWindowWidget().lv().Count(), 1);
}

// With a split as well, the recording goes on in parts: each one listed,
// each decoding on its own (ffmpeg) to the split's length within one codec
// frame, and together to the whole: not a sample lost or doubled.
TEST_P(LimitEndToEnd, SplitPiecesAddUpToTheRecording)
{
    const LimitCase& c = GetParam();
    ASSERT_TRUE(RecordUntilItStops("duration=3\nsplit=1\n"))
        << "the recording did not start, or went on past its limit";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QStringList parts = QDir(Out()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(parts.size(), 3) << parts.join(", ").toStdString();
    EXPECT_EQ(program->ListWindowWidget().lv().Count(), 3);
    qint64 total = 0;
    for (const QString& part : parts) {
        const auto frames = static_cast<qint64>(DecodeWithFfmpeg(Out() + "/" + part, 1, c.rawInput).size());
        std::printf("%s: %s holds %lld samples\n", c.name, qPrintable(part), static_cast<long long>(frames));
        EXPECT_NEAR(frames, 44100, c.slack) << qPrintable(part);
        total += frames;
    }
    EXPECT_NEAR(total, 3 * 44100, c.slack) << "the parts together";
}

INSTANTIATE_TEST_SUITE_P(Formats, LimitEndToEnd,
                         ::testing::Values(LimitCase{"mp3", 0, 1152, {}}, LimitCase{"wav", 1, 0, {}},
                                           LimitCase{"wma", 2, 2048, {}}, LimitCase{"ogg", 3, 0, {}},
                                           LimitCase{"raw", 4, 0, {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

} // namespace
