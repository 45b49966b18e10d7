// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <span>
#include <vector>

// Tells when sound starts and ends in captured audio, as it comes in. A
// burst starts with the 50 ms window (counted from the first frame fed)
// whose sample peak reaches the start level, and ends once every sample has
// stayed 3 dB under that level for the hold time, to the frame: the
// hysteresis keeps a level hovering at the threshold from chopping a burst
// into pieces, and a gap as long as the hold always ends one. Frames are
// counted from the first fed; edges are told when their window closes.
class SoundTrigger {
public:
    static constexpr int kWindowsPerSecond = 20;
    static constexpr double kKeepBelowDb = 3.0;

    SoundTrigger(int levelDb, int holdSeconds, int rateHz, int channels);

    struct Edge {
        bool start; // a burst starts (else it ends)
        // Start: the first frame of the window that reached the level.
        // End: the frame after the hold that followed the burst's last
        // sample at or above the keeping level.
        qint64 frame;
        friend bool operator==(const Edge&, const Edge&) = default;
    };
    // Interleaved frames, in order; the edges they complete, in order.
    std::vector<Edge> Feed(std::span<const float> interleaved);

    bool InBurst() const { return m_inBurst; }
    qint64 FramesFed() const { return m_frames; }
    // Where the window still open begins: every edge to come lies at or
    // after it.
    qint64 Settled() const { return m_frames - m_windowFilled; }

private:
    void CloseWindow(std::vector<Edge>& edges);

    float m_startPeak;
    float m_keepPeak;
    int m_channels;
    qint64 m_windowFrames;
    qint64 m_holdFrames;
    qint64 m_frames = 0;
    qint64 m_windowFilled = 0;
    // In the open window: whether a sample reached the start level, and the
    // first and last frames with a sample at or above the keeping level.
    bool m_windowStarts = false;
    qint64 m_firstKept = -1;
    qint64 m_lastKept = -1;
    bool m_inBurst = false;
    qint64 m_quietFrom = 0; // in a burst: the frame after its last kept sample
};
