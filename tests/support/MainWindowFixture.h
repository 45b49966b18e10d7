#pragma once

#include "tests/support/Fakes.h"
#include "settings/ISetWindow.h"
#include "settings/SettingsIni.h"
#include "tests/support/TempDir.h"
#include "app/Tfm_main.h"

#include <QWidget>
#include <gtest/gtest.h>

class FakeSetWindow : public ISetWindow {
public:
    QWidget* Handle() override { return &widget; }
    ComboControl& cb_rd() override { return devices; }
    ComboControl& cb_rdson() override { return lines; }
    TrackBarControl& tb_rd() override { return volume; }
    int ScheduleMode() const override { return scheduleMode; }
    QDateTime date_time() const override { return date; }
    QDateTime Begintime() const override { return begin; }
    QDateTime endtime() const override { return end; }

    int scheduleMode = 0;
    QDateTime date = QDateTime::currentDateTime();
    QDateTime begin = QDateTime::currentDateTime();
    QDateTime end = QDateTime::currentDateTime();

    QWidget widget;
    fake::Combo devices;
    fake::Combo lines;
    fake::TrackBar volume;
};

// The main window's logic over fakes of every component, with the settings
// file in a temporary directory. Raw pointers let tests script and inspect
// the fakes the main window owns.
class MainWindowRig {
public:
    MainWindowRig()
    {
        auto record = std::make_unique<fake::AudioRecord>(log);
        auto writer = std::make_unique<fake::AudioFile>(log, QStringLiteral("AudioFileWrite"));
        auto reader = std::make_unique<fake::AudioFile>(log, QStringLiteral("AudioFilepaly"));
        auto player = std::make_unique<fake::AudioPlayer>(log);
        auto skinFake = std::make_unique<fake::Skin>(log);
        capture = record.get();
        fileWrite = writer.get();
        filePlay = reader.get();
        audioPlayer = player.get();
        skin = skinFake.get();
        components.AudioRecord1 = std::move(record);
        components.AudioFileWrite = std::move(writer);
        components.AudioFilepaly = std::move(reader);
        components.AudioFile2LameEnc = std::make_unique<fake::LameEnc>(log);
        components.AudioPlayer21 = std::move(player);
        components.AudioInformation21 = std::make_unique<fake::AudioInformation>(log);
        components.Skin1 = std::move(skinFake);
        skin->AddMainWindowObjects();

        windows.fm_main = &mainWidget;
        windows.fm_list = &listWidget;
        windows.fm_set = &setWindow;
        windows.NCTAmpBar1 = &barLeft;
        windows.NCTAmpBar22 = &barRight;
        windows.Dialogs = &dialogs;
    }

    // Builds the main window logic; tests script the fakes before this.
    Tfm_main& Main()
    {
        if (!main)
            main = std::make_unique<Tfm_main>(std::move(components), windows, settingsPath(), QStringLiteral("/opt/vorel/ro3zav.skn"));
        return *main;
    }
    QString settingsPath() const { return dir.Path("troviRecord.ini"); }
    std::shared_ptr<fake::SkinObject> Object(const char* name) const
    {
        return skin->window->children.at(QString::fromLatin1(name));
    }

    TempDir dir;
    CallLog log;
    fake::AudioRecord* capture = nullptr;
    fake::AudioFile* fileWrite = nullptr;
    fake::AudioFile* filePlay = nullptr;
    fake::AudioPlayer* audioPlayer = nullptr;
    fake::Skin* skin = nullptr;
    fake::AmpBar barLeft{log, QStringLiteral("NCTAmpBar1")};
    fake::AmpBar barRight{log, QStringLiteral("NCTAmpBar22")};
    fake::Dialogs dialogs{log};
    FakeSetWindow setWindow;
    QWidget mainWidget;
    QWidget listWidget;
    Components components;
    Windows windows;
    std::unique_ptr<Tfm_main> main;
};

class MainWindowFixture : public ::testing::Test, public MainWindowRig {};
