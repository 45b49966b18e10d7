// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Tfm_main.h"

#include "app/CommandDispatch.h"
#include "app/ListeningFollower.h"
#include "app/WindowToggles.h"
#include "engine/Dialogs.h"
#include "engine/INCTAmpBar2.h"
#include "engine/OperationError.h"
#include "engine/SkinWindowNames.h"
#include "mainwindow/WindowPlacement.h"
#include "playback/IListWindow.h"
#include "playback/ITagWindow.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "playback/TagEditor.h"
#include "recording/CapturePump.h"
#include "recording/RecordingSchedule.h"
#include "recording/RecordingSession.h"
#include "settings/DeviceLists.h"
#include "settings/ISetWindow.h"
#include "settings/OutputDirectory.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The schedule reads the settings dialog's mode and pickers live.
RecordingSchedule::Settings ScheduleSettingsOf(const SettingsDialog& dialog)
{
    return {[&dialog] { return dialog.ScheduleMode(); }, [&dialog] { return dialog.ScheduleDate().date(); },
            [&dialog] { return dialog.ScheduleBegin().time(); }, [&dialog] { return dialog.ScheduleEnd().time(); }};
}

} // namespace

Tfm_main::Tfm_main(Components components, Windows windows, QString settingsFile, QString skinFile, QString listFile)
    : m_components(std::move(components)),
      m_windows(windows),
      m_settingsFile(std::move(settingsFile)),
      m_skinFile(std::move(skinFile)),
      m_listFile(std::move(listFile)),
      m_display(m_state, *m_windows.NCTAmpBar1, *m_windows.NCTAmpBar22),
      // The store holds no open handle (every access opens the file), so it
      // can exist from the start; start-up's first step is then only its use.
      m_settingsIni(std::make_unique<SettingsIni>(m_settingsFile)),
      m_settingsDialog(std::make_unique<SettingsDialog>(SettingsDialog::Collaborators{
          *m_windows.fm_set, *m_windows.fm_dir, *m_components.AudioRecord1, *m_components.AudioFileWrite,
          *m_settingsIni, *m_windows.Dialogs, *m_components.Skin1, m_state.SettingsWindowOpen, m_state.IsRecording,
          m_state.RecordPaused})),
      m_playback(std::make_unique<PlaybackSession>(
          PlaybackSession::Collaborators{m_state, m_display, *m_windows.Dialogs, *m_components.AudioPlayer21,
                                         *m_components.AudioFilepaly, m_windows.fm_list->lv()})),
      m_list(std::make_unique<RecordingsList>(RecordingsList::Collaborators{
          m_state, *m_windows.Dialogs, m_display, m_windows.fm_list->lv(), *m_components.AudioFileProbe, *m_playback})),
      m_tagEditor(std::make_unique<TagEditor>(*m_settingsIni, *m_windows.fm_id3)),
      m_recording(std::make_unique<RecordingSession>(RecordingSession::Collaborators{
          m_state, *m_settingsIni, *m_windows.Dialogs, *m_components.AudioRecord1, *m_components.AudioFileWrite,
          *m_components.AudioFile2LameEnc, *m_components.AudioInformation21, *m_settingsDialog, *m_list})),
      m_pump(std::make_unique<CapturePump>(m_state, m_recording->Events(), *m_components.AudioRecord1,
                                           *m_components.AudioFileWrite)),
      m_windowToggles(std::make_unique<WindowToggles>(m_state, m_windows.fm_list->Handle(), m_windows.fm_set,
                                                      m_windows.fm_id3->Handle())),
      // A child, so that a test can find its timer and stand where it has
      // just fired.
      m_schedule(std::make_unique<RecordingSchedule>(
          ScheduleSettingsOf(*m_settingsDialog),
          RecordingControl{[this] { m_recording->StartRecording(RecordingSession::StartedBy::Rule); },
                           [this] { m_recording->StopRecording(FileCause::Schedule); },
                           [this] { return m_state.IsRecording; }},
          WallClock{}, this)),
      m_dispatch(std::make_unique<CommandDispatch>(
          CommandDispatch::Targets{m_state, *m_windows.Dialogs, *m_settingsIni, *m_recording, *m_playback, *m_list,
                                   *m_settingsDialog, *m_tagEditor, *m_windowToggles, *m_schedule})),
      m_listening(std::make_unique<ListeningFollower>([this] { m_recording->StopListening(); },
                                                      [this] { FollowListeningLater(); }))
{
    m_list->OutputFolder = [this] { return m_settingsIni->LoadText(keys::OutputDir, DefaultOutputDirectory()); };
    // Listening ends before the display shows a playback opening.
    m_playback->Events().Subscribe(*m_listening);
    // The display shows what the sessions publish; listeners added later
    // (a media-player service, notifications) subscribe the same way.
    m_recording->Events().Subscribe(m_display);
    m_playback->Events().Subscribe(m_display);
    m_recording->Events().Subscribe(*m_listening);

    ISkin* skin = m_components.Skin1.get();
    connect(skin, &ISkin::OnClick, this, [this](QObject* sender, const SkinObjectRef& source) {
        Guarded([&] { m_dispatch->Skin1Click(sender, source); });
    });
    connect(skin, &ISkin::OnMouseMove, this, &Tfm_main::Skin1MouseMove);
    connect(skin, &ISkin::OnMouseDown, this, [this](QObject*, const SkinObjectRef& source, Qt::MouseButton, int, int) {
        if (source)
            m_playback->Skin1MouseDown(source->Name());
    });
    connect(skin, &ISkin::OnMouseUp, this, [this](QObject*, const SkinObjectRef& source, Qt::MouseButton, int, int) {
        if (source)
            Guarded([&] { m_playback->Skin1MouseUp(source->Name()); });
    });
    TAudioPlayer2* player = m_components.AudioPlayer21.get();
    connect(player, &TAudioPlayer2::OnTimer, this, [this](qint64 samples, int left, int right) {
        Guarded([&] { m_playback->AudioPlayer21Timer(samples, left, right); });
    });
    connect(player, &TAudioPlayer2::OnRequestOnLoadArray, this,
            [this] { Guarded([&] { m_playback->AudioPlayer21RequestOnLoadArray(); }); });
    connect(player, &TAudioPlayer2::OnEndArrayPlay, this,
            [this] { Guarded([&] { m_playback->AudioPlayer21EndArrayPlay(); }); });
    connect(player, &TAudioPlayer2::OnEndPlay, this, [this] { Guarded([&] { m_playback->AudioPlayer21EndPlay(); }); });
    TAudioRecord2* capture = m_components.AudioRecord1.get();
    m_pump->armedBlocks = [this](const AudioBlock& block) { m_recording->TakeArmedBlock(block); };
    m_pump->recordedBlocks = [this](const AudioBlock& block) { m_recording->TakeRecordedBlock(block); };
    m_pump->monitor = &m_recording->Monitor();
    connect(capture, &TAudioRecord2::OnEndArrayRecord, this,
            [this](int nBlock) { m_pump->AudioRecord1EndArrayRecord(nBlock); });
    connect(capture, &TAudioRecord2::OnTimer, this,
            [this](qint64 samples, int left, int right) { m_pump->AudioRecord1Timer(samples, left, right); });

    connect(m_settingsDialog.get(), &SettingsDialog::ScheduleModeChanged, m_schedule.get(), &RecordingSchedule::Arm);
    // The badge of a set schedule says when it next begins.
    connect(m_schedule.get(), &RecordingSchedule::NextBeginChanged, this,
            [this](const QDateTime& next) { m_display.ShowNextBegin(next); });
    connect(m_settingsDialog.get(), &SettingsDialog::Applied, this, &Tfm_main::FollowListeningLater);
}

