// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QString>
#include <vector>

// The plainest loops over each codec library, with the same settings as the
// component uses (codec parameters, WAV clipping), as the yardstick for its
// overhead; they leave out only the component's crash safety (flushed Ogg
// pages and ASF packets, WAV header updates, unbuffered writes). Each encodes the blocks
// in order into path.
namespace BareEncoders {

void Mp3Cbr(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps, int quality);
void OggManaged(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps);
void OggQuality(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, float quality);
void Wma(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps);
void Wav16(const QString& path, const std::vector<AudioBlock>& blocks, int repeat);

} // namespace BareEncoders
