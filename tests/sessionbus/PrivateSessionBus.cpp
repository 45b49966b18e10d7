// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sessionbus/PrivateSessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace {

// The name and path the dbusmock notification_daemon template serves; kMockInterface is dbusmock's
// control interface, which offers GetMethodCalls and ClearCalls.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int kStartMilliseconds = 20'000;

// A child that outlives a crashed test would hold the bus forever.
void DieWithParent(QProcess& process)
{
    // The modifier runs in the child between fork and exec. PR_SET_PDEATHSIG makes the kernel send
    // SIGKILL to the child when its parent dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Asks politely first with SIGTERM, and sends SIGKILL only if the process is still running after 5
// seconds.
void Stop(QProcess& process)
{
    // A process that never started, or has already exited, needs nothing.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Listens in the directory given, lets everyone in, and has no service
// files: a name nobody owns is simply unknown.
QByteArray BusConfig(const QString& dir)
{
    // unix:dir= has the daemon pick its own socket name inside the temporary directory. EXTERNAL
    // authenticates by the caller's uid, and the policy allows every send and every ownership. No
    // servicedir is given, so nothing is ever activated.
    return QByteArrayLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir=")
        + dir.toUtf8()
        + QByteArrayLiteral("</listen><auth>EXTERNAL</auth>"
                            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
}

} // namespace

// Each early return sets m_problem and leaves m_address empty, which is what Address() callers
// test.
PrivateSessionBus::PrivateSessionBus()
{
    // m_dir is a member, so the temporary directory already exists here and is removed when the
    // object goes.
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    // QFile::write returns -1 on failure, hence the < 0 test.
    if (!file.open(QIODevice::WriteOnly) || file.write(BusConfig(m_dir.path())) < 0) {
        m_problem = QStringLiteral("cannot write ") + config;
        return;
    }
    file.close();
    DieWithParent(m_daemon);
    // --nofork keeps the daemon as the very process QProcess tracks, so Stop reaches it.
    // --print-address=1 writes the address to stdout.
    m_daemon.start(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"), QStringLiteral("--config-file=") + config});
    QByteArray printed;
    // The address line may arrive in pieces, so output is gathered until a newline appears or one
    // wait times out.
    while (!printed.contains('\n') && m_daemon.waitForReadyRead(kStartMilliseconds))
        printed += m_daemon.readAllStandardOutput();
    if (!printed.contains('\n')) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString() + QLatin1Char(' ')
            + QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return;
    }
    // Only the first line is the address; trimming drops a trailing carriage return or spaces.
    m_address = QString::fromUtf8(printed.left(printed.indexOf('\n'))).trimmed();
    // The daemon's pid keeps the connection name unique when several buses exist in one test
    // program.
    m_connectionName = QStringLiteral("private-session-bus-%1").arg(m_daemon.processId());
    if (!QDBusConnection::connectToBus(m_address, m_connectionName).isConnected())
        m_problem = QStringLiteral("cannot connect to ") + m_address;
}

// The test's connection is closed first and the daemon is stopped last, so the bus stays up while
// its clients go.
PrivateSessionBus::~PrivateSessionBus()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    Stop(m_service);
    Stop(m_daemon);
}

QDBusConnection PrivateSessionBus::Connection() const
{
    // Looks up the named connection. If the constructor failed before naming it, this yields a
    // connection that is not connected.
    return QDBusConnection(m_connectionName);
}

bool PrivateSessionBus::StartNotificationService()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_service.setProcessEnvironment(environment);
    DieWithParent(m_service);
    // The system's Python, where Debian's python3-dbusmock is.
    m_service.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                     QStringLiteral("notification_daemon")});
    QDBusConnectionInterface* bus = Connection().interface();
    // The wait also ends if the process exits, so a missing dbusmock module fails at once instead
    // of after 20 seconds.
    const bool up = QTest::qWaitFor(
        [&] { return m_service.state() == QProcess::NotRunning || bus->isServiceRegistered(kService).value(); },
        kStartMilliseconds);
    // Both conditions are needed: the name was registered, and the process that registered it is
    // still alive.
    if (up && m_service.state() != QProcess::NotRunning)
        return true;
    m_problem = QStringLiteral("the notification service did not start (is python3-dbusmock installed?): ")
        + m_service.errorString() + QLatin1Char(' ') + QString::fromLocal8Bit(m_service.readAllStandardError());
    return false;
}

std::vector<PrivateSessionBus::Notify> PrivateSessionBus::NotifyCalls() const
{
    // GetMethodCalls("Notify") returns every recorded Notify call as a(tav): a timestamp and the
    // argument list.
    const QDBusMessage reply = Connection().call(
        QDBusMessage::createMethodCall(kService, kPath, kMockInterface, QStringLiteral("GetMethodCalls"))
        << QStringLiteral("Notify"));
    std::vector<Notify> calls;
    // An error reply is reported as a test failure without aborting, and yields no calls.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ADD_FAILURE() << "GetMethodCalls: " << reply.errorMessage().toStdString();
        return calls;
    }
    // a(tav): when, and the arguments.
    const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        qulonglong when = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> when >> arguments;
        list.endStructure();
        // Notify takes 8 arguments; a call with any other count is reported and skipped, so the
        // later indexing stays in range.
        if (arguments.size() != 8) {
            ADD_FAILURE() << "Notify with " << arguments.size() << " arguments";
            continue;
        }
        Notify call;
        call.appName = arguments[0].toString();
        call.replaces = arguments[1].toUInt();
        call.icon = arguments[2].toString();
        call.summary = arguments[3].toString();
        call.body = arguments[4].toString();
        // Array and dict arguments arrive as QDBusArgument inside the variants, so qdbus_cast
        // demarshals them.
        call.actions = qdbus_cast<QStringList>(arguments[5]);
        call.hints = qdbus_cast<QVariantMap>(arguments[6]);
        call.timeout = arguments[7].toInt();
        calls.push_back(call);
    }
    list.endArray();
    return calls;
}

void PrivateSessionBus::ClearCalls() const
{
    // The reply is not checked; a failed clear shows up in a later NotifyCalls.
    Connection().call(QDBusMessage::createMethodCall(kService, kPath, kMockInterface, QStringLiteral("ClearCalls")));
}
