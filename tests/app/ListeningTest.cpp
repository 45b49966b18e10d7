// SPDX-License-Identifier: GPL-3.0-or-later
// Listening to the input while idle, over the fake capture: what runs and
// shows while nothing records, how a recording started by hand takes the
// running capture over with its pre-record and no frame lost, and how
// playback, settings and faults start and stop the listening.
#include "app/CommandDispatch.h"
#include "mainwindow/DisplayTexts.h"
#include "mainwindow/MainObjects.h"
#include "playback/PlaybackSession.h"
#include "recording/RecordingSession.h"
#include "tests/support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr qint64 kBlock = kRate * 3 / 10;
// Each captured frame holds its own number, so that any frame lost,
// doubled or out of order shows in what was written.
constexpr float kFrameScale = 1.0f / (1 << 21);

class ListeningRig : public MainWindowRig {
public:
    void StartUp(int enable, int preroll, const QByteArray& more = {})
    {
        StartUpWith("enable=" + QByteArray::number(enable) + "\npreroll=" + QByteArray::number(preroll) + "\n", more);
    }
    // The [monitor] lines as the file holds them.
    void StartUpWith(const QByteArray& monitor, const QByteArray& more = {})
    {
        dir.Write("troviRecord.ini",
                  "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n[monitor]\n" + monitor + more);
        skin->Add(QString(kListeningName));
        fileWrite->channels = 1;
        fileWrite->createsFiles = true;
        Main().FormShow();
    }
    MainWindowState& State() { return Main().State(); }
    // Seconds of input in the capture's blocks, each block's timer counting
    // a tenth of a second of the unfinished next one as well.
    void Capture(double seconds)
    {
        for (qint64 end = m_frames + std::llround(seconds * kRate); m_frames + kBlock <= end;) {
            AudioBlock block(kBlock);
            for (float& value : block)
                value = static_cast<float>(m_frames++) * kFrameScale;
            capture->blocks = {block};
            emit capture->OnEndArrayRecord(1);
            emit capture->OnTimer(m_frames - m_started + kRate / 10, 1200, 900);
        }
    }
    // The capture was started anew: its count starts again.
    void CaptureRestarted() { m_started = m_frames; }
    // Every frame written, by its number.
    std::vector<qint64> WrittenFrames() const
    {
        std::vector<qint64> frames;
        for (const AudioBlock& block : fileWrite->written)
            for (float value : block)
                frames.push_back(std::llround(value / kFrameScale));
        return frames;
    }
    // Lets queued work (listening resumed after a stop) run.
    static void Settle() { QCoreApplication::sendPostedEvents(); }
    bool BadgeShown() const { return Object("rec_listening")->visible; }

    qint64 m_frames = 0;
    qint64 m_started = 0;
};

class Listening : public ::testing::Test, public ListeningRig {};

TEST_F(Listening, WhileIdleTheInputShowsAndNothingIsWritten)
{
    StartUp(1, 0);
    EXPECT_TRUE(State().Listening);
    // In the next recording's format, mono WAV here.
    EXPECT_EQ(log.With("AudioRecord1.SetPcmFormat"), QStringList{"AudioRecord1.SetPcmFormat(44100, 1)"});
    EXPECT_EQ(log.With("AudioRecord1.StartCapture").size(), 1);
    EXPECT_TRUE(BadgeShown());
    EXPECT_TRUE(barLeft.visible && barRight.visible);
    EXPECT_TRUE(Object("s_filename")->visible);
    EXPECT_EQ(Object("s_filename")->text, kListeningText);
    EXPECT_FALSE(Object("s_time")->visible);
    Capture(2.0);
    EXPECT_EQ(barLeft.value, 1200);
    EXPECT_EQ(barRight.value, 900);
    EXPECT_TRUE(log.With("AudioFileWrite.CreateForWriting").isEmpty());
    EXPECT_TRUE(fileWrite->written.empty());
    EXPECT_EQ(State().SampleCount, 0);
    EXPECT_FALSE(barLeft.clipLit) << "nothing recorded, nothing clipped";
}

TEST_F(Listening, TheStopKeyWhileIdleLeavesTheListeningAlone)
{
    StartUp(1, 2);
    Capture(3.0);
    log.Clear();
    // F10, the stop hot key, stops whatever is open: nothing is.
    Main().Dispatch().HotKey(9);
    Settle();
    EXPECT_TRUE(log.With("AudioRecord1.StopCapture").isEmpty());
    EXPECT_TRUE(State().Listening);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Object("s_filename")->text, kListeningText);
    // What was kept goes into the next recording all the same.
    const qint64 heard = m_frames + kRate / 10;
    skin->Click("recorder");
    Capture(0.6);
    const std::vector<qint64> frames = WrittenFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), heard - 2 * kRate);
}

