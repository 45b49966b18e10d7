// SPDX-License-Identifier: GPL-3.0-or-later
// The hot keys a Wayland desktop gives through its GlobalShortcuts portal,
// against a stand-in portal (MockShortcutsPortal.py) on a session bus of the
// test's own: what is bound and closed as the keys change, which presses
// arrive, and a desktop with no portal.
#include "sessionbus/PortalGlobalKeys.h"
#include "tests/sessionbus/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Upper bound for each wait on the portal process, its bus name and its asynchronous answers;
// qWaitFor returns as soon as its condition holds, so the full 20 seconds is spent only when a
// test fails.
constexpr int kWaitMilliseconds = 20'000;

// Each test gets a fresh private bus. m_portal is declared after m_bus, so it is destroyed first,
// and TearDown has already killed it, so the portal never outlives the bus it was given.
class PortalGlobalKeysTest : public ::testing::Test {
protected:
    // An ASSERT in SetUp stops the test body, so no test runs against a bus without an address;
    // Problem() is printed to say why.
    void SetUp() override { ASSERT_FALSE(m_bus.Address().isEmpty()) << m_bus.Problem().toStdString(); }
    void TearDown() override
    {
        // Not every test starts the portal: the no-portal test never does, so only a running
        // process is killed.
        if (m_portal.state() != QProcess::NotRunning) {
            m_portal.kill();
            m_portal.waitForFinished(5000);
        }
    }

    // The portal script's path comes from the VOREL_MOCK_PORTAL definition.
    // DBUS_SESSION_BUS_ADDRESS points it at the private bus rather than the user's session bus.
    void StartPortal()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
        m_portal.setProcessEnvironment(environment);
        // Only stderr is forwarded, so stdout stays readable and waitForReadyRead below can take
        // the script's first output as its sign of life.
        m_portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_portal.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VOREL_MOCK_PORTAL)});
        ASSERT_TRUE(m_portal.waitForReadyRead(kWaitMilliseconds)) << "the stand-in portal did not start";
        // Printing may come before the name is owned, so the test also waits until the bus knows
        // org.freedesktop.portal.Desktop; otherwise PortalGlobalKeys could look for the portal too
        // early.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return m_bus.Connection().interface()->isServiceRegistered(
                    QStringLiteral("org.freedesktop.portal.Desktop"));
            },
            kWaitMilliseconds));
    }

    // Calls the script's own control interface at /test, which scripts the portal (Press, PressIn,
    // Deny) and reports on it (State). BlockWithGui runs an event loop while it waits, so replies
    // and signals for PortalGlobalKeys' asynchronous calls can be delivered during the call.
    QDBusMessage Test(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/test"),
                                           QStringLiteral("org.vorel.PortalTest"), method);
        call.setArguments(arguments);
        return m_bus.Connection().call(call, QDBus::BlockWithGui);
    }
    QJsonObject State()
    {
        // The state arrives as JSON text in the first reply argument. An error reply has no such
        // argument, so the result is an empty object and every key read from it is undefined.
        return QJsonDocument::fromJson(Test(QStringLiteral("State")).arguments().value(0).toString().toUtf8()).object();
    }
    // The shortcuts bound in the session bound last, as "id trigger: description".
    QStringList Bound()
    {
        // "last" names the most recently created session, and "bound" maps session names to their
        // shortcut lists. For Take({{6, "…Record"}}) this yields "F7 F7: …Record", with the id
        // equal to the trigger.
        const QJsonObject state = State();
        QStringList bound;
        for (const QJsonValue shortcut :
             state[QStringLiteral("bound")][state[QStringLiteral("last")].toString()].toArray())
            bound << shortcut[QStringLiteral("id")].toString() + QLatin1Char(' ')
                    + shortcut[QStringLiteral("preferred_trigger")].toString() + QStringLiteral(": ")
                    + shortcut[QStringLiteral("description")].toString();
        return bound;
    }
    // The presses the keys reported after the stand-in sent these.
    QList<int> PressesFor(PortalGlobalKeys& keys, const QStringList& shortcuts)
    {
        // The callback captures the local list by reference and is cleared before returning, so no
        // later signal can write into a list that no longer exists.
        QList<int> pressed;
        keys.Pressed = [&pressed](int index) { pressed << index; };
        for (const QString& shortcut : shortcuts)
            Test(QStringLiteral("Press"), {shortcut});
        // The signals went out before the answer to a later call.
        State();
        // Dispatches any press signals still queued on the connection before the callback is
        // removed.
        QCoreApplication::processEvents();
        keys.Pressed = nullptr;
        return pressed;
    }

    PrivateSessionBus m_bus;
    QProcess m_portal;
};

