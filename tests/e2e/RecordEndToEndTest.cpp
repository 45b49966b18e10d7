// The real program, end to end: real capture from a private sound server
// (a tone played into its null sink), the real skin engine on the offscreen
// platform, real encoders. A test clicks "recorder", pauses, resumes and
// stops, then judges the file with ffprobe and with its own ears (the
// dominant frequency).
#include "CodecAudioFile2.h"
#include "LameEncSettings.h"
#include "MainWindow.h"
#include "PlainWindows.h"
#include "PulseAudioPlayer2.h"
#include "PulseAudioRecord2.h"
#include "QtPrinters.h"
#include "SettingsIni.h"
#include "SettingsWindow.h"
#include "TNCTAmpBar2.h"
#include "TSkin.h"
#include "TagLibInformation2.h"
#include "TempDir.h"
#include "Tfm_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kToneHz = 1000.0;

// Dialogs nobody answers: the recording needs none, and a message here would
// be a failure worth seeing.
class RecordingDialogs : public IDialogs {
public:
    QStringList messages;
    void ShowInformation(const QString& text) override { messages << text; }
    bool AskYesNo(const QString&) override { return true; }
    QString GetSaveFileName(const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&) override { return {}; }
    void OpenUrl(const QString&) override {}
};

// The whole program as main() builds it, on the test's settings file.
struct Program {
    explicit Program(const QString& settingsFile)
        : bar1(&fm_main), bar2(&fm_main), dialogs()
    {
        bar1.setGeometry(47, 190, 370, 3);
        bar2.setGeometry(47, 206, 370, 3);
        Components components;
        components.AudioRecord1 = std::make_unique<PulseAudioRecord2>();
        components.AudioFileWrite = std::make_unique<CodecAudioFile2>();
        components.AudioFilepaly = std::make_unique<CodecAudioFile2>();
        components.AudioFile2LameEnc = std::make_unique<LameEncSettings>();
        components.AudioPlayer21 = std::make_unique<PulseAudioPlayer2>();
        components.AudioInformation21 = std::make_unique<TagLibInformation2>();
        components.Skin1 = std::make_unique<TSkin>();
        Windows windows{&fm_main, &fm_list, &fm_set, &fm_id3, &fm_dir, &bar1, &bar2, &dialogs};
        main = std::make_unique<Tfm_main>(std::move(components), windows, settingsFile,
                                          QStringLiteral(VOREL_SKIN_FILE));
        QObject::connect(&fm_main, &MainWindow::FirstShown, main.get(), &Tfm_main::FormShow);
    }

    void Start()
    {
        fm_main.show();
        QTest::qWait(300); // start-up runs from the event loop
    }

    // A real mouse click on a skin object of the main window.
    void Click(const char* name)
    {
        const SkinObjectRef object = main->Parts().Skin1->WindowObject(&fm_main)->FindChild(name);
        ASSERT_TRUE(object) << name;
        const SkinRect r = QueryView<SkinControlView>(object)->GetBounds();
        const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        QWidget* target = fm_main.childAt(centre) ? fm_main.childAt(centre) : &fm_main;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&fm_main, centre));
    }

    MainWindow fm_main;
    ListWindow fm_list;
    SettingsWindow fm_set;
    TagWindow fm_id3;
    DirWindow fm_dir;
    TNCTAmpBar2 bar1;
    TNCTAmpBar2 bar2;
    RecordingDialogs dialogs;
    std::unique_ptr<Tfm_main> main;
};

QString Run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (out)
        *out = process.readAllStandardOutput();
    return QString::fromUtf8(process.readAllStandardError());
}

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

struct FormatCase {
    const char* name;
    int format;
    QByteArray settings;
    const char* extension;
    const char* codec;        // ffprobe's codec_name
    QStringList rawInput;     // ffprobe/ffmpeg options for a headerless file
};