// Out-of-range or unreadable values in the file are brought into range: the
// settings page shows the pre-record the listening keeps.
TEST(ListeningSettings, ThePageShowsThePrerecordKept)
{
    const struct {
        QByteArray stored;
        int preroll;
    } cases[] = {{"preroll=25", 10}, {"preroll=-4", 0}, {"preroll=x", 0}, {"preroll=7", 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.constData());
        ListeningRig rig;
        rig.StartUpWith("enable=1\n" + c.stored + "\n");
        ASSERT_TRUE(rig.State().Listening);
        EXPECT_EQ(rig.Main().Recording().Monitor().PrerollSeconds(), c.preroll);
        EXPECT_EQ(rig.setWindow.ud_monitor_preroll_.position, c.preroll);
    }
}

TEST_F(Listening, WithListeningOffNothingCapturesWhileIdle)
{
    StartUp(0, 5);
    EXPECT_FALSE(State().Listening);
    EXPECT_TRUE(log.With("AudioRecord1.StartCapture").isEmpty());
    EXPECT_TRUE(log.With("AudioRecord1.SetPcmFormat").isEmpty());
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(barLeft.visible);
    EXPECT_FALSE(Object("s_filename")->visible);
}

TEST_F(Listening, ARecordingByHandBeginsWithThePrerecordAndLosesNoFrame)
{
    StartUp(1, 2);
    Capture(5.0);
    const qint64 heard = m_frames + kRate / 10;
    log.Clear();
    skin->Click("recorder");
    ASSERT_TRUE(State().IsRecording);
    EXPECT_FALSE(State().Listening);
    EXPECT_FALSE(BadgeShown());
    // The capture goes on: no stop, no new start.
    EXPECT_TRUE(log.With("AudioRecord1.StopCapture").isEmpty());
    EXPECT_TRUE(log.With("AudioRecord1.StartCapture").isEmpty());
    EXPECT_EQ(State().SampleCount, m_frames - (heard - 2 * kRate));
    Capture(1.0);
    const std::vector<qint64> frames = WrittenFrames();
    ASSERT_FALSE(frames.empty());
    // Two seconds before the key, then every frame up to the last block.
    EXPECT_EQ(frames.front(), heard - 2 * kRate);
    EXPECT_EQ(frames.back(), m_frames - 1);
    for (std::size_t i = 1; i < frames.size(); ++i)
        ASSERT_EQ(frames[i], frames[i - 1] + 1) << "at " << i;
    // The time counts the file, pre-record included.
    EXPECT_EQ(State().SampleCount, m_frames + kRate / 10 - (heard - 2 * kRate));

    skin->Click("stop");
    EXPECT_FALSE(State().IsRecording);
    log.Clear();
    Settle();
    EXPECT_TRUE(State().Listening) << "listening again once the recording is over";
    EXPECT_EQ(log.With("AudioRecord1.StartCapture").size(), 1);
    EXPECT_TRUE(BadgeShown());
}

TEST_F(Listening, APrerecordThatCannotBeWrittenEndsTheRecordingAsAWriteFailureDoes)
{
    StartUp(1, 2);
    Capture(3.0);
    log.failing = {"AudioFileWrite.WriteBlock"};
    skin->Click("recorder");
    EXPECT_FALSE(State().IsRecording);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains("WriteBlock")) << dialogs.messages.front().toStdString();
    // The file is completed and listed all the same.
    EXPECT_EQ(log.With("AudioFileWrite.CloseFile").size(), 1);
    EXPECT_EQ(entries.Count(), 1);
    log.failing.clear();
    Settle();
    EXPECT_TRUE(State().Listening);
}

