// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Components.h"
#include "app/Windows.h"
#include "engine/OperationError.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"

#include <QObject>
#include <QString>
#include <memory>

class CapturePump;
class CommandDispatch;
class ListeningFollower;
class PlaybackSession;
class RecordingSchedule;
class RecordingSession;
class RecordingsList;
class SettingsDialog;
class SettingsIni;
class TagEditor;
class WindowToggles;

// The main window's logic: it owns the components, the settings store and
// the main-window state, runs start-up, and is where every error of the
// program ends up (ApplicationEvents1Exception).
class Tfm_main : public QObject {
    Q_OBJECT
public:
    // settingsFile: "troviRecord.ini" in the program; skinFile: the skin
    // beside the executable; listFile: where the recordings list is kept
    // across runs (empty: for the run only).
    Tfm_main(Components components, Windows windows, QString settingsFile, QString skinFile, QString listFile = {});
    ~Tfm_main() override;

    // The start-up sequence, run once when the main window is first shown.
    // A component that fails is reported once and the steps that need it are
    // skipped; the rest completes, so the window is always usable.
    void FormShow();

    // The application-wide hook for errors no operation handled: show the
    // message, then stop an open recording and an open playback.
    void ApplicationEvents1Exception(QObject* sender, const QString& message);

    // Runs a handler of a component's, the skin's or a window's signal, and
    // hands its error to the hook from here: unwinding through Qt's own
    // frames (signal delivery, the widgets' event handlers) would skip their
    // clean-up; the list view's mouse handling, for one, then leaks Qt's
    // event objects.
    template <class Handler>
    void Guarded(Handler handler)
    {
        try {
            handler();
        } catch (const OperationError& error) {
            ApplicationEvents1Exception(sender(), error.message());
        }
    }

    // The main window is closing: finish an open recording and playback
    // first, so no file is left incomplete.
    void FormClose();

    // The skin reports mouse movement: keep the list window docked under the
    // main window while it is dragged with the left button.
    void Skin1MouseMove(QObject* sender, const SkinObjectRef& source, int x, int y);
    // The main window moved, whoever moved it (a window manager's move
    // sends no mouse movement here): the list stays docked under it.
    void MainWindowMoved();

    // The list and tag windows report their shows, closes and hides here.
    // ListWindowOpen and TagWindowOpen follow every report but the list's
    // hide along with the main window. A show by the program skins the
    // window again; the list docks under the main window, the tag window
    // sits at its centre (inside the screen) and reads the stored tags. A
    // show by the window system (restored from the task bar) keeps the
    // window's place and what the user typed in it.
    void ListWindowShown(bool spontaneous);
    void ListWindowHidden();
    void TagWindowShown(bool spontaneous);
    void TagWindowHidden();
    // The main window was minimised or restored. An open list goes and
    // comes back with it, docked again; ListWindowOpen stays as it is, so
    // a list the user closed stays closed.
    void MainWindowMinimised(bool minimised);

    MainWindowState& State() { return m_state; }
    Components& OwnComponents() { return m_components; }
    SettingsIni& Settings() { return *m_settingsIni; }
    MainDisplay& Display() { return m_display; }
    SettingsDialog& SetDialog() { return *m_settingsDialog; }
    RecordingsList& List() { return *m_list; }
    TagEditor& Tags() { return *m_tagEditor; }
    PlaybackSession& Playback() { return *m_playback; }
    RecordingSession& Recording() { return *m_recording; }
    CapturePump& Pump() { return *m_pump; }
    CommandDispatch& Dispatch() { return *m_dispatch; }
    // Reads the settings dialog's schedule; armed at start-up and whenever
    // the dialog sets the mode.
    RecordingSchedule& Schedule() { return *m_schedule; }

private:
    // Runs one group of start-up steps; a failure is remembered for the
    // report at the end of start-up and the group is skipped.
    template <class Steps>
    void StartupGroup(Steps steps);
    void ListFormShow();
    void TagFormShow();
    void DockListWindow();
    // Listening follows the settings and the sessions once the event that
    // changed them is over; a failure goes to the hook.
    void FollowListeningLater();

    Components m_components;
    Windows m_windows;
    QString m_settingsFile;
    QString m_skinFile;
    QString m_listFile;
    MainWindowState m_state;
    MainDisplay m_display;
    std::unique_ptr<SettingsIni> m_settingsIni;
    std::unique_ptr<SettingsDialog> m_settingsDialog;
    std::unique_ptr<PlaybackSession> m_playback;
    std::unique_ptr<RecordingsList> m_list;
    std::unique_ptr<TagEditor> m_tagEditor;
    std::unique_ptr<RecordingSession> m_recording;
    std::unique_ptr<CapturePump> m_pump;
    std::unique_ptr<WindowToggles> m_windowToggles;
    std::unique_ptr<RecordingSchedule> m_schedule;
    std::unique_ptr<CommandDispatch> m_dispatch;
    std::unique_ptr<ListeningFollower> m_listening;
    // The list went with the minimised main window and comes back when the
    // main window is restored.
    bool m_listHiddenWithMain = false;
    // That hide is under way: it is no close by the user.
    bool m_hidingListWithMain = false;
    bool m_closing = false;
    QStringList m_startupFailures;
    int m_hookDepth = 0;
    QString m_hookMessage;
};
