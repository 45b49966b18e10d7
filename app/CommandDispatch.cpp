#include "app/CommandDispatch.h"

#include "engine/Dialogs.h"
#include "settings/ISetWindow.h"
#include "settings/SettingsIni.h"
#include "app/Tfm_main.h"

#include <QLocale>
#include <array>

namespace {

const QString kStopPlayingFirst = QStringLiteral("Please stop playing first.");

QString TimeText(const QDateTime& value)
{
    return QLocale::system().toString(value.time(), SettingsIni::TimeFormat(QLocale::system()));
}

QString DateText(const QDateTime& value)
{
    return QLocale::system().toString(value.date(), SettingsIni::DateFormat(QLocale::system()));
}

} // namespace

CommandDispatch::CommandDispatch(Tfm_main& main) : m_main(main) {}

void CommandDispatch::Skin1Click(QObject* /*sender*/, const SkinObjectRef& source)
{
    if (source)
        Execute(source->Name());
}

void CommandDispatch::Execute(const QString& command)
{
    Tfm_main& main = m_main;
    MainWindowState& state = main.State();
    IDialogs& dialogs = main.Dialogs();
    using Action = std::function<void()>;
    const Action stopWhatIsOpen = [&] {
        if (state.IsRecording)
            main.StopRecording();
        if (state.IsPlaying)
            main.StopPlaying();
    };
    const Action toggleList = [&] { main.ToggleListWindow(); };
    const Action showWebPage = [&] { dialogs.OpenUrl(Tfm_main::kWebPage); };
    struct Row {
        const char* name;
        Action action;
    };
    const std::array<Row, 25> rows{{
        {"recorder", [&] { main.StartRecording(); }},
        {"pause", [&] {
             if (state.IsPlaying)
                 main.TogglePlayPause();
             if (state.IsRecording)
                 main.ToggleRecordPause();
         }},
        {"recordpause", [&] {
             if (state.IsRecording)
                 main.ToggleRecordPause();
             if (state.IsPlaying)
                 main.TogglePlayPause();
         }},
        {"recordstop", stopWhatIsOpen},
        {"stop", stopWhatIsOpen},
        {"add", [&] {
             if (state.IsPlaying)
                 dialogs.ShowInformation(kStopPlayingFirst);
             main.AddListEntries();
         }},
        {"play", [&] { main.StartPlaying(); }},
        {"list", toggleList},
        {"relist", toggleList},
        {"set", [&] {
             if (!state.IsPlaying && !state.IsRecording && !state.PlayPaused && !state.RecordPaused)
                 main.ToggleSettingsWindow();
         }},
        {"tag", [&] { main.ToggleTagWindow(); }},
        {"clear", [&] {
             if (state.IsPlaying)
                 dialogs.ShowInformation(kStopPlayingFirst);
             else
                 main.ClearList();
         }},
        {"web", showWebPage},
        {"list_add", [&] { main.AddListEntries(); }},
        {"del", [&] {
             if (state.IsPlaying)
                 dialogs.ShowInformation(kStopPlayingFirst);
             else
                 main.DeleteSelectedEntries();
         }},
        {"default", [&] { main.ResetSettings(); }},
        {"ok", [&] { main.ApplySettings(); }},
        {"cancel", [&] { main.CloseSettingsWindow(); }},
        {"help", showWebPage},
        {"back", [&] { main.PlayPrevious(); }},
        {"next", [&] { main.PlayNext(); }},
        {"spb1", [&] { main.SetSoundSwitch(false); }},
        {"spb2", [&] { main.SetSoundSwitch(true); }},
        {"id3ok", [&] { main.TagWindowOk(); }},
        {"id3cancel", [&] { main.TagWindowCancel(); }},
    }};
    for (const Row& row : rows) {
        if (command == QLatin1String(row.name)) {
            row.action();
            return;
        }
    }
}

void CommandDispatch::HotKey(int keyIndex)
{
    Tfm_main& main = m_main;
    MainWindowState& state = main.State();
    SettingsIni& settings = main.Settings();
    const QString hot = QStringLiteral("hot");
    // A stored -1 (a typed text that matched no key) is no key at all.
    auto is = [&](const char* key, int defaultIndex) {
        const int stored = settings.LoadInt(hot, QString::fromLatin1(key), defaultIndex);
        return stored >= 0 && stored == keyIndex;
    };
    if (is("rec", 6))
        main.StartRecording();
    if (is("play", 7))
        main.StartPlaying();
    if (is("pause", 8)) {
        if (state.IsRecording)
            main.ToggleRecordPause();
        if (state.IsPlaying)
            main.TogglePlayPause();
    }
    if (is("stop", 9)) {
        main.StopRecording();
        main.StopPlaying();
    }
}

void CommandDispatch::ScheduleCheck(const QDateTime& now)
{
    const ISetWindow& set = m_main.SetWindow();
    const int mode = set.ScheduleMode();
    if (mode != 1 && mode != 2)
        return;
    const QString nowTime = TimeText(now);
    const bool dayMatches = mode == 1 || DateText(now) == DateText(set.date_time());
    // The second this check stands for, so each action fires once in it.
    const QString second = DateText(now) + QLatin1Char(' ') + nowTime;

    if (dayMatches && nowTime == TimeText(set.Begintime()) && m_beginFired != second) {
        m_beginFired = second;
        m_main.StartRecording();
    }
    if (dayMatches && nowTime == TimeText(set.endtime()) && m_main.State().IsRecording && m_endFired != second) {
        m_endFired = second;
        m_main.StopRecording();
    }
}