TEST_F(PortalGlobalKeysTest, BindsTheKeysAndTellsTheirPresses)
{
    StartPortal();
    PortalGlobalKeys keys(m_bus.Connection());
    // The rest of the test needs the portal found on the bus, so this is an ASSERT and not an
    // EXPECT.
    ASSERT_TRUE(keys.Offered());
    EXPECT_EQ(keys.Note(),
              QStringLiteral("The desktop gives the keys to the recorder in every application; it may ask you first."));
    EXPECT_TRUE(
        keys.Take({{6, QStringLiteral("Vorel MP3 Recorder: Record")}, {9, QStringLiteral("Vorel MP3 Recorder: Stop")}})
            .isEmpty());
    // Binding finishes only when the portal answers, after Take has returned, so the test polls
    // Bound().
    ASSERT_TRUE(QTest::qWaitFor([&keys] { return keys.Bound(); }, kWaitMilliseconds));
    // Index 6 becomes F7 and index 9 becomes F10: the trigger is F followed by index + 1.
    EXPECT_EQ(Bound(), (QStringList{"F7 F7: Vorel MP3 Recorder: Record", "F10 F10: Vorel MP3 Recorder: Stop"}));
    // Presses arrive in the order they were sent (F10, then F7, giving 9, 6). F3 is bound to
    // nothing and adds nothing.
    EXPECT_EQ(PressesFor(keys, {"F10", "F3", "F7"}), (QList<int>{9, 6})) << "F3 was never asked for";

    // Other keys: the old session is closed and holds nothing.
    const QString first = State()[QStringLiteral("last")].toString();
    // Taking new keys must close the first session and open a new one.
    keys.Take({{7, QStringLiteral("Vorel MP3 Recorder: Play")}});
    ASSERT_TRUE(QTest::qWaitFor([&keys] { return keys.Bound(); }, kWaitMilliseconds));
    EXPECT_EQ(Bound(), QStringList{"F8 F8: Vorel MP3 Recorder: Play"});
    EXPECT_TRUE(State()[QStringLiteral("closed")].toArray().contains(first));
    QList<int> pressed;
    keys.Pressed = [&pressed](int index) { pressed << index; };
    // A press sent into the closed first session must not reach Pressed, even though F7 was bound
    // there.
    Test(QStringLiteral("PressIn"), {first, QStringLiteral("F7")});
    State();
    // Flushes the signal that PressIn may have caused before the list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(pressed.isEmpty()) << "a press in the closed session";
    EXPECT_EQ(PressesFor(keys, {"F8"}), QList<int>{7});

    // No keys: the session is closed and none opened.
    const QString second = State()[QStringLiteral("last")].toString();
    // An empty key set closes the current session. The close is asynchronous, hence the poll that
    // follows.
    keys.Take({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return State()[QStringLiteral("closed")].toArray().contains(second); },
                                kWaitMilliseconds));
    // No session at all is left bound, not just the last one.
    EXPECT_TRUE(State()[QStringLiteral("bound")].toObject().isEmpty());
}

TEST_F(PortalGlobalKeysTest, KeysTakenTwiceBeforeTheAnswerEndInTheSecondOnly)
{
    StartPortal();
    PortalGlobalKeys keys(m_bus.Connection());
    keys.Take({{6, QStringLiteral("Record")}});
    keys.Take({{8, QStringLiteral("Pause")}});
    // With two Takes issued before any answer, the test waits until the later one is bound.
    ASSERT_TRUE(QTest::qWaitFor([&keys] { return keys.Bound(); }, kWaitMilliseconds));
    // The first session, answered late, was closed as it came.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return State()[QStringLiteral("closed")].toArray().size() == 1; }, kWaitMilliseconds));
    // Only one session ever holds keys: the earlier session is closed when its answer comes in.
    EXPECT_EQ(State()[QStringLiteral("bound")].toObject().size(), 1);
    // Index 8 becomes F9, from the second Take only.
    EXPECT_EQ(Bound(), QStringList{"F9 F9: Pause"});
}

TEST_F(PortalGlobalKeysTest, AUserWhoRefusesLeavesNothingBound)
{
    StartPortal();
    // Tells the portal to refuse the next bind, as a user declining the request would.
    Test(QStringLiteral("Deny"), {true});
    PortalGlobalKeys keys(m_bus.Connection());
    keys.Take({{6, QStringLiteral("Record")}});
    // The request ends with a refusal, so the test waits for Asking() to clear rather than for
    // Bound().
    ASSERT_TRUE(QTest::qWaitFor([&keys] { return !keys.Asking(); }, kWaitMilliseconds));
    EXPECT_FALSE(keys.Bound());
    EXPECT_TRUE(State()[QStringLiteral("bound")].toObject().isEmpty());
    // Nothing is bound, so a press of F7 is reported nowhere.
    EXPECT_TRUE(PressesFor(keys, {"F7"}).isEmpty());
}

TEST_F(PortalGlobalKeysTest, ADesktopWithoutThePortalOffersNothing)
{
    // No portal is started, and the private bus has no service files, so the portal name is simply
    // unknown on it.
    PortalGlobalKeys keys(m_bus.Connection());
    EXPECT_FALSE(keys.Offered());
    EXPECT_EQ(keys.Note(), GlobalKeys::NoneOffered());
    // Without a portal, Take still returns empty and binds nothing.
    EXPECT_TRUE(keys.Take({{6, QStringLiteral("Record")}}).isEmpty());
    EXPECT_FALSE(keys.Bound());
}

} // namespace
