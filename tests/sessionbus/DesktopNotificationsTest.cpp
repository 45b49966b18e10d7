// SPDX-License-Identifier: GPL-3.0-or-later
// The notifications as a real notification service receives them, over a
// session bus of the test's own, driven with the recording's events and a
// clock the test moves.
#include "sessionbus/DesktopNotifications.h"
#include "settings/SettingsIni.h"
#include "tests/sessionbus/PrivateSessionBus.h"
#include "tests/support/TempDir.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Upper bound Settle gives the service to answer every outstanding call before the step's
// assertion fails.
constexpr int kAnswerMilliseconds = 20'000;

// One event of the recording, or the clock moving on, or the user switching
// notifications on or off.
struct Step {
    // kind selects which other fields Rig::Run reads: text is the file path, the failure message
    // or the stopped file; by is the file's cause; value holds milliseconds of sound for Done,
    // seconds for Later, and 1 or 0 for Enable.
    enum class Kind { Begun, Done, Failed, Stopped, Later, Enable } kind;
    QString text;
    FileCause by = FileCause::Hand;
    qint64 value = 0;
};

// The builders leave unused fields at their defaults, so a Failed or Stopped step carries
// FileCause::Hand and a zero value that Run never reads.
Step Begun(const char* file, FileCause by)
{
    return {Step::Kind::Begun, QString::fromUtf8(file), by};
}
Step Done(const char* file, qint64 milliseconds, FileCause by)
{
    return {Step::Kind::Done, QString::fromUtf8(file), by, milliseconds};
}
Step Failed(const char* message)
{
    return {Step::Kind::Failed, QString::fromUtf8(message)};
}
Step Stopped(const char* file)
{
    return {Step::Kind::Stopped, QString::fromUtf8(file)};
}
Step Later(qint64 seconds)
{
    // Only the rig's clock moves, by this many seconds; no event reaches the notifications.
    return {Step::Kind::Later, {}, FileCause::Hand, seconds};
}
Step Enable(bool on)
{
    // The bool is stored in value as 1 or 0, and Run turns it back with value != 0.
    return {Step::Kind::Enable, {}, FileCause::Hand, on};
}

// A notification as the desktop last shows it.
struct Shown {
    QString summary;
    QString body;
    bool critical = false;
    // The defaulted comparison covers all three fields, so EXPECT_EQ on two vectors checks order,
    // text and urgency at once.
    bool operator==(const Shown&) const = default;
};

// Googletest picks this up to print a Shown in failure messages, as {summary | body} with " |
// critical" added when urgent.
void PrintTo(const Shown& shown, std::ostream* out)
{
    *out << '{' << shown.summary.toStdString() << " | " << shown.body.toStdString()
         << (shown.critical ? " | critical" : "") << '}';
}

// The recording's files, in a folder whose name no notification shows.
const char* const kA = "/home/user/Recordings/a.mp3";
// The burst files sit in the same folder as kA; the expected texts name only the file part, such
// as "burst 1.mp3".
const char* const kB1 = "/home/user/Recordings/burst 1.mp3";
const char* const kB2 = "/home/user/Recordings/burst 2.mp3";
const char* const kB3 = "/home/user/Recordings/burst 3.mp3";

// The clock the notifications read, and the settings store with
// [notify] enable, one of each per run.
class Rig {
public:
    // m_dir is declared before m_settings, so the temporary folder exists before the store opens
    // its file there; each Rig starts from a store holding only the flag given here.
    explicit Rig(bool enabled) : m_settings(m_dir.Path(QStringLiteral("troviRecord.ini")))
    {
        m_settings.SaveFlag(keys::NotifyEnable, enabled);
    }

    // The clock captures this and reads m_now on every call, so Later steps move it; the Rig must
    // outlive the DesktopNotifications holding it.
    DesktopNotifications::Clock Clock()
    {
        return [this] { return m_now; };
    }

    void Run(DesktopNotifications& notes, const Step& step)
    {
        switch (step.kind) {
        case Step::Kind::Begun: notes.RecordingFileBegun(step.text, step.by); break;
        case Step::Kind::Done: notes.RecordingFileDone(step.text, step.value, step.by); break;
        case Step::Kind::Failed: notes.RecordingFailed(step.text); break;
        // An empty text stands for stopping with no file open, so the second argument is false, as
        // in "failure with no file open".
        case Step::Kind::Stopped: notes.RecordingStopped(step.text, !step.text.isEmpty()); break;
        case Step::Kind::Later: m_now = m_now.addSecs(step.value); break;
        // The switch goes through the settings store in the middle of a run; "switched off while
        // recording" expects later events to show nothing while the earlier notification stays.
        case Step::Kind::Enable: m_settings.SaveFlag(keys::NotifyEnable, step.value != 0); break;
        }
    }

