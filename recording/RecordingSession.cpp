#include "recording/RecordingSession.h"

#include "engine/Dialogs.h"
#include "mainwindow/DisplayTexts.h"
#include "recording/FormatSetup.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "recording/OutputNames.h"
#include "settings/SettingsIni.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kOutput = QStringLiteral("output");
constexpr int kBlockMilliseconds = 300;

} // namespace

RecordingSession::RecordingSession(Parts parts) : m_parts(parts) {}

void RecordingSession::StartRecording()
{
    MainWindowState& state = m_parts.state;
    if (!state.IsRecording && !state.RecordPaused && ApplySettings)
        ApplySettings();
    if (state.RecordPaused) {
        state.RecordPaused = false;
        m_parts.capture.StartCapture();
        return;
    }
    if (state.IsRecording)
        return;
    if (state.IsPlaying) {
        m_parts.dialogs.ShowInformation(QStringLiteral("Please stop playing first."));
        return;
    }

    const bool customName = m_parts.settings.LoadFlag(kOutput, QStringLiteral("name"), false);
    if (!ChooseFileName(customName))
        return;

    if (m_parts.writer.IsOpen())
        m_parts.writer.CloseFile();
    if (QFileInfo::exists(state.RecordFileName)) {
        const QString question = QFileInfo(state.RecordFileName).fileName() + QStringLiteral("File has existed. Overwrite?");
        if (!m_parts.dialogs.AskYesNo(question)) {
            state.SampleBase = 0;
            state.RecordPaused = false;
            state.IsRecording = false;
            state.AddingRecording = false;
            return;
        }
        QFile existing(state.RecordFileName);
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    }

    m_parts.writer.CreateForWriting(state.RecordFileName, 0);
    state.SampleCount = 0;
    state.IsRecording = true;
    state.RecordPaused = false;
    m_parts.display.ShowInfoDisplay(true);
    m_parts.display.SetText(QStringLiteral("s_filename"), DisplayFileName(state.RecordFileName));
    const int first = m_parts.writer.GetPcmFormatFirst();
    const int second = m_parts.writer.GetPcmFormatSecond();
    m_parts.capture.SetPcmFormat(first, second);
    m_parts.capture.SetBlockSize(static_cast<int>(m_parts.capture.DurationToSamples(kBlockMilliseconds)));
    m_parts.capture.StartCapture();
    if (m_parts.capture.GetErrorCode() != 0)
        StopRecording();
}

// Names the file and configures the writer for the stored format; false when
// the user cancelled or the codec refused the format.
bool RecordingSession::ChooseFileName(bool customName)
{
    MainWindowState& state = m_parts.state;
    SettingsIni& settings = m_parts.settings;
    FormatSetup setup{settings, m_parts.writer, m_parts.mp3, m_parts.display, m_parts.dialogs};

    if (customName) {
        const OutputFormat shown = OutputFormatFromStored(settings.LoadInt(kOutput, QStringLiteral("format"), 0));
        const QString chosen = m_parts.dialogs.GetSaveFileName(SaveDialogFilter(shown));
        if (chosen.isEmpty())
            return false;
        const OutputFormat format = OutputFormatFromStored(settings.LoadInt(kOutput, QStringLiteral("format"), 0));
        state.RecordFileName = CustomFileName(chosen, format);
        return setup.Configure(format, true);
    }

    const QString directory = settings.LoadText(kOutput, QStringLiteral("dir"), DefaultOutputDirectory());
    // Missing parents too; a directory that cannot be made shows up as the
    // writer's failure to create the file, with the reason.
    QDir().mkpath(directory);
    const OutputFormat format = OutputFormatFromStored(settings.LoadInt(kOutput, QStringLiteral("format"), 0));
    state.RecordFileName = directory + QDir::separator() + DateTimeFileName(Now()) + FormatExtension(format);
    return setup.Configure(format, false);
}

void RecordingSession::ToggleRecordPause()
{
    MainWindowState& state = m_parts.state;
    if (!state.RecordPaused) {
        state.SampleBase = state.SampleCount;
        m_parts.capture.StopCapture();
    } else {
        m_parts.capture.StartCapture();
    }
    state.RecordPaused = !state.RecordPaused;
}

void RecordingSession::StopRecording()
{
    MainWindowState& state = m_parts.state;
    // Whatever fails below, the session ends: an error must not leave the
    // program believing it still records.
    try {
        state.SampleBase = 0;
        m_parts.capture.StopCapture();
        m_parts.writer.CloseFile();
        state.AddingRecording = true;
        if (state.IsRecording || state.RecordPaused) {
            if (AddListEntries)
                AddListEntries();
            if (WriteRecordingTags)
                WriteRecordingTags(state.RecordFileName);
        }
    } catch (...) {
        ResetAfterStop();
        throw;
    }
    ResetAfterStop();
}

void RecordingSession::ResetAfterStop()
{
    MainWindowState& state = m_parts.state;
    state.IsRecording = false;
    state.AddingRecording = false;
    state.RecordPaused = false;
    m_parts.display.SetText(QStringLiteral("s_time"), kResetTimeText);
    m_parts.display.ShowInfoDisplay(false);
}
