// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingSession.h"

#include "engine/Dialogs.h"
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "playback/RecordingTags.h"
#include "playback/RecordingsList.h"
#include "recording/FormatSetup.h"
#include "recording/NameInUse.h"
#include "recording/OutputNames.h"
#include "recording/SoundActivation.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <exception>

namespace {

const QString kOutputFolderTooLong =
    QStringLiteral("The output folder's path is too long for the settings to keep (%1 characters or more). "
                   "Please choose a folder with a shorter path in the settings.")
        .arg(SettingsIni::kMaxTextLength);

} // namespace

RecordingSession::RecordingSession(Collaborators with) : m_with(with) {}

RecordingSession::~RecordingSession() = default;

void RecordingSession::StartRecording(StartedBy by)
{
    // A start already under way (its save dialog or overwrite question is
    // open) is the one that counts: a second one inside it would share its
    // file name and destroy one of the two recordings.
    if (m_starting)
        return;
    const QScopedValueRollback starting(m_starting, true);
    MainWindowState& state = m_with.state;
    // An unwritable settings file must neither stop nor delay the recording
    // (nor every scheduled one): it records with the store as it stands,
    // and the message comes once the start is over.
    QString saveFailure;
    if (!state.IsRecording && !state.RecordPaused) {
        try {
            m_with.settingsDialog.ApplySettings();
        } catch (const OperationError& error) {
            saveFailure = error.message();
        }
    }
    // Settings that cannot be read at all leave every key at its default:
    // the user is told plainly what the recording then is, with the write
    // failure in the same box.
    if (const QString why = m_with.settings.Unreadable(); !why.isEmpty() && !state.IsRecording && !state.RecordPaused) {
        const OutputFormat format =
            OutputFormatFromStored(m_with.settings.LoadInt(keys::OutputFormat, keys::OutputFormat.used));
        const QString told =
            QStringLiteral("The settings file %1 cannot be read (%2); recording with the defaults: %3 into %4.")
                .arg(m_with.settings.FilePath(), why, FormatExtension(format).mid(1).toUpper(),
                     m_with.settings.LoadText(keys::OutputDir, DefaultOutputDirectory()));
        saveFailure = saveFailure.isEmpty() ? told : told + QLatin1Char('\n') + saveFailure;
    }
    try {
        StartOrResume(by);
    } catch (...) {
        if (!saveFailure.isEmpty())
            m_with.dialogs.ShowInformation(saveFailure);
        throw;
    }
    if (!saveFailure.isEmpty())
        m_with.dialogs.ShowInformation(saveFailure);
}

void RecordingSession::StartOrResume(StartedBy by)
{
    MainWindowState& state = m_with.state;
    if (state.RecordPaused) {
        state.RecordPaused = false;
        if (m_limits)
            m_limits->Resume(Now());
        m_with.capture.StartCapture();
        m_events.Publish(&RecordingObserver::RecordingResumed);
        TellStopTime(Now());
        return;
    }
    if (state.IsRecording)
        return;
    if (state.IsPlaying) {
        m_with.dialogs.ShowInformation(QStringLiteral("Please stop playing first."));
        return;
    }

    // Nobody is there to name an unattended recording: it takes the
    // date-and-time name.
    const bool customName = by == StartedBy::Hand && m_with.settings.LoadFlag(keys::OutputName, keys::OutputName.used);
    if (!ChooseFileName(customName))
        return;

    if (m_with.writer.IsOpen())
        m_with.writer.CloseFile();
    m_customName = customName;
    m_partsName = state.RecordFileName;
    m_startedBy = by == StartedBy::Rule ? FileCause::Schedule : FileCause::Hand;
    // Set while the recording runs, they apply from the next one.
    m_limitSettings = RecordingLimits::Stored(m_with.settings);
    if (m_with.settings.LoadFlag(keys::TriggerEnable, keys::TriggerEnable.used)) {
        Arm();
        return;
    }
    if (!CreateRecordingFile(by)) {
        state.SampleBase = 0;
        state.RecordPaused = false;
        state.IsRecording = false;
        state.AddingRecording = false;
        return;
    }
    state.SampleCount = 0;
    state.IsRecording = true;
    state.RecordPaused = false;
    m_markersMade = 0;
    m_track = m_limitSettings.atMarkers ? 1 : 0;
    BeginFile();
    SetUpLimits(Now());
    m_events.Publish(&RecordingObserver::RecordingStarted, state.RecordFileName);
    m_events.Publish(&RecordingObserver::RecordingFileBegun, state.RecordFileName, m_startedBy);
    // By hand, the recording goes on from the input listened to, with the
    // pre-record before the key.
    if (by == StartedBy::Rule || !TakeOverListening())
        StartCaptureInWriterFormat();
    if (state.IsRecording)
        TellStopTime(Now());
}