    SettingsIni& Settings() { return m_settings; }

private:
    TempDir m_dir;
    SettingsIni m_settings;
    QDateTime m_now = QDateTime(QDate(2024, 5, 1), QTime(7, 0), Qt::UTC);
};

// The notifications the calls leave on the desktop, in the order they first
// appeared. A call that replaces none opens a notification; one that
// replaces continues the last one opened, and must name the same id as the
// others that do.
std::vector<Shown> ShownBy(const std::vector<PrivateSessionBus::Notify>& calls)
{
    std::vector<Shown> shown;
    // ids runs parallel to shown: an entry stays 0 until a replacing call reveals that
    // notification's id, then holds that id.
    std::vector<uint> ids;
    for (const PrivateSessionBus::Notify& call : calls) {
        EXPECT_EQ(call.appName, "Vorel MP3 Recorder");
        EXPECT_EQ(call.icon, "vorel-recorder");
        EXPECT_EQ(call.hints.value(QStringLiteral("desktop-entry")).toString(), "vorel-recorder");
        EXPECT_TRUE(call.actions.isEmpty());
        EXPECT_EQ(call.timeout, -1);
        // Urgency 2 counts as critical; a call with no urgency hint reads as 0, not critical.
        const bool critical = call.hints.value(QStringLiteral("urgency")).toInt() == 2;
        // replaces 0 opens a new notification; any other value is taken to continue the most
        // recently opened one, never an earlier one.
        if (call.replaces == 0) {
            shown.push_back({});
            ids.push_back(0);
        } else if (shown.empty()) {
            ADD_FAILURE() << "replaces " << call.replaces << " before any notification was opened";
            continue;
        } else if (ids.back() == 0) {
            // The first replacing call for a notification fixes its id; later ones are checked
            // against it.
            ids.back() = call.replaces;
        } else {
            EXPECT_EQ(call.replaces, ids.back()) << "a replacing call names another notification";
        }
        // Every accepted call overwrites its notification's text, so shown ends with the last text
        // each one displayed.
        shown.back() = {call.summary, call.body, critical};
    }
    // Ids still 0 belong to notifications never replaced and are skipped; any two others must
    // differ.
    std::set<uint> distinct;
    for (uint id : ids) {
        if (id != 0) {
            EXPECT_TRUE(distinct.insert(id).second) << "two notifications replace the same id " << id;
        }
    }
    return shown;
}

// enabled is the flag the store starts with; shown lists the expected notifications in the order
// they opened, empty when none should appear.
struct Case {
    const char* name;
    bool enabled;
    std::vector<Step> steps;
    std::vector<Shown> shown;
};

