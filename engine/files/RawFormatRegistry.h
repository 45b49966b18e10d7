// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>

// Headerless RAW files do not say how they were written. The writer notes
// the layout of every RAW file it creates in this process, so that playing a
// recording of this run decodes it as recorded; other RAW files are read as
// 16-bit PCM, 44100 Hz, stereo. Thread-safe.
struct RawLayout {
    int format = 0; // SF_FORMAT_RAW | subtype
    int rateHz = 0;
    int channels = 0;
};

namespace RawFormatRegistry {

void Remember(const QString& path, const RawLayout& layout);
std::optional<RawLayout> Find(const QString& path);

} // namespace RawFormatRegistry
