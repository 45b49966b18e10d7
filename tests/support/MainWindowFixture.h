// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Tfm_main.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "tests/support/FakeSetWindow.h"
#include "tests/support/FakeWindows.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// The main window's logic over fakes of every component, with the settings
// file in a temporary directory. Raw pointers let tests script and inspect
// the fakes the main window owns.
class MainWindowRig {
public:
    // Raw pointers are taken before each fake moves into components, so tests can still reach
    // fakes that components, and later the main window, own.
    MainWindowRig()
    {
        auto record = std::make_unique<fake::AudioRecord>(log);
        auto writer = std::make_unique<fake::AudioFile>(log, QStringLiteral("AudioFileWrite"));
        auto reader = std::make_unique<fake::AudioFile>(log, QStringLiteral("AudioFilepaly"));
        auto probeReader = std::make_unique<fake::AudioFile>(log, QStringLiteral("AudioFileProbe"));
        auto player = std::make_unique<fake::AudioPlayer>(log);
        auto skinFake = std::make_unique<fake::Skin>(log);
        capture = record.get();
        fileWrite = writer.get();
        filePlay = reader.get();
        fileProbe = probeReader.get();
        audioPlayer = player.get();
        skin = skinFake.get();
        components.AudioRecord1 = std::move(record);
        components.AudioFileWrite = std::move(writer);
        components.AudioFilepaly = std::move(reader);
        components.AudioFileProbe = std::move(probeReader);
        // LameEnc and AudioInformation get no raw pointer; tests see them only through the log.
        components.AudioFile2LameEnc = std::make_unique<fake::LameEnc>(log);
        components.AudioPlayer21 = std::move(player);
        components.AudioInformation21 = std::make_unique<fake::AudioInformation>(log);
        components.Skin1 = std::move(skinFake);
        // Runs after the move: skin still points at the same Skin, now held by components.
        skin->AddMainWindowObjects();

        // windows holds plain pointers to this rig's members, so the rig must outlive the main
        // window built from them.
        windows.fm_main = &mainWidget;
        windows.fm_list = &listWindow;
        windows.fm_set = &setWindow;
        windows.fm_dir = &dirWindow;
        windows.fm_id3 = &tagWindow;
        windows.NCTAmpBar1 = &barLeft;
        windows.NCTAmpBar22 = &barRight;
        windows.Dialogs = &dialogs;
    }

    // Builds the main window logic, and passes it the list and tag windows'
    // reports as the composition root does; tests script the fakes before
    // this.
    Tfm_main& Main()
    {
        // Built on the first call only; later calls return the same object, and components is
        // moved-from after this.
        if (!main) {
            main = std::make_unique<Tfm_main>(std::move(components), windows, settingsPath(),
                                              QStringLiteral("/opt/vorel/ro3zav.skn"));
            setWindow.Connect(main->SetDialog());
            // main.get() is the context object, so these connections are dropped when the main
            // window is destroyed.
            QObject::connect(&listWindow.widget, &fake::ReportingWidget::Shown, main.get(), &Tfm_main::ListWindowShown);
            QObject::connect(&listWindow.widget, &fake::ReportingWidget::Hidden, main.get(),
                             &Tfm_main::ListWindowHidden);
            QObject::connect(&tagWindow.widget, &fake::ReportingWidget::Shown, main.get(), &Tfm_main::TagWindowShown);
            QObject::connect(&tagWindow.widget, &fake::ReportingWidget::Hidden, main.get(), &Tfm_main::TagWindowHidden);
        }
        return *main;
    }
    QString settingsPath() const { return dir.Path("troviRecord.ini"); }
    std::shared_ptr<fake::SkinObject> Object(const char* name) const
    {
        // at() throws std::out_of_range for a name that was never added to the window object.
        return skin->window->children.at(QString::fromLatin1(name));
    }

    TempDir dir;
    // Declared before every member that holds a reference to it, so it is built first and
    // destroyed last.
    CallLog log;
    fake::AudioRecord* capture = nullptr;
    fake::AudioFile* fileWrite = nullptr;
    fake::AudioFile* filePlay = nullptr;
    fake::AudioFile* fileProbe = nullptr;
    fake::AudioPlayer* audioPlayer = nullptr;
    fake::Skin* skin = nullptr;
    fake::AmpBar barLeft{log, QStringLiteral("NCTAmpBar1")};
    fake::AmpBar barRight{log, QStringLiteral("NCTAmpBar22")};
    fake::Dialogs dialogs{log};
    FakeSetWindow setWindow;
    FakeDirWindow dirWindow;
    QWidget mainWidget;
    FakeListWindow listWindow;
    FakeTagWindow tagWindow;
    // The list window's widget and entries.
    QWidget& listWidget = listWindow.widget;
    fake::ListView& entries = listWindow.list;
    Components components;
    Windows windows;
    // Declared last, so the main window is destroyed before the fakes and windows it points to.
    std::unique_ptr<Tfm_main> main;
};

class MainWindowFixture : public ::testing::Test, public MainWindowRig {};
