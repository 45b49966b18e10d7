// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, end to end, with its list, tag and main windows on the
// offscreen platform and real clicks: tags set in the tag window, a tone
// recorded, listed and played back; files of every format made by ffmpeg
// (and damaged ones) added through the open dialog; a file whose every
// sample says where it lies in the file played with pause, resume, a seek
// and its end. What the program plays is captured from the sink's monitor
// and compared with what the file holds.
#include "app/VorelApplication.h"
#include "mainwindow/MainDisplay.h"
#include "playback/PlaybackSession.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace e2e;

constexpr int kRate = 44100;

// Presses and releases the seek bar at a fraction of its travel; returns the
// position it took.
int ReleaseSeekBarAt(RecorderProgram& program, double fraction)
{
    QWidget& window = program.MainWindowWidget();
    const SkinObjectRef bar = program.Main().OwnComponents().Skin1->WindowObject(&window)->FindChild("play_bar");
    const SkinRect r = QueryView<SkinControlView>(bar)->GetBounds();
    const int knob = 12;
    const QPoint at(r.left + knob / 2 + static_cast<int>(fraction * (r.right - r.left - knob)), (r.top + r.bottom) / 2);
    QWidget* target = window.childAt(at) ? window.childAt(at) : &window;
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    return QueryView<SkinSliderView>(bar)->GetPosition();
}

void DoubleClickEntry(RecorderProgram& program, int row)
{
    QTableWidget& table = program.ListWindowWidget().ListView();
    const QPoint at = table.visualItemRect(table.item(row, 0)).center();
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
}

// What the sink plays, from its monitor, as interleaved stereo float.
class MonitorCapture {
public:
    explicit MonitorCapture(const QString& file) : m_file(file)
    {
        m_process.start("parecord",
                        {"--device=vsink.monitor", "--latency-msec=10", "--format=float32le", "--rate=44100",
                         "--channels=2", "--raw", file});
        m_process.waitForStarted();
    }
    ~MonitorCapture() { Stop(); }
    std::vector<float> Stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
        QFile file(m_file);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        std::vector<float> samples(static_cast<std::size_t>(bytes.size()) / sizeof(float) / 2 * 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

private:
    QString m_file;
    QProcess m_process;
};

// Decodes a file as the program's reader would give it, to stereo float.
std::vector<float> Decode(const QString& path)
{
    return DecodeWithFfmpeg(path, 2);
}

// The position file: its left channel is a saw whose every step is one
// sample, its right channel counts the saw's periods, so each frame names
// its own place in the file, and nothing of it is ever silent.
constexpr int kSawPeriod = 32768;
const QString kPositionSignal =
    QStringLiteral("aevalsrc=-1+2*mod(n\\,32768)/32768|0.25+0.5*floor(n/32768)/64:s=44100:d=%1");

qint64 PositionOf(float left, float right)
{
    const qint64 period = std::lround((right - 0.25) * 128.0);
    const qint64 step = std::lround((left + 1.0) * kSawPeriod / 2.0);
    return period * kSawPeriod + step;
}

// Where a file's frames lie in a capture: the longest stretch of the file
// that the capture holds frame for frame, starting where the file is first
// heard. soundFrame is the file's first frame that is not near silence.
struct Match {
    qint64 soundFrame = -1;
    qint64 fileFrame = -1;
    qint64 frames = 0;
    double largestDifference = 1.0;
};

Match Locate(const std::vector<float>& capture, const std::vector<float>& file)
{
    const auto frames = [](const std::vector<float>& v) { return static_cast<qint64>(v.size() / 2); };
    const auto loud = [](const std::vector<float>& v, qint64 from) {
        for (qint64 i = from; i < static_cast<qint64>(v.size() / 2); ++i)
            if (std::abs(v[2 * i]) > 0.02f)
                return i;
        return qint64(-1);
    };
    const qint64 heard = loud(capture, 0);
    const qint64 sounding = loud(file, 0);
    Match best;
    best.soundFrame = sounding;
    if (heard < 0 || sounding < 0)
        return best;
    constexpr double kSame = 3.0 / 32768;
    // The first loud frame heard is some file frame at or after the first
    // loud one in the file; try each within a generous reach.
    for (qint64 start = sounding; start < std::min(frames(file), sounding + kRate / 10); ++start) {
        const qint64 offset = heard - start; // capture frame of file frame 0
        qint64 n = 0;
        double largest = 0;
        for (qint64 f = start; f < frames(file) && offset + f < frames(capture); ++f, ++n) {
            double d = 0;
            for (int c = 0; c < 2; ++c)
                d = std::max<double>(d, std::abs(capture[2 * (offset + f) + c] - file[2 * f + c]));
            if (d > kSame)
                break;
            largest = std::max(largest, d);
        }
        if (n > best.frames) {
            best = {sounding, start, n, largest};
            if (start + n == frames(file))
                break;
        }
    }
    return best;
}

struct PositionRun {
    qint64 firstFrame; // in the capture
    qint64 firstPosition;
    qint64 lastPosition;
};

// The runs of consecutive file positions in a capture: a new run starts
// where a frame does not follow the one heard before it, or after half a
// second of silence (a pause). A shorter silence between following frames
// (the sink ran dry for a moment) leaves the run whole.
std::vector<PositionRun> Runs(const std::vector<float>& capture)
{
    std::vector<PositionRun> runs;
    qint64 previous = 0;
    qint64 previousFrame = 0;
    for (std::size_t i = 0; i + 1 < capture.size(); i += 2) {
        if (capture[i + 1] < 0.1f)
            continue;
        const qint64 frame = static_cast<qint64>(i / 2);
        const qint64 position = PositionOf(capture[i], capture[i + 1]);
        if (runs.empty() || position != previous + 1 || frame - previousFrame > kRate / 2)
            runs.push_back({frame, position, position});
        runs.back().lastPosition = position;
        previous = position;
        previousFrame = frame;
    }
    return runs;
}

class PlaybackEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n");
        program = StartProgram(dir.Path("troviRecord.ini"), &dialogs);
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
        Click(*program, program->MainWindowWidget(), "list");
        ASSERT_TRUE(program->ListWindowWidget().isVisible());
    }
    MainWindowState& State() { return program->Main().State(); }
    ListViewControl& List() { return program->ListWindowWidget().lv(); }
    bool WaitFor(const std::function<bool()>& done, int ms) { return QTest::qWaitFor(done, ms); }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<RecorderProgram> program;
};

