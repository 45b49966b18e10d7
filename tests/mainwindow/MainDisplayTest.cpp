// SPDX-License-Identifier: GPL-3.0-or-later
// The main display over a fake skin: the progress image, the information
// display, redraws only on change, and what each change the recording and
// the playback publish shows on which skin objects, in which order.
#include "mainwindow/MainDisplay.h"
#include "mainwindow/DisplayTexts.h"

#include "tests/support/Fakes.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A display bound to the fake skin's main window objects (with the
// recording's pictures), left as start-up leaves it: the information
// display hidden, the play bar at 0 and hidden.
class DisplayRig {
public:
    // Objects are added before BindSkinObjects, and tests that add more later bind again. The log
    // is cleared last, so each test sees only the calls it causes itself.
    DisplayRig()
    {
        skin.AddMainWindowObjects();
        skin.Add(QString(kRecordingLampName));
        skin.Add(QString(kRecordPausedName));
        display.BindSkinObjects(skin, &mainWidget);
        display.ShowInfoDisplay(false);
        display.ResetPlayBar();
        log.Clear();
    }
    // at() throws for a name the fake window lacks, so a misspelt object name fails the test
    // instead of reading an empty object.
    std::shared_ptr<fake::SkinObject> Object(const char* name) const
    {
        return skin.window->children.at(QString::fromLatin1(name));
    }

    // The log is declared before the skin and the bars because they take it at construction, and
    // members are built in declaration order.
    CallLog log;
    fake::Skin skin{log};
    fake::AmpBar barLeft{log, QStringLiteral("NCTAmpBar1")};
    fake::AmpBar barRight{log, QStringLiteral("NCTAmpBar22")};
    QWidget mainWidget;
    // The state is declared before the display that holds it. Tests set its flags before telling
    // the display, as the session would.
    MainWindowState state;
    MainDisplay display{state, barLeft, barRight};
};

// Joins gtest's fixture with the rig, so TEST_F bodies reach the skin, the log and the display
// directly.
class MainDisplayTest : public ::testing::Test, public DisplayRig {};

// Progress runs 0..10000 across the image's 436 pixels, starting at x 12. 9820 gives MulDiv(9820,
// 436, 10000) = 428, right edge 440. 4910 gives 214.06, right edge 226.
TEST_F(MainDisplayTest, PlayProgressMovesTheRightEdgeOfTheProgressImage)
{
    display.SetPlayProgress(9820);
    EXPECT_EQ(Object("pb2")->bounds, (SkinRect{12, 150, 12 + 428, 156}));
    // The bounds are set first and the redraw follows. One redraw per change is expected.
    EXPECT_EQ(log.Entries(), QStringList({"pb2.SetBounds(12, 150, 440, 156)", "pb2.Redraw()"}));
    display.SetPlayProgress(0);
    EXPECT_EQ(Object("pb2")->bounds.right, Object("pb2")->bounds.left);
    display.SetPlayProgress(4910);
    EXPECT_EQ(Object("pb2")->bounds.right, 12 + 214);
}