Tfm_main::~Tfm_main() = default;

template <class Steps>
void Tfm_main::StartupGroup(Steps steps)
{
    try {
        steps();
    } catch (const OperationError& error) {
        m_startupFailures << error.message();
    }
}

void Tfm_main::FormShow()
{
    TAudioRecord2& capture = *m_components.AudioRecord1;
    ISkin& skin = *m_components.Skin1;
    SetControls& set = m_windows.fm_set->Controls();

    m_state.DisplayEnabled = true;

    StartupGroup([&] {
        m_components.AudioFileWrite->SetStartupOption(true);
        m_components.AudioFilepaly->SetStartupOption(true);
    });

    // Devices, the stored device (selected on the component too, before
    // its lines are listed, so the lines shown are those it records from),
    // then its lines and the active line's volume.
    StartupGroup([&] {
        FillDeviceList(capture, set.cb_rd);
        const int row = m_settingsIni->LoadInt(keys::RecordingDevice, capture.GetDeviceCount());
        set.cb_rd.SetItemIndex(row);
        if (row >= 0 && row < set.cb_rd.Count())
            capture.SetDevice(row);
        FillLineList(capture, set.cb_rdson);
        capture.SetLine(set.cb_rdson.ItemIndex() + 1);
        ShowLineVolume(capture, set.tb_rd);
    });
    StartupGroup([&] {
        if (const QString notice = m_settingsIni->DamageNotice(); !notice.isEmpty())
            throw OperationError(notice);
    });
    // The dialog holds the stored settings before it is first shown: a
    // recording saves the dialog's values, and a stored schedule is active.
    m_settingsDialog->LoadSettings();

    // The engine falls back to its built-in skin when the file is
    // missing or damaged, so the window is skinned and bound either way.
    StartupGroup([&] { skin.LoadSkin(m_skinFile); });
    StartupGroup([&] {
        skin.AttachWindow(m_windows.fm_main);
        skin.ApplyWindowDefinition(m_windows.fm_main, QString(kMainWindowSkin));
        m_display.BindSkinObjects(skin, m_windows.fm_main);
    });
    // Attached now, while hidden: attaching makes a window frameless, which
    // a window cannot become in the middle of being shown.
    StartupGroup([&] {
        skin.AttachWindow(m_windows.fm_list->Handle());
        skin.AttachWindow(m_windows.fm_id3->Handle());
    });

    m_display.ShowInfoDisplay(false);
    // The player's mute and volume become the session's, and show.
    StartupGroup([&] { m_playback->ReadPlayerSound(); });
    m_display.ResetPlayBar();
    m_schedule->Arm();
    StartupGroup([&] { m_recording->FollowListening(); });
    // The list as the last run left it; a damaged one is said once here.
    if (const QString problem = m_list->Restore(ListStore(m_listFile)); !problem.isEmpty())
        m_startupFailures << problem;

    // One message per distinct failure: with no sound server, capture and
    // playback fail alike and the user needs to read it once.
    QStringList failures = std::exchange(m_startupFailures, {});
    failures.removeDuplicates();
    for (const QString& message : failures)
        m_windows.Dialogs->ShowInformation(message);
}

