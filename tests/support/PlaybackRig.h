// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "playback/TagEditor.h"
#include "settings/SettingsIni.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

#include <QWidget>

// The playback layer over fakes: the main-window state and display, the
// recordings list, playback and the tag window's logic, with the settings
// file in a temporary directory. The display is bound to the fake skin's
// main window objects, listens to the playback as the application's does,
// and shows what start-up leaves: nothing open, the seek bar hidden and
// following the position. The layer's handlers of player and skin events
// are called directly; their wiring is the application's.
class PlaybackRig {
public:
    PlaybackRig()
    {
        skin.AddMainWindowObjects();
        m_display.BindSkinObjects(skin, &mainWidget);
        m_playback.Events().Subscribe(m_display);
        m_state.DisplayEnabled = true;
        m_display.ShowInfoDisplay(false);
        m_display.ResetPlayBar();
        log.Clear();
    }

    MainWindowState& State() { return m_state; }
    MainDisplay& Display() { return m_display; }
    SettingsIni& Settings() { return m_settings; }
    PlaybackSession& Playback() { return m_playback; }
    RecordingsList& List() { return m_list; }
    TagEditor& Tags() { return m_tags; }

    QString settingsPath() const { return dir.Path("troviRecord.ini"); }
    std::shared_ptr<fake::SkinObject> Object(const char* name) const
    {
        return skin.window->children.at(QString::fromLatin1(name));
    }

    TempDir dir;
    CallLog log;
    fake::AudioFile filePlay{log, QStringLiteral("AudioFilepaly")};
    fake::AudioFile fileProbe{log, QStringLiteral("AudioFileProbe")};
    fake::AudioPlayer audioPlayer{log};
    fake::Skin skin{log};
    fake::AmpBar barLeft{log, QStringLiteral("NCTAmpBar1")};
    fake::AmpBar barRight{log, QStringLiteral("NCTAmpBar22")};
    fake::Dialogs dialogs{log};
    QWidget mainWidget;
    FakeListWindow listWindow;
    FakeTagWindow tagWindow;
    // The list window's entries.
    fake::ListView& entries = listWindow.list;

private:
    MainWindowState m_state;
    MainDisplay m_display{m_state, barLeft, barRight};
    SettingsIni m_settings{settingsPath()};
    PlaybackSession m_playback{{m_state, m_display, dialogs, audioPlayer, filePlay, listWindow.lv()}};
    RecordingsList m_list{{m_state, dialogs, m_display, listWindow.lv(), fileProbe, m_playback}};
    TagEditor m_tags{m_settings, tagWindow};
};
