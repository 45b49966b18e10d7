// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/GlobalHotKeys.h"
#include "app/HotKeyFilter.h"
#include "app/Tfm_main.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "program/RealComponents.h"
#include "sessionbus/DesktopNotifications.h"
#include "sessionbus/MediaPlayer2State.h"
#include "sessionbus/MprisService.h"
#include "ui/DirWindow.h"
#include "ui/MainWindow.h"
#include "ui/QtDialogs.h"
#include "ui/SettingsWindow.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <memory>

class VorelApplication;

// The whole program: the real components, the five windows created in
// order, the level bars on the main window and the main window's logic,
// wired together. main() runs one; end-to-end tests run one too.
class RecorderProgram {
public:
    // dialogs: the modal boxes to use; the program's own Qt dialogs when null.
    // listFile: where the recordings list is kept across runs; empty keeps
    // it for the run only.
    RecorderProgram(const QString& settingsFile, const QString& skinFile, IDialogs* dialogs = nullptr,
                    const QString& listFile = {});
    ~RecorderProgram();

    // Sends errors that escape event handlers to the main window's hook and
    // watches the function keys in every window.
    void Install(VorelApplication& app);
    // Shows the main window; start-up follows from the event loop.
    void Show();
    // Once start-up is done, adds the files to the list and plays the first
    // one (files opened with the program from a file manager).
    void OpenAtStart(const QStringList& files);

    Tfm_main& Main() { return *m_main; }
    MainWindow& MainWindowWidget() { return fm_main; }
    SettingsWindow& SettingsWindowWidget() { return fm_set; }
    Tfm_list& ListWindowWidget() { return fm_list; }
    Tfm_id3& TagWindowWidget() { return fm_id3; }

private:
    // Puts the player on the session bus for the desktop's media controls.
    void ServeMediaControls();
    // Takes the hot keys for the whole desktop as the settings say, from
    // start-up on and after each change.
    void ServeGlobalHotKeys(IDialogs& dialogs);

    // Made first: the windows take their size and client area from its skin
    // engine as they are built. Its components then move into the main
    // window's logic, which owns them; the skin engine stays reachable here.
    RealComponents m_real;
    MainWindow fm_main;
    Tfm_list fm_list;
    SettingsWindow fm_set;
    Tfm_id3 fm_id3;
    DirWindow fm_dir;
    TNCTAmpBar2 NCTAmpBar1;
    TNCTAmpBar2 NCTAmpBar22;
    QtDialogs m_qtDialogs;
    // Listens to the recording, so it goes after the main window's logic
    // (which may still stop a recording as it goes).
    std::unique_ptr<DesktopNotifications> m_notifications;
    // The media-player service and what it shows, listening to the
    // playback, the recording and the list.
    std::unique_ptr<MediaPlayer2State> m_mediaState;
    std::unique_ptr<MprisService> m_mpris;
    std::unique_ptr<Tfm_main> m_main;
    HotKeyFilter m_hotKeys;
    std::unique_ptr<GlobalHotKeys> m_globalHotKeys;
};
