// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/PortalGlobalKeys.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <algorithm>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");
// The version lookup in the constructor is the only blocking call, and it waits at most this long.
constexpr int kLookMilliseconds = 1000;

// One shortcut as the portal takes it: (sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};

} // namespace

// This lets QVariant hold the struct, which the D-Bus registration in the constructor needs.
Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// Both operators read and write the same structure, id then properties, which is what
// qDBusRegisterMetaType requires for marshalling.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// A session handle arrives as an object path, or as a string from portals
// whose first versions sent it so.
QString SessionHandle(const QVariantMap& results)
{
    // A missing handle gives an empty string, which Take's answer handler treats as a failed
    // session.
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
}

// Index 0 gives "F1" and index 11 gives "F12"; the same name serves as the shortcut's id and as
// its preferred trigger.
QString KeyName(int index)
{
    return QStringLiteral("F%1").arg(index + 1);
}

} // namespace

PortalGlobalKeys::PortalGlobalKeys(QDBusConnection bus) : m_bus(std::move(bus))
{
    // The list is registered too, so QVariant::fromValue(shortcuts) in Bind is sent as a(sa{sv}).
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    if (!m_bus.isConnected())
        return;
    QDBusMessage look = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    look << kInterface << QStringLiteral("version");
    const QDBusMessage reply = m_bus.call(look, QDBus::Block, kLookMilliseconds);
    // Offered only when the lookup got a reply and the version is at least 1; an error or a
    // timeout leaves the portal unused.
    m_offered = reply.type() == QDBusMessage::ReplyMessage
        && reply.arguments().value(0).value<QDBusVariant>().variant().toUInt() >= 1;
    if (m_offered)
        m_bus.connect(kService, kPath, kInterface, QStringLiteral("Activated"), this, SLOT(OnActivated(QDBusMessage)));
}

PortalGlobalKeys::~PortalGlobalKeys()
{
    if (!m_session.isEmpty())
        CloseSession(m_session);
}

QString PortalGlobalKeys::Note() const
{
    if (!m_offered)
        return NoneOffered();
    return QStringLiteral("The desktop gives the keys to the recorder in every application; it may ask you first.");
}

QList<int> PortalGlobalKeys::Take(const QList<GlobalKey>& keys)
{
    // Raising the generation turns every answer still pending from an earlier Take into one that
    // is dropped.
    ++m_generation;
    m_bound = false;
    // The session is emptied before it is closed, so presses still arriving from it no longer
    // match in OnActivated.
    if (!m_session.isEmpty())
        CloseSession(std::exchange(m_session, QString()));
    m_keys = keys;
    // The result is empty in every case: the portal reports no key as held elsewhere.
    if (!m_offered || keys.isEmpty())
        return {};
    const int generation = m_generation;
    Ask(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), NewToken()}},
        [this, generation](uint response, const QVariantMap& results) {
            const QString session = SessionHandle(results);
            // A non-zero response (refused, cancelled or failed) keeps no session, so m_session
            // stays empty and Bound stays false.
            if (response != 0 || session.isEmpty())
                return;
            // Keys taken again meanwhile: this session holds none of them.
            if (generation != m_generation) {
                CloseSession(session);
                return;
            }
            m_session = session;
            Bind(session, generation);
        });
    return {};
}

void PortalGlobalKeys::Bind(const QString& session, int generation)
{
    QList<PortalShortcut> shortcuts;
    for (const GlobalKey& key : m_keys)
        shortcuts.push_back({KeyName(key.index),
                             {{QStringLiteral("description"), key.description},
                              {QStringLiteral("preferred_trigger"), KeyName(key.index)}}});
    // The trailing empty string is the parent window argument, so no window is named.
    Ask(QStringLiteral("BindShortcuts"),
        {QVariant::fromValue(QDBusObjectPath(session)), QVariant::fromValue(shortcuts), QString()}, {},
        [this, generation](uint response, const QVariantMap&) {
            // Only an answer for the current Take sets Bound, so a late answer cannot mark newer
            // keys as bound.
            if (generation == m_generation)
                m_bound = response == 0;
        });
}

void PortalGlobalKeys::Ask(const QString& method, QVariantList arguments, QVariantMap options, Answered answered)
{
    // Tokens look like "vorel_4321_7": the pid, then a counter, so each request within the process
    // gets its own path.
    const QString token = NewToken();
    options.insert(QStringLiteral("handle_token"), token);
    // The portal's request object has a path made of our name and the
    // token; listening there before asking, no response can be missed.
    QString sender = m_bus.baseService().mid(1);
    sender.replace(u'.', u'_');
    const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    // Both the handler and the listener are in place before the call goes out, so a Response that
    // arrives before the call's reply still finds them.
    m_requests[request] = std::move(answered);
    m_bus.connect(kService, request, kRequest, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call.setArguments(arguments << options);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, request](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        // Nothing is waiting when OnResponse has already answered this request.
        const auto waiting = m_requests.find(request);
        if (waiting == m_requests.end())
            return;
        if (reply.isError()) {
            Answered answered = std::move(waiting->second);
            m_requests.erase(waiting);
            m_bus.disconnect(kService, request, kRequest, QStringLiteral("Response"), this,
                             SLOT(OnResponse(QDBusMessage)));
            // A failed call is reported as response 2, the portal's code for an ending other than
            // success or cancel, so callers handle it as they would a refusal.
            answered(2, {});
            return;
        }
        // A portal that names its request otherwise answers there.
        if (const QString named = reply.value().path(); named != request) {
            // The answer handler and the listener move to the path the portal returned.
            m_requests[named] = std::move(waiting->second);
            m_requests.erase(request);
            m_bus.connect(kService, named, kRequest, QStringLiteral("Response"), this, SLOT(OnResponse(QDBusMessage)));
        }
    });
}

void PortalGlobalKeys::OnResponse(const QDBusMessage& message)
{
    const auto waiting = m_requests.find(message.path());
    if (waiting == m_requests.end())
        return;
    Answered answered = std::move(waiting->second);
    m_requests.erase(waiting);
    // Each request answers once, so its entry and listener are removed before the answer handler
    // runs.
    m_bus.disconnect(kService, message.path(), kRequest, QStringLiteral("Response"), this,
                     SLOT(OnResponse(QDBusMessage)));
    const QVariantList arguments = message.arguments();
    // The results map arrives as a QDBusArgument, so it is cast before it is passed on.
    answered(arguments.value(0).toUInt(), qdbus_cast<QVariantMap>(arguments.value(1)));
}

void PortalGlobalKeys::OnActivated(const QDBusMessage& message)
{
    const QVariantList arguments = message.arguments();
    const QString session = arguments.value(0).value<QDBusObjectPath>().path();
    const QString shortcut = arguments.value(1).toString();
    // Presses from an earlier or unknown session, or with no Pressed handler, are ignored.
    if (session != m_session || m_session.isEmpty() || !Pressed)
        return;
    const auto key = std::find_if(m_keys.begin(), m_keys.end(),
                                  [&shortcut](const GlobalKey& taken) { return KeyName(taken.index) == shortcut; });
    if (key != m_keys.end())
        Pressed(key->index);
}

void PortalGlobalKeys::CloseSession(const QString& session)
{
    // The call is not waited for, so closing never holds up Take or the destructor.
    m_bus.asyncCall(QDBusMessage::createMethodCall(kService, session, QStringLiteral("org.freedesktop.portal.Session"),
                                                   QStringLiteral("Close")));
}

QString PortalGlobalKeys::NewToken()
{
    return QStringLiteral("vorel_%1_%2").arg(QCoreApplication::applicationPid()).arg(++m_tokens);
}
