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
class RecordingSchedule;
class RecordingSession;
class RecordingsList;
class SettingsDialog;
class SettingsIni;
class TagEditor;
class WindowToggles;
struct MainWindowState;

// Turns skin clicks, hot keys and the program's messages into the operations
// of the recording and playback sessions, the list, the settings dialog, the
// tag window and the recording schedule, guarding each with the main-window
// state. Holds no state of its own.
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
        RecordingSchedule& schedule;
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

    // The hot-key check: each of the five hot keys is read from the store now.
    void HotKey(int keyIndex);

    // Files given from outside (a file manager's "Open with", a media
    // controller): adds each one the list can read, with the list's own
    // message for the others, and plays the first one added, stopping an
    // open playback first. While a recording is open nothing is done.
    void OpenFiles(const QStringList& files);

private:
    struct Row {
        QLatin1StringView name;
        std::function<void()> action;
    };
    std::vector<Row> BuildRows();
    void StopWhatIsOpen();

    Targets m_targets;
    std::vector<Row> m_rows;
};
