// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingSchedule.h"

#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <QLocale>

#include <utility>

namespace {

QString TimeText(const QTime& value)
{
    return QLocale::system().toString(value, SettingsIni::TimeFormat(QLocale::system()));
}

QString DateText(const QDate& value)
{
    return QLocale::system().toString(value, SettingsIni::DateFormat(QLocale::system()));
}

// A moment as the schedule compares it: its date and time texts.
QString SecondText(const QDateTime& moment)
{
    return DateText(moment.date()) + QLatin1Char(' ') + TimeText(moment.time());
}

QTime ToTheSecond(const QTime& value)
{
    return QTime(value.hour(), value.minute(), value.second());
}

bool IsOn(int mode)
{
    return mode == kScheduleEveryDay || mode == kScheduleSpecialDay;
}

// A date and time of day in the zone (or offset, or local time) that `like`
// is in; invalid where the clock skips that time.
QDateTime InZoneOf(const QDate& date, const QTime& time, const QDateTime& like)
{
    switch (like.timeSpec()) {
    case Qt::UTC: return QDateTime(date, time, Qt::UTC);
    case Qt::OffsetFromUTC: return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    case Qt::TimeZone: return QDateTime(date, time, like.timeZone());
    case Qt::LocalTime: break;
    }
    return QDateTime(date, time);
}

// The moment a date and a time of day name, to the second. A time the clock
// skips when it springs forward names the moment it jumps to: the first
// whole minute after it that exists (no clock change falls inside a
// minute).
QDateTime MomentOn(const QDate& date, const QTime& time, const QDateTime& like)
{
    const QTime second = ToTheSecond(time);
    const QDateTime moment = InZoneOf(date, second, like);
    if (moment.isValid())
        return moment;
    const QDateTime minute(date, QTime(second.hour(), second.minute()), Qt::UTC);
    for (int minutes = 1; minutes <= 24 * 60; ++minutes) {
        const QDateTime later = minute.addSecs(60LL * minutes);
        const QDateTime candidate = InZoneOf(later.date(), later.time(), like);
        if (candidate.isValid())
            return candidate;
    }
    return moment;
}

// The end of a recording that begins on `day` at the time of day `begin`:
// that day's end, or the next day's when the end is not later than the
// begin. Compared as times of day, so a begin and an end that the clock
// both skips fall on the same moment.
QDateTime EndAfter(const QDate& day, const QTime& begin, const QTime& end, const QDateTime& like)
{
    const bool sameDay = ToTheSecond(end) > ToTheSecond(begin);
    return MomentOn(sameDay ? day : day.addDays(1), end, like);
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
        TellNextBegin({});
        return;
    }
    TellNextBegin(NextBegin(m_clock.Now()));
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
    if (!IsOn(mode)) {
        // A begin passed while the schedule was off is no step of the clock.
        m_lastCheck.reset();
        return;
    }
    const std::optional<QDateTime> lastCheck = std::exchange(m_lastCheck, now);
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
    const QTime begin = m_settings.begin();
    const QTime end = m_settings.end();
    // Today's begin and end as moments: a time the clock skips is the
    // moment it jumps to.
    const QDateTime beginToday = MomentOn(now.date(), begin, now);
    const QDateTime endToday = MomentOn(now.date(), end, now);
    // The second this begin stands for, so it fires once: also when the
    // clock goes back over it (the repeated autumn hour).
    const QString beginSecond = SecondText(beginToday);
    // The clock was stepped forward over the begin since the last check
    // while the recording's end is still ahead: it starts now, late, rather
    // than not at all. A program started after the begin stays idle.
    const bool steppedOver =
        lastCheck && *lastCheck < beginToday && beginToday <= now && now < EndAfter(now.date(), begin, end, now);

    if (dayMatches && m_beginFired != beginSecond && (nowTime == TimeText(beginToday.time()) || steppedOver)) {
        m_beginFired = beginSecond;
        const bool wasRecording = m_recording.isRecording();
        m_recording.start();
        if (!wasRecording && m_recording.isRecording())
            m_scheduledEnd = EndAfter(now.date(), begin, end, now);
    }
    // The second this check stands for, so the end fires once in it.
    const QString second = nowDate + QLatin1Char(' ') + nowTime;
    if (dayMatches && nowTime == TimeText(endToday.time()) && m_recording.isRecording() && m_endFired != second) {
        m_endFired = second;
        m_scheduledEnd.reset();
        m_recording.stop();
    }
    TellNextBegin(NextBegin(now));
}

QDateTime RecordingSchedule::NextBegin(const QDateTime& now) const
{
    const int mode = m_settings.mode();
    if (!IsOn(mode))
        return {};
    const QTime begin = m_settings.begin();
    // The begin of this second is ahead until it has fired.
    const QDateTime second = now.addMSecs(-now.time().msec());
    const auto ahead = [&](const QDateTime& moment) { return moment >= second && m_beginFired != SecondText(moment); };
    if (mode == kScheduleSpecialDay) {
        const QDateTime moment = MomentOn(m_settings.date(), begin, now);
        return ahead(moment) ? moment : QDateTime();
    }
    for (int days = 0; days <= 1; ++days)
        if (const QDateTime moment = MomentOn(now.date().addDays(days), begin, now); ahead(moment))
            return moment;
    return MomentOn(now.date().addDays(2), begin, now);
}

void RecordingSchedule::TellNextBegin(const QDateTime& next)
{
    if (next == m_nextBegin && next.isValid() == m_nextBegin.isValid())
        return;
    m_nextBegin = next;
    emit NextBeginChanged(next);
}

QDateTime RecordingSchedule::EndMoment(const QDateTime& begun, const QTime& end)
{
    return EndAfter(begun.date(), begun.time(), end, begun);
}