void RecordingSession::StartCaptureInWriterFormat()
{
    StopListening();
    StartCaptureIn({m_with.writer.GetPcmFormatFirst(), m_with.writer.GetPcmFormatSecond()});
    if (m_with.capture.GetErrorCode() != 0)
        StopRecording();
}

void RecordingSession::StartCaptureIn(const PcmFormat& format)
{
    m_with.capture.SetPcmFormat(format.first, format.second);
    m_with.capture.SetBlockSize(static_cast<int>(m_with.capture.DurationToSamples(kBlockMilliseconds)));
    m_with.capture.StartCapture();
}

// Creates the file at the recording's name, never writing into anything
// that is already there. By hand the user decides about what holds the
// name; a recording started by a rule takes the next free number instead.
// A name taken between the look and the creation (another copy of the
// program recording in the same second) counts as taken, so there is
// never a second writer on one file. False leaves nothing created.
bool RecordingSession::CreateRecordingFile(StartedBy by)
{
    QString& path = m_with.state.RecordFileName;
    const QString wanted = path;
    for (;;) {
        if (NameInUse::At(path).Taken()) {
            if (by == StartedBy::Rule)
                path = NextFreeName(wanted);
            else if (!ReplaceConfirmed(path))
                return false;
        }
        try {
            m_with.writer.CreateForWriting(path, 0);
            return true;
        } catch (const NameTakenError&) {
            // Taken since the look: look again.
        }
    }
}

// "Yes" stands for what was at the name when the question was asked:
// something that changed while the question was open (another recording
// into the same name, say) is asked about again as it now is. What may
// not be replaced is refused before anything opens it.
bool RecordingSession::ReplaceConfirmed(const QString& path)
{
    for (NameInUse asked = NameInUse::At(path); asked.Taken(); asked = NameInUse::At(path)) {
        if (const QString refusal = asked.Refusal(); !refusal.isEmpty()) {
            m_with.dialogs.ShowInformation(refusal);
            return false;
        }
        if (!m_with.dialogs.AskYesNo(asked.Question()))
            return false;
        if (NameInUse::At(path).Same(asked)) {
            asked.Remove();
            return true;
        }
    }
    return true;
}

// Names the file and configures the writer for the stored format; false when
// the user cancelled or the codec refused the format.
bool RecordingSession::ChooseFileName(bool customName)
{
    MainWindowState& state = m_with.state;
    SettingsIni& settings = m_with.settings;
    FormatSetup setup{settings, m_with.writer, m_with.mp3, m_with.dialogs,
                      [this](const QString& text) { m_events.Publish(&RecordingObserver::RecordingFormat, text); }};

    if (customName) {
        const OutputFormat shown =
            OutputFormatFromStored(settings.LoadInt(keys::OutputFormat, keys::OutputFormat.used));
        const QString chosen = m_with.dialogs.GetSaveFileName(
            SaveDialogFilter(shown), settings.LoadText(keys::OutputDir, DefaultOutputDirectory()));
        if (chosen.isEmpty())
            return false;
        const OutputFormat format =
            OutputFormatFromStored(settings.LoadInt(keys::OutputFormat, keys::OutputFormat.used));
        state.RecordFileName = CustomFileName(chosen, format);
        return setup.Configure(format, true);
    }

    const QString directory = settings.LoadText(keys::OutputDir, DefaultOutputDirectory());
    // A folder the store had to cut is not the one the user chose.
    if (directory.size() >= SettingsIni::kMaxTextLength) {
        m_with.dialogs.ShowInformation(kOutputFolderTooLong);
        return false;
    }
    // Missing parents too; a directory that cannot be made shows up as the
    // writer's failure to create the file, with the reason.
    QDir().mkpath(directory);
    const OutputFormat format = OutputFormatFromStored(settings.LoadInt(keys::OutputFormat, keys::OutputFormat.used));
    state.RecordFileName = directory + QDir::separator() + DateTimeFileName(Now()) + FormatExtension(format);
    return setup.Configure(format, false);
}

