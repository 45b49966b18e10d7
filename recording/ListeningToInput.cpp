// SPDX-License-Identifier: GPL-3.0-or-later
// The recording session listening to the input while idle: the capture runs
// in the next recording's format, and a recording started by hand takes it
// over with the pre-record kept before the key.
#include "engine/Dialogs.h"
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "recording/FormatSetup.h"
#include "recording/OutputNames.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsIni.h"

#include <algorithm>

namespace {

// Setting the next recording's format up ahead of it asks nothing and
// shows nothing: a refused format is told when the recording starts.
class QuietDialogs final : public IDialogs {
public:
    void ShowInformation(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString GetSaveFileName(const QString&, const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&, const QString&) override { return {}; }
    void OpenUrl(const QString&) override {}
    void OpenFolder(const QString&) override {}
};

} // namespace

void RecordingSession::FollowListening()
{
    const MainWindowState& state = m_with.state;
    if (state.IsRecording || state.RecordPaused || state.IsPlaying || m_starting)
        return;
    if (!m_with.settings.LoadFlag(keys::MonitorEnable, keys::MonitorEnable.used)) {
        StopListening();
        return;
    }
    const PcmFormat format = NextRecordingFormat();
    const int preroll = m_with.settings.LoadInRange(keys::MonitorPreroll);
    const QString device = m_with.capture.GetDeviceName();
    // Listening as asked already: its pre-record is kept.
    if (m_monitor.Listening() && m_monitor.Format() == format && m_monitor.PrerollSeconds() == preroll
        && m_listenedDevice == device)
        return;
    StopListening();
    try {
        StartCaptureIn(format);
    } catch (const OperationError& error) {
        m_with.capture.StopCapture();
        throw OperationError(QStringLiteral("Cannot listen to the input: %1").arg(error.message()));
    }
    if (m_with.capture.GetErrorCode() != 0) {
        m_with.capture.StopCapture();
        throw OperationError(QStringLiteral("Cannot listen to the input: the capture did not start."));
    }
    m_listenedDevice = device;
    m_monitor.Began(format, preroll);
}

void RecordingSession::StopListening()
{
    if (!m_monitor.Listening())
        return;
    m_with.capture.StopCapture();
    // What was captured and not taken is no recording's: it must not lead
    // the next capture.
    DiscardCaptured();
    m_monitor.Ended();
}

PcmFormat RecordingSession::NextRecordingFormat()
{
    QuietDialogs quiet;
    SettingsIni& settings = m_with.settings;
    FormatSetup setup{settings, m_with.writer, m_with.mp3, quiet, [](const QString&) {}};
    // A refused choice leaves the writer's last format, which is as good to
    // listen in.
    setup.Configure(OutputFormatFromStored(settings.LoadInt(keys::OutputFormat, keys::OutputFormat.used)),
                    settings.LoadFlag(keys::OutputName, keys::OutputName.used));
    return {m_with.writer.GetPcmFormatFirst(), m_with.writer.GetPcmFormatSecond()};
}

// The recording's file is open: with the input listened to in its format
// and a pre-record kept, the capture goes on into the file, the pre-record
// first, and the file's time counts it. False leaves the capture to start.
bool RecordingSession::TakeOverListening()
{
    if (!m_monitor.Listening() || !m_monitor.KeepsPreroll())
        return false;
    const PcmFormat format{m_with.writer.GetPcmFormatFirst(), m_with.writer.GetPcmFormatSecond()};
    if (!(m_monitor.Format() == format))
        return false;
    MainWindowState& state = m_with.state;
    const qint64 taken = m_monitor.FramesTaken();
    const AudioBlock lead = m_monitor.TakePreroll();
    m_monitor.Ended();
    const qint64 leadFrames = static_cast<qint64>(lead.size()) / std::max(format.second, 1);
    // The capture counts from when listening began; the file from its
    // pre-record, followed by what the capture has not handed over yet.
    state.SampleBase = leadFrames - taken;
    state.SampleCount = leadFrames;
    if (!lead.empty())
        TakeRecordedBlock(lead);
    return true;
}
