// SPDX-License-Identifier: GPL-3.0-or-later
// The real program marking a recording by its hot key (F6) on the private
// sound server: a tone plays into the recorded sink and is muted at the
// first press and heard again at the second, so the sound itself says where
// each press fell. The markers, read back from the CUE sheet (and, in a WAV
// file, from its cue chunk by a RIFF walk of the tests' own), lie within one
// capture block of those changes in every format. With "[marker] split" the
// presses start new files, numbered as tracks, whose decoded lengths add up
// to the recording.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/RiffMarkers.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr double kBlockSeconds = 0.3;

struct MarkerCase {
    const char* name;
    int format;
    const char* extension;
    qint64 slack; // samples a split file's decoded length may be off by: one codec frame
    QStringList rawInput;
};

// A tone played into the sink the program records, and muted and heard
// again at the server: the change is in the sound within the server's
// latency of the call.
class Tone {
public:
    explicit Tone(const QString& file)
    {
        RunTool("ffmpeg",
                {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=1000:duration=40", "-ac", "2", "-ar",
                 "44100", file});
        m_player.start("paplay", {"--device=vsink", "--latency-msec=20", file});
        m_player.waitForStarted();
        // A null sink renders ahead until a low-latency client has played
        // for a while; then it keeps time as a sound card does.
        QTest::qWait(2500);
        QByteArray inputs;
        RunTool("pactl", {"list", "short", "sink-inputs"}, &inputs);
        m_input = QString::fromUtf8(inputs).section(u'\t', 0, 0).trimmed();
    }
    ~Tone()
    {
        m_player.kill();
        m_player.waitForFinished();
    }
    bool Playing() const { return m_player.state() == QProcess::Running && !m_input.isEmpty(); }
    void Mute(bool muted) { RunTool("pactl", {"set-sink-input-mute", m_input, muted ? "1" : "0"}); }

private:
    QProcess m_player;
    QString m_input;
};

// Seconds of the markers a sheet places after its first track's start.
std::vector<double> SheetMarkers(const QString& sheet)
{
    QFile file(sheet);
    std::vector<double> at;
    if (!file.open(QIODevice::ReadOnly))
        return at;
    const QRegularExpression index(QStringLiteral(R"(^\s+INDEX 01 (\d+):(\d\d):(\d\d)$)"));
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QRegularExpressionMatch m = index.match(line);
        if (m.hasMatch())
            at.push_back(m.captured(1).toInt() * 60 + m.captured(2).toInt() + m.captured(3).toInt() / 75.0);
    }
    if (!at.empty())
        at.erase(at.begin());
    return at;
}

// Where the longest quiet run of a 44.1 kHz mono decoding starts and ends,
// in seconds.
std::pair<double, double> QuietSpan(const std::vector<float>& samples)
{
    std::size_t bestFrom = 0, bestLength = 0;
    for (std::size_t i = 0; i < samples.size();) {
        if (std::abs(samples[i]) > 0.01f) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < samples.size() && std::abs(samples[j]) <= 0.01f)
            ++j;
        if (j - i > bestLength) {
            bestFrom = i;
            bestLength = j - i;
        }
        i = j;
    }
    return {bestFrom / 44100.0, (bestFrom + bestLength) / 44100.0};
}

class MarkersEndToEnd : public ::testing::TestWithParam<MarkerCase> {
protected:
    void SetUp() override
    {
        tone = std::make_unique<Tone>(dir.Path("tone.wav"));
        ASSERT_TRUE(tone->Playing()) << "paplay did not play into vsink";
    }
    void TearDown() override { tone.reset(); }

    std::unique_ptr<RecorderProgram> Start(const QByteArray& settings)
    {
        dir.Write("troviRecord.ini",
                  "[output]\nformat=" + QByteArray::number(GetParam().format) + "\ndir=" + Out().toUtf8()
                      + "\n[mp3]\nenable vbr=0\n" + settings);
        auto program = StartProgram(dir.Path("troviRecord.ini"), &dialogs);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&program->MainWindowWidget()));
        return program;
    }
    void Press(RecorderProgram& program, Qt::Key key)
    {
        QTest::keyClick(program.MainWindowWidget().windowHandle(), key);
    }
    QString Out() const { return dir.Path("out"); }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<Tone> tone;
};