void RecordingSession::ToggleRecordPause()
{
    MainWindowState& state = m_with.state;
    // Armed, the sound itself starts and pauses the recording.
    if (state.Armed)
        return;
    if (!state.RecordPaused) {
        state.SampleBase = state.SampleCount;
        m_with.capture.StopCapture();
    } else {
        if (m_limits)
            m_limits->Resume(Now());
        m_with.capture.StartCapture();
    }
    state.RecordPaused = !state.RecordPaused;
    m_events.Publish(state.RecordPaused ? &RecordingObserver::RecordingPaused : &RecordingObserver::RecordingResumed);
    if (!state.RecordPaused)
        TellStopTime(Now());
}

void RecordingSession::FailRecording(const QString& message)
{
    m_events.Publish(&RecordingObserver::RecordingFailed, message);
    StopRecording(FileCause::Failure);
}

void RecordingSession::StopRecording(FileCause by)
{
    MainWindowState& state = m_with.state;
    // Armed, a file is open only while a burst records (or, pausing between
    // bursts, since the first one).
    const bool open = (state.IsRecording || state.RecordPaused) && (!state.Armed || m_with.writer.IsOpen());
    const bool sounding = open && !state.ArmedWaiting;
    QString file = open ? state.RecordFileName : QString();
    bool listed = false;
    // Whatever fails below, the session ends: an error must not leave the
    // program believing it still records.
    try {
        state.SampleBase = 0;
        // Listening runs only while no recording is open: its capture is
        // none of a stop's business.
        if (!m_monitor.Listening())
            m_with.capture.StopCapture();
        // The sound since the last whole block (and any block not yet taken)
        // belongs to the recording: it goes in before the file is completed.
        // If it cannot be written, the file is still completed and listed
        // with what it holds, and the failure reported after that.
        std::exception_ptr tailFailure;
        if (sounding) {
            try {
                // A burst's last moments, not yet judged, come first. The
                // tail is cut and split as any sound is; past a limit it is
                // let go.
                bool going = true;
                if (AudioBlock unsettled = m_armed ? m_armed->TakeUnsettled() : AudioBlock(); !unsettled.empty())
                    going = WriteSound(unsettled);
                for (AudioBlock block = m_with.capture.TakeRemainingBlock(); going && !block.empty();
                     block = m_with.capture.TakeRemainingBlock())
                    going = WriteSound(block);
                if (!going)
                    DiscardCaptured();
            } catch (...) {
                tailFailure = std::current_exception();
            }
            // A split in the tail that could not create its part has ended
            // the session, its finished parts listed.
            if (tailFailure && !state.IsRecording)
                std::rethrow_exception(tailFailure);
        }
        // The tail may have gone on in a new part.
        if (open) {
            file = state.RecordFileName;
            FinishMarkers();
        }
        m_with.writer.CloseFile();
        state.AddingRecording = true;
        if (open) {
            m_with.list.AddListEntries();
            listed = true;
            WriteRecordingTags(m_with.settings, m_with.information, file, m_track);
            m_events.Publish(&RecordingObserver::RecordingFileDone, file, FileMilliseconds(), by);
        }
        if (tailFailure)
            std::rethrow_exception(tailFailure);
    } catch (...) {
        if (state.IsRecording || state.RecordPaused)
            ResetAfterStop(file, listed);
        throw;
    }
    ResetAfterStop(file, listed);
}

void RecordingSession::ResetAfterStop(const QString& file, bool listed)
{
    MainWindowState& state = m_with.state;
    state.IsRecording = false;
    state.AddingRecording = false;
    state.RecordPaused = false;
    state.Armed = false;
    state.ArmedWaiting = false;
    m_armed.reset();
    m_limits.reset();
    m_events.Publish(&RecordingObserver::RecordingStopped, file, listed);
}
