// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>
#include <vector>

class QFileDevice;

// The markers of a finished WAV or RF64 file, as audio editors read them: a
// "cue " chunk with one point per marker (its frame as the sample offset
// into "data") and a LIST/adtl chunk labelling each ("Marker 1", …). They go
// after everything the file already holds, and only then does the RIFF size
// (or RF64's ds64 one) grow to take them in: a process that dies half-way
// leaves the file as it was. Markers past the 32-bit offsets the chunk holds
// (about 27 hours at 44.1 kHz) are left out.
namespace WavCueChunks {

// Appends the chunks to `file` (open for reading and writing). Nothing is
// written for no markers, nor when a plain WAV's 32-bit size cannot grow by
// them (a file a hair under 4 GiB); false then. Throws OperationError naming
// the file when it is not a RIFF/RF64 WAVE file or cannot be written.
bool Append(QFileDevice& file, const std::vector<qint64>& frames);

} // namespace WavCueChunks