void Tfm_main::ApplicationEvents1Exception(QObject* /*sender*/, const QString& message)
{
    // A failure that repeats while its box is open (a timer event failing
    // again in the box's own event loop) is shown once, not stacked.
    const bool repeat = m_hookDepth > 0 && message == m_hookMessage;
    ++m_hookDepth;
    m_hookMessage = message;
    if (!repeat)
        m_windows.Dialogs->ShowInformation(message);
    QStringList followUps;
    // A capture that failed while listening has stopped: the window must
    // not go on showing that the input is listened to.
    if (m_state.Listening && m_components.AudioRecord1->GetErrorCode() != 0)
        m_recording->StopListening();
    if (m_state.IsRecording) {
        try {
            m_recording->FailRecording(message);
        } catch (const OperationError& error) {
            followUps << error.message();
        }
    }
    if (m_state.IsPlaying) {
        try {
            m_playback->StopPlaying();
        } catch (const OperationError& error) {
            followUps << error.message();
        }
    }
    for (const QString& text : followUps)
        if (text != message)
            m_windows.Dialogs->ShowInformation(text);
    --m_hookDepth;
}

void Tfm_main::FollowListeningLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_closing)
                Guarded([&] { m_recording->FollowListening(); });
        },
        Qt::QueuedConnection);
}

