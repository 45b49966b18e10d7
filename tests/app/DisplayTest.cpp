// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/DisplayTexts.h"
#include "tests/support/MainWindowFixture.h"

#include <QTest>

namespace {

TEST(DisplayTexts, TimeTextFromMilliseconds)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"},          {59999, "00:00:59"},   {60000, "00:01:00"},    {307000, "00:05:07"},
        {3599999, "00:59:59"},    {3600000, "01:00:00"}, {54000000, "15:00:00"}, {360000000, "100:00:00"},
        {442800000, "123:00:00"}, {-5000, "00:00:-05"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(TimeText(ms), text) << ms;
}

TEST(DisplayTexts, SizeAndPlayingFormat)
{
    EXPECT_EQ(SizeText(1023), "0 KB");
    EXPECT_EQ(SizeText(1024), "1 KB");
    EXPECT_EQ(SizeText(1523 * 1024 + 1023), "1523 KB");
    EXPECT_EQ(SizeText(qint64(6) * 1024 * 1024 * 1024), "6291456 KB");
    EXPECT_EQ(PlayingFormatText(2, 128000, 44100), "Stereo 128K 44100HZ");
    EXPECT_EQ(PlayingFormatText(1, 31999, 8000), "Mono 31K 8000HZ");
    // Odd files' rates are shown within 0..2,147,483,647 bit/s.
    EXPECT_EQ(PlayingFormatText(2, qint64{80} * 1000 * 1000 * 1000, 44100), "Stereo 2147483K 44100HZ");
    EXPECT_EQ(PlayingFormatText(2, -2147483648LL, 44100), "Stereo 0K 44100HZ");
    EXPECT_EQ(PlayingFormatText(65535, 2147483647, 1), "65535 channels 2147483K 1HZ");
}

TEST(DisplayTexts, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    } const cases[] = {
        {9820, 436, 10000, 428},
        {0, 436, 10000, 0},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {1, 1, 0, -1},
        {2147483647, 2, 1, -1},
        {-2147483647, 2, 1, -1},
        {2147483647, 2, 2, 2147483647},
        {100000, 100000, 10, 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

class DisplayTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        Main().FormShow();
        log.Clear();
    }
};

TEST_F(DisplayTest, BindsTheFourteenObjectsInOrderThroughTheWindowObject)
{
    MainWindowRig rig;
    rig.skin->window->children.erase("s_left");
    rig.Main().FormShow();
    const QStringList lookups = rig.log.With("Skin1.WindowObject");
    EXPECT_EQ(lookups.size(), 14);
    EXPECT_EQ(kMainObjectNames.front(), QLatin1StringView("s_time"));
    EXPECT_EQ(kMainObjectNames.back(), QLatin1StringView("spb"));
    // A missing object is skipped, never a crash.
    rig.Main().Display().SetText(MainObject::s_left, "x");
    rig.Main().Display().SetVisible(MainObject::s_left, true);
}

TEST_F(DisplayTest, PlayProgressMovesTheRightEdgeOfTheProgressImage)
{
    Main().Display().SetPlayProgress(9820);
    EXPECT_EQ(Object("pb2")->bounds, (SkinRect{12, 150, 12 + 428, 156}));
    EXPECT_EQ(log.Entries(), QStringList({"pb2.SetBounds(12, 150, 440, 156)", "pb2.Redraw()"}));
    Main().Display().SetPlayProgress(0);
    EXPECT_EQ(Object("pb2")->bounds.right, Object("pb2")->bounds.left);
    Main().Display().SetPlayProgress(4910);
    EXPECT_EQ(Object("pb2")->bounds.right, 12 + 214);
}

TEST_F(DisplayTest, InfoDisplayShowsWhatTheOpenActivityNeeds)
{
    MainWindowState& state = Main().State();
    struct Case {
        const char* what;
        bool recording, playing, levels, progress;
    } const cases[] = {
        {"only playing", false, true, false, true},
        {"only recording", true, false, true, false},
        {"neither", false, false, false, false},
    };
    for (const Case& c : cases) {
        Main().Display().ShowInfoDisplay(false);
        state.IsRecording = c.recording;
        state.IsPlaying = c.playing;
        Main().Display().ShowInfoDisplay(true);
        for (const char* text : {"s_time", "s_sizeson", "s_filename", "s_mono"})
            EXPECT_TRUE(Object(text)->visible) << c.what << " " << text;
        EXPECT_EQ(Object("pb1")->visible, c.progress) << c.what;
        EXPECT_EQ(Object("pb2")->visible, c.progress) << c.what;
        EXPECT_EQ(barLeft.visible, c.levels) << c.what;
        EXPECT_EQ(barRight.visible, c.levels) << c.what;
    }
    Main().Display().ShowInfoDisplay(false);
    for (const char* hidden : {"s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2"})
        EXPECT_FALSE(Object(hidden)->visible) << hidden;
    EXPECT_FALSE(barLeft.visible || barRight.visible);
}

TEST_F(DisplayTest, TextsAreRedrawnAfterEachChangeAndOnlyThen)
{
    Main().Display().SetText(MainObject::s_mono, "Stereo 128K 44100HZ");
    EXPECT_EQ(log.Entries(), QStringList({"s_mono.SetText(\"Stereo 128K 44100HZ\")", "s_mono.Redraw()"}));
    // The time is set on every capture timer tick but changes once a second:
    // the ticks in between must not repaint anything.
    log.Clear();
    Main().Display().SetText(MainObject::s_mono, "Stereo 128K 44100HZ");
    Main().Display().SetSliderPosition(MainObject::play_bar, Main().Display().SliderPosition(MainObject::play_bar));
    Main().Display().SetPlayProgress(0);
    EXPECT_FALSE(log.Entries().join(";").contains("Redraw")) << log.Entries().join("; ").toStdString();
    Main().Display().SetSliderPosition(MainObject::play_bar, 100);
    EXPECT_EQ(log.With("play_bar.Redraw"), QStringList({"play_bar.Redraw()"}));
}

TEST_F(DisplayTest, DraggingTheMainWindowKeepsTheListWindowDocked)
{
    // Skinned windows are frameless, so frame and client geometry agree.
    mainWidget.setWindowFlag(Qt::FramelessWindowHint);
    listWidget.setWindowFlag(Qt::FramelessWindowHint);
    mainWidget.setGeometry(300, 200, 453, 260);
    listWidget.move(0, 0);

    // Without the left button held nothing moves.
    skin->MouseMove("bar", 5, 5);
    EXPECT_EQ(listWidget.pos(), QPoint(0, 0));

    // The button state is the platform's at that moment, not the event's.
    mainWidget.show();
    const QRect frame = mainWidget.frameGeometry();
    QTest::mousePress(&mainWidget, Qt::LeftButton, {}, QPoint(5, 5));
    skin->MouseMove("bar", 5, 5);
    QTest::mouseRelease(&mainWidget, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(listWidget.frameGeometry().topLeft(), QPoint(frame.left(), frame.top() + frame.height() - 3));
}

// A paused recording shows by the skin's pictures alone: the title lamp is
// lit only while sound is being recorded, the paused picture shows only
// while the recording is paused, and no text of the display changes for
// either (the list takes a recording's length from "s_time").
TEST(RecordingStateDisplay, PauseResumeAndStopShowByThePicturesAloneAndLeaveTheTexts)
{
    MainWindowRig rig;
    rig.dir.Write("troviRecord.ini",
                  "[output]\nformat=2\ndir=" + rig.dir.Path("out").toUtf8() + "\n[wma]\nformat=40\n");
    const auto lamp = rig.skin->Add(QString(kRecordingLampName));
    const auto paused = rig.skin->Add(QString(kRecordPausedName));
    lamp->visible = paused->visible = false;
    rig.Main().FormShow();
    EXPECT_FALSE(lamp->visible || paused->visible) << "idle";

    const auto texts = [&] {
        QStringList shown;
        for (const char* name : {"s_time", "s_mono", "s_filename", "s_sizeson"})
            shown << rig.Object(name)->text;
        return shown;
    };
    struct Step {
        const char* click;
        bool recording, paused, lamp, pausedShown;
    } const steps[] = {
        {"recorder", true, false, true, false},     {"recordpause", true, true, false, true},
        {"recordpause", true, false, true, false},  {"pause", true, true, false, true},
        {"recorder", true, false, true, false},     {"recordpause", true, true, false, true},
        {"recordstop", false, false, false, false},
    };
    QStringList before;
    for (const Step& step : steps) {
        rig.skin->Click(QString::fromLatin1(step.click));
        if (before.isEmpty())
            before = texts(); // as the start showed them
        EXPECT_EQ(rig.Main().State().IsRecording, step.recording) << step.click;
        EXPECT_EQ(rig.Main().State().RecordPaused, step.paused) << step.click;
        EXPECT_EQ(lamp->visible, step.lamp) << step.click;
        EXPECT_EQ(paused->visible, step.pausedShown) << step.click;
        if (step.recording) {
            EXPECT_EQ(texts(), before) << step.click;
        }
    }
    EXPECT_EQ(rig.Object("s_mono")->text, " 44KHz, Stereo, VBR Quality 98");
    EXPECT_EQ(rig.log.With("rec_lamp.SetText").size() + rig.log.With("rec_paused.SetText").size(), 0);
}

} // namespace
