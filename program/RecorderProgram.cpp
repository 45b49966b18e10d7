// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/RecorderProgram.h"

#include "app/CommandDispatch.h"
#include "app/VorelApplication.h"
#include "engine/SkinWindowNames.h"
#include "engine/skin/TSkin.h"
#include "playback/RecordingsList.h"
#include "program/RealComponents.h"
#include "settings/SettingsDialog.h"

RecorderProgram::RecorderProgram(const QString& settingsFile, const QString& skinFile, IDialogs* dialogs)
    : fm_dir(&fm_set),
      NCTAmpBar1(&fm_main),
      NCTAmpBar22(&fm_main),
      m_qtDialogs(&fm_main),
      m_hotKeys([this](int keyIndex) {
          m_main->Dispatch().ApplicationEvents1Message(keyIndex, QDateTime::currentDateTime());
      })
{
    NCTAmpBar1.setGeometry(47, 190, 370, 3);
    NCTAmpBar22.setGeometry(47, 206, 370, 3);

    Windows windows;
    windows.fm_main = &fm_main;
    windows.fm_list = &fm_list;
    windows.fm_set = &fm_set;
    windows.fm_id3 = &fm_id3;
    windows.fm_dir = &fm_dir;
    windows.NCTAmpBar1 = &NCTAmpBar1;
    windows.NCTAmpBar22 = &NCTAmpBar22;
    windows.Dialogs = dialogs ? dialogs : &m_qtDialogs;
    RealComponents real = MakeRealComponents();
    m_skin = real.skin;
    m_main = std::make_unique<Tfm_main>(std::move(real.components), windows, settingsFile, skinFile);

    Tfm_main* main = m_main.get();
    TSkin* skin = m_skin;
    QObject::connect(&fm_main, &MainWindow::FirstShown, main, &Tfm_main::FormShow);
    fm_set.SetCentreOn(&fm_main);
    fm_set.SetClientArea([skin] {
        if (skin)
            return skin->ClientArea(QString(kSettingsWindowSkin));
        return SettingsWindow::kDefaultClientArea;
    });
    fm_set.Connect(main->SetDialog());
    fm_dir.Connect(main->SetDialog().DirChooser());
    QObject::connect(&fm_list, &Tfm_list::Shown, main, &Tfm_main::ListWindowShown);
    QObject::connect(&fm_list, &Tfm_list::Hidden, main, &Tfm_main::ListWindowHidden);
    QObject::connect(&fm_id3, &Tfm_id3::Shown, main, &Tfm_main::TagWindowShown);
    QObject::connect(&fm_id3, &Tfm_id3::Hidden, main, &Tfm_main::TagWindowHidden);
    fm_list.SetClientArea([skin] { return skin->ClientArea(QString(kListWindowSkin)); });
    fm_id3.SetClientArea([skin] { return skin->ClientArea(QString(kTagWindowSkin)); });
    // Guarded: an error must not unwind through the list view's own mouse
    // handling.
    QObject::connect(&fm_list, &Tfm_list::lvDblClick, main,
                     [main] { main->Guarded([main] { main->List().lvDblClick(); }); });
}

RecorderProgram::~RecorderProgram() = default;

void RecorderProgram::Install(VorelApplication& app)
{
    Tfm_main* main = m_main.get();
    app.SetExceptionHook(
        [main](QObject* sender, const QString& message) { main->ApplicationEvents1Exception(sender, message); });
    app.installEventFilter(&m_hotKeys);
    // The main window closing ends the program, whatever else is open, once
    // an open recording or playback is finished.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(&fm_main, &MainWindow::Closing, main, [main, &app] {
        main->FormClose();
        app.quit();
    });
}

void RecorderProgram::Show()
{
    fm_main.show();
}
