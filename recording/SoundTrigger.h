// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

// Tells when sound starts and ends in captured audio, as it comes in. The
// audio is judged in windows of 50 ms counted from the first frame fed: a
// burst starts with the window whose sample peak reaches the start level,
// and ends once the sound has stayed 3 dB under that level for the hold
// time (the hysteresis keeps a level hovering at the threshold from
// chopping a burst into pieces). Frames are counted from the first fed.
class SoundTrigger {
public:
    static constexpr int kWindowsPerSecond = 20;
    static constexpr double kKeepBelowDb = 3.0;

    SoundTrigger(int levelDb, int holdSeconds, int rateHz, int channels);

    struct Edge {
        bool start; // a burst starts (else it ends)
        // Start: the first frame of the window that reached the level.
        // End: the frame after the window that completed the hold.
        qint64 frame;
        friend bool operator==(const Edge&, const Edge&) = default;
    };
    // Interleaved frames, in order; the edges they complete, in order.
    std::vector<Edge> Feed(std::span<const float> interleaved);

    bool InBurst() const { return m_inBurst; }
    qint64 FramesFed() const { return m_frames; }

private:
    void CloseWindow(std::vector<Edge>& edges);

    float m_startPeak;
    float m_keepPeak;
    int m_channels;
    qint64 m_windowFrames;
    qint64 m_holdFrames;
    qint64 m_frames = 0;
    qint64 m_windowFilled = 0;
    float m_windowPeak = 0.0f;
    bool m_inBurst = false;
    qint64 m_quietFrames = 0; // of the burst's current quiet run
};
