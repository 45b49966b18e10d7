// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What kind of audio file a path holds: by content where the file has a
// signature, else by its extension. ".raw" is always headerless RAW.
enum class AudioContainer { Unknown, Raw, Wav, Rf64, Ogg, Asf, Mp3 };

// Rf64 covers RF64 and BW64, the 64-bit forms of WAV.
AudioContainer DetectAudioContainer(const QString& path);
