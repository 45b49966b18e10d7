// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/RecordingsList.h"

#include "engine/Dialogs.h"
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "mainwindow/DisplayTexts.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "playback/ListEntries.h"
#include "playback/PlaybackSession.h"

#include <QFileInfo>
#include <QLocale>

namespace {

// The day a file was made, as design.md maps it: its birth time where the
// file system keeps one, else its last change; empty when neither can be
// read (the file went away, or its times are hidden from us).
QString CreationDate(const QString& path)
{
    const QFileInfo info(path);
    // Where the file system keeps no birth time, `birthTime` is invalid and the last change is
    // used.
    QDateTime made = info.birthTime();
    if (!made.isValid())
        made = info.lastModified();
    // Local time, day-month-year with two digits for day and month.
    return made.isValid() ? made.toLocalTime().toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

} // namespace

// Each pair is a description, a '|' and its ';'-separated patterns, and pairs are also separated
// by '|'.
const QString RecordingsList::kOpenFilter =
    QStringLiteral("All Supported Files|*.mp3;*.wav;*.wma;*.ogg;*.raw|MP3 Files(*.mp3)|*.mp3|WAV Files(*.wav)|*.wav|"
                   "WMA Files(*.wma)|*.wma|OGG Files(*.ogg)|*.ogg|RAW files (*.raw)|*.raw");

RecordingsList::RecordingsList(Collaborators with) : m_with(with) {}

void RecordingsList::AddListEntries()
{
    const MainWindowState& state = m_with.state;
    // A recording being handed over is added whatever `IsRecording` and `IsPlaying` say; only the
    // file dialog waits for both to be off.
    if (state.AddingRecording)
        AddRecording();
    else if (!state.IsRecording && !state.IsPlaying)
        AddChosenFiles();
}

void RecordingsList::AddRecording()
{
    const QString& path = m_with.state.RecordFileName;
    // The length is the main display's `s_time` text, not probed from the file. The date comes
    // from `Now` in the system's short format, unlike the dd-MM-yyyy creation date of added files.
    m_with.lv.AddItem({QFileInfo(path).fileName(), m_with.display.Text(MainObject::s_time),
                       QLocale::system().toString(Now().date(), QLocale::ShortFormat), path});
    SelectOnly(m_with.lv, m_with.lv.Count() - 1);
    Keep();
}

void RecordingsList::AddChosenFiles()
{
    AddFiles(m_with.dialogs.GetOpenFileNames(kOpenFilter, OutputFolder()));
}

int RecordingsList::AddFiles(const QStringList& files)
{
    // Returns 0 without touching the list, the selection or the store.
    if (files.isEmpty() || m_with.state.IsRecording || m_with.state.IsPlaying)
        return 0;
    const int oldCount = m_with.lv.Count();
    for (const QString& file : files) {
        qint64 milliseconds = 0;
        try {
            m_with.probe.OpenForReading(file, 0, 1);
            milliseconds = m_with.probe.GetDuration();
            m_with.probe.CloseFile();
        } catch (const OperationError&) {
            // Closes again after a failed open or read so the probe starts the next file closed; a
            // second failure is swallowed so the loop goes on.
            try {
                m_with.probe.CloseFile();
            } catch (const OperationError&) {
                // Nothing of this file is kept either way.
            }
            m_with.dialogs.ShowInformation(QStringLiteral("Read ") + file + QStringLiteral(" error!!"));
            continue;
        }
        m_with.lv.AddItem({QFileInfo(file).fileName(), TimeText(milliseconds), CreationDate(file), file});
    }
    const int added = m_with.lv.Count() - oldCount;
    // With 3 entries and 2 files read, rows 3 and 4 are added and row 3 is selected. When none are
    // added, -1 is passed.
    SelectOnly(m_with.lv, added > 0 ? oldCount : -1);
    // Runs even when nothing was added, so listeners and the store see the list each time.
    Keep();
    return added;
}

void RecordingsList::DeleteSelectedEntries()
{
    if (m_with.state.IsRecording || m_with.state.IsPlaying)
        return;
    ListViewControl& lv = m_with.lv;
    // The row only advances when it was kept, since a delete moves the later rows up one.
    for (int row = 0; row < lv.Count();) {
        if (lv.Selected(row))
            lv.Delete(row);
        else
            ++row;
    }
    Keep();
}

void RecordingsList::ClearList()
{
    // Unlike removing selected entries, clearing is not held back by an open recording or
    // playback.
    m_with.lv.Clear();
    Keep();
}

void RecordingsList::OpenContainingFolder()
{
    const int row = FirstSelected(m_with.lv);
    if (row < 0)
        return;
    const QString folder = QFileInfo(m_with.lv.Text(row, kPathColumn)).path();
    if (!QFileInfo(folder).isDir()) {
        m_with.dialogs.ShowInformation(QStringLiteral("The folder %1 is gone.").arg(folder));
        return;
    }
    m_with.dialogs.OpenFolder(folder);
}

QString RecordingsList::Restore(ListStore store)
{
    m_store = std::move(store);
    const ListStore::Loaded loaded = m_store.Load();
    for (QStringList texts : loaded.entries) {
        // The mark goes on the shown name only; `Keep` strips it before saving.
        if (!QFileInfo::exists(texts.value(kPathColumn)))
            texts[kNameColumn] += kMissingMark;
        m_with.lv.AddItem(texts);
    }
    // Publishes without saving, so loading never rewrites the store.
    PublishEntries();
    return loaded.problem;
}

// Tells the listeners, then saves the entries as they were added: a missing
// mark is shown, not kept.
void RecordingsList::Keep()
{
    PublishEntries();
    const ListViewControl& lv = m_with.lv;
    std::vector<QStringList> entries;
    for (int row = 0; row < lv.Count(); ++row) {
        QString name = lv.Text(row, kNameColumn);
        const QString path = lv.Text(row, kPathColumn);
        // Only a name that is exactly the file name plus the mark is stripped; a name with the
        // mark elsewhere is saved as shown.
        if (const QString fileName = QFileInfo(path).fileName(); name == fileName + kMissingMark)
            name = fileName;
        entries.push_back({name, lv.Text(row, kTimeColumn), lv.Text(row, kDateColumn), path});
    }
    try {
        m_store.Save(entries);
    } catch (const OperationError& error) {
        // `exchange` returns the old flag, so only the first failure is shown and later ones are
        // silent.
        if (!std::exchange(m_keepFailureTold, true))
            m_with.dialogs.ShowInformation(error.message());
    }
}

void RecordingsList::PublishEntries()
{
    QStringList paths;
    for (int row = 0; row < m_with.lv.Count(); ++row)
        paths << m_with.lv.Text(row, kPathColumn);
    // Listeners get every path, in row order.
    m_events.Publish(&ListObserver::EntriesChanged, paths);
}

void RecordingsList::lvDblClick()
{
    // Stops an open playback first so that `StartPlaying` starts anew.
    if (m_with.state.IsPlaying)
        m_with.playback.StopPlaying();
    m_with.playback.StartPlaying();
}
