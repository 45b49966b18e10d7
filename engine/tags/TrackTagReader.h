// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TrackTags.h"

// Reads the title, artist and album of an audio file with TagLib, whatever
// its format keeps them in. A file that cannot be read, or has no tags,
// gives empty texts: what a player shows falls back to the file's name.
TrackTags ReadTrackTags(const QString& path);