// A null sink's monitor hears what the sink renders, up to one sink latency
// before it is audible, and the sink takes such audio back when a stream
// comes or goes (it rewinds its own buffer; the monitor has already passed
// the audio on). So a capture misses up to that much at the head of every
// new stream (paplay's streams show the same) and may hold that much more
// at the end of a stream that stopped, and is exact everywhere else. The
// monitor here asks for 10 ms; 5 to 15 ms were seen, and a loaded machine
// may let the sink run further ahead. Anything the program itself skipped
// or repeated would be the audio it had queued: hundreds of milliseconds.
constexpr qint64 kMonitorReach = kRate * 30 / 1000;

TEST_F(PlaybackEndToEnd, TagsSetInTheTagWindowReachARecordingThatIsListedAndPlaysWhole)
{
    // Tags through the real tag window: typed, a genre picked, OK clicked.
    Click(*program, program->MainWindowWidget(), "tag");
    Tfm_id3& tags = program->TagWindowWidget();
    ASSERT_TRUE(tags.isVisible());
    EXPECT_EQ(tags.windowTitle(), "ID3 EDIT");
    // Focus goes through the fields as they stand: title, artist, album,
    // genre, comment.
    const QStringList fields{"edt_title", "edt_arist", "edt_album", "cb_g", "edt_com"};
    QStringList order;
    QWidget* first = tags.findChild<QLineEdit*>("edt_title");
    for (QWidget* w = first; order.size() < fields.size(); w = w->nextInFocusChain()) {
        if (fields.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
        if (w->nextInFocusChain() == first)
            break;
    }
    EXPECT_EQ(order, fields);
    const auto type = [&tags](const char* field, const QString& text) {
        auto* edit = tags.findChild<QLineEdit*>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    };
    type("edt_title", "Evening tone");
    type("edt_arist", "Test Bench");
    type("edt_album", "");
    tags.findChild<QComboBox*>("cb_g")->setCurrentIndex(17);
    auto* comment = tags.findChild<QPlainTextEdit*>("edt_com");
    QTest::keyClicks(comment, "two");
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, "lines");
    Click(*program, tags, "id3ok");
    ASSERT_FALSE(tags.isVisible());

    // A tone into the sink whose monitor the program records from.
    const QString tone = dir.Path("tone.wav");
    RunTool("ffmpeg",
            {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=30", "-ac", "2", "-ar", "44100", tone});
    QProcess player;
    player.start("paplay", {"--device=vsink", "--latency-msec=20", tone});
    ASSERT_TRUE(player.waitForStarted());
    QTest::qWait(2500);
    Click(*program, program->MainWindowWidget(), "recorder");
    ASSERT_TRUE(State().IsRecording);
    QTest::qWait(2300);
    const QString shown = program->Main().Display().Text(MainObject::s_time);
    Click(*program, program->MainWindowWidget(), "stop");
    player.kill();
    player.waitForFinished();
    ASSERT_FALSE(State().IsRecording);
    ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    // Listed with the time shown when it stopped and today's date.
    const QString file = State().RecordFileName;
    ASSERT_EQ(List().Count(), 1);
    EXPECT_EQ(List().Text(0, 0), QFileInfo(file).fileName());
    EXPECT_EQ(List().Text(0, 1), shown);
    EXPECT_TRUE(shown == "00:00:02" || shown == "00:00:03") << shown.toStdString();
    EXPECT_EQ(List().Text(0, 2), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    EXPECT_EQ(List().Text(0, 3), file);
    EXPECT_TRUE(List().Selected(0));

    QByteArray probe;
    RunTool("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=noprint_wrappers=1", file},
            &probe);
    const QString tagsRead = QString::fromUtf8(probe).toLower();
    for (const char* expected : {"title=evening tone", "artist=test bench", "genre=rock", "comment=two"})
        EXPECT_TRUE(tagsRead.contains(expected)) << expected << " in " << probe.toStdString();
    EXPECT_FALSE(tagsRead.contains("album=unknown")) << probe.toStdString();

    // Played by a double click: every sample of the file reaches the sink
    // once, in order and without a gap.
    MonitorCapture monitor(dir.Path("monitor.raw"));
    QTest::qWait(2500);
    DoubleClickEntry(*program, 0);
    ASSERT_TRUE(State().IsPlaying);
    EXPECT_EQ(program->Main().Display().Text(MainObject::s_filename), QFileInfo(file).fileName());
    EXPECT_EQ(program->Main().Display().Text(MainObject::s_mono), "Stereo 1411K 44100HZ");
    ASSERT_TRUE(WaitFor([&] { return !State().IsPlaying; }, 8000));
    QTest::qWait(300);
    const std::vector<float> capture = monitor.Stop();
    const std::vector<float> samples = Decode(file);
    const Match match = Locate(capture, samples);
    std::printf("recording of %zu frames, sound from frame %lld: heard from frame %lld, %lld frames matched, "
                "largest difference %g\n",
                samples.size() / 2, static_cast<long long>(match.soundFrame), static_cast<long long>(match.fileFrame),
                static_cast<long long>(match.frames), match.largestDifference);
    EXPECT_LE(match.fileFrame - match.soundFrame, kMonitorReach);
    EXPECT_EQ(match.fileFrame + match.frames, static_cast<qint64>(samples.size() / 2)) << "played to its last frame";
    EXPECT_LT(match.largestDifference, 3.0 / 32768);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

TEST_F(PlaybackEndToEnd, PauseResumeSeekAndEndLoseAndRepeatNothing)
{
    const QString file = dir.Path("position.wav");
    const QString other = dir.Path("other.wav");
    constexpr int kSeconds = 12;
    RunTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", kPositionSignal.arg(kSeconds), "-c:a", "pcm_s16le", file});
    RunTool("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", kPositionSignal.arg(2), "-c:a", "pcm_s16le", other});
    dialogs.openFileNames = {file, other};
    Click(*program, program->ListWindowWidget(), "list_add");
    ASSERT_EQ(List().Count(), 2);
    EXPECT_EQ(List().Text(0, 1), "00:00:12");

    MonitorCapture monitor(dir.Path("monitor.raw"));
    QTest::qWait(2500); // the monitor starts late
    DoubleClickEntry(*program, 0);
    ASSERT_TRUE(State().IsPlaying);
    QTest::qWait(2000);
    Click(*program, program->MainWindowWidget(), "pause");
    ASSERT_TRUE(State().PlayPaused);
    const qint64 pausedAt = State().SampleBase;
    QTest::qWait(1000);
    Click(*program, program->MainWindowWidget(), "pause");
    ASSERT_FALSE(State().PlayPaused);
    QTest::qWait(1500);
    const int barPosition = ReleaseSeekBarAt(*program, 0.7);
    const qint64 target = PlaybackSession::BarTarget(barPosition, kSeconds * kRate);
    EXPECT_EQ(State().SampleBase, target);
    EXPECT_TRUE(State().IsPlaying);
    ASSERT_TRUE(WaitFor([&] { return !State().IsPlaying; }, 8000));
    QTest::qWait(1000);
    const std::vector<float> capture = monitor.Stop();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    EXPECT_EQ(State().PlayItemIndex, 0) << "the end does not start the next entry";

    const std::vector<PositionRun> runs = Runs(capture);
    for (const PositionRun& run : runs)
        std::printf("heard positions %lld..%lld from frame %lld\n", static_cast<long long>(run.firstPosition),
                    static_cast<long long>(run.lastPosition), static_cast<long long>(run.firstFrame));
    std::printf("paused at %lld, seek target %lld\n", static_cast<long long>(pausedAt), static_cast<long long>(target));
    ASSERT_EQ(runs.size(), 3u) << "the start, the resumed run and the run after the seek";
    // From the start to the pause: the pause keeps the sample the sink
    // played last. The monitor hears up to its reach beyond it, and on a
    // loaded machine it was seen to miss a few milliseconds before the
    // server paused the stream, so it may also end up to its reach short.
    EXPECT_LE(runs[0].firstPosition, kMonitorReach);
    EXPECT_GE(runs[0].lastPosition + 1 + kMonitorReach, pausedAt);
    EXPECT_LE(runs[0].lastPosition + 1, pausedAt + kMonitorReach);
    // The resumed run goes on from there: nothing repeated, nothing skipped
    // beyond what the monitor misses of a new stream.
    EXPECT_GE(runs[1].firstPosition, pausedAt);
    EXPECT_LE(runs[1].firstPosition, pausedAt + kMonitorReach);
    // After the seek, from the bar's position to the end of the file.
    EXPECT_GE(runs[2].firstPosition, target);
    EXPECT_LE(runs[2].firstPosition, target + kMonitorReach);
    EXPECT_EQ(runs[2].lastPosition, kSeconds * kRate - 1);
    // Silence after the end: the second entry did not start.
    const qint64 endFrame = runs[2].firstFrame + (runs[2].lastPosition - runs[2].firstPosition);
    EXPECT_GT(static_cast<qint64>(capture.size() / 2) - endFrame, kRate / 2);
}

TEST_F(PlaybackEndToEnd, AddedFilesOfEveryFormatAndDamagedOnes)
{
    struct Made {
        const char* name;
        QStringList encode; // ffmpeg output options
    } const made[] = {
        {"tone.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}}, {"tone.wav", {"-c:a", "pcm_s16le"}},
        {"tone.wma", {"-c:a", "wmav2", "-b:a", "128k"}},      {"tone.ogg", {"-c:a", "libvorbis", "-q:a", "4"}},
        {"tone.raw", {"-f", "s16le", "-c:a", "pcm_s16le"}},
    };
    QStringList chosen;
    for (const Made& m : made) {
        const QString path = dir.Path(m.name);
        RunTool("ffmpeg",
                QStringList{"-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=1.5", "-ac", "2", "-ar",
                            "44100"}
                    + m.encode + QStringList{path});
        ASSERT_TRUE(QFile::exists(path)) << m.name;
        chosen << path;
    }
    // Damaged: random bytes under an audio name, an empty file, an Ogg cut
    // after its first page, a folder, a file that is not there.
    QByteArray noise(64 * 1024, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const QString random = dir.Write("random.mp3", noise);
    const QString empty = dir.Write("empty.wav", {});
    const QString cut = dir.Write("cut.ogg", dir.Read("tone.ogg").left(200));
    QDir(dir.Path("")).mkdir("folder.wav");
    const QString folder = dir.Path("folder.wav");
    const QString missing = dir.Path("missing.ogg");
    chosen << random << empty << cut << folder << missing;

    dialogs.openFileNames = chosen;
    Click(*program, program->MainWindowWidget(), "add");
    QStringList names;
    for (int row = 0; row < List().Count(); ++row) {
        names << List().Text(row, 0);
        EXPECT_EQ(List().Text(row, 1), "00:00:01") << List().Text(row, 0).toStdString();
        EXPECT_EQ(List().Text(row, 2), QDate::currentDate().toString("dd-MM-yyyy"));
    }
    EXPECT_EQ(names, QStringList({"tone.mp3", "tone.wav", "tone.wma", "tone.ogg", "tone.raw"}));
    QStringList expected;
    for (const QString& bad : {random, empty, cut, folder, missing})
        expected << "Read " + bad + " error!!";
    EXPECT_EQ(dialogs.messages, expected);
    EXPECT_TRUE(List().Selected(0));
    EXPECT_FALSE(State().IsPlaying);

    // Each added format plays.
    for (int row = 0; row < List().Count(); ++row) {
        DoubleClickEntry(*program, row);
        EXPECT_TRUE(State().IsPlaying) << row;
        EXPECT_EQ(State().PlayItemIndex, row);
        QTest::qWait(200);
    }
    Click(*program, program->MainWindowWidget(), "stop");
    EXPECT_FALSE(State().IsPlaying);

    // A listed file that has gone: the reader's message, then idle and usable.
    dialogs.messages.clear();
    QFile::remove(chosen[1]);
    DoubleClickEntry(*program, 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(chosen[1])) << dialogs.messages[0].toStdString();
    EXPECT_FALSE(State().IsPlaying);
    EXPECT_EQ(program->Main().Display().Text(MainObject::s_time), "00:00:00");
    DoubleClickEntry(*program, 2);
    EXPECT_TRUE(State().IsPlaying);
    EXPECT_EQ(State().PlayItemIndex, 2);
    Click(*program, program->MainWindowWidget(), "stop");
}

} // namespace
