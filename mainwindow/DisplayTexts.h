// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The main window's text formats, shared by recording, playback and the list.

// Milliseconds as hours:minutes:seconds, each at least two digits ("%.2d");
// hours do not wrap, so 100 hours show as 100:00:00.
QString TimeText(qint64 milliseconds);
inline const QString kResetTimeText = QStringLiteral("00:00:00");
// What the file name's place says while armed to record by sound (a screen
// reader hears it change).
inline const QString kWaitingForSoundText = QStringLiteral("Armed: waiting for sound");
// What a screen reader hears of the recording's state: the main window's
// status line, and the record key's description while paused.
inline const QString kRecordingStateText = QStringLiteral("Recording");
inline const QString kPausedStateText = QStringLiteral("Paused");
inline const QString kWaitingStateText = QStringLiteral("Armed");
inline const QString kStoppedStateText = QStringLiteral("Stopped");
// What the display shows for a moment after a marker ("MARKER 3"); a
// screen reader hears its label ("Marker 3", engine/MarkerLabel.h).
QString MarkerBadgeText(int number);
// What it says while the input is listened to with nothing recording.
inline const QString kListeningText = QStringLiteral("Listening to the input: nothing is recorded");

// What the schedule's badge says: "Scheduled: the next recording begins
// Tue 15 Dec 08:00:00" (the system's short date and time).
QString NextBeginText(const QDateTime& next);
// When a limited recording will stop: "Stops at 10:32:05".
QString StopsAtText(const QDateTime& at);

// A file's name part, with ";" (which the date-and-time names hold where
// ":" cannot be) shown as ":": "/a/07-12--04;35;12.mp3" -> "07-12--04:35:12.mp3".
QString DisplayFileName(const QString& path);

// What the file name's place says once a recording has stopped and been
// listed: "Saved: 07-12--04:35:12.mp3".
QString SavedText(const QString& path);

// A size in bytes as whole kilobytes: 1023 -> "0 KB", 1024 -> "1 KB".
QString SizeText(qint64 bytes);

// "Stereo 128K 44100HZ": channel word, bit/s div 1000 with "K", rate with "HZ".
// The bit rate is taken as 0..2,147,483,647 bit/s whatever an odd file gave.
QString PlayingFormatText(int channels, qint64 bitsPerSecond, int sampleRateHz);

// What a WMA recording in profile row `row` of kWmaProfiles shows: the row's
// name as listed, leading blank and all, with "bps" taken out of the constant
// bitrate rows (" 44KHz, 128K, Stereo, CBR"). row must be a row of the table.
QString WmaFormatText(int row);

// a * b / c with a 64-bit product, rounded to nearest with halves away from
// zero; -1 when c is 0 or the result does not fit 32 bits.
int MulDiv(int a, int b, int c);
