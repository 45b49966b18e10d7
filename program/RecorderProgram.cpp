// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/RecorderProgram.h"

#include "app/CommandDispatch.h"
#include "app/VorelApplication.h"
#include "engine/SkinWindowNames.h"
#include "engine/skin/SkinAccessible.h"
#include "engine/skin/TSkin.h"
#include "engine/tags/TrackTagReader.h"
#include "mainwindow/WindowPlacement.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsDialog.h"
#include "ui/DialogKeys.h"

namespace {

// The level bars' places on the main window. The skin's main window
// definition leaves them free and draws their grooves into its background.
constexpr QRect kLeftLevelBar{47, 190, 370, 3};
constexpr QRect kRightLevelBar{47, 206, 370, 3};

// Where the active skin puts a window, as the skin engine answers it.
SkinnedWindow::PlacementSource PlacementIn(const TSkin& skin, QLatin1StringView definition)
{
    return [&skin, definition] {
        return SkinnedWindow::Placement{skin.WindowSize(QString(definition)), skin.ClientArea(QString(definition))};
    };
}

} // namespace

RecorderProgram::RecorderProgram(const QString& settingsFile, const QString& skinFile, IDialogs* dialogs,
                                 const QString& listFile)
    : m_real(MakeRealComponents()),
      fm_main(m_real.skin->WindowSize(QString(kMainWindowSkin)),
              m_real.skin->WindowSize(QString(kListWindowSkin)) - QSize(0, WindowPlacement::kListDockOverlap)),
      fm_list(PlacementIn(*m_real.skin, kListWindowSkin)),
      fm_id3(PlacementIn(*m_real.skin, kTagWindowSkin)),
      fm_dir(&fm_set),
      NCTAmpBar1(&fm_main),
      NCTAmpBar22(&fm_main),
      m_qtDialogs(&fm_main),
      m_hotKeys([this](int keyIndex) {
          m_main->Dispatch().ApplicationEvents1Message(keyIndex, QDateTime::currentDateTime());
      })
{
    NCTAmpBar1.setGeometry(kLeftLevelBar);
    NCTAmpBar22.setGeometry(kRightLevelBar);
    NCTAmpBar1.setAccessibleName(QStringLiteral("Left input level"));
    NCTAmpBar22.setAccessibleName(QStringLiteral("Right input level"));

    Windows windows;
    windows.fm_main = &fm_main;
    windows.fm_list = &fm_list;
    windows.fm_set = &fm_set;
    windows.fm_id3 = &fm_id3;
    windows.fm_dir = &fm_dir;
    windows.NCTAmpBar1 = &NCTAmpBar1;
    windows.NCTAmpBar22 = &NCTAmpBar22;
    windows.Dialogs = dialogs ? dialogs : &m_qtDialogs;
    m_main = std::make_unique<Tfm_main>(std::move(m_real.components), windows, settingsFile, skinFile, listFile);
    // Whatever a click runs is a button to a screen reader, in any skin.
    SkinAccessible::SetClickCommands(m_main->Dispatch().CommandNames());
    m_notifications = std::make_unique<DesktopNotifications>(m_main->Settings());
    m_main->Recording().Events().Subscribe(*m_notifications);
    ServeMediaControls();
    ServeGlobalHotKeys(*windows.Dialogs);

    Tfm_main* main = m_main.get();
    TSkin* skin = m_real.skin;
    QObject::connect(&fm_main, &MainWindow::FirstShown, main, &Tfm_main::FormShow);
    fm_set.SetCentreOn(&fm_main);
    fm_set.SetClientArea([skin] { return skin->ClientArea(QString(kSettingsWindowSkin)); });
    fm_set.Connect(main->SetDialog());
    fm_dir.Connect(main->SetDialog().DirChooser());
    QObject::connect(&fm_list, &Tfm_list::Shown, main, &Tfm_main::ListWindowShown);
    QObject::connect(&fm_list, &Tfm_list::Hidden, main, &Tfm_main::ListWindowHidden);
    QObject::connect(&fm_id3, &Tfm_id3::Shown, main, &Tfm_main::TagWindowShown);
    QObject::connect(&fm_id3, &Tfm_id3::Hidden, main, &Tfm_main::TagWindowHidden);
    QObject::connect(&fm_main, &MainWindow::MinimisedChanged, main, &Tfm_main::MainWindowMinimised);
    // Guarded: an error must not unwind through the list view's own mouse
    // handling.
    QObject::connect(&fm_list, &Tfm_list::lvDblClick, main,
                     [main] { main->Guarded([main] { main->List().lvDblClick(); }); });
    QObject::connect(&fm_list, &Tfm_list::PlayChosen, main,
                     [main] { main->Guarded([main] { main->List().lvDblClick(); }); });
    QObject::connect(&fm_list, &Tfm_list::FolderChosen, main,
                     [main] { main->Guarded([main] { main->List().OpenContainingFolder(); }); });
    QObject::connect(&fm_main, &MainWindow::Moved, main, [main] { main->MainWindowMoved(); });
    // Enter and Escape run what the dialogs' own keys run.
    const auto run = [main](const char* command) {
        return
            [main, command] { main->Guarded([main, command] { main->Dispatch().Execute(QLatin1String(command)); }); };
    };
    QObject::connect(&fm_set.Keys(), &DialogKeys::Confirm, main, run("ok"));
    QObject::connect(&fm_set.Keys(), &DialogKeys::Cancel, main, run("cancel"));
    QObject::connect(&fm_id3.Keys(), &DialogKeys::Confirm, main, run("id3ok"));
    QObject::connect(&fm_id3.Keys(), &DialogKeys::Cancel, main, run("id3cancel"));
    // As the list's "del" key, with its rules and message.
    QObject::connect(&fm_list, &Tfm_list::RemoveChosen, main,
                     [main] { main->Guarded([main] { main->Dispatch().Execute(QStringLiteral("del")); }); });
}

