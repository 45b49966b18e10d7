// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MainWindowFixture.h"

#include <QTest>

namespace {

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
