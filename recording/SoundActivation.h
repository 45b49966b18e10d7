// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"
#include "recording/KeptAudio.h"
#include "recording/SoundTrigger.h"

#include <QtGlobal>
#include <vector>

class SettingsIni;

// The audio path of a recording armed to start by sound. Every captured
// block goes through the trigger; while no burst runs, the audio is kept
// for the pre-roll (never more than that); each burst comes out as the
// steps that record it: where it begins (pre-roll included, but never
// before arming or before the previous burst's end), its audio, and where
// it ends. No frame is written twice or lost between the steps.
class SoundActivation {
public:
    // What the end of a burst does, as "[trigger] action" stores it.
    enum class Action { Pause = 0, NewFile = 1, Stop = 2 };
    struct Settings {
        int levelDb = -40;
        int holdSeconds = 3;
        int prerollSeconds = 2;
        Action action = Action::NewFile;
    };

    // The stored settings, each brought into its range (what the settings
    // page shows is what is used).
    static Settings Stored(const SettingsIni& store);

    SoundActivation(const Settings& settings, int rateHz, int channels);

    struct Step {
        enum class Kind { Begin, Write, End };
        Kind kind;
        AudioBlock audio; // what Write records
        qint64 frame = 0; // Begin: the burst's first frame; End: the frame after its last
    };
    // The next captured block (interleaved frames).
    std::vector<Step> Take(const AudioBlock& block);

    // The audio taken but not yet judged (less than one 50 ms window): a
    // burst still open when the recording stops ends with it.
    AudioBlock TakeUnsettled();

    bool InBurst() const { return m_writing; }
    // Frames taken since arming.
    qint64 FramesTaken() const { return m_trigger.FramesFed(); }
    const Settings& Configured() const { return m_settings; }
    // Frames held for the pre-roll: bounded by it, whatever the time armed.
    qint64 KeptFrames() const { return m_kept.Frames(); }

private:
    void Pass(const float* interleaved, qint64 frames, qint64 firstFrame, std::vector<Step>& steps);
    Settings m_settings;
    int m_channels;
    SoundTrigger m_trigger;
    qint64 m_prerollFrames;
    // The pre-roll, and the window that may reach back before its block.
    KeptAudio m_kept;
    AudioBlock m_unsettled; // from m_passed on
    qint64 m_passed = 0;
    bool m_writing = false;
};
