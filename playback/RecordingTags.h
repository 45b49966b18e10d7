// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TrackTags.h"

#include <QString>

class SettingsIni;
class TAudioInformation2;

// Writes the stored tag texts (section "info") into a finished recording:
// album, artist, comment, title and the genre text, read at this moment,
// and its track number when it has one (from 1; 0 writes none).
void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path, int track = 0);

// The title, artist and album a new recording gets, as stored now.
TrackTags StoredRecordingTags(const SettingsIni& settings);

// The tags without the placeholders new recordings get until the user
// names them ("unknown title"…): shown for every recording alike, they
// tell nothing, where the file's name does.
TrackTags WithoutPlaceholders(TrackTags tags);
