// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a file's tags say about it, as a player shows it; empty where a tag
// is missing or the file has none.
struct TrackTags {
    QString title;
    QString artist;
    QString album;
};
