#pragma once

#include <QString>
#include <functional>

class MainDisplay;
class TAudioFile2;
class TAudioRecord2;
struct MainWindowState;

// One recording from start to stop: capture from AudioRecord1 into the file
// written by AudioFileWrite.
class RecordingSession {
public:
    RecordingSession(MainWindowState& state, MainDisplay& display, TAudioRecord2& capture, TAudioFile2& writer);

    // Closes the session in any state: stops capture, completes the file,
    // hands a finished recording to the list and the tag writer, and always
    // resets the state and the display (also when handing over fails).
    void StopRecording();

    // Set by the main window once the recordings list and the tag writer
    // exist: AddListEntries appends RecordFileName while AddingRecording.
    std::function<void()> AddListEntries;
    std::function<void(const QString& path)> WriteRecordingTags;

private:
    void ResetAfterStop();

    MainWindowState& m_state;
    MainDisplay& m_display;
    TAudioRecord2& m_capture;
    TAudioFile2& m_writer;
};
