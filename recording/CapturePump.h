// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class MainDisplay;
class TAudioFile2;
class TAudioRecord2;
struct MainWindowState;

// Moves captured blocks into the output file and keeps the time, size and
// level displays of a running recording.
class CapturePump {
public:
    CapturePump(MainWindowState& state, MainDisplay& display, TAudioRecord2& capture, TAudioFile2& writer);

    // A block is ready: write it and show the file's size on disk.
    void AudioRecord1EndArrayRecord(int nBlock);
    // Periodic: the elapsed time (continuous across pauses, 64-bit, so it
    // never wraps on long recordings) and both channel levels.
    void AudioRecord1Timer(qint64 currentSamples, int levelLeft, int levelRight);

private:
    MainWindowState& m_state;
    MainDisplay& m_display;
    TAudioRecord2& m_capture;
    TAudioFile2& m_writer;
};
