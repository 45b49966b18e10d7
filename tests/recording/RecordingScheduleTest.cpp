// SPDX-License-Identifier: GPL-3.0-or-later
// The recording schedule over the recording layer and its fakes, at the
// moments of the test's own clock.
#include "recording/RecordingSchedule.h"
#include "engine/OperationError.h"
#include "settings/SettingsKeys.h"
#include "tests/support/HomeIn.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A zone no test machine is likely to run in: a time of day read in the
// machine's own zone instead shows.
const QTimeZone kZone(5 * 3600 + 45 * 60);

QDateTime At(const char* time, QDate date = QDate(2026, 12, 12))
{
    return QDateTime(date, QTime::fromString(QString::fromLatin1(time), "HH:mm:ss"), kZone);
}

const QString kStart = QStringLiteral("AudioRecord1.StartCapture()");
const QString kStop = QStringLiteral("AudioRecord1.StopCapture()");
const QString kRefused = QStringLiteral("Dialogs.ShowInformation(\"Please stop playing first.\")");

// One check of a schedule: the mode picked then, the moment it runs at, what
// it did, and whether a recording runs after it.
struct Step {
    int mode;
    QDateTime at;
    QStringList effects;
    bool recordingAfter;
};

class RecordingScheduleTest : public ::testing::Test, public RecordingRig {
protected:
    void SetUp() override
    {
        // Stored before start-up, so the dialog holds it: every recording
        // saves the dialog first.
        m_stored = "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n";
        dir.Write("troviRecord.ini", m_stored);
        StartUp();
        SeedList();
        Effects();
    }
    // A new schedule, with nothing fired yet.
    std::unique_ptr<RecordingSchedule> NewSchedule()
    {
        return std::make_unique<RecordingSchedule>(
            RecordingSchedule::Settings{[this] { return picked.mode; }, [this] { return picked.date; },
                                        [this] { return picked.begin; }, [this] { return picked.end; }},
            RecordingControl{[this] { Recording().StartRecording(RecordingSession::StartedBy::Rule); },
                             [this] { Recording().StopRecording(); }, [this] { return State().IsRecording; }},
            WallClock{[this] { return now.toMSecsSinceEpoch(); }, kZone});
    }
    QTimer& Timer() { return *schedule->findChild<QTimer*>(QStringLiteral("scheduleTimer")); }
    // Two entries, so that a finished recording shows as the third.
    void SeedList()
    {
        entries.Clear();
        entries.AddItem({"a.mp3", "00:00:01", "01-01-2026", "/music/a.mp3"});
        entries.AddItem({"b.mp3", "00:00:02", "01-01-2026", "/music/b.mp3"});
        m_entryCount = entries.Count();
    }
    // What the checks did: the dialog saved (the store changed; it is put
    // back), capture started or stopped, messages, and a change of the
    // list's entry count.
    QStringList Effects()
    {
        QStringList out;
        if (dir.Read("troviRecord.ini") != m_stored) {
            out << "ApplySettings";
            dir.Write("troviRecord.ini", m_stored);
        }
        for (const QString& e : log.Entries())
            if (e == kStart || e == kStop || e.startsWith("Dialogs."))
                out << e;
        if (entries.Count() != m_entryCount)
            out << QStringLiteral("list: %1 entries").arg(entries.Count());
        m_entryCount = entries.Count();
        log.Clear();
        return out;
    }

    // A new schedule with these times (and date) picked, checked at each
    // step in turn; whatever still records is stopped afterwards.
    void RunSteps(const char* what, QDate date, const char* begin, const char* end, const std::vector<Step>& steps)
    {
        schedule = NewSchedule();
        picked.date = date;
        picked.begin = QTime::fromString(QString::fromLatin1(begin), "HH:mm:ss");
        picked.end = QTime::fromString(QString::fromLatin1(end), "HH:mm:ss");
        for (const Step& step : steps) {
            picked.mode = step.mode;
            schedule->Check(step.at);
            const std::string at = step.at.toString(Qt::ISODateWithMs).toStdString();
            EXPECT_EQ(Effects(), step.effects) << what << " at " << at;
            EXPECT_EQ(State().IsRecording, step.recordingAfter) << what << " at " << at;
        }
        State().IsPlaying = false;
        Recording().StopRecording();
        SeedList();
        Effects();
    }

