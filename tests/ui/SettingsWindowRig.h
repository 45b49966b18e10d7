// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkin.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"
#include "ui/DirWindow.h"
#include "ui/SettingsWindow.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The real settings dialog and chooser windows with their logic, skinned by
// the real engine with the default skin beside a skinned main window; the
// audio components are fakes and the store lives in a temporary directory.
struct SettingsWindowRig {
    SettingsWindowRig()
    {
        skin.LoadSkin(QStringLiteral(VOREL_SKIN_SOURCE));
        skin.AttachWindow(&main);
        skin.ApplyWindowDefinition(&main, QStringLiteral("mp3recorder"));
        main.move(200, 150);
        capture.deviceNames = {"Monitor of Built-in Audio Analog Stereo", "Built-in Audio Analog Stereo"};
        capture.lineNames = {{"Monitor"}, {"Analog Input", "Microphone"}};
        window.SetCentreOn(&main);
        window.SetClientArea([this] { return skin.ClientArea(QStringLiteral("options")); });
        dialog = std::make_unique<SettingsDialog>(SettingsDialog::Collaborators{
            window, dirWindow, capture, writer, settings, dialogs, skin, windowOpen, isRecording, recordPaused});
        window.Connect(*dialog);
        dirWindow.Connect(dialog->DirChooser());
    }

    // Shows the dialog as the "set" button does and waits until it is up.
    void ShowDialog()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TempDir dir;
    CallLog log;
    fake::AudioRecord capture{log};
    fake::AudioFile writer{log, QStringLiteral("AudioFileWrite")};
    SettingsIni settings{dir.Path("troviRecord.ini")};
    fake::Dialogs dialogs{log};
    TSkin skin;
    QWidget main;
    SettingsWindow window;
    DirWindow dirWindow{&window};
    bool windowOpen = false;
    bool isRecording = false;
    bool recordPaused = false;
    std::unique_ptr<SettingsDialog> dialog;
};
