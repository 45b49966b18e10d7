// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandDispatch.h"

#include "app/WindowToggles.h"
#include "engine/Dialogs.h"
#include "engine/OperationError.h"
#include "mainwindow/MainWindowState.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "playback/TagEditor.h"
#include "recording/RecordingSchedule.h"
#include "recording/RecordingSession.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"

namespace {

const QString kStopPlayingFirst = QStringLiteral("Please stop playing first.");

} // namespace

// m_rows is initialised after m_targets because it is declared after it. BuildRows reads m_targets
// and captures this, so it needs m_targets already set.
CommandDispatch::CommandDispatch(Targets targets) : m_targets(targets), m_rows(BuildRows()) {}

// Each stop runs only when its state flag says that side is open. So "recordstop" or "stop" with
// nothing open calls neither session.
void CommandDispatch::StopWhatIsOpen()
{
    if (m_targets.state.IsRecording)
        m_targets.recording.StopRecording();
    if (m_targets.state.IsPlaying)
        m_targets.playback.StopPlaying();
}

// The click table, in the order names are tried.
std::vector<CommandDispatch::Row> CommandDispatch::BuildRows()
{
    MainWindowState& state = m_targets.state;
    IDialogs& dialogs = m_targets.dialogs;
    RecordingSession& recording = m_targets.recording;
    PlaybackSession& playback = m_targets.playback;
    RecordingsList& list = m_targets.list;
    WindowToggles& windows = m_targets.windows;
    // "recordstop" and "stop" share this one action, so both names do exactly the same.
    const auto stopWhatIsOpen = [this] { StopWhatIsOpen(); };
    const auto toggleList = [&windows] { windows.ToggleListWindow(); };
    const auto showWebPage = [&dialogs] { dialogs.OpenUrl(kWebPage); };
    // Wraps an action so that, while IsPlaying is set, the user gets kStopPlayingFirst instead and
    // the action does not run. The wrapper keeps its own copy of the action. Used for "clear" and
    // "del".
    const auto refuseWhilePlaying = [&state, &dialogs](std::function<void()> action) {
        return [&state, &dialogs, action] {
            if (state.IsPlaying)
                dialogs.ShowInformation(kStopPlayingFirst);
            else
                action();
        };
    };
    // A settings file that cannot be written is reported and stops nothing
    // else: a recording or playback that runs goes on.
    auto reportingWriteFailure = [&dialogs](std::function<void()> action) {
        // Only OperationError is caught here; any other exception still leaves the click. Used for
        // "ok" and "id3ok".
        return [&dialogs, action] {
            try {
                action();
            } catch (const OperationError& error) {
                dialogs.ShowInformation(error.message());
            }
        };
    };
    using L = QLatin1StringView;
    // Execute tries these rows in this order and runs the first one whose name matches. A name
    // listed twice would only ever reach its first row.
    return {
        {L("recorder"), [&recording] { recording.StartRecording(); }},
        {L("pause"),
         [&] {
             // "pause" toggles playback before recording, while "recordpause" toggles recording
             // first. With both open, both toggle either way.
             if (state.IsPlaying)
                 playback.TogglePlayPause();
             if (state.IsRecording)
                 recording.ToggleRecordPause();
         }},
        {L("recordpause"),
         [&] {
             if (state.IsRecording)
                 recording.ToggleRecordPause();
             if (state.IsPlaying)
                 playback.TogglePlayPause();
         }},
        {L("recordstop"), stopWhatIsOpen},
        {L("mark"), [&recording] { recording.Mark(); }},
        {L("stop"), stopWhatIsOpen},
        {L("add"),
         [&] {
             // The add itself adds nothing while playback is open.
             if (state.IsPlaying)
                 dialogs.ShowInformation(kStopPlayingFirst);
             list.AddListEntries();
         }},
        {L("play"), [&playback] { playback.StartPlaying(); }},
        {L("list"), toggleList},
        {L("relist"), toggleList},
        {L("set"),
         [&] {
             // The settings window toggles only when both sessions are idle and unpaused. For
             // example, a paused playback with IsPlaying clear still blocks it through PlayPaused.
             if (!state.IsPlaying && !state.IsRecording && !state.PlayPaused && !state.RecordPaused)
                 windows.ToggleSettingsWindow();
         }},
        {L("tag"), [&windows] { windows.ToggleTagWindow(); }},
        {L("clear"), refuseWhilePlaying([&list] { list.ClearList(); })},
        {L("web"), showWebPage},
        {L("list_add"), [&list] { list.AddListEntries(); }},
        {L("del"), refuseWhilePlaying([&list] { list.DeleteSelectedEntries(); })},
        {L("default"), [this] { m_targets.settingsDialog.ResetSettings(); }},
        {L("ok"), reportingWriteFailure([this] { m_targets.settingsDialog.ApplySettings(); })},
        {L("cancel"), [&windows] { windows.CloseSettingsWindow(); }},
        {L("help"), showWebPage},
        {L("back"), [&playback] { playback.PlayPrevious(); }},
        {L("next"), [&playback] { playback.PlayNext(); }},
        {L("spb1"), [&playback] { playback.SetSoundSwitch(false); }},
        {L("spb2"), [&playback] { playback.SetSoundSwitch(true); }},
        {L("id3ok"), reportingWriteFailure([this] { m_targets.tagEditor.Button1Click(); })},
        {L("id3cancel"), [this] { m_targets.tagEditor.Button2Click(); }},
    };
}