const std::vector<Case>& Cases()
{
    using enum FileCause;
    // Worked lengths: 65'900 ms truncates to "1 min 05 s"; 3'725'400 ms is past an hour, so
    // seconds are dropped: "1 h 02 min"; a split sums its files, 30'000 + 4'000 = "34 s in 2
    // files"; the three bursts sum 4'000 + 3'000 + 2'500 = 9'500 ms, shown as "9 s", with gaps of
    // 20 s and 50 s, each under a minute.
    static const std::vector<Case> cases{
        {"schedule start", true, {Begun(kA, Schedule)}, {{"Recording started", "a.mp3\nStarted by the schedule"}}},
        {"schedule start and end",
         true,
         {Begun(kA, Schedule), Later(3725), Done(kA, 3'725'400, Schedule), Stopped(kA)},
         {{"Recording started", "a.mp3\nStarted by the schedule"},
          {"Recording finished", "a.mp3\n1 h 02 min of sound, ended by the schedule"}}},
        {"hand start, limit end",
         true,
         {Begun(kA, Hand), Later(65), Done(kA, 65'900, Limit), Stopped(kA)},
         {{"Recording finished", "a.mp3\n1 min 05 s of sound, ended at its limit"}}},
        {"a limit ends a split recording",
         true,
         {Begun(kA, Hand), Done(kA, 30'000, Split), Begun(kB1, Split), Done(kB1, 4'000, Limit), Stopped(kB1)},
         {{"Recording finished", "burst 1.mp3\n34 s of sound in 2 files, ended at its limit"}}},
        {"hand start, hand stop", true, {Begun(kA, Hand), Later(10), Done(kA, 10'000, Hand), Stopped(kA)}, {}},
        {"parts of a split",
         true,
         {Begun(kA, Schedule), Done(kA, 30'000, Split), Begun(kB1, Split), Done(kB1, 30'000, Split), Begun(kB2, Split),
          Done(kB2, 4'000, Hand), Stopped(kB2)},
         {{"Recording started", "a.mp3\nStarted by the schedule"}}},
        {"failure with a file open",
         true,
         {Begun(kA, Hand), Failed("Unable to write to a.mp3: <disk full> & more"), Done(kA, 12'400, Failure),
          Stopped(kA)},
         {{"Recording failed", "Unable to write to a.mp3: &lt;disk full&gt; &amp; more\na.mp3, 12 s of sound kept",
           true}}},
        {"failure with no file open",
         true,
         {Failed("No input device"), Stopped("")},
         {{"Recording failed", "No input device", true}}},
        // 80 s from the first to the last, but never a minute between two.
        {"three bursts within a minute of each other",
         true,
         {Begun(kB1, Sound), Later(5), Done(kB1, 4'000, Sound), Later(20), Begun(kB2, Sound), Later(3),
          Done(kB2, 3'000, Sound), Later(50), Begun(kB3, Sound), Later(2), Done(kB3, 2'500, Sound)},
         {{"3 recordings by sound", "Last: burst 3.mp3\n9 s of sound in all"}}},
        {"a burst more than a minute after the last",
         true,
         {Begun(kB1, Sound), Later(4), Done(kB1, 4'000, Sound), Later(61), Begun(kB2, Sound), Later(6),
          Done(kB2, 6'000, Sound)},
         {{"Recording finished", "burst 1.mp3\n4 s of sound, ended with the sound"},
          {"Recording finished", "burst 2.mp3\n6 s of sound, ended with the sound"}}},
        // The minute counts from a burst's end: a long one keeps gathering.
        {"a burst longer than a minute",
         true,
         {Begun(kB1, Sound), Later(300), Done(kB1, 300'000, Sound), Later(30), Begun(kB2, Sound)},
         {{"2 recordings by sound", "Last: burst 2.mp3\n5 min 00 s of sound in all"}}},
        {"a burst split into parts",
         true,
         {Begun(kB1, Sound), Later(30), Done(kB1, 30'000, Split), Begun(kB2, Split), Later(5), Done(kB2, 5'000, Sound)},
         {{"Recording finished", "burst 2.mp3\n35 s of sound, ended with the sound"}}},
        {"a burst cut at its limit",
         true,
         {Begun(kB1, Sound), Later(10), Done(kB1, 10'000, Limit)},
         {{"Recording finished", "burst 1.mp3\n10 s of sound, ended at its limit"}}},
        {"notifications off",
         false,
         {Begun(kA, Schedule), Done(kA, 1'000, Schedule), Begun(kB1, Sound), Done(kB1, 1'000, Sound),
          Failed("No input device"), Stopped("")},
         {}},
        {"switched off while recording",
         true,
         {Begun(kA, Schedule), Enable(false), Done(kA, 1'000, Schedule), Stopped(kA)},
         {{"Recording started", "a.mp3\nStarted by the schedule"}}},
    };
    return cases;
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    // Every test needs the private bus up; when it is not, the bus's own problem text is printed.
    void SetUp() override { ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Problem().toStdString(); }

    // Lets the service's answers come back (a later text may wait for one).
    static void Settle(const DesktopNotifications& notes)
    {
        // qWaitFor keeps running the event loop while it polls, which is what lets the service's
        // replies be delivered.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !notes.AnswersDue(); }, kAnswerMilliseconds));
    }

    PrivateSessionBus m_bus;
};

TEST_F(DesktopNotificationsTest, TellsTheServiceWhatHappenedWithNobodyThere)
{
    // One notification service serves every case in turn.
    ASSERT_TRUE(m_bus.StartNotificationService()) << m_bus.Problem().toStdString();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Calls from the previous case are dropped, so ShownBy sees only this case's.
        m_bus.ClearCalls();
        // A fresh Rig and DesktopNotifications per case keep a gathering burst, an open
        // notification or a moved clock from carrying over.
        Rig rig(c.enabled);
        DesktopNotifications notes(rig.Settings(), m_bus.Connection(), rig.Clock());
        for (const Step& step : c.steps) {
            rig.Run(notes, step);
            // Settling after every step means each reply, with its notification id, has arrived
            // before the next event.
            Settle(notes);
        }
        EXPECT_EQ(ShownBy(m_bus.NotifyCalls()), c.shown);
    }
}

// Bursts told before the service has answered for the first still end in
// one notification, holding the latest text.
TEST_F(DesktopNotificationsTest, GathersBurstsToldBeforeTheServiceAnswers)
{
    ASSERT_TRUE(m_bus.StartNotificationService()) << m_bus.Problem().toStdString();
    Rig rig(true);
    DesktopNotifications notes(rig.Settings(), m_bus.Connection(), rig.Clock());
    // No Settle and no Later between these steps: all four events reach the notifications at one
    // instant before any reply; 2'000 + 61'000 = 63'000 ms is shown as "1 min 03 s".
    for (const Step& step : {Begun(kB1, FileCause::Sound), Done(kB1, 2'000, FileCause::Sound),
                             Begun(kB2, FileCause::Sound), Done(kB2, 61'000, FileCause::Sound)})
        rig.Run(notes, step);
    Settle(notes);
    const std::vector<Shown> expected{{"2 recordings by sound", "Last: burst 2.mp3\n1 min 03 s of sound in all"}};
    EXPECT_EQ(ShownBy(m_bus.NotifyCalls()), expected);
}

// A bus with nobody serving notifications: the calls fail, nothing is
// thrown, and a burst told then leaves no id to wait for once a service
// appears.
TEST_F(DesktopNotificationsTest, GoesOnWhenNobodyServesNotifications)
{
    // The bus is up but no notification service has started yet.
    Rig rig(true);
    DesktopNotifications notes(rig.Settings(), m_bus.Connection(), rig.Clock());
    for (const Step& step :
         {Begun(kA, FileCause::Schedule), Failed("No input device"), Stopped(""), Begun(kB1, FileCause::Sound)}) {
        EXPECT_NO_THROW(rig.Run(notes, step));
        Settle(notes);
    }
    // The service appears while burst 1 is still being recorded.
    ASSERT_TRUE(m_bus.StartNotificationService()) << m_bus.Problem().toStdString();
    rig.Run(notes, Later(5));
    rig.Run(notes, Done(kB1, 5'000, FileCause::Sound));
    Settle(notes);
    // ShownBy fails if the first call replaces anything, so the finished burst must open a fresh
    // notification, in the single-file wording.
    const std::vector<Shown> expected{{"Recording finished", "burst 1.mp3\n5 s of sound, ended with the sound"}};
    EXPECT_EQ(ShownBy(m_bus.NotifyCalls()), expected);
}

// No session bus at all: every event returns with nothing sent or awaited.
TEST(DesktopNotificationsWithoutBus, EventsReturnAtOnce)
{
    // A connection looked up by a name never connected stands for having no session bus.
    const QDBusConnection nowhere(QStringLiteral("no-such-connection"));
    ASSERT_FALSE(nowhere.isConnected());
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Rig rig(c.enabled);
        DesktopNotifications notes(rig.Settings(), nowhere, rig.Clock());
        for (const Step& step : c.steps) {
            EXPECT_NO_THROW(rig.Run(notes, step));
            // With no bus nothing is sent, so no answer may ever be due.
            EXPECT_FALSE(notes.AnswersDue());
        }
    }
}

TEST(DesktopNotificationsSoundLength, SaysSecondsMinutesOrHours)
{
    // Under a minute whole seconds, with negatives and anything under 1'000 ms reading "0 s"; from
    // a minute, minutes and two-digit seconds; from an hour, hours and two-digit minutes with
    // seconds dropped, never days: 90'061'000 ms is 25 h 1 min 1 s, shown as "25 h 01 min".
    const std::vector<std::pair<qint64, const char*>> lengths{
        {-5, "0 s"},
        {0, "0 s"},
        {999, "0 s"},
        {12'345, "12 s"},
        {59'999, "59 s"},
        {60'000, "1 min 00 s"},
        {65'000, "1 min 05 s"},
        {3'599'999, "59 min 59 s"},
        {3'600'000, "1 h 00 min"},
        {3'725'000, "1 h 02 min"},
        {90'061'000, "25 h 01 min"},
    };
    for (const auto& [milliseconds, text] : lengths)
        EXPECT_EQ(DesktopNotifications::SoundLength(milliseconds), text) << milliseconds << " ms";
}

} // namespace
