// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioInformation2.h"

#include <QString>

// Writes the staged texts with TagLib: ID3v2.3 in MP3, Vorbis comments in
// OGG, an ID3 chunk plus RIFF INFO in WAV, ASF attributes in WMA. A RAW file
// has no place for tags and is left untouched. The staged texts stay for
// the next WriteTags. GUI thread only.
class TagLibInformation2 : public TAudioInformation2 {
public:
    // property: "infoTitle", "infoArtist", "infoAlbum", "infoComments",
    // "infoGenreS" or "infoTrack" (a track number from 1, or empty for
    // none; case does not matter, as with automation properties).
    void SetInfo(const QString& property, const QString& text) override;
    void WriteTags(const QString& path) override;

private:
    QString m_title;
    QString m_artist;
    QString m_album;
    QString m_comment;
    QString m_genre;
    unsigned m_track = 0; // 0: none written
};
