// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class SettingsIni;
class TAudioInformation2;

// Writes the stored tag texts (section "info") into a finished recording:
// album, artist, comment, title and the genre text, read at this moment.
void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path);
