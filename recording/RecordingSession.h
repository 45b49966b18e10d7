#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

class IDialogs;
class MainDisplay;
class SettingsIni;
class TAudioFile2;
class TAudioFile2LameEnc;
class TAudioRecord2;
struct MainWindowState;

// One recording from start to stop: capture from AudioRecord1 into the file
// written by AudioFileWrite, named by date and time or by the user.
class RecordingSession {
public:
    struct Parts {
        MainWindowState& state;
        MainDisplay& display;
        SettingsIni& settings;
        IDialogs& dialogs;
        TAudioRecord2& capture;
        TAudioFile2& writer;
        TAudioFile2LameEnc& mp3;
    };
    explicit RecordingSession(Parts parts);

    // Starts a new recording, or resumes a paused one. Refusals (playback
    // open, a format the codec refuses, a declined overwrite, a cancelled
    // dialog) leave the state idle.
    void StartRecording();
    // Pauses the open recording, or resumes it; the file stays open.
    void ToggleRecordPause();
    // Closes the session in any state: stops capture, completes the file,
    // hands a finished recording to the list and the tag writer, and always
    // resets the state and the display (also when handing over fails).
    void StopRecording();

    // Connected by the main window as the settings dialog, the recordings
    // list and the tag writer provide them.
    std::function<void()> ApplySettings;
    std::function<void()> AddListEntries;
    std::function<void(const QString& path)> WriteRecordingTags;
    // The clock, replaceable so that names can be tested.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

private:
    bool ChooseFileName(bool customName);
    void ResetAfterStop();

    Parts m_parts;
};