void Tfm_main::FormClose()
{
    // Nothing listens once the window is closing.
    m_closing = true;
    m_recording->StopListening();
    if (m_state.IsRecording) {
        try {
            m_recording->StopRecording();
        } catch (const OperationError& error) {
            m_windows.Dialogs->ShowInformation(error.message());
        }
    }
    if (m_state.IsPlaying) {
        try {
            m_playback->StopPlaying();
        } catch (const OperationError& error) {
            m_windows.Dialogs->ShowInformation(error.message());
        }
    }
}

void Tfm_main::Skin1MouseMove(QObject*, const SkinObjectRef&, int, int)
{
    if (QGuiApplication::mouseButtons() & Qt::LeftButton)
        DockListWindow();
}

void Tfm_main::MainWindowMoved()
{
    DockListWindow();
}

void Tfm_main::DockListWindow()
{
    const QRect main = m_windows.fm_main->frameGeometry();
    m_windows.fm_list->Handle()->move(main.left(), main.top() + main.height() - WindowPlacement::kListDockOverlap);
}

void Tfm_main::ListFormShow()
{
    QWidget* window = m_windows.fm_list->Handle();
    ISkin& skin = *m_components.Skin1;
    skin.AttachWindow(window);
    skin.ApplyWindowDefinition(window, QString(kListWindowSkin));
    DockListWindow();
}

void Tfm_main::TagFormShow()
{
    QWidget* window = m_windows.fm_id3->Handle();
    ISkin& skin = *m_components.Skin1;
    skin.AttachWindow(window);
    skin.ApplyWindowDefinition(window, QString(kTagWindowSkin));
    // Centred on the main window, inside the screen that one is on.
    const QWidget* main = m_windows.fm_main;
    const QScreen* screen = main->screen();
    window->move(WindowPlacement::CentreInside(WindowPlacement::Frame(window->frameGeometry(), window->geometry()),
                                               WindowPlacement::Frame(main->frameGeometry(), main->geometry()),
                                               screen ? screen->availableGeometry() : QRect())
                     .topLeft());
    m_tagEditor->FormShow();
}

void Tfm_main::ListWindowShown(bool spontaneous)
{
    m_state.ListWindowOpen = true;
    m_listHiddenWithMain = false;
    if (!spontaneous)
        ListFormShow();
}

void Tfm_main::ListWindowHidden()
{
    if (m_hidingListWithMain)
        return;
    m_state.ListWindowOpen = false;
    m_listHiddenWithMain = false;
}

void Tfm_main::MainWindowMinimised(bool minimised)
{
    QWidget* list = m_windows.fm_list->Handle();
    if (!minimised) {
        // Shown by the program: docked under the main window again.
        if (std::exchange(m_listHiddenWithMain, false))
            list->show();
        return;
    }
    // Hidden rather than minimised, so that it does not wait in the task bar
    // on its own.
    if (!m_state.ListWindowOpen || !list->isVisible())
        return;
    m_hidingListWithMain = true;
    list->hide();
    m_hidingListWithMain = false;
    m_listHiddenWithMain = true;
}

void Tfm_main::TagWindowShown(bool spontaneous)
{
    m_state.TagWindowOpen = true;
    if (!spontaneous)
        TagFormShow();
}

void Tfm_main::TagWindowHidden()
{
    m_state.TagWindowOpen = false;
}
