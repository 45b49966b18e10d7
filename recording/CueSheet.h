// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TrackTags.h"

#include <QString>
#include <QtGlobal>
#include <vector>

// The CUE sheet beside a recording with markers: track 01 from its start and
// one track from each marker, so that a player lists them and a splitter
// cuts there. UTF-8, positions in CD frames (75 a second).
class CueSheet {
public:
    // A sheet counts time in CD frames: 75 a second.
    static constexpr int kFramesPerSecond = 75;

    // audioFile: the recording's path; tags: its title and artist (empty
    // for none); markers: frames of the file, increasing.
    CueSheet(QString audioFile, TrackTags tags, int rateHz, std::vector<qint64> markers);

    QString Text() const;

    // Where the sheet of `audioFile` goes: its name with ".cue" for its
    // extension. Anything already there is replaced only when it is a
    // sheet of this very file; otherwise the sheet takes the file's whole
    // name with ".cue" added, under the same rule. Empty when both names
    // hold something else, which is never written over.
    static QString PathFor(const QString& audioFile);
    // Writes the text at `path` in one step: a reader (or a crash) sees the
    // old sheet or the new one, never a mix. Throws OperationError naming
    // the sheet and the cause.
    static void Write(const QString& path, const QString& text);

    // "mm:ss:ff" for a frame of sound at rateHz: the CD frame holding it.
    static QString Index(qint64 frame, int rateHz);
    // A text made safe inside a sheet's quotes: a double quote becomes a
    // closing curly one (the format has no escape), a line break or other
    // control character a space.
    static QString Quoted(const QString& text);

private:
    QString m_audioFile;
    TrackTags m_tags;
    int m_rateHz;
    std::vector<qint64> m_markers;
};
