// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <deque>

class SettingsIni;

// Where a recording stops by itself and where it goes on in a new file.
// Stops: after so many seconds of sound (pauses do not count), or before
// its files together pass a size ("[limit] duration", "[limit] size").
// Splits: after so many seconds of sound in a part, on the wall clock's
// multiples of that when asked, or before a part passes a size ("[limit]
// split", "[limit] clock", "[limit] splitsize"), and at each marker where
// markers start files ("[marker] split"). Counts and clock times in,
// verdicts out: the session writes, this class decides where to cut.
class RecordingLimits {
public:
    struct Settings {
        int durationSeconds = 0;
        int sizeMegabytes = 0;
        int splitSeconds = 0;
        int splitMegabytes = 0;
        bool onTheClock = false;
        bool atMarkers = false;
        bool Any() const
        {
            return durationSeconds > 0 || sizeMegabytes > 0 || splitSeconds > 0 || splitMegabytes > 0 || atMarkers;
        }
    };
    // The stored settings, each brought into its range.
    static Settings Stored(const SettingsIni& store);

    // granuleFrames: the writer's codec frame (1 for PCM); a part's length
    // is a whole number of them, so no part ends in padding.
    RecordingLimits(const Settings& settings, int rateHz, int granuleFrames = 1);

    // The recording's first frame was captured at `at` (the wall clock, for
    // splits on the clock).
    void Begin(const QDateTime& at);
    // It goes on after a pause (or a burst resumes it) at `at`: on the
    // clock, the part's end moves to the next mark from then.
    void Resume(const QDateTime& at);

    enum class Then { Go, Split, Stop };
    struct Cut {
        qint64 frames; // of the next block, into the current part
        Then then;     // what follows those frames
    };
    // How much of the next block of `frames` goes into the current part,
    // whose file now holds `partBytes`, and what must follow. A size is
    // judged by the most one block has made a file grow so far.
    Cut Next(qint64 frames, qint64 partBytes) const;
    // `frames` went into the current part and made its file grow by `bytes`.
    void Wrote(qint64 frames, qint64 bytes);
    // The current part is complete at `partBytes`; a new one begins.
    void Split(qint64 partBytes);
    // A split asked for at a frame of the recording (a marker): the part
    // ends on the codec frame nearest it, never inside what is already
    // written, and no part is left empty. Splits asked for in a row cut in
    // the order asked, each at least a codec frame after the one before.
    void SplitAt(qint64 frame);

    qint64 RecordedFrames() const { return m_recorded; }
    // Frames of sound the recording may still take; -1 for no end.
    qint64 FramesLeft() const;
    // The wall clock at the current part's first frame (its name's moment).
    const QDateTime& PieceBegun() const { return m_partBegun; }

private:
    qint64 FramesToMark(const QDateTime& at) const;
    qint64 ToGranule(qint64 frames) const;

    int m_rate;
    qint64 m_granule;
    qint64 m_durationFrames = 0;
    qint64 m_sizeBytes = 0;
    qint64 m_splitFrames = 0;
    qint64 m_splitBytes = 0;
    bool m_onTheClock = false;

    qint64 m_recorded = 0;
    qint64 m_partFrames = 0;
    qint64 m_partTarget = 0;    // the current part's length in frames; 0 for none
    qint64 m_nextMark = 0;      // where the current part's time split is due, in the recording's frames
    std::deque<qint64> m_asked; // splits asked for and not yet made, in the recording's frames
    qint64 m_finishedBytes = 0;
    qint64 m_largestGrowth = 0;
    qint64 m_largestBlockFrames = 0;
    QDateTime m_partBegun; // the wall clock at the current part's first frame
};
