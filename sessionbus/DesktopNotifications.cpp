// SPDX-License-Identifier: GPL-3.0-or-later
#include "sessionbus/DesktopNotifications.h"

#include "settings/SettingsIni.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kAppName = QStringLiteral("Vorel MP3 Recorder");
// The icon's and the desktop entry's name (data/vorel-recorder.desktop).
const QString kDesktopName = QStringLiteral("vorel-recorder");
// The service's own default for how long a notification stays.
constexpr int kServerDefaultTimeout = -1;
constexpr uchar kCriticalUrgency = 2;

// Bodies may be read as markup: a name or a message with "<" or "&" must
// show as it is.
QString Plain(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return escaped;
}

QString NameOf(const QString& file)
{
    return Plain(QFileInfo(file).fileName());
}

QString EndedBy(FileCause by)
{
    switch (by) {
    case FileCause::Schedule: return QStringLiteral("ended by the schedule");
    case FileCause::Limit: return QStringLiteral("ended at its limit");
    default: return QStringLiteral("ended with the sound");
    }
}

} // namespace

DesktopNotifications::DesktopNotifications(SettingsIni& settings, QDBusConnection bus, Clock clock)
    : m_settings(settings), m_bus(std::move(bus)), m_clock(std::move(clock))
{
}

DesktopNotifications::~DesktopNotifications() = default;

QString DesktopNotifications::SoundLength(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    const QChar zero(u'0');
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    if (seconds < 3600)
        return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60, 2, 10, zero);
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg(seconds % 3600 / 60, 2, 10, zero);
}

bool DesktopNotifications::Enabled() const
{
    return m_settings.LoadFlag(keys::NotifyEnable, keys::NotifyEnable.used);
}

void DesktopNotifications::RecordingFileBegun(const QString& file, FileCause by)
{
    if (by != FileCause::Split) {
        m_splitFiles = 0;
        m_splitMilliseconds = 0;
    }
    switch (by) {
    case FileCause::Schedule:
        if (Enabled())
            Send({QStringLiteral("Recording started"), NameOf(file) + QStringLiteral("\nStarted by the schedule")}, 0);
        return;
    case FileCause::Sound: BurstBegun(file); return;
    case FileCause::Split:
        // The burst goes on in the next part.
        if (m_bursts.open)
            m_bursts.file = file;
        return;
    default: return;
    }
}

void DesktopNotifications::RecordingFileDone(const QString& file, qint64 milliseconds, FileCause by)
{
    m_lastDone = DoneFile{file, milliseconds};
    if (m_bursts.open && file == m_bursts.file) {
        m_bursts.last = m_clock();
        if (by == FileCause::Split) {
            m_bursts.milliseconds += milliseconds;
            return;
        }
        m_bursts.open = false;
        // A failure has a notification of its own; a person saw the end.
        if (by == FileCause::Sound || by == FileCause::Limit) {
            m_bursts.milliseconds += milliseconds;
            m_bursts.endedBy = by;
            TellBursts();
        }
        return;
    }
    if (by == FileCause::Split) {
        ++m_splitFiles;
        m_splitMilliseconds += milliseconds;
        return;
    }
    // A split recording is told whole: its last file, and all it holds.
    const QString held = m_splitFiles == 0 ? SoundLength(milliseconds) + QStringLiteral(" of sound, ")
                                           : SoundLength(m_splitMilliseconds + milliseconds)
            + QStringLiteral(" of sound in %1 files, ").arg(m_splitFiles + 1);
    if ((by == FileCause::Schedule || by == FileCause::Sound || by == FileCause::Limit) && Enabled())
        Send({QStringLiteral("Recording finished"), NameOf(file) + QLatin1Char('\n') + held + EndedBy(by)}, 0);
}

void DesktopNotifications::RecordingFailed(const QString& message)
{
    m_failure = message;
}

// The failure is told once the session has closed, when what was kept of the
// file is known.
void DesktopNotifications::RecordingStopped(const QString& file, bool /*listed*/)
{
    const std::optional<QString> failure = std::exchange(m_failure, std::nullopt);
    const std::optional<DoneFile> done = std::exchange(m_lastDone, std::nullopt);
    if (!failure || !Enabled())
        return;
    QString body = Plain(*failure);
    if (done && done->file == file)
        body += QLatin1Char('\n') + NameOf(done->file) + QStringLiteral(", ") + SoundLength(done->milliseconds)
            + QStringLiteral(" of sound kept");
    else if (!file.isEmpty())
        body += QLatin1Char('\n') + NameOf(file);
    Send({QStringLiteral("Recording failed"), body, true}, 0);
}

void DesktopNotifications::BurstBegun(const QString& file)
{
    const QDateTime now = m_clock();
    // A burst's end counts as much as its start: a long burst keeps gathering.
    if (!m_bursts.last.isValid() || m_bursts.last.msecsTo(now) > kGatherMilliseconds) {
        const int generation = m_bursts.generation + 1;
        m_bursts = Bursts{};
        m_bursts.generation = generation;
    }
    ++m_bursts.count;
    m_bursts.file = file;
    m_bursts.open = true;
    m_bursts.last = now;
    TellBursts();
}

void DesktopNotifications::TellBursts()
{
    if (!Enabled())
        return;
    // The first answer gives the id the later texts replace.
    if (m_bursts.asking) {
        m_bursts.resend = true;
        return;
    }
    Notice notice;
    if (m_bursts.count > 1) {
        notice.summary = QStringLiteral("%1 recordings by sound").arg(m_bursts.count);
        notice.body = QStringLiteral("Last: ") + NameOf(m_bursts.file) + QLatin1Char('\n')
            + SoundLength(m_bursts.milliseconds) + QStringLiteral(" of sound in all");
    } else if (m_bursts.open) {
        notice.summary = QStringLiteral("Recording started");
        notice.body = NameOf(m_bursts.file) + QStringLiteral("\nStarted by sound");
    } else {
        notice.summary = QStringLiteral("Recording finished");
        notice.body = NameOf(m_bursts.file) + QLatin1Char('\n') + SoundLength(m_bursts.milliseconds)
            + QStringLiteral(" of sound, ") + EndedBy(m_bursts.endedBy);
    }
    const bool asking = m_bursts.id == 0;
    const bool sent = Send(notice, m_bursts.id, [this, generation = m_bursts.generation, asking](uint id) {
        // Bursts gathered since belong to a notification of their own.
        if (generation != m_bursts.generation)
            return;
        if (id != 0)
            m_bursts.id = id;
        if (asking)
            m_bursts.asking = false;
        if (std::exchange(m_bursts.resend, false))
            TellBursts();
    });
    m_bursts.asking = sent && asking;
}

bool DesktopNotifications::Send(const Notice& notice, uint replaces, std::function<void(uint)> answered)
{
    if (!m_bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints{{QStringLiteral("desktop-entry"), kDesktopName}};
    if (notice.critical)
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kCriticalUrgency));
    call << kAppName << replaces << kDesktopName << notice.summary << notice.body << QStringList() << hints
         << kServerDefaultTimeout;
    ++m_answersDue;
    // Owned by this object, so an answer after it is gone reaches nobody.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                --m_answersDue;
                const QDBusPendingReply<uint> reply = *finished;
                // No service, or it refused: the desktop is simply not told.
                if (answered)
                    answered(reply.isError() ? 0 : reply.value());
            });
    return true;
}
