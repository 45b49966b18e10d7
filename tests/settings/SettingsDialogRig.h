// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "tests/support/FakeSetWindow.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

// The settings dialog's logic over its in-memory window, fake components and
// a settings file in a temporary directory, with the main window's three
// flags it shares. Nothing of the rest of the program is built.
class SettingsDialogRig {
public:
    // Builds the dialog; tests script the store and the fakes before this.
    SettingsDialog& Dialog()
    {
        if (!m_dialog) {
            m_settings = std::make_unique<SettingsIni>(settingsPath());
            m_dialog = std::make_unique<SettingsDialog>(
                SettingsDialog::Collaborators{setWindow, dirWindow, capture, writer, *m_settings, dialogs, *skin,
                                              windowOpen, isRecording, recordPaused});
            setWindow.Connect(*m_dialog);
        }
        return *m_dialog;
    }
    // What the program's start-up does for the dialog: the controls take the
    // stored settings before it is ever shown.
    void StartUp() { Dialog().LoadSettings(); }
    // The skin objects of the dialog's window, run as the main window's
    // command dispatch runs them.
    void Click(const char* command)
    {
        const QByteArray name(command);
        if (name == "ok")
            Dialog().ApplySettings();
        else if (name == "cancel")
            setWindow.widget.close();
        else if (name == "default")
            Dialog().ResetSettings();
        else if (name == "set" && setWindow.widget.isVisible())
            setWindow.widget.close();
        else if (name == "set")
            setWindow.widget.show();
        else
            ADD_FAILURE() << "no such command in the dialog: " << command;
    }
    QString settingsPath() const { return dir.Path("troviRecord.ini"); }

    TempDir dir;
    CallLog log;
    fake::AudioRecord capture{log};
    fake::AudioFile writer{log, QStringLiteral("AudioFileWrite")};
    fake::AudioFile* fileWrite = &writer;
    fake::Dialogs dialogs{log};
    std::unique_ptr<fake::Skin> ownSkin = std::make_unique<fake::Skin>(log);
    fake::Skin* skin = ownSkin.get();
    FakeSetWindow setWindow;
    FakeDirWindow dirWindow;
    bool windowOpen = false;
    bool isRecording = false;
    bool recordPaused = false;

private:
    std::unique_ptr<SettingsIni> m_settings;
    std::unique_ptr<SettingsDialog> m_dialog;
};
