// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingSchedule.h"

#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <QLocale>

namespace {

QString TimeText(const QTime& value)
{
    return QLocale::system().toString(value, SettingsIni::TimeFormat(QLocale::system()));
}

QString DateText(const QDate& value)
{
    return QLocale::system().toString(value, SettingsIni::DateFormat(QLocale::system()));
}

QTime ToTheSecond(const QTime& value)
{
    return QTime(value.hour(), value.minute(), value.second());
}

bool IsOn(int mode)
{
    return mode == kScheduleEveryDay || mode == kScheduleSpecialDay;
}

} // namespace

RecordingSchedule::RecordingSchedule(Settings settings, RecordingControl recording, WallClock clock, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_recording(std::move(recording)), m_clock(std::move(clock))
{
    m_timer.setParent(this);
    m_timer.setObjectName(QStringLiteral("scheduleTimer"));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecordingSchedule::Tick);
}

void RecordingSchedule::Arm()
{
    // Idle means idle: with no schedule the program does not wake up.
    if (!IsOn(m_settings.mode())) {
        m_timer.stop();
        return;
    }
    // Just after the second turns, so every second is seen once and the
    // clock is read only then.
    const qint64 now = m_clock.msecsSinceEpoch();
    m_timer.start(static_cast<int>(1000 - now % 1000) + kLatenessMs);
}

void RecordingSchedule::Tick()
{
    Arm();
    Check(m_clock.Now());
}

void RecordingSchedule::Check(const QDateTime& now)
{
    const int mode = m_settings.mode();
    if (!IsOn(mode))
        return;
    // A recording the schedule started ends at the first check after its
    // end moment, also when the end's own second passed unseen (a box was
    // open, the machine was busy) or fell on the next day. One ended by
    // other means is no longer the schedule's to end.
    if (m_scheduledEnd && !m_recording.isRecording())
        m_scheduledEnd.reset();
    if (m_scheduledEnd && now >= *m_scheduledEnd) {
        m_scheduledEnd.reset();
        m_recording.stop();
    }
    const QString nowTime = TimeText(now.time());
    const QString nowDate = DateText(now.date());
    const bool dayMatches = mode == kScheduleEveryDay || nowDate == DateText(m_settings.date());
    // The second this check stands for, so each action fires once in it.
    const QString second = nowDate + QLatin1Char(' ') + nowTime;

    if (dayMatches && nowTime == TimeText(m_settings.begin()) && m_beginFired != second) {
        m_beginFired = second;
        const bool wasRecording = m_recording.isRecording();
        m_recording.start();
        if (!wasRecording && m_recording.isRecording())
            m_scheduledEnd = EndMoment(now, m_settings.end());
    }
    if (dayMatches && nowTime == TimeText(m_settings.end()) && m_recording.isRecording() && m_endFired != second) {
        m_endFired = second;
        m_scheduledEnd.reset();
        m_recording.stop();
    }
}

QDateTime RecordingSchedule::EndMoment(const QDateTime& begun, const QTime& end)
{
    const QTime endSecond = ToTheSecond(end);
    // A copy keeps begun's zone.
    QDateTime sameDay = begun;
    sameDay.setTime(endSecond);
    return endSecond > ToTheSecond(begun.time()) ? sameDay : sameDay.addDays(1);
}
