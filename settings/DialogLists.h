// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// The rows of the settings dialog's lists, made from the value tables so
// that row i always stands for the table's value i.

// "6000 Hz" .. "48000 Hz" (FrequencyTable).
QStringList FrequencyRows();
// The WAV page's copy, whose first row is written "6000Hz".
QStringList WavFrequencyRows();
// "8 Kbps" .. "320 Kbps" (BitrateTable).
QStringList BitrateRows();
// "Mono", "Stereo" (ChannelNames).
QStringList ChannelRows();
// "2 bps" .. "32 bps" (WavBitsTable).
QStringList WavBitsRows();
// "2 BPS" .. "32 BPS" (RawBitsTable); the 4-bit row ends in a blank.
QStringList RawBitsRows();
// RawFormatNames.
QStringList RawFormatRows();
// "MP3 File (*.mp3)" .. "RAW File (*.RAW)", in the order of OutputFormat.
QStringList OutputFormatRows();
// The names of kWmaProfiles.
QStringList WmaProfileRows();
// "F1" .. "F12".
QStringList HotKeyRows();
// What the end of a burst of sound does, row i for "[trigger] action" i.
QStringList TriggerActionRows();
