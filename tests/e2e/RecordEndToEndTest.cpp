// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, end to end: real capture from a private sound server
// (a tone played into its null sink), the real skin engine on the offscreen
// platform, real encoders. A test clicks "recorder", pauses, resumes and
// stops, then judges the file with ffprobe, with parecord (the length) and
// with its own ears (the dominant frequency).
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr double kToneHz = 1000.0;

// The strength of one frequency in mono float samples (Goertzel).
double Power(const std::vector<float>& samples, double hz, int rate)
{
    const double w = 2.0 * M_PI * hz / rate;
    double s1 = 0, s2 = 0;
    for (float x : samples) {
        const double s = x + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
}

// An audio file as ffmpeg decodes it, in 44.1 kHz mono float.
std::vector<float> DecodeMono(const QString& file, const QStringList& rawInput)
{
    return DecodeWithFfmpeg(file, 1, rawInput);
}

// parecord on the monitor the program records, over the same span: the
// judge of how much sound there was to record (a null sink's monitor starts
// late, so the wall clock cannot tell). It starts right after the program's
// capture has started (before it, it would also get what the program does
// while it creates the file), so its span lies within the program's; End
// marks the span's end by what it has written by then (a 44-byte header,
// then 16-bit stereo as it arrives), so the time it takes to stop does not
// count.
class Reference {
public:
    explicit Reference(QString path) : m_path(std::move(path))
    {
        m_process.start(
            "parecord",
            {"--device=vsink.monitor", "--file-format=wav", "--format=s16le", "--rate=44100", "--channels=2", m_path});
        m_process.waitForStarted();
    }
    ~Reference() { Stop(); }
    void End()
    {
        m_bytes = std::max<qint64>(0, QFileInfo(m_path).size() - 44);
        Stop();
    }
    double Seconds() const { return static_cast<double>(m_bytes) / 4.0 / 44100.0; }

private:
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(10000);
    }

    QString m_path;
    QProcess m_process;
    qint64 m_bytes = 0;
};

struct FormatCase {
    const char* name;
    int format;
    QByteArray settings;
    const char* extension;
    const char* codec;    // ffprobe's codec_name
    QStringList rawInput; // ffprobe/ffmpeg options for a headerless file
};

class RecordEndToEnd : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RecordEndToEnd, ClickRecordPauseResumeStopGivesAFileHoldingTheTone)
{
    const FormatCase& c = GetParam();
    TempDir dir;
    const QString tone = dir.Path("tone.wav");
    RunTool("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", QString("sine=frequency=%1:duration=30").arg(kToneHz), "-ac", "2",
             "-ar", "44100", tone});
    ASSERT_TRUE(QFile::exists(tone));
    // A null sink renders as far ahead as its clients allow (2 s when idle),
    // and a monitor hears nothing until time catches up with that. A
    // low-latency player, given time to drain what was rendered ahead, keeps
    // it rendering in real time as a sound card does.
    QProcess player;
    player.start("paplay", {"--device=vsink", "--latency-msec=20", tone});
    ASSERT_TRUE(player.waitForStarted());
    QTest::qWait(2500);

    const QString out = dir.Path("out");
    dir.Write("troviRecord.ini",
              "[output]\nformat=" + QByteArray::number(c.format) + "\ndir=" + out.toUtf8() + "\n" + c.settings);
    ScriptedDialogs dialogs;
    RecorderProgram program(dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE), &dialogs);
    program.Install(*qobject_cast<VorelApplication*>(QCoreApplication::instance()));
    program.Show();
    QTest::qWait(300); // start-up runs from the event loop
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    // The default source, the monitor of the sink the tone plays into, is
    // the last device and so the one start-up selects.
    ComboControl& devices = program.SettingsWindowWidget().Controls().cb_rd;
    ASSERT_TRUE(devices.Item(devices.ItemIndex()).contains("Vorel-Sink-A"))
        << devices.Item(devices.ItemIndex()).toStdString();

    QElapsedTimer clock;
    Click(program, program.MainWindowWidget(), "recorder");
    clock.start();
    Reference firstReference(dir.Path("reference-1.wav"));
    ASSERT_TRUE(program.Main().State().IsRecording);
    QTest::qWait(2000);
    Click(program, program.MainWindowWidget(), "pause");
    const qint64 firstPart = clock.restart();
    firstReference.End();
    ASSERT_TRUE(program.Main().State().RecordPaused);
    QTest::qWait(1000);
    Click(program, program.MainWindowWidget(), "pause");
    clock.restart();
    Reference secondReference(dir.Path("reference-2.wav"));
    // 4.15 s in all: 13 blocks of 300 ms and most of a 14th, the one a stop
    // must not lose.
    QTest::qWait(2150);
    Click(program, program.MainWindowWidget(), "stop");
    const qint64 recordedMs = firstPart + clock.elapsed();
    secondReference.End();
    player.kill();
    player.waitForFinished();

    ASSERT_FALSE(program.Main().State().IsRecording);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    const QString file = program.Main().State().RecordFileName;
    ASSERT_TRUE(file.endsWith(c.extension)) << file.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();

    // ffprobe: codec, rate, channels, duration.
    QByteArray probe;
    const QString err = RunTool(
        "ffprobe",
        c.rawInput
            + QStringList{"-v", "error", "-show_entries",
                          "stream=codec_name,sample_rate,channels:format=duration:format_tags=title:stream_tags=title",
                          "-of", "default=noprint_wrappers=1", file},
        &probe);
    ASSERT_TRUE(probe.contains("codec_name=" + QByteArray(c.codec))) << probe.toStdString() << err.toStdString();
    EXPECT_TRUE(probe.contains("sample_rate=44100")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("channels=2")) << probe.toStdString();
    // The stored tags (the defaults here) are in every file that has room.
    EXPECT_EQ(probe.toLower().contains("title=unknown title"), c.rawInput.isEmpty()) << probe.toStdString();

    // Decode to mono float and measure length and tone.
    const std::vector<float> samples = DecodeMono(file, c.rawInput);
    const double seconds = static_cast<double>(samples.size()) / 44100.0;
    const double reference = firstReference.Seconds() + secondReference.Seconds();
    std::printf("%s: file %.3f s, parecord %.3f s, recorded %.3f s\n", c.name, seconds, reference, recordedMs / 1000.0);
    // Every sample up to the stop is in the file: it may hold a little less
    // than parecord got over the same spans (what the server had not sent
    // yet at a stop), never most of a 300 ms block less.
    EXPECT_GE(seconds, reference - 0.15) << "parecord got " << reference << " s";
    // Within one block (300 ms) of the time recorded, plus what the encoders
    // pad and the server's latency.
    EXPECT_NEAR(seconds, recordedMs / 1000.0, 0.45) << "recorded " << recordedMs << " ms";

    const double tonePower = Power(samples, kToneHz, 44100);
    for (double other : {300.0, 700.0, 1500.0, 3000.0})
        EXPECT_GT(tonePower, 100 * Power(samples, other, 44100)) << c.name << " vs " << other << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecordEndToEnd,
    ::testing::Values(FormatCase{"mp3", 0, "[mp3]\nenable vbr=0\n", ".mp3", "mp3", {}},
                      FormatCase{"wav", 1, "", ".wav", "pcm_s16le", {}}, FormatCase{"wma", 2, "", ".wma", "wmav2", {}},
                      FormatCase{"ogg", 3, "", ".OGG", "vorbis", {}},
                      FormatCase{"raw", 4, "", ".raw", "pcm_s16le", {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
