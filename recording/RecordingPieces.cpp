// SPDX-License-Identifier: GPL-3.0-or-later
// The sound of a recording on its way into its files: cut where a limit
// stops it, and split into parts where the settings ask, each part
// completed, listed and tagged as a recording is.
#include "engine/OperationError.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "mainwindow/MainWindowState.h"
#include "playback/RecordingTags.h"
#include "playback/RecordingsList.h"
#include "recording/OutputNames.h"
#include "recording/RecordingSession.h"
#include "recording/SoundActivation.h"

#include <QDir>
#include <QFileInfo>

void RecordingSession::TakeRecordedBlock(const AudioBlock& block)
{
    if (!WriteSound(block))
        StopAtLimit();
}

void RecordingSession::SetUpLimits(const QDateTime& firstFrame)
{
    m_limits.reset();
    if (!m_limitSettings.Any())
        return;
    m_limits.emplace(m_limitSettings, m_with.writer.GetPcmFormatFirst(), m_with.writer.GetFrameGranule());
    m_limits->Begin(firstFrame);
}

// Writes the block into the recording's files, cut and split as the limits
// say; false when a limit ends the recording (or the burst) within it, the
// rest of the block left out.
bool RecordingSession::WriteSound(const AudioBlock& block)
{
    if (!m_limits) {
        m_with.writer.WriteBlock(block);
        m_fileValues += static_cast<qint64>(block.size());
        return true;
    }
    const int channels = std::max(m_with.writer.GetPcmFormatSecond(), 1);
    qint64 frames = static_cast<qint64>(block.size()) / channels;
    auto rest = block.begin();
    for (;;) {
        const QString& file = m_with.state.RecordFileName;
        const qint64 before = QFileInfo(file).size();
        const RecordingLimits::Cut cut = m_limits->Next(frames, before);
        if (cut.frames > 0) {
            if (cut.frames == frames && rest == block.begin())
                m_with.writer.WriteBlock(block);
            else
                m_with.writer.WriteBlock(AudioBlock(rest, rest + cut.frames * channels));
            m_limits->Wrote(cut.frames, QFileInfo(file).size() - before);
            m_fileValues += cut.frames * channels;
            rest += cut.frames * channels;
            frames -= cut.frames;
        }
        switch (cut.then) {
        case RecordingLimits::Then::Go: return true;
        case RecordingLimits::Then::Stop: return false;
        case RecordingLimits::Then::Split: SplitFile(); break;
        }
    }
}

// The part written so far is completed, listed and tagged; the sound goes
// on in the next one, named as a new recording would be at its first
// frame. A next part that cannot be created ends the recording as a failed
// write does, every finished part whole and listed.
void RecordingSession::SplitFile()
{
    MainWindowState& state = m_with.state;
    const QString finished = state.RecordFileName;
    const qint64 partFrames = FileFrames();
    bool listed = false;
    const auto endSession = [&] {
        m_with.capture.StopCapture();
        DiscardCaptured();
        ResetAfterStop(finished, listed);
    };
    try {
        FinishFile(FileCause::Split);
        listed = true;
        m_limits->Split(QFileInfo(finished).size());
        state.RecordFileName = LaterFileName(m_limits->PieceBegun());
        // Nobody is asked: a taken name takes the next free number.
        CreateRecordingFile(StartedBy::Rule);
    } catch (const OperationError& error) {
        m_events.Publish(&RecordingObserver::RecordingFailed, error.message());
        endSession();
        throw;
    } catch (...) {
        endSession();
        throw;
    }
    BeginFile();
    if (m_track > 0)
        ++m_track;
    // The display's time follows the part being written.
    state.SampleBase -= partFrames;
    state.SampleCount -= partFrames;
    m_events.Publish(&RecordingObserver::RecordingStarted, state.RecordFileName);
    m_events.Publish(&RecordingObserver::RecordingFileBegun, state.RecordFileName, FileCause::Split);
}

// A later file of the recording (a burst's, a split's next one): a name the
// user chose is numbered (" (2)", " (3)"… by the creation); otherwise the
// date and time of its first frame.
QString RecordingSession::LaterFileName(const QDateTime& firstFrame) const
{
    if (m_customName)
        return m_partsName;
    const QFileInfo first(m_partsName);
    return first.path() + QDir::separator() + DateTimeFileName(firstFrame) + "." + first.suffix();
}

// The file being written is complete: listed and tagged as a recording is.
void RecordingSession::FinishFile(FileCause by)
{
    MainWindowState& state = m_with.state;
    const QString file = state.RecordFileName;
    FinishMarkers();
    m_with.writer.CloseFile();
    state.AddingRecording = true;
    try {
        m_with.list.AddListEntries();
        WriteRecordingTags(m_with.settings, m_with.information, file, m_track);
    } catch (...) {
        state.AddingRecording = false;
        throw;
    }
    state.AddingRecording = false;
    m_events.Publish(&RecordingObserver::RecordingFileDone, file, FileMilliseconds(), by);
}

// When the duration limit will stop the recording, sound going on from
// `from` (now, or a burst's first frame).
void RecordingSession::TellStopTime(const QDateTime& from)
{
    const qint64 left = m_limits ? m_limits->FramesLeft() : -1;
    m_events.Publish(&RecordingObserver::RecordingStopsAt,
                     left < 0 ? QDateTime() : from.addMSecs(m_with.capture.SamplesToDuration(left)));
}

qint64 RecordingSession::FileFrames() const
{
    return m_fileValues / std::max(m_with.writer.GetPcmFormatSecond(), 1);
}

qint64 RecordingSession::FileMilliseconds() const
{
    return m_with.capture.SamplesToDuration(FileFrames());
}

// A limit is reached: what the capture still holds lies past it.
void RecordingSession::StopAtLimit()
{
    m_with.capture.StopCapture();
    DiscardCaptured();
    StopRecording(FileCause::Limit);
}

void RecordingSession::DiscardCaptured()
{
    while (!m_with.capture.TakeRemainingBlock().empty()) {}
}
