// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/RecordingObserver.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QDBusPendingCallWatcher;
class SettingsIni;

// Tells the desktop's notification service (org.freedesktop.Notifications)
// what happened to a recording while nobody may be at the program: a file
// begun by the schedule or by sound, a file ended by the schedule, by sound
// or by a limit, and a failure. What a person did is not told, nor the parts
// of a split (it is one recording). Bursts of sound that follow each other
// within a minute share one notification, replaced as they come.
//
// [notify] enable is read at each event. Every call is asynchronous: with no
// session bus or no service nothing waits and the call's error is dropped.
class DesktopNotifications : public QObject, public RecordingObserver {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // bus: where the service is sought; clock: when an event happens (for
    // gathering bursts).
    explicit DesktopNotifications(SettingsIni& settings, QDBusConnection bus = QDBusConnection::sessionBus(),
                                  Clock clock = &QDateTime::currentDateTimeUtc);
    ~DesktopNotifications() override;

    void RecordingFileBegun(const QString& file, FileCause by) override;
    void RecordingFileDone(const QString& file, qint64 milliseconds, FileCause by) override;
    void RecordingFailed(const QString& message) override;
    void RecordingStopped(const QString& file, bool listed) override;

    // Calls whose answer has not come back yet.
    bool AnswersDue() const { return m_answersDue > 0; }

    // How much sound a file holds, as the notifications say it: "12 s",
    // "1 min 05 s", "1 h 02 min".
    static QString SoundLength(qint64 milliseconds);

    // Bursts closer together than this share a notification.
    static constexpr qint64 kGatherMilliseconds = 60 * 1000;

private:
    struct Notice {
        QString summary;
        QString body;
        bool critical = false;
    };
    // The bursts of sound being gathered into one notification.
    struct Bursts {
        int generation = 0;
        int count = 0;
        qint64 milliseconds = 0;
        QString file;
        FileCause endedBy = FileCause::Sound;
        // A burst's file is being written.
        bool open = false;
        QDateTime last;
        // The service's id for the notification, 0 until it answers.
        uint id = 0;
        // A call without the id awaits its answer; what changed meanwhile
        // is sent once it comes.
        bool asking = false;
        bool resend = false;
    };
    struct DoneFile {
        QString file;
        qint64 milliseconds = 0;
    };

    bool Enabled() const;
    void BurstBegun(const QString& file);
    void TellBursts();
    // answered: told the id the service gave (or 0 when it failed). False
    // when there is no bus to send on.
    bool Send(const Notice& notice, uint replaces, std::function<void(uint)> answered = {});

    SettingsIni& m_settings;
    QDBusConnection m_bus;
    Clock m_clock;
    Bursts m_bursts;
    // Since the session last stopped: the failure told and the last file
    // completed, for the failure's notification.
    std::optional<QString> m_failure;
    std::optional<DoneFile> m_lastDone;
    // The recording's files split off so far, and the sound they hold.
    int m_splitFiles = 0;
    qint64 m_splitMilliseconds = 0;
    int m_answersDue = 0;
};