// Texts show whatever is open. The level bars belong to recording and the progress images to
// playback. With neither open, only the texts show.
TEST_F(MainDisplayTest, InfoDisplayShowsWhatTheOpenActivityNeeds)
{
    struct Case {
        const char* what;
        bool recording, playing, levels, progress;
    } const cases[] = {
        {"only playing", false, true, false, true},
        {"only recording", true, false, true, false},
        {"neither", false, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case starts from a hidden display, so what is visible afterwards comes from this
        // case's flags alone.
        display.ShowInfoDisplay(false);
        state.IsRecording = c.recording;
        state.IsPlaying = c.playing;
        display.ShowInfoDisplay(true);
        for (const char* text : {"s_time", "s_sizeson", "s_filename", "s_mono"})
            EXPECT_TRUE(Object(text)->visible) << c.what << " " << text;
        EXPECT_EQ(Object("pb1")->visible, c.progress) << c.what;
        EXPECT_EQ(Object("pb2")->visible, c.progress) << c.what;
        EXPECT_EQ(barLeft.visible, c.levels) << c.what;
        EXPECT_EQ(barRight.visible, c.levels) << c.what;
    }
    display.ShowInfoDisplay(false);
    for (const char* hidden : {"s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2"})
        EXPECT_FALSE(Object(hidden)->visible) << hidden;
    EXPECT_FALSE(barLeft.visible || barRight.visible);
}

TEST_F(MainDisplayTest, TextsAreRedrawnAfterEachChangeAndOnlyThen)
{
    display.SetText(MainObject::s_mono, "Stereo 128K 44100HZ");
    EXPECT_EQ(log.Entries(), QStringList({"s_mono.SetText(\"Stereo 128K 44100HZ\")", "s_mono.Redraw()"}));
    // The time is set on every capture timer tick but changes once a second:
    // the ticks in between must not repaint anything.
    log.Clear();
    // Each of these three calls repeats what is already shown. That is the same text, the slider's
    // current position, and progress 0, which ResetPlayBar already left. So none may produce a
    // Redraw.
    display.SetText(MainObject::s_mono, "Stereo 128K 44100HZ");
    display.SetSliderPosition(MainObject::play_bar, display.SliderPosition(MainObject::play_bar));
    display.SetPlayProgress(0);
    EXPECT_FALSE(log.Entries().join(";").contains("Redraw")) << log.Entries().join("; ").toStdString();
    // A real move redraws the slider exactly once.
    display.SetSliderPosition(MainObject::play_bar, 100);
    EXPECT_EQ(log.With("play_bar.Redraw"), QStringList({"play_bar.Redraw()"}));
}

TEST_F(MainDisplayTest, StartUpLeavesThePlayBarEmptyAndHidden)
{
    // Start-up leaves the progress rectangle at zero width, left and right both at 12.
    EXPECT_EQ(state.ProgressRect, (SkinRect{12, 150, 12, 156}));
    EXPECT_EQ(Object("pb2")->bounds, (SkinRect{12, 150, 12, 156}));
    EXPECT_EQ(Object("play_bar")->position, 0);
    EXPECT_FALSE(Object("play_bar")->visible);
}

// The skin calls each published change makes, on a display as start-up
// leaves it, with the main-window state as the session has just set it.
TEST(MainDisplayListens, EachPublishedChangeShowsOnItsObjects)
{
    // A stop hides, in this order, the four texts, both progress images, both level bars, then the
    // lamp and the paused badge.
    const QStringList hideInfo = {"s_time.SetVisible(false)",     "s_sizeson.SetVisible(false)",
                                  "s_filename.SetVisible(false)", "s_mono.SetVisible(false)",
                                  "pb1.SetVisible(false)",        "pb2.SetVisible(false)",
                                  "NCTAmpBar1.SetVisible(false)", "NCTAmpBar22.SetVisible(false)",
                                  "rec_lamp.SetVisible(false)",   "rec_paused.SetVisible(false)"};
    // Recording start and playback opening both begin with these four texts.
    const QStringList showTexts = {"s_time.SetVisible(true)", "s_sizeson.SetVisible(true)",
                                   "s_filename.SetVisible(true)", "s_mono.SetVisible(true)"};
    using Tell = std::function<void(RecordingObserver&, PlaybackObserver&)>;
    struct Case {
        const char* what;
        bool recording, paused, playing;
        Tell tell;
        // The exact skin calls expected, in order. An empty list means the change must touch
        // nothing.
        QStringList calls;
    } const cases[] = {
        {"recording format",
         false,
         false,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingFormat(" 44KHz, Stereo, VBR Quality 98"); },
         {"s_mono.SetText(\" 44KHz, Stereo, VBR Quality 98\")", "s_mono.Redraw()"}},
        {"recording started: texts, levels and the lamp, then the name with colons", true, false, false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingStarted("/rec/07-12--04;35;12.mp3"); },
         QStringList{"NCTAmpBar1.SetClipLit(false)", "NCTAmpBar22.SetClipLit(false)"} + showTexts
             + QStringList{"NCTAmpBar1.SetVisible(true)", "NCTAmpBar22.SetVisible(true)", "rec_lamp.SetVisible(true)",
                           "rec_paused.SetVisible(false)", "s_filename.SetText(\"07-12--04:35:12.mp3\")",
                           "s_filename.Redraw()"}},
        {"recording position",
         true,
         false,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingPosition(2'690'100, 61'000); },
         {"s_time.SetText(\"00:01:01\")", "s_time.Redraw()"}},
        {"recording file size",
         true,
         false,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingFileSize(2048); },
         {"s_sizeson.SetText(\"2 KB\")", "s_sizeson.Redraw()"}},
        {"recording levels: the values, then the clip of a full-scale one",
         true,
         false,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingLevels(120, 32767); },
         {"NCTAmpBar1.SetValue(120)", "NCTAmpBar22.SetValue(32767)", "NCTAmpBar22.SetClipLit(true)"}},
        {"recording paused",
         true,
         true,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingPaused(); },
         {"rec_lamp.SetVisible(false)", "rec_paused.SetVisible(true)"}},
        {"recording resumed",
         true,
         false,
         false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingResumed(); },
         {"rec_lamp.SetVisible(true)", "rec_paused.SetVisible(false)"}},
        {"recording stopped with nothing listed", false, false, false,
         [](RecordingObserver& r, PlaybackObserver&) { r.RecordingStopped("/rec/a.mp3", false); },
         QStringList{"s_time.SetText(\"00:00:00\")", "s_time.Redraw()"} + hideInfo},
        {"playback opening: the bar, and the size",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackOpening("/music/take.mp3", 3000); },
         {"play_bar.SetVisible(true)", "s_sizeson.SetText(\"2 KB\")", "s_sizeson.Redraw()"}},
        {"playback format",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackFormat(1, 64999, 22050); },
         {"s_mono.SetText(\"Mono 64K 22050HZ\")", "s_mono.Redraw()"}},
        {"playback opened: texts and the progress images, no lamp", false, false, true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackOpened(0, "/music/take.mp3", 4410000); },
         showTexts
             + QStringList{"pb1.SetVisible(true)", "pb2.SetVisible(true)", "rec_lamp.SetVisible(false)",
                           "rec_paused.SetVisible(false)"}},
        {"playback started: the name as it is",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackStarted(0, "/music/a;b.mp3", 4410000); },
         {"s_filename.SetText(\"a;b.mp3\")", "s_filename.Redraw()"}},
        {"playback position",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackPosition(44100 * 61, 61'000); },
         {"s_time.SetText(\"00:01:01\")", "s_time.Redraw()"}},
        {"play bar position: the slider, then the progress image",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) { p.PlayBarPosition(4910); },
         {"play_bar.SetPosition(4910)", "play_bar.Redraw()", "pb2.SetBounds(12, 150, 226, 156)", "pb2.Redraw()"}},
        {"playback stopped", false, false, false, [](RecordingObserver&, PlaybackObserver& p) { p.PlaybackStopped(); },
         QStringList{"s_time.SetText(\"00:00:00\")", "s_time.Redraw()"} + hideInfo
             + QStringList{"play_bar.SetVisible(false)"}},
        {"volume",
         false,
         false,
         false,
         [](RecordingObserver&, PlaybackObserver& p) { p.VolumeChanged(30000); },
         {"spb.SetPosition(30000)", "spb.Redraw()"}},
        {"muted",
         false,
         false,
         false,
         [](RecordingObserver&, PlaybackObserver& p) { p.MuteChanged(true); },
         {"spb1.SetVisible(true)", "spb1.Redraw()", "spb2.SetVisible(false)", "spb2.Redraw()"}},
        {"sound on",
         false,
         false,
         false,
         [](RecordingObserver&, PlaybackObserver& p) { p.MuteChanged(false); },
         {"spb1.SetVisible(false)", "spb1.Redraw()", "spb2.SetVisible(true)", "spb2.Redraw()"}},
        {"changes the display does not show",
         false,
         false,
         true,
         [](RecordingObserver&, PlaybackObserver& p) {
             // These playback changes are published but make no skin call at all on a display
             // fresh from start-up.
             p.CurrentEntry(2);
             p.PlaybackLength(5);
             p.PlaybackPaused(5);
             p.PlaybackResumed(5);
             p.PlaybackSeeked(5);
         },
         {}},
    };
    // Each case gets a fresh rig. Otherwise a previous case's texts, visibility or lit clip mark
    // would suppress or add calls through the redraw-on-change rule.
    for (const Case& c : cases) {
        DisplayRig rig;
        // The flags are set before the call, since the display reads them to choose what to show.
        // An example is the bars at recording start.
        rig.state.IsRecording = c.recording;
        rig.state.RecordPaused = c.paused;
        rig.state.IsPlaying = c.playing;
        // Times come from the millisecond argument. 61'000 ms shows "00:01:01" whether the sample
        // count is 2'690'100 or 44100 * 61.
        c.tell(rig.display, rig.display);
        // The whole list is compared, so an extra redraw, a missing call or a swapped order fails
        // the case.
        EXPECT_EQ(rig.log.Entries(), c.calls) << c.what;
    }
}