class RecordEndToEnd : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RecordEndToEnd, ClickRecordPauseResumeStopGivesAFileHoldingTheTone)
{
    const FormatCase& c = GetParam();
    TempDir dir;
    const QString tone = dir.Path("tone.wav");
    Run("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", QString("sine=frequency=%1:duration=30").arg(kToneHz),
                   "-ac", "2", "-ar", "44100", tone});
    ASSERT_TRUE(QFile::exists(tone));
    QProcess player;
    player.start("paplay", {"--device=vsink", tone});
    ASSERT_TRUE(player.waitForStarted());

    const QString out = dir.Path("out");
    dir.Write("troviRecord.ini", "[output]\nformat=" + QByteArray::number(c.format) + "\ndir=" + out.toUtf8() + "\n" +
                                     c.settings);
    Program program(dir.Path("troviRecord.ini"));
    program.Start();
    ASSERT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("; ").toStdString();
    // The default source, the monitor of the sink the tone plays into, is
    // the last device and so the one start-up selects.
    ASSERT_EQ(program.fm_set.cb_rd().Item(program.fm_set.cb_rd().ItemIndex()).contains("Vorel-Sink-A"), true)
        << program.fm_set.cb_rd().Item(program.fm_set.cb_rd().ItemIndex()).toStdString();

    QElapsedTimer clock;
    program.Click("recorder");
    clock.start();
    ASSERT_TRUE(program.main->State().IsRecording);
    QTest::qWait(2000);
    program.Click("pause");
    const qint64 firstPart = clock.restart();
    ASSERT_TRUE(program.main->State().RecordPaused);
    QTest::qWait(1000);
    program.Click("pause");
    clock.restart();
    QTest::qWait(2000);
    program.Click("stop");
    const qint64 recordedMs = firstPart + clock.elapsed();
    player.kill();
    player.waitForFinished();

    ASSERT_FALSE(program.main->State().IsRecording);
    EXPECT_TRUE(program.dialogs.messages.isEmpty()) << program.dialogs.messages.join("; ").toStdString();
    const QString file = program.main->State().RecordFileName;
    ASSERT_TRUE(file.endsWith(c.extension)) << file.toStdString();
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();

    // ffprobe: codec, rate, channels, duration.
    QByteArray probe;
    const QString err = Run("ffprobe", c.rawInput + QStringList{"-v", "error", "-show_entries",
                                        "stream=codec_name,sample_rate,channels:format=duration", "-of",
                                        "default=noprint_wrappers=1", file},
                            &probe);
    ASSERT_TRUE(probe.contains("codec_name=" + QByteArray(c.codec))) << probe.toStdString() << err.toStdString();
    EXPECT_TRUE(probe.contains("sample_rate=44100")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("channels=2")) << probe.toStdString();

    // Decode to mono float and measure length and tone.
    QByteArray pcm;
    Run("ffmpeg", c.rawInput + QStringList{"-v", "error", "-i", file, "-ac", "1", "-ar", "44100", "-f", "f32le", "-"},
        &pcm);
    std::vector<float> samples(static_cast<std::size_t>(pcm.size()) / sizeof(float));
    std::memcpy(samples.data(), pcm.constData(), samples.size() * sizeof(float));
    const double seconds = samples.size() / 44100.0;
    // Within about one block of the time recorded (plus what the encoders
    // pad and the server's latency).
    EXPECT_NEAR(seconds, recordedMs / 1000.0, 0.6) << "recorded " << recordedMs << " ms";

    const double tonePower = Power(samples, kToneHz, 44100);
    for (double other : {300.0, 700.0, 1500.0, 3000.0})
        EXPECT_GT(tonePower, 100 * Power(samples, other, 44100)) << c.name << " vs " << other << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecordEndToEnd,
    ::testing::Values(
        FormatCase{"mp3", 0, "[mp3]\nenable vbr=0\n", ".mp3", "mp3", {}},
        FormatCase{"wav", 1, "", ".wav", "pcm_s16le", {}},
        FormatCase{"wma", 2, "", ".wma", "wmav2", {}},
        FormatCase{"ogg", 3, "", ".OGG", "vorbis", {}},
        FormatCase{"raw", 4, "", ".raw", "pcm_s16le", {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
