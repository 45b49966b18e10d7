// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Writes tags into an audio file. The texts are staged by property name
// ("infoTitle", "infoArtist", "infoAlbum", "infoComments", "infoGenreS",
// "infoTrack"), then WriteTags writes them all. Failing calls throw OperationError.
class TAudioInformation2 {
public:
    virtual ~TAudioInformation2() = default;

    // An unknown property name throws.
    virtual void SetInfo(const QString& property, const QString& text) = 0;
    virtual void WriteTags(const QString& path) = 0;
};
