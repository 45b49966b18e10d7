// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/OutputNames.h"

#include <QDir>
#include <array>

namespace {

struct FormatNames {
    const char* extension;
    const char* filter;
};

// NamesOf indexes this array by an OutputFormat's value, so each row's position must match its
// format's value in the enum.
constexpr std::array<FormatNames, kOutputFormatCount> kFormatNames{{
    {".mp3", "MP3 files (*.mp3)|*.mp3|"},
    {".wav", "WAV files (*.wav)|*.wav|"},
    {".wma", "WMA files (*.wma)|*.wma|"},
    {".OGG", "OGG files (*.OGG)|*.OGG|"},
    {".raw", "RAW files (*.raw)|*.raw|"},
}};

const FormatNames& NamesOf(OutputFormat format)
{
    return kFormatNames[static_cast<std::size_t>(format)];
}

} // namespace

// A stored -1, or any value of kOutputFormatCount or more, gives Mp3.
OutputFormat OutputFormatFromStored(int stored)
{
    return stored >= 0 && stored < kOutputFormatCount ? static_cast<OutputFormat>(stored) : OutputFormat::Mp3;
}

QString FormatExtension(OutputFormat format)
{
    return QString::fromLatin1(NamesOf(format).extension);
}

QString SaveDialogFilter(OutputFormat format)
{
    return QString::fromLatin1(NamesOf(format).filter);
}

QString DateTimeFileName(const QDateTime& now)
{
    return now.toString(QStringLiteral("dd-MM--HH;mm;ss"));
}

QString CustomFileName(const QString& chosen, OutputFormat format)
{
    const QString extension = FormatExtension(format);
    // A Wav recording named "take" becomes "take.wav", and "take.WAV" stays as it is. Ogg's
    // extension is ".OGG", so "a.ogg" also keeps its lower case.
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}