// A bar's clip mark lights for a peak at -0.1 dBFS or above, and only while
// sound is being recorded: a paused recording and an idle input (monitored,
// or armed to start on sound) write nothing that could be spoilt.
TEST(MainDisplayClip, LightsOnlyForAFullScalePeakWhileSoundIsRecorded)
{
    // From the cases, the lighting threshold lies between 32390 and 32391. Values past 32767, such
    // as 40000, still light.
    struct Case {
        const char* what;
        bool recording, paused;
        int left, right;
        bool leftLit, rightLit;
        // Defaults to false, so only the armed case sets it. It then sets both Armed and
        // ArmedWaiting.
        bool armedWaiting = false;
    } const cases[] = {
        {"left at -0.1 dBFS, right just under", true, false, 32391, 32390, true, false},
        {"right at full scale", true, false, 16000, 32767, false, true},
        {"both beyond it", true, false, 40000, 32767, true, true},
        {"quiet", true, false, 0, 20000, false, false},
        {"paused", true, true, 32767, 32767, false, false},
        {"nothing recording", false, false, 32767, 32767, false, false},
        {"armed, waiting for sound", true, false, 32767, 32767, false, false, true},
    };
    // Each case gets a fresh rig, so a mark lit in one case cannot carry into the next.
    for (const Case& c : cases) {
        DisplayRig rig;
        rig.state.IsRecording = c.recording;
        rig.state.RecordPaused = c.paused;
        rig.state.Armed = c.armedWaiting;
        rig.state.ArmedWaiting = c.armedWaiting;
        rig.display.RecordingLevels(c.left, c.right);
        EXPECT_EQ(rig.barLeft.clipLit, c.leftLit) << c.what;
        EXPECT_EQ(rig.barRight.clipLit, c.rightLit) << c.what;
        // The bar's value is set whether or not the mark lights.
        EXPECT_EQ(rig.barLeft.value, c.left) << c.what << ": the bar shows the level either way";
        EXPECT_EQ(rig.barRight.value, c.right) << c.what;
    }
}