    // What the user picked; the schedule reads it at each check.
    struct Picked {
        int mode = kScheduleOff;
        QDate date;
        QTime begin;
        QTime end;
    } picked;
    QDateTime now = At("00:00:00");
    std::unique_ptr<RecordingSchedule> schedule = NewSchedule();

private:
    QByteArray m_stored;
    int m_entryCount = 0;
};

// Each begin and end fires once in its second, on its day, and a recording
// the schedule started ends at the first check at or after its end moment,
// whatever seconds the checks happen to see: across midnight in both modes,
// and when the end's own second passed while a box was open.
TEST_F(RecordingScheduleTest, ChecksStartAndStopAtTheirSeconds)
{
    const QDate day(2026, 12, 24);
    const QDate next = day.addDays(1);
    const struct {
        const char* what;
        const char* begin;
        const char* end;
        bool playing;
        std::vector<Step> steps;
    } cases[] = {
        // A check that fires nothing (off, another day, a mode out of range)
        // leaves its second to the next check; one second is often checked
        // more than once.
        {"modes, each at its own second",
         "08:00:00",
         "08:30:00",
         false,
         {{kScheduleOff, At("08:00:00"), {}, false},
          {kScheduleSpecialDay, At("08:00:00"), {}, false},
          {kScheduleEveryDay, At("07:59:59"), {}, false},
          {kScheduleEveryDay, At("08:00:00"), {"ApplySettings", kStart}, true},
          {kScheduleEveryDay, At("08:00:00").addMSecs(400), {}, true},
          {kScheduleEveryDay, At("08:30:00"), {kStop, "list: 3 entries"}, false},
          {kScheduleOff, At("08:00:00", day), {}, false},
          {3, At("08:00:00", day), {}, false},
          {kScheduleSpecialDay, At("08:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleSpecialDay, At("08:30:00", day), {kStop, "list: 4 entries"}, false}}},
        {"equal begin and end start and stop in one check",
         "12:00:00",
         "12:00:00",
         false,
         {{kScheduleEveryDay, At("12:00:00"), {"ApplySettings", kStart, kStop, "list: 3 entries"}, false}}},
        {"a begin while playing refuses once in its second, and again the next day",
         "12:00:00",
         "13:00:00",
         true,
         {{kScheduleEveryDay, At("12:00:00"), {"ApplySettings", kRefused}, false},
          {kScheduleEveryDay, At("12:00:00").addMSecs(200), {}, false},
          {kScheduleEveryDay, At("12:00:00").addMSecs(400), {}, false},
          {kScheduleEveryDay, At("12:00:00").addMSecs(600), {}, false},
          {kScheduleEveryDay, At("12:00:00").addMSecs(800), {}, false},
          {kScheduleEveryDay, At("12:00:00", QDate(2026, 12, 13)), {"ApplySettings", kRefused}, false}}},
        {"every day, past midnight",
         "23:00:00",
         "01:00:00",
         false,
         {{kScheduleEveryDay, At("23:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleEveryDay, At("00:30:00", next), {}, true},
          {kScheduleEveryDay, At("00:59:59", next), {}, true},
          {kScheduleEveryDay, At("01:00:00", next), {kStop, "list: 3 entries"}, false}}},
        {"special day, past midnight: the next day's end",
         "23:00:00",
         "01:00:00",
         false,
         {{kScheduleSpecialDay, At("23:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleSpecialDay, At("00:59:59", next), {}, true},
          {kScheduleSpecialDay, At("01:00:00", next), {kStop, "list: 3 entries"}, false}}},
        {"special day, past midnight, its second missed",
         "23:00:00",
         "01:00:00",
         false,
         {{kScheduleSpecialDay, At("23:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleSpecialDay, At("00:59:58", next), {}, true},
          {kScheduleSpecialDay, At("01:00:04", next), {kStop, "list: 3 entries"}, false}}},
        {"every day, its end second missed while a box was open",
         "08:00:00",
         "08:30:00",
         false,
         {{kScheduleEveryDay, At("08:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleEveryDay, At("08:29:59", day), {}, true},
          {kScheduleEveryDay, At("08:31:17", day), {kStop, "list: 3 entries"}, false}}},
        {"an end before the begin is the next day's",
         "08:00:00",
         "07:00:00",
         false,
         {{kScheduleEveryDay, At("08:00:00", day), {"ApplySettings", kStart}, true},
          {kScheduleEveryDay, At("06:59:59", next), {}, true},
          {kScheduleEveryDay, At("07:00:03", next), {kStop, "list: 3 entries"}, false}}},
    };
    for (const auto& c : cases) {
        State().IsPlaying = c.playing;
        RunSteps(c.what, day, c.begin, c.end, c.steps);
    }
}

// A time of day in Europe/Berlin, given as the UTC instant, so that the two
// 02:30 of the autumn change stay apart.
QDateTime Berlin(QDate date, const char* utc)
{
    static const QTimeZone zone("Europe/Berlin");
    return QDateTime(date, QTime::fromString(QString::fromLatin1(utc), "HH:mm:ss"), Qt::UTC).toTimeZone(zone);
}

// The clock as it really moves: the hour skipped in spring (on 28 March 2027
// Berlin's clock jumps from 01:59:59 to 03:00:00), the hour repeated in
// autumn (25 October 2026, 02:00 to 02:59:59 twice), and a clock stepped
// forward by hand or by a time service.
TEST_F(RecordingScheduleTest, FollowsTheClockAcrossItsChangesAndSteps)
{
    ASSERT_TRUE(QTimeZone("Europe/Berlin").isValid()) << "the time zone database (tzdata) is missing";
    const QDate spring(2027, 3, 28);
    const QDate autumn(2026, 10, 25);
    const QDate plain(2026, 12, 12);
    const QStringList started{"ApplySettings", kStart};
    const QStringList stopped{kStop, "list: 3 entries"};
    const struct {
        const char* what;
        const char* begin;
        const char* end;
        std::vector<Step> steps;
    } cases[] = {
        {"a begin in the skipped hour starts as the clock jumps",
         "02:30:00",
         "04:00:00",
         {{kScheduleEveryDay, Berlin(spring, "00:59:59"), {}, false},
          {kScheduleEveryDay, Berlin(spring, "01:00:00"), started, true},
          {kScheduleEveryDay, Berlin(spring, "01:59:59"), {}, true},
          {kScheduleEveryDay, Berlin(spring, "02:00:00"), stopped, false}}},
        {"an end in the skipped hour stops as the clock jumps, not at once",
         "01:30:00",
         "02:30:00",
         {{kScheduleEveryDay, Berlin(spring, "00:30:00"), started, true},
          {kScheduleEveryDay, Berlin(spring, "00:30:01"), {}, true},
          {kScheduleEveryDay, Berlin(spring, "00:59:59"), {}, true},
          {kScheduleEveryDay, Berlin(spring, "01:00:00"), stopped, false}}},
        {"a begin and an end both skipped meet at the jump",
         "02:15:00",
         "02:45:00",
         {{kScheduleSpecialDay,
           Berlin(spring, "01:00:00"),
           {"ApplySettings", kStart, kStop, "list: 3 entries"},
           false}}},
        {"a begin in the repeated hour records once",
         "02:30:00",
         "02:40:00",
         {{kScheduleEveryDay, Berlin(autumn, "00:30:00"), started, true},
          {kScheduleEveryDay, Berlin(autumn, "00:40:00"), stopped, false},
          {kScheduleEveryDay, Berlin(autumn, "01:29:59"), {}, false},
          {kScheduleEveryDay, Berlin(autumn, "01:30:00"), {}, false},
          {kScheduleEveryDay, Berlin(autumn, "01:40:00"), {}, false}}},
        {"a clock stepped forward over the begin starts at the first check after the step",
         "10:00:00",
         "11:00:00",
         {{kScheduleEveryDay, Berlin(plain, "08:59:58"), {}, false},
          {kScheduleEveryDay, Berlin(plain, "09:00:08"), started, true},
          {kScheduleEveryDay, Berlin(plain, "09:00:09"), {}, true},
          {kScheduleEveryDay, Berlin(plain, "10:00:00"), stopped, false}}},
        {"a step over the begin and the end records nothing",
         "10:00:00",
         "10:00:05",
         {{kScheduleEveryDay, Berlin(plain, "08:59:58"), {}, false},
          {kScheduleEveryDay, Berlin(plain, "09:00:08"), {}, false}}},
        {"a program started after the begin stays idle",
         "10:00:00",
         "11:00:00",
         {{kScheduleEveryDay, Berlin(plain, "09:00:08"), {}, false}}},
        {"a schedule turned on after the begin waits for the next day",
         "10:00:00",
         "11:00:00",
         {{kScheduleOff, Berlin(plain, "08:59:58"), {}, false},
          {kScheduleEveryDay, Berlin(plain, "09:00:08"), {}, false},
          {kScheduleEveryDay, Berlin(plain.addDays(1), "09:00:00"), started, true}}},
    };
    for (const auto& c : cases)
        RunSteps(c.what, c.steps.front().at.date(), c.begin, c.end, c.steps);
}

TEST_F(RecordingScheduleTest, EndMomentsFallOnTheFirstEndAfterTheBegin)
{
    const QDate day(2026, 3, 28);
    const struct {
        const char* what;
        QDateTime begun;
        QTime end;
        QDateTime moment;
    } cases[] = {
        {"later the same day", At("08:00:00", day).addMSecs(20), QTime(8, 30), At("08:30:00", day)},
        {"past midnight", At("23:00:00", day), QTime(1, 0), At("01:00:00", day.addDays(1))},
        {"the begin's own second is the next day's", At("12:00:00", day).addMSecs(20), QTime(12, 0, 0, 500),
         At("12:00:00", day.addDays(1))},
        {"an end the clock skips is the moment it jumps to", Berlin(QDate(2027, 3, 28), "00:30:00"), QTime(2, 30),
         Berlin(QDate(2027, 3, 28), "01:00:00")},
        {"an end on the day after, in the skipped hour", Berlin(QDate(2027, 3, 27), "02:00:00"), QTime(2, 30),
         Berlin(QDate(2027, 3, 28), "01:00:00")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingSchedule::EndMoment(c.begun, c.end), c.moment) << c.what;
}

// An error from a scheduled start reaches the caller (and so the program's
// hook) and the schedule goes on: the next day's begin starts the recording.
TEST_F(RecordingScheduleTest, AnErrorFromAScheduledStartLeavesTheNextDaysStart)
{
    picked = {kScheduleEveryDay, {}, QTime(6, 0), QTime(7, 0)};
    log.failing = {"AudioFileWrite.CreateForWriting"};
    EXPECT_THROW(schedule->Check(At("06:00:00")), OperationError);
    EXPECT_FALSE(State().IsRecording);
    log.failing.clear();
    schedule->Check(At("06:00:00", QDate(2026, 12, 13)));
    EXPECT_TRUE(State().IsRecording);
    schedule->Check(At("07:00:02", QDate(2026, 12, 13)));
    EXPECT_FALSE(State().IsRecording);
}

// Idle means idle: the timer runs only while a schedule is on, and a tick
// with the schedule turned off sets no next one.
TEST_F(RecordingScheduleTest, TheTimerRunsOnlyWhileAScheduleIsOn)
{
    for (const int mode : {kScheduleOff, kScheduleEveryDay, kScheduleSpecialDay, 3, -1}) {
        const bool on = mode == kScheduleEveryDay || mode == kScheduleSpecialDay;
        picked.mode = mode;
        schedule->Arm();
        EXPECT_EQ(schedule->IsArmed(), on) << mode;
        Timer().stop();
        schedule->Tick();
        EXPECT_EQ(schedule->IsArmed(), on) << mode;
    }
    picked.mode = kScheduleEveryDay;
    schedule->Arm();
    picked.mode = kScheduleOff;
    schedule->Tick();
    EXPECT_FALSE(schedule->IsArmed());
}

// Once a second, just after the clock's second turns: every second is seen
// once, and the clock is read only then.
TEST_F(RecordingScheduleTest, TheTimerWakesJustAfterTheSecondTurns)
{
    picked.mode = kScheduleEveryDay;
    const struct {
        int intoTheSecondMs;
        int intervalMs;
    } cases[] = {{0, 1000 + RecordingSchedule::kLatenessMs},
                 {300, 700 + RecordingSchedule::kLatenessMs},
                 {999, 1 + RecordingSchedule::kLatenessMs}};
    for (const auto& c : cases) {
        now = At("08:00:00").addMSecs(c.intoTheSecondMs);
        schedule->Arm();
        EXPECT_EQ(Timer().interval(), c.intervalMs) << c.intoTheSecondMs;
        EXPECT_TRUE(Timer().isSingleShot());
    }
}

// The timer for the next check is set before a check runs: a check that
// fails, or that waits in a box, does not end the schedule.
TEST_F(RecordingScheduleTest, AFailingCheckLeavesTheNextOneSet)
{
    const QDateTime begin = At("06:00:00");
    picked = {kScheduleEveryDay, {}, begin.time(), begin.time().addSecs(3600)};
    now = begin;
    HomeIn home(dir.Path("home"));
    // Neither the settings nor the file can be written: the start fails.
    log.failing = {"AudioFileWrite.CreateForWriting"};
    QFile::remove(settingsPath());
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    // As when the single-shot timer has just fired.
    Timer().stop();
    EXPECT_THROW(schedule->Tick(), OperationError);
    EXPECT_TRUE(schedule->IsArmed());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().endsWith("\nUnable to write to troviRecord.ini"))
        << dialogs.messages.front().toStdString();

    log.failing.clear();
    now = begin.addDays(1);
    Timer().stop();
    schedule->Tick();
    EXPECT_TRUE(State().IsRecording);
    EXPECT_TRUE(schedule->IsArmed());
}

// A tick reads the time of day in the clock's zone, not the machine's.
TEST_F(RecordingScheduleTest, TicksReadTheTimeOfDayInTheClocksZone)
{
    picked = {kScheduleSpecialDay, QDate(2026, 12, 12), QTime(8, 0), QTime(9, 0)};
    now = At("08:00:00");
    schedule->Tick();
    EXPECT_TRUE(State().IsRecording);
    now = At("09:00:00");
    schedule->Tick();
    EXPECT_FALSE(State().IsRecording);
}

} // namespace

// The next begin, as the badge tells it: today's while ahead (also in its
// own second until it fires), then tomorrow's; a special day's while ahead;
// none with the schedule off. Each change is told once.
TEST_F(RecordingScheduleTest, TellsWhenItNextBegins)
{
    const QDate day(2026, 12, 24);
    const struct {
        const char* what;
        int mode;
        const char* at;
        QDateTime next;
    } cases[] = {
        {"every day, before the begin", kScheduleEveryDay, "07:00:00", At("08:00:00", day)},
        {"every day, in the begin's second", kScheduleEveryDay, "08:00:00", At("08:00:00", day)},
        {"every day, after it", kScheduleEveryDay, "08:00:01", At("08:00:00", day.addDays(1))},
        {"the special day, before it", kScheduleSpecialDay, "07:59:59", At("08:00:00", day)},
        {"the special day, after it", kScheduleSpecialDay, "09:00:00", QDateTime()},
        {"off", kScheduleOff, "07:00:00", QDateTime()},
    };
    picked.date = day;
    picked.begin = QTime(8, 0);
    picked.end = QTime(8, 30);
    for (const auto& c : cases) {
        picked.mode = c.mode;
        EXPECT_EQ(schedule->NextBegin(At(c.at, day)), c.next) << c.what;
    }

    // Told as the checks find it changed; a begin that fired is behind.
    std::vector<QDateTime> told;
    QObject::connect(schedule.get(), &RecordingSchedule::NextBeginChanged,
                     [&](const QDateTime& next) { told.push_back(next); });
    picked.mode = kScheduleEveryDay;
    for (const char* at : {"07:59:58", "07:59:59", "08:00:00", "08:00:01"})
        schedule->Check(At(at, day));
    EXPECT_EQ(told, (std::vector<QDateTime>{At("08:00:00", day), At("08:00:00", day.addDays(1))}));
    picked.mode = kScheduleOff;
    schedule->Arm();
    EXPECT_EQ(told.size(), 3u);
    EXPECT_FALSE(told.back().isValid());
    Recording().StopRecording();
}

// A recording the schedule started and a limit stopped is not started again
// before the schedule's next begin.
TEST_F(RecordingScheduleTest, ALimitsStopIsNotUndoneBeforeTheNextBegin)
{
    const QDate day(2026, 12, 24);
    picked.mode = kScheduleEveryDay;
    picked.begin = QTime(8, 0);
    picked.end = QTime(9, 0);
    schedule->Check(At("08:00:00", day));
    ASSERT_TRUE(State().IsRecording);
    Recording().StopRecording(FileCause::Limit);
    Effects();
    for (const char* at : {"08:00:01", "08:00:02", "08:30:00", "08:59:59", "09:00:00", "09:00:01"}) {
        schedule->Check(At(at, day));
        EXPECT_FALSE(State().IsRecording) << at;
    }
    EXPECT_EQ(Effects(), QStringList());
    schedule->Check(At("08:00:00", day.addDays(1)));
    EXPECT_TRUE(State().IsRecording) << "the next day's begin";
}