RecorderProgram::~RecorderProgram() = default;

void RecorderProgram::ServeGlobalHotKeys(IDialogs& dialogs)
{
    Tfm_main* main = m_main.get();
    m_globalHotKeys = std::make_unique<GlobalHotKeys>(main->Settings(), dialogs, *m_real.globalKeys);
    // Queued: a press is seen inside the window system's event handling,
    // and what it runs may open a message box with a loop of its own.
    m_real.globalKeys->Pressed = [main](int keyIndex) {
        QMetaObject::invokeMethod(
            main,
            [main, keyIndex, at = QDateTime::currentDateTime()] {
                main->Guarded([&] { main->Dispatch().ApplicationEvents1Message(keyIndex, at); });
            },
            Qt::QueuedConnection);
    };
    GlobalHotKeys* global = m_globalHotKeys.get();
    // After start-up's own handler: the page exists and the settings are read.
    QObject::connect(&fm_main, &MainWindow::FirstShown, main, [main, global] {
        main->SetDialog().SetGlobalKeysNote(global->Note(), global->Offered());
        global->Apply();
    });
    QObject::connect(&main->SetDialog(), &SettingsDialog::Applied, main, [global] { global->Apply(); });
    QObject::connect(&main->SetDialog(), &SettingsDialog::HotKeysChanged, main, [global] { global->Apply(); });
}

void RecorderProgram::ServeMediaControls()
{
    Tfm_main* main = m_main.get();
    m_mediaState = std::make_unique<MediaPlayer2State>(&ReadTrackTags);
    main->Playback().Events().Subscribe(*m_mediaState);
    main->Recording().Events().Subscribe(*m_mediaState);
    main->List().Events().Subscribe(*m_mediaState);
    MediaPlayerControls controls;
    controls.run = [main](const QString& command) { main->Guarded([&] { main->Dispatch().Execute(command); }); };
    controls.seek = [main](qint64 sample) { main->Guarded([&] { main->Playback().SeekToSample(sample); }); };
    controls.setVolume = [main](int volume) { main->Guarded([&] { main->Playback().SetVolume(volume); }); };
    controls.open = [main](const QString& file) { main->Guarded([&] { main->Dispatch().OpenFiles({file}); }); };
    MainWindow* window = &fm_main;
    controls.raise = [window] {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->activateWindow();
    };
    controls.quit = [window] { window->close(); };
    m_mpris = std::make_unique<MprisService>(*m_mediaState, std::move(controls));
}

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

void RecorderProgram::OpenAtStart(const QStringList& files)
{
    if (files.isEmpty())
        return;
    Tfm_main* main = m_main.get();
    // Connected after start-up's own handler, so it runs once that is done.
    QObject::connect(&fm_main, &MainWindow::FirstShown, main,
                     [main, files] { main->Guarded([&] { main->Dispatch().OpenFiles(files); }); });
}
