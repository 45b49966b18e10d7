// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/RecordingControl.h"
#include "recording/WallClock.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTime>
#include <QTimer>
#include <functional>
#include <optional>

// The recording schedule: a recording starts at the begin time and stops at
// the end time, every day or on one chosen date. It is checked once a second
// by its own timer, and also wherever the application checks it (on every
// message the program's hook sees). The timer runs only while a schedule is
// on, so an idle program does not wake up for it.
//
// Moments are compared as the locale's date and time texts, to the second,
// as the user sees them in the pickers; each begin and end fires once in its
// second however many checks that second sees.
class RecordingSchedule : public QObject {
    Q_OBJECT
public:
    // What the schedule reads, anew at each check, for the user may change
    // it at any time: the mode (kScheduleOff, kScheduleEveryDay or
    // kScheduleSpecialDay; any other value is off), the day of a
    // special-day schedule and the begin and end times of day.
    struct Settings {
        std::function<int()> mode;
        std::function<QDate()> date;
        std::function<QTime()> begin;
        std::function<QTime()> end;
    };

    // How long after the second turns the timer's check runs, in
    // milliseconds, so that the clock surely reads the new second.
    static constexpr int kLatenessMs = 20;

    // The timer is a single-shot child named "scheduleTimer"; it is not set
    // until the first Arm.
    RecordingSchedule(Settings settings, RecordingControl recording, WallClock clock, QObject* parent = nullptr);

    // While a schedule is on, sets the timer for the next check: once a
    // second, kLatenessMs after the clock's second turns. Otherwise stops
    // it. Called again whenever the mode may have changed.
    void Arm();
    bool IsArmed() const { return m_timer.isActive(); }
    // The timer's check: arms the next one first, so that an error of this
    // one, or a box it opens (whose nested event loop keeps checking), never
    // ends the schedule; then checks at the clock's now.
    void Tick();

    // Starts a recording when now's time text equals the begin's (and, for
    // a special day, now's date text the date's), and stops an open one when
    // it equals the end's. A recording this schedule started also stops at
    // the first check at or after its EndMoment, in both modes: also when
    // the end's own second passed unseen or falls on the next day. A begin
    // or end in the hour the clock skips in spring is the moment it jumps
    // to; a begin in the hour it repeats in autumn fires once. A clock
    // stepped forward over the begin since the last check starts the
    // recording late while its end is ahead. now is in the zone the
    // schedule's times of day are meant in. Errors of the start and stop
    // reach the caller.
    void Check(const QDateTime& now);

    // The first time the end time of day comes after a recording began at
    // begun, to the second, in begun's zone: the same day, or the next when
    // the end time is not later than the begin; an end the clock skips is
    // the moment it jumps to.
    static QDateTime EndMoment(const QDateTime& begun, const QTime& end);

    // When the schedule next starts a recording after `now`: today's or
    // tomorrow's begin every day, the special day's begin while it is
    // ahead; invalid with the schedule off or its day gone.
    QDateTime NextBegin(const QDateTime& now) const;

signals:
    // The next begin changed (the schedule was set, changed, fired or went
    // off): invalid when there is none. Told by the checks and by Arm.
    void NextBeginChanged(const QDateTime& next);

private:
    Settings m_settings;
    RecordingControl m_recording;
    WallClock m_clock;
    QTimer m_timer;
    // The second (date and time texts) each action last fired in.
    QString m_beginFired;
    QString m_endFired;
    // When the recording this schedule started is to end.
    std::optional<QDateTime> m_scheduledEnd;
    // The moment of the last check while the schedule was on, so that a
    // clock stepped forward over a begin is noticed.
    std::optional<QDateTime> m_lastCheck;
    QDateTime m_nextBegin; // as last told
    void TellNextBegin(const QDateTime& next);
};