// Once lit, a clip mark stays through quiet levels, a pause and the stop, so
// the recordist sees it afterwards; the next recording starts without it.
TEST_F(MainDisplayTest, AClipMarkStaysUntilTheNextRecordingStarts)
{
    state.IsRecording = true;
    display.RecordingStarted("/rec/a.mp3");
    display.RecordingLevels(32767, 100);
    // The same full-scale peak twice must light the left mark only once. The mark is set on
    // change, not on every level.
    display.RecordingLevels(32767, 100);
    EXPECT_EQ(log.Entries().filter("SetClipLit(true)"), QStringList{"NCTAmpBar1.SetClipLit(true)"}) << "lit once";
    display.RecordingLevels(100, 40000);
    // Quiet levels after a peak leave both marks lit. The right mark lit on 40000 in the call
    // before.
    display.RecordingLevels(100, 100);
    state.RecordPaused = true;
    display.RecordingPaused();
    state.RecordPaused = false;
    display.RecordingResumed();
    state.IsRecording = false;
    display.RecordingStopped("/rec/a.mp3", true);
    // Levels arriving after the stop, while monitoring, must not clear the marks either.
    display.RecordingLevels(200, 200); // monitoring after the stop
    EXPECT_TRUE(barLeft.clipLit && barRight.clipLit);

    state.IsRecording = true;
    // Starting a recording calls SetClipLit(false) on both bars, as the published-change cases
    // show.
    display.RecordingStarted("/rec/b.mp3");
    EXPECT_FALSE(barLeft.clipLit || barRight.clipLit);
    // 32700 is above the threshold near 32391, so the right mark lights again on the new
    // recording.
    display.RecordingLevels(100, 32700);
    EXPECT_FALSE(barLeft.clipLit);
    EXPECT_TRUE(barRight.clipLit);
}

