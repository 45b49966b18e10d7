// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ObserverList.h"
#include "mainwindow/RecordingObserver.h"

#include "engine/AudioBlock.h"
#include "recording/InputMonitor.h"
#include "recording/RecordingLimits.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class IDialogs;
class RecordingsList;
class SettingsDialog;
class SettingsIni;
class SoundActivation;
class TAudioInformation2;
class TAudioFile2;
class TAudioFile2LameEnc;
class TAudioRecord2;
struct MainWindowState;

// One recording from start to stop: capture from AudioRecord1 into the file
// written by AudioFileWrite, named by date and time or by the user. It writes
// the recording's fields of the main-window state and publishes each change
// to its listeners (the main display among them) at the moment it happens.
class RecordingSession {
public:
    // What a recording uses; all outlive the session.
    struct Collaborators {
        MainWindowState& state;
        SettingsIni& settings;
        IDialogs& dialogs;
        TAudioRecord2& capture;
        TAudioFile2& writer;
        TAudioFile2LameEnc& mp3;
        TAudioInformation2& information; // writes the stored tags
        SettingsDialog& settingsDialog;  // saves its values before a new recording
        RecordingsList& list;            // takes every finished recording
    };
    explicit RecordingSession(Collaborators with);
    ~RecordingSession();

    // Who asked for a recording: a user is there to answer questions about
    // its name; a rule (the schedule) is not.
    enum class StartedBy { Hand, Rule };

    // Starts a new recording, or resumes a paused one. Refusals (playback
    // open, a format the codec refuses, a declined overwrite, a cancelled
    // dialog, an output folder too long to store) leave the state idle. A
    // start asked for while one is under way (its dialogs open) is ignored;
    // a settings file that cannot be written is reported once the start is
    // over, without holding it up. Nothing already at the recording's name
    // is written into: by hand the user is asked (and what may not be
    // replaced is refused); a rule's recording takes "name (2)" and so on.
    // A rule's recording never waits for a person: with custom names
    // chosen it takes the date-and-time name all the same.
    void StartRecording(StartedBy by = StartedBy::Hand);
    // Pauses the open recording, or resumes it; the file stays open.
    void ToggleRecordPause();
    // Closes the session in any state: stops capture, completes the file,
    // hands a finished recording to the list and the tag writer, and always
    // resets the state and publishes the stop (also when handing over fails).
    // `by` tells the listeners what ended it.
    void StopRecording(FileCause by = FileCause::Hand);
    // A failure (a full disk, a device gone) ends the recording: its
    // listeners hear the message, then the stop.
    void FailRecording(const QString& message);
    // Marks the moment in the sound being recorded (not while paused or
    // waiting for sound; otherwise nothing happens): at the samples
    // captured so far, within one capture block of now, each marker at
    // least a CD frame (1/75 s) after the one before it and after the
    // file's start. The marker goes into the file (a WAV's cue points, as
    // it is finished) and into the CUE sheet beside it, rewritten at once,
    // so a crash keeps every marker made. With "[marker] split" the file
    // ends at the marker instead and the sound goes on in the next one.
    // A sheet that cannot be written is reported once per file (an
    // OperationError) and the recording goes on.
    void Mark();

    // A captured block while armed to record by sound (CapturePump hands
    // every block over then): it is judged, kept for the pre-roll, or
    // written into the burst's file, which it may begin or end.
    void TakeArmedBlock(const AudioBlock& block);
    // A captured block of a recording (CapturePump hands every block over
    // then): written into the file, up to a limit ("[limit] duration",
    // "[limit] size") that then stops the recording, on the exact frame for
    // a duration and before the file passes a size; at a split ("[limit]
    // split", "splitsize", "clock") the file is completed and listed and
    // the sound goes on in the next one, not a frame lost or doubled.
    void TakeRecordedBlock(const AudioBlock& block);

    // Listens to the input while nothing records or plays, when the
    // settings ask for it ("[monitor] enable"), in the format the next
    // recording will have; listens anew when the device, that format or the
    // pre-record changed, and stops when listening is no longer asked for.
    // Recording, playing or starting, it does nothing. A capture that
    // cannot start throws OperationError and leaves listening off.
    void FollowListening();
    // Ends listening: a playback takes over, or the capture failed.
    void StopListening();
    // What is listened to (CapturePump hands it the blocks meanwhile).
    InputMonitor& Monitor() { return m_monitor; }

    // Where the recording's changes go; CapturePump publishes the running
    // recording's position, size and levels through it too.
    ObserverList<RecordingObserver>& Events() { return m_events; }

    // The clock, replaceable so that names can be tested.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    void StartOrResume(StartedBy by);
    bool ChooseFileName(bool customName);
    bool CreateRecordingFile(StartedBy by);
    bool ReplaceConfirmed(const QString& path);
    void ResetAfterStop(const QString& file, bool listed);
    void StartCaptureInWriterFormat();
    void StartCaptureIn(const PcmFormat& format);
    PcmFormat NextRecordingFormat();
    bool TakeOverListening();
    void SetUpLimits(const QDateTime& firstFrame);
    bool WriteSound(const AudioBlock& block);
    void SplitFile();
    QString LaterFileName(const QDateTime& firstFrame) const;
    void FinishFile(FileCause by);
    void StopAtLimit();
    void DiscardCaptured();
    qint64 FileFrames() const;
    qint64 FileMilliseconds() const;
    void TellStopTime(const QDateTime& from);
    void Arm();
    void BeginBurst(qint64 firstFrame);
    void EndBurst();
    void EndBurstAtLimit();
    void BeginFile();
    void FinishMarkers();
    void WriteCueSheet();

    // Capture hands the sound over in blocks of this length.
    static constexpr int kBlockMilliseconds = 300;

    Collaborators m_with;
    ObserverList<RecordingObserver> m_events;
    bool m_starting = false;
    // While armed: the audio path, and whether a burst past its limit is
    // being let go until it ends.
    std::unique_ptr<SoundActivation> m_armed;
    bool m_burstLimited = false;
    // The name the user chose, numbered for the later files (bursts,
    // parts), or the first date-and-time one, for their folder and
    // extension; the samples (interleaved values) written into the file
    // being written.
    QString m_partsName;
    bool m_customName = false;
    qint64 m_fileValues = 0;
    FileCause m_startedBy = FileCause::Hand;
    // The limits and splits read at the recording's start (or arming), and
    // those of the running recording (or burst) when any is set.
    RecordingLimits::Settings m_limitSettings;
    std::optional<RecordingLimits> m_limits;
    InputMonitor m_monitor{m_with.state, m_events};
    // The markers of the file being written (its frames), the last one
    // made (also where markers start files), its sheet's path once chosen,
    // and whether a failure to write that was told; the markers made in the
    // recording so far; the file's track number where markers start files
    // (0: none).
    std::vector<qint64> m_markers;
    qint64 m_lastMark = 0;
    QString m_sheetPath;
    bool m_sheetFailureTold = false;
    int m_markersMade = 0;
    int m_track = 0;
    // The device listened to (its pre-record and format are the monitor's).
    QString m_listenedDevice;
};
