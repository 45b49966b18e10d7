// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ObserverList.h"
#include "mainwindow/RecordingObserver.h"

#include "engine/AudioBlock.h"

#include <QtGlobal>
#include <functional>

class InputMonitor;
class TAudioFile2;
class TAudioRecord2;
struct MainWindowState;

// Moves captured blocks into the output file and publishes the running
// recording's time, size and levels to the recording's listeners.
class CapturePump {
public:
    // events: the recording session's (RecordingSession::Events).
    CapturePump(MainWindowState& state, const ObserverList<RecordingObserver>& events, TAudioRecord2& capture,
                TAudioFile2& writer);

    // A block is ready: write it and publish the file's size on disk.
    void AudioRecord1EndArrayRecord(int nBlock);
    // Periodic: the elapsed time (continuous across pauses, 64-bit, so it
    // never wraps on long recordings) and both channel levels.
    void AudioRecord1Timer(qint64 currentSamples, int levelLeft, int levelRight);

    // Where blocks go while armed to record by sound
    // (RecordingSession::TakeArmedBlock): they are judged there first.
    std::function<void(const AudioBlock&)> armedBlocks;
    // Where a recording's blocks go (RecordingSession::TakeRecordedBlock,
    // which may stop the recording at a limit); straight into the writer
    // when unset.
    std::function<void(const AudioBlock&)> recordedBlocks;
    // Where blocks and the captured count go while the input is listened
    // to (the recording session's): nothing is written then.
    InputMonitor* monitor = nullptr;

private:
    MainWindowState& m_state;
    const ObserverList<RecordingObserver>& m_events;
    TAudioRecord2& m_capture;
    TAudioFile2& m_writer;
};
