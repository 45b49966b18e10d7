// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/ObserverList.h"
#include "mainwindow/RecordingObserver.h"

#include "engine/AudioBlock.h"
#include "recording/KeptAudio.h"

#include <QtGlobal>
#include <optional>

struct MainWindowState;

// The input listened to while nothing records or plays: the capture runs
// (the recording session starts and stops it), its levels reach the
// recording's listeners and nothing is written. The last seconds of
// pre-record are kept for a recording started by hand, which then takes
// the running capture over: no frame is lost between the two.
class InputMonitor {
public:
    InputMonitor(MainWindowState& state, const ObserverList<RecordingObserver>& events);

    // The capture has started in `format` for listening, keeping
    // prerollSeconds of it; told to the listeners.
    void Began(const PcmFormat& format, int prerollSeconds);
    // Listening is over (the capture stopped, or a recording took it).
    void Ended();
    bool Listening() const { return m_format.has_value(); }
    // The format listened in (meaningful while listening).
    PcmFormat Format() const { return m_format.value_or(PcmFormat{}); }
    bool KeepsPreroll() const { return m_prerollSeconds > 0; }
    int PrerollSeconds() const { return m_prerollSeconds; }

    // While listening (CapturePump hands them over): each captured block,
    // and the capture's count of frames since it started.
    void TakeBlock(const AudioBlock& block);
    void Heard(qint64 capturedFrames);

    // The pre-record: the last prerollSeconds before the capture's latest
    // count (less when listening began later), no longer kept. Frames
    // from FramesTaken() on come in the capture's next blocks.
    AudioBlock TakePreroll();
    qint64 FramesTaken() const { return m_taken; }

private:
    MainWindowState& m_state;
    const ObserverList<RecordingObserver>& m_events;
    std::optional<PcmFormat> m_format;
    int m_prerollSeconds = 0;
    qint64 m_prerollFrames = 0;
    KeptAudio m_kept{1, 0};
    qint64 m_taken = 0;
    qint64 m_heard = 0;
};
