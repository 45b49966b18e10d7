// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class IDialogs;
class PlaybackSession;
class RecordingSession;
class RecordingsList;
class SettingsDialog;
class SettingsIni;
class TagEditor;
class WindowToggles;
struct MainWindowState;

// Turns skin clicks, hot keys and schedule times into the operations of the
// recording and playback sessions, the list, the settings dialog and the tag
// window, guarding each with the main-window state. Holds no state of its
// own beyond remembering which schedule second already fired and when the
// recording the schedule started is to end.
class CommandDispatch {
public:
    // What the commands act on; all outlive the dispatch.
    struct Targets {
        MainWindowState& state;
        IDialogs& dialogs;
        SettingsIni& settings;
        RecordingSession& recording;
        PlaybackSession& playback;
        RecordingsList& list;
        SettingsDialog& settingsDialog;
        TagEditor& tagEditor;
        WindowToggles& windows;
    };
    explicit CommandDispatch(Targets targets);

    // A click on a named object of any skinned window; the name alone picks
    // the command (the first row of that name), an unknown name does nothing.
    void Skin1Click(QObject* sender, const SkinObjectRef& source);
    void Execute(const QString& command);
    // The names a click runs a command for.
    QStringList CommandNames() const;

    // What the program's message hook does with each message it sees: a
    // function key pressed (index 0..11 for F1..F12, once per physical
    // press) runs the hot-key check, and every message runs the schedule
    // check at the clock's time now.
    void ApplicationEvents1Message(std::optional<int> keyIndex, const QDateTime& now);

    // The hot-key check: each of the four hot keys is read from the store now.
    void HotKey(int keyIndex);
    // Starts or stops a recording when the clock's time (and date) text
    // equals the schedule's. Each begin and end fires once in its second.
    // A recording the schedule started also stops at the first check at or
    // after its end moment (EndMoment), in both modes.
    void ScheduleCheck(const QDateTime& now);
    // The first time the end time of day comes after a recording began at
    // `begun`, to the second: the same day, or the next when the end time is
    // not later than the begin.
    static QDateTime EndMoment(const QDateTime& begun, const QTime& end);

private:
    struct Row {
        QLatin1StringView name;
        std::function<void()> action;
    };
    std::vector<Row> BuildRows();
    void StopWhatIsOpen();

    Targets m_targets;
    std::vector<Row> m_rows;
    QString m_beginFired;
    QString m_endFired;
    std::optional<QDateTime> m_scheduledEnd;
};
