// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ListObserver.h"
#include "mainwindow/ObserverList.h"
#include "playback/ListStore.h"

#include <QDateTime>
#include <QString>
#include <functional>

class IDialogs;
class ListViewControl;
class MainDisplay;
class PlaybackSession;
class TAudioFile2;
struct MainWindowState;

// The logic of the recordings list window fm_list: its entries live in the
// list view lv, as four texts each ("Name:", "Time", "Date", "path") plus
// the selection, and are kept across runs by a ListStore once Restore has
// given one.
class RecordingsList {
public:
    // What the list uses; all outlive it.
    struct Collaborators {
        MainWindowState& state;
        IDialogs& dialogs;
        MainDisplay& display; // "s_time" gives a finished recording's length
        ListViewControl& lv;
        // A reading component of the list's own for the duration probe: the
        // add loop's message box runs a nested event loop in which a
        // playback may start, and it must not share the playback's reader.
        TAudioFile2& probe;
        PlaybackSession& playback;
    };
    explicit RecordingsList(Collaborators with);

    // While a recording is being handed over (AddingRecording): adds the
    // recording and selects it alone. Otherwise, unless a recording or a
    // playback is open, asks the user for files and adds each one that the
    // probe can read ("Read <path> error!!" for the others), then selects
    // the first one added.
    void AddListEntries();
    // Removes every selected entry, unless a recording or playback is open.
    void DeleteSelectedEntries();
    void ClearList();
    // Shows the folder that holds the first selected entry's file in the
    // desktop's file manager; says so when that folder is gone.
    void OpenContainingFolder();

    // Keeps the list in `store` from now on: its entries are added (one
    // whose file has gone marked missing, until it is removed), and each
    // change is saved. Returns what went wrong with the kept list, for the
    // user; empty when nothing did.
    QString Restore(ListStore store);
    // An entry double-clicked: an open playback stops and the entry plays.
    void lvDblClick();
    // Adds each file the probe can read ("Read <path> error!!" for the
    // others) and selects the first one added, unless a recording or a
    // playback is open. Returns how many were added.
    int AddFiles(const QStringList& files);

    // Where the list's changes go: subscribe a listener here.
    ObserverList<ListObserver>& Events() { return m_events; }

    // The open dialog's filter.
    static const QString kOpenFilter;

    // Where the open dialog of "add" starts: the output folder.
    std::function<QString()> OutputFolder = [] { return QString(); };

    // The clock, replaceable so that dates can be tested.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    void AddRecording();
    void AddChosenFiles();
    void Keep();
    void PublishEntries();

    Collaborators m_with;
    ListStore m_store;
    ObserverList<ListObserver> m_events;
    // A list that cannot be kept is said once a run, not at every change.
    bool m_keepFailureTold = false;
};
