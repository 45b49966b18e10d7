#include "RecordingSession.h"

#include "DisplayTexts.h"
#include "MainDisplay.h"
#include "MainWindowState.h"
#include "TAudioFile2.h"
#include "TAudioRecord2.h"

RecordingSession::RecordingSession(MainWindowState& state, MainDisplay& display, TAudioRecord2& capture,
                                   TAudioFile2& writer)
    : m_state(state), m_display(display), m_capture(capture), m_writer(writer)
{
}

void RecordingSession::StopRecording()
{
    // Whatever fails below, the session ends: an error must not leave the
    // program believing it still records.
    try {
        m_state.SampleBase = 0;
        m_capture.StopCapture();
        m_writer.CloseFile();
        m_state.AddingRecording = true;
        if (m_state.IsRecording || m_state.RecordPaused) {
            if (AddListEntries)
                AddListEntries();
            if (WriteRecordingTags)
                WriteRecordingTags(m_state.RecordFileName);
        }
    } catch (...) {
        ResetAfterStop();
        throw;
    }
    ResetAfterStop();
}

void RecordingSession::ResetAfterStop()
{
    m_state.IsRecording = false;
    m_state.AddingRecording = false;
    m_state.RecordPaused = false;
    m_display.SetText(QStringLiteral("s_time"), kResetTimeText);
    m_display.ShowInfoDisplay(false);
}