// A change told twice shows once: what screen readers hear is each change,
// not each tick.
TEST_F(MainDisplayTest, AChangeToldAgainRedrawsNothing)
{
    display.RecordingPosition(44100, 1000);
    display.PlayBarPosition(100);
    display.VolumeChanged(30000);
    log.Clear();
    // 1001 ms still reads "00:00:01", the same play bar position and the same volume. So none of
    // the three may touch the skin.
    display.RecordingPosition(44150, 1001);
    display.PlayBarPosition(100);
    display.VolumeChanged(30000);
    EXPECT_TRUE(log.Entries().isEmpty()) << log.Entries().join("; ").toStdString();
}

// A set schedule shows its badge, whose text (its tooltip, what a screen
// reader hears) says when it next begins; a limited recording shows when
// it will stop, until it pauses or stops.
TEST_F(MainDisplayTest, TheScheduleAndTheLimitSayWhen)
{
    // These objects are added after the rig's binding, so the display is bound again to find them.
    skin.Add(QString(kScheduledName));
    skin.Add(QString(kStopsAtName));
    display.BindSkinObjects(skin, &mainWidget);
    const QDateTime next(QDate(2026, 12, 15), QTime(8, 0));
    display.ShowNextBegin(next);
    EXPECT_TRUE(Object("rec_scheduled")->visible);
    // The badge's text is exactly what NextBeginText makes for that time. Its end shows day, month
    // and time to the second.
    EXPECT_EQ(Object("rec_scheduled")->text, NextBeginText(next));
    EXPECT_TRUE(Object("rec_scheduled")->text.endsWith(" 15 Dec 08:00:00"))
        << Object("rec_scheduled")->text.toStdString();
    // An empty QDateTime means no schedule is set, and the badge hides.
    display.ShowNextBegin({});
    EXPECT_FALSE(Object("rec_scheduled")->visible);

    display.RecordingStopsAt(QDateTime(QDate(2026, 12, 14), QTime(10, 32, 5)));
    EXPECT_TRUE(Object("s_stopat")->visible);
    // Only the time of day is shown, not the date.
    EXPECT_EQ(Object("s_stopat")->text, "Stops at 10:32:05");
    // A pause hides the stop time.
    display.RecordingPaused();
    EXPECT_FALSE(Object("s_stopat")->visible);
    // A new limit is set again before the stop, so the stop is what hides it.
    display.RecordingStopsAt(QDateTime(QDate(2026, 12, 14), QTime(10, 33)));
    display.RecordingStopped("/out/a.wav", true);
    EXPECT_FALSE(Object("s_stopat")->visible);
}

// Once a recording stops, the display clears but for the file's place,
// which says where the recording went until something else is recorded or
// played; listening to the input takes that place while it lasts.
TEST_F(MainDisplayTest, AStoppedRecordingStaysNamedUntilTheNextAction)
{
    // Runs the action, then returns the file place's text if it is visible, else an empty string.
    // A hidden place and an empty one read the same.
    const auto saidAfter = [&](const std::function<void()>& what) {
        what();
        const auto file = Object("s_filename");
        return file->visible ? file->text : QString();
    };
    state.IsRecording = true;
    display.RecordingStarted("/out/07-12--04;35;12.mp3");
    state.IsRecording = false;
    // After a listed recording stops, the place names the saved file with ";" shown as ":", while
    // the time and size hide.
    EXPECT_EQ(saidAfter([&] { display.RecordingStopped("/out/07-12--04;35;12.mp3", true); }),
              "Saved: 07-12--04:35:12.mp3");
    EXPECT_FALSE(Object("s_time")->visible);
    EXPECT_FALSE(Object("s_sizeson")->visible);

    state.Listening = true;
    // Listening replaces the saved name while it lasts. When it ends, the name comes back.
    EXPECT_EQ(saidAfter([&] { display.ListeningChanged(true); }), kListeningText);
    state.Listening = false;
    EXPECT_EQ(saidAfter([&] { display.ListeningChanged(false); }), "Saved: 07-12--04:35:12.mp3");

    state.IsPlaying = true;
    display.PlaybackOpened(0, "/music/take.mp3", 4410);
    display.PlaybackStarted(0, "/music/take.mp3", 4410);
    state.IsPlaying = false;
    // Opening and starting a playback count as the next action. After it stops, the saved name
    // does not return.
    EXPECT_EQ(saidAfter([&] { display.PlaybackStopped(); }), QString()) << "a playback was the next action";

    state.IsRecording = true;
    display.RecordingStarted("/out/b.wav");
    state.IsRecording = false;
    // False marks a recording that was not listed, so there is no saved place to name.
    EXPECT_EQ(saidAfter([&] { display.RecordingStopped("/out/b.wav", false); }), QString())
        << "a recording that was not listed went nowhere to name";
    // Arming after a listed recording shows the wait for sound in place of the saved name.
    state.IsRecording = true;
    display.RecordingArmed();
    display.RecordingStarted("/out/c.wav");
    state.IsRecording = false;
    display.RecordingStopped("/out/c.wav", true);
    state.IsRecording = true;
    EXPECT_EQ(saidAfter([&] { display.RecordingArmed(); }), kWaitingForSoundText);
}