TEST(ListeningThen, OtherStartsStopListeningAndCaptureAnew)
{
    struct Case {
        const char* what;
        int preroll;
        QByteArray more;
        std::function<void(ListeningRig&)> start;
    };
    const auto byHand = [](ListeningRig& rig) { rig.skin->Click("recorder"); };
    const std::vector<Case> cases{
        {"no pre-record", 0, {}, byHand},
        {"the format changed since listening began",
         2,
         {},
         [](ListeningRig& rig) {
             rig.fileWrite->channels = 2;
             rig.skin->Click("recorder");
         }},
        {"a scheduled start",
         2,
         {},
         [](ListeningRig& rig) { rig.Main().Recording().StartRecording(RecordingSession::StartedBy::Rule); }},
        {"arming to record by sound", 2, "[trigger]\nenable=1\n", byHand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListeningRig rig;
        rig.StartUp(1, c.preroll, c.more);
        rig.Capture(3.0);
        rig.log.Clear();
        c.start(rig);
        ASSERT_TRUE(rig.State().IsRecording);
        EXPECT_FALSE(rig.State().Listening);
        const QStringList calls = rig.log.With("AudioRecord1.");
        const auto stop = calls.indexOf("AudioRecord1.StopCapture()");
        ASSERT_GE(stop, 0);
        EXPECT_GT(calls.lastIndexOf("AudioRecord1.StartCapture()"), stop);
        EXPECT_GT(calls.indexOf(QRegularExpression("AudioRecord1.SetPcmFormat.*")), stop);
        // Nothing heard before the start is written.
        rig.CaptureRestarted();
        const qint64 first = rig.m_frames;
        rig.Capture(1.0);
        const std::vector<qint64> frames = rig.WrittenFrames();
        if (!frames.empty()) {
            EXPECT_GE(frames.front(), first);
        }
    }
}

TEST_F(Listening, PlaybackSuspendsItAndItsEndResumesIt)
{
    StartUp(1, 2);
    entries.AddItem({"a.wav", "00:00:01", "01-01-2026", "/music/a.wav"});
    filePlay->length = kRate * 10;
    log.Clear();
    Main().Playback().StartPlaying();
    ASSERT_TRUE(State().IsPlaying);
    EXPECT_FALSE(State().Listening);
    EXPECT_EQ(log.With("AudioRecord1.StopCapture").size(), 1);
    EXPECT_FALSE(BadgeShown());
    EXPECT_TRUE(Object("s_filename")->visible && Object("s_sizeson")->visible) << "the playback's display";
    EXPECT_NE(Object("s_filename")->text, kListeningText);
    Settle();
    EXPECT_FALSE(State().Listening) << "not while playing";
    Main().Playback().StopPlaying();
    Settle();
    EXPECT_TRUE(State().Listening);
    EXPECT_TRUE(BadgeShown());
    EXPECT_EQ(Object("s_filename")->text, kListeningText);
}

TEST_F(Listening, SettingsChangesTakeEffectAtOkAndKeepThePrerecordOtherwise)
{
    StartUp(1, 2);
    Capture(3.0);
    log.Clear();
    // Unchanged: the pre-record kept so far stays.
    skin->Click("ok");
    Settle();
    EXPECT_TRUE(log.With("AudioRecord1.StopCapture").isEmpty());
    EXPECT_TRUE(State().Listening);

    setWindow.ud_monitor_preroll_.position = 5;
    skin->Click("ok");
    Settle();
    EXPECT_EQ(log.With("AudioRecord1.StopCapture").size(), 1);
    EXPECT_EQ(log.With("AudioRecord1.StartCapture").size(), 1);
    EXPECT_TRUE(State().Listening);

    setWindow.cb_monitor_.checked = false;
    skin->Click("ok");
    Settle();
    EXPECT_FALSE(State().Listening);
    EXPECT_FALSE(BadgeShown());
    EXPECT_FALSE(barLeft.visible);
    EXPECT_EQ(log.With("AudioRecord1.StopCapture").size(), 2);
}

TEST_F(Listening, ACaptureThatFailsEndsListeningWithAMessage)
{
    // At start-up: told once, and nothing claims to listen.
    log.failing = {"AudioRecord1.StartCapture"};
    StartUp(1, 2);
    EXPECT_FALSE(State().Listening);
    EXPECT_FALSE(BadgeShown());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().startsWith("Cannot listen to the input: "))
        << dialogs.messages.front().toStdString();

    // While listening: the capture's fault reaches the hook.
    ListeningRig rig;
    rig.StartUp(1, 2);
    ASSERT_TRUE(rig.State().Listening);
    rig.capture->errorCode = 3;
    rig.Main().ApplicationEvents1Exception(rig.capture, "The connection to the sound server was lost.");
    EXPECT_FALSE(rig.State().Listening);
    EXPECT_FALSE(rig.BadgeShown());
    EXPECT_EQ(rig.dialogs.messages, QStringList{"The connection to the sound server was lost."});
}

} // namespace