TEST_P(MarkersEndToEnd, TheHotKeyMarksWhereTheSoundChanged)
{
    const MarkerCase& c = GetParam();
    auto program = Start({});
    Press(*program, Qt::Key_F7);
    ASSERT_TRUE(program->Main().State().IsRecording);
    QTest::qWait(1200);
    tone->Mute(true);
    Press(*program, Qt::Key_F6);
    QTest::qWait(1000);
    tone->Mute(false);
    Press(*program, Qt::Key_F6);
    QTest::qWait(900);
    Press(*program, Qt::Key_F10);
    ASSERT_FALSE(program->Main().State().IsRecording);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QString file = program->Main().State().RecordFileName;
    const QFileInfo info(file);
    const QString sheet = info.path() + "/" + info.completeBaseName() + ".cue";
    const std::vector<double> marked = SheetMarkers(sheet);
    ASSERT_EQ(marked.size(), 2u) << sheet.toStdString() << "\n"
                                 << dir.Read("out/" + QFileInfo(sheet).fileName()).toStdString();
    const auto [quietFrom, quietTo] = QuietSpan(DecodeWithFfmpeg(file, 1, c.rawInput));
    std::printf("%s: markers at %.3f and %.3f s; the tone was muted from %.3f to %.3f s\n", c.name, marked[0],
                marked[1], quietFrom, quietTo);
    EXPECT_NEAR(marked[0], quietFrom, kBlockSeconds) << "the first press, as the tone was muted";
    EXPECT_NEAR(marked[1], quietTo, kBlockSeconds) << "the second press, as the tone came back";
    EXPECT_TRUE(dir.Read("out/" + QFileInfo(sheet).fileName()).contains("FILE \"" + info.fileName().toUtf8() + "\""));

    if (QString::fromLatin1(c.name) == u"wav") {
        const RiffMarkers chunk = ReadRiffMarkers(file);
        ASSERT_TRUE(chunk.ok) << chunk.error.toStdString();
        ASSERT_EQ(chunk.offsets.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(chunk.offsets[i] / 44100.0, marked[i], 1 / 75.0) << "the cue point and the sheet agree";
            EXPECT_EQ(chunk.labels.at(static_cast<quint32>(i + 1)), "Marker " + QByteArray::number(int(i + 1)));
        }
    }
}

TEST_P(MarkersEndToEnd, WhereAskedThePressesStartNumberedFilesThatAddUpToTheRecording)
{
    const MarkerCase& c = GetParam();
    // Three seconds of sound, ended by the duration limit.
    auto program = Start("[marker]\nsplit=1\n[limit]\nduration=3\n");
    Press(*program, Qt::Key_F7);
    ASSERT_TRUE(program->Main().State().IsRecording);
    QTest::qWait(1000);
    Press(*program, Qt::Key_F6);
    QTest::qWait(1000);
    Press(*program, Qt::Key_F6);
    QDeadlineTimer deadline(10000);
    while (program->Main().State().IsRecording && !deadline.hasExpired())
        QTest::qWait(20);
    ASSERT_FALSE(program->Main().State().IsRecording) << "the limit did not end it";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    const QFileInfoList files = QDir(Out()).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    ASSERT_EQ(files.size(), 3) << QDir(Out()).entryList().join(", ").toStdString();
    EXPECT_EQ(program->ListWindowWidget().lv().Count(), 3);
    qint64 total = 0;
    int track = 0;
    for (const QFileInfo& part : files) {
        const auto frames = static_cast<qint64>(DecodeWithFfmpeg(part.filePath(), 1, c.rawInput).size());
        total += frames;
        std::printf("%s: %s holds %lld samples\n", c.name, qPrintable(part.fileName()), static_cast<long long>(frames));
        EXPECT_GT(frames, 44100 / 2) << qPrintable(part.fileName()) << ": a press a second after the one before";
        ++track;
        if (c.rawInput.isEmpty()) {
            QByteArray probe;
            RunTool("ffprobe",
                    {"-v", "error", "-show_entries", "format_tags=track:stream_tags=track,TRACKNUMBER", "-of",
                     "default=noprint_wrappers=1:nokey=1", part.filePath()},
                    &probe);
            EXPECT_EQ(probe.trimmed().split('\n').first().trimmed(), QByteArray::number(track))
                << qPrintable(part.fileName());
        }
    }
    EXPECT_NEAR(total, 3 * 44100, 2 * c.slack) << "the files together, every sample once";
    EXPECT_TRUE(QDir(Out()).entryList({"*.cue"}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, MarkersEndToEnd,
                         ::testing::Values(MarkerCase{"mp3", 0, ".mp3", 1152, {}}, MarkerCase{"wav", 1, ".wav", 0, {}},
                                           MarkerCase{"wma", 2, ".wma", 2048, {}}, MarkerCase{"ogg", 3, ".OGG", 0, {}},
                                           MarkerCase{
                                               "raw", 4, ".raw", 0, {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

} // namespace