// A reader hears the recording's state: the record key is checked while a
// recording is open, with "Paused" or the wait for sound in its
// description, and the window's status line says each state once it has
// been open, never before.
TEST_F(MainDisplayTest, ReadersHearTheRecordingsStateFromTheKeyAndTheStatusLine)
{
    // The record key is added and the display bound again. ShowInfoDisplay(false) is then repeated
    // to return to the start-up look.
    const auto key = skin.Add(QString(kRecordKeyName));
    display.BindSkinObjects(skin, &mainWidget);
    display.ShowInfoDisplay(false);
    EXPECT_EQ(skin.window->status, "") << "nothing recorded yet, nothing to say";
    EXPECT_EQ(key->checked, std::optional<bool>(false));

    struct Step {
        const char* what;
        std::function<void()> tell;
        bool checked;
        QString description;
        QString status;
    } const steps[] = {
        {"armed", [&] { state.IsRecording = true, state.ArmedWaiting = true, display.RecordingArmed(); }, true,
         kWaitingForSoundText, "Armed"},
        {"sound came",
         [&] {
             // The steps share one fixture and run in order. Each relies on the state the step
             // before left.
             state.ArmedWaiting = false;
             display.RecordingStarted("/out/a.mp3");
         },
         true, "", "Recording"},
        {"paused",
         [&] {
             // During a pause IsRecording is false but the key stays checked. A recording is still
             // open, and its description becomes "Paused".
             state.IsRecording = false, state.RecordPaused = true;
             display.RecordingPaused();
         },
         true, "Paused", "Paused"},
        {"resumed",
         [&] {
             state.IsRecording = true, state.RecordPaused = false;
             display.RecordingResumed();
         },
         true, "", "Recording"},
        {"stopped",
         [&] {
             state.IsRecording = false;
             // Stopping unchecks the key and clears its description. The status line keeps
             // "Stopped" from then on.
             display.RecordingStopped("/out/a.mp3", true);
         },
         false, "", "Stopped"},
        {"a playback after it", [&] { state.IsPlaying = true, display.PlaybackOpened(0, "/out/a.mp3", 1); }, false, "",
         "Stopped"},
    };
    // SCOPED_TRACE tags each failure with its step's name, since the steps share one display.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.tell();
        EXPECT_EQ(key->checked, std::optional<bool>(step.checked));
        EXPECT_EQ(key->stateDescription, step.description);
        EXPECT_EQ(skin.window->status, step.status);
    }
}

// A paused playback has a look of its own, as a paused recording does:
// the paused badge, until it resumes or stops.
TEST_F(MainDisplayTest, APausedPlaybackShowsItsBadge)
{
    // The paused badge is added and bound after the rig's set-up, then the start-up look is
    // restored.
    skin.Add(QString(kPlayPausedName));
    display.BindSkinObjects(skin, &mainWidget);
    display.ShowInfoDisplay(false);
    EXPECT_FALSE(Object("play_paused")->visible);
    state.IsPlaying = true;
    state.PlayPaused = true;
    // The playback badge shows on pause. The recording's paused badge stays hidden.
    display.PlaybackPaused(4410);
    EXPECT_TRUE(Object("play_paused")->visible);
    EXPECT_FALSE(Object("rec_paused")->visible) << "the recording's badge is the recording's";
    state.PlayPaused = false;
    display.PlaybackResumed(4410);
    EXPECT_FALSE(Object("play_paused")->visible);
    state.PlayPaused = true;
    // The playback is paused again before it stops, so the stop is what hides the badge.
    display.PlaybackPaused(8820);
    state.IsPlaying = false;
    state.PlayPaused = false;
    display.PlaybackStopped();
    EXPECT_FALSE(Object("play_paused")->visible);
}

} // namespace