// A click with no source object does nothing. Otherwise the clicked object's name is looked up as
// a command.
void CommandDispatch::Skin1Click(QObject* /*sender*/, const SkinObjectRef& source)
{
    if (source)
        Execute(source->Name());
}

QStringList CommandDispatch::CommandNames() const
{
    // One name per row, in row order, so a name shared by several rows would appear once per row.
    QStringList names;
    for (const Row& row : m_rows)
        names << QString(row.name);
    return names;
}

void CommandDispatch::Execute(const QString& command)
{
    // The comparison is exact and case-sensitive. A command matching no row falls through and does
    // nothing.
    for (const Row& row : m_rows) {
        if (command == row.name) {
            row.action();
            return;
        }
    }
}

void CommandDispatch::ApplicationEvents1Message(std::optional<int> keyIndex, const QDateTime& now)
{
    // The hot key runs before the schedule check, so Check sees any state the key just changed.
    if (keyIndex)
        HotKey(*keyIndex);
    // Runs for every message, whether or not a key came with it.
    m_targets.schedule.Check(now);
}

void CommandDispatch::HotKey(int keyIndex)
{
    MainWindowState& state = m_targets.state;
    SettingsIni& settings = m_targets.settings;
    // A stored -1 (a typed text that matched no key) is no key at all.
    auto is = [&](const IntSetting& key) {
        // Each call reads the store afresh, so a changed setting applies from the next press.
        // Example: HotPlay stored as 1 and F2 pressed (index 1) gives true.
        const int stored = settings.LoadInt(key, key.used);
        return stored >= 0 && stored == keyIndex;
    };
    // These are independent checks. A key stored for several actions runs each of them, in the
    // order record, play, pause, stop.
    if (is(keys::HotRec))
        m_targets.recording.StartRecording();
    if (is(keys::HotPlay))
        m_targets.playback.StartPlaying();
    if (is(keys::HotPause)) {
        if (state.IsRecording)
            m_targets.recording.ToggleRecordPause();
        if (state.IsPlaying)
            m_targets.playback.TogglePlayPause();
    }
    if (is(keys::HotStop)) {
        // Unlike the "stop" click, both sessions are told to stop without looking at the state
        // flags.
        m_targets.recording.StopRecording();
        m_targets.playback.StopPlaying();
    }
    // A key that also runs one of the four (kept from an older settings
    // file) keeps that meaning alone.
    if (is(keys::HotMark) && !is(keys::HotRec) && !is(keys::HotPlay) && !is(keys::HotPause) && !is(keys::HotStop))
        m_targets.recording.Mark();
}

void CommandDispatch::OpenFiles(const QStringList& files)
{
    // The list adds nothing while a recording is open.
    if (m_targets.state.IsPlaying)
        m_targets.playback.StopPlaying();
    // AddFiles returns how many files it added. Playback starts only if that is at least one, so
    // an empty or wholly rejected list leaves playback stopped.
    if (m_targets.list.AddFiles(files) > 0)
        m_targets.playback.StartPlaying();
}
