// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OutputDirectory.h"
#include "settings/ValueTables.h"

#include <QDateTime>
#include <QString>

// File names of recordings: extensions, save dialog filters and the
// date-and-time name.

// A stored "output"/"format" outside the list (an edited settings file)
// records as MP3, the default.
OutputFormat OutputFormatFromStored(int stored);

// ".mp3", ".wav", ".wma", ".OGG" (upper case) or ".raw".
QString FormatExtension(OutputFormat format);

// "MP3 files (*.mp3)|*.mp3|" and so on.
QString SaveDialogFilter(OutputFormat format);

// "dd-mm--hh;mm;ss": day, month, then 24-hour time; no year.
QString DateTimeFileName(const QDateTime& now);

// The chosen name with the format's extension, unless it already ends with
// it (compared without regard to case).
QString CustomFileName(const QString& chosen, OutputFormat format);
