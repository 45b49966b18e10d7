// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/AudioBlock.h"

#include <QString>
#include <QtGlobal>

#include <pulse/channelmap.h>
#include <pulse/sample.h>

// How a PcmFormat (rate Hz, channels) becomes the server's stream format:
// interleaved float32 in the machine's byte order, the server's usual channel
// positions for that count. Also the frame/millisecond arithmetic shared by
// capture and playback.
namespace PulseFormat {

// Throws OperationError naming the format when the server cannot take it.
void Check(const PcmFormat& format);
pa_sample_spec SampleSpec(const PcmFormat& format);
pa_channel_map ChannelMap(const PcmFormat& format);
QString Describe(const PcmFormat& format);

// milliseconds -> frames and back, rounded toward zero, without overflow for
// any 64-bit count; 0 for a rate that is not positive.
qint64 DurationToSamples(qint64 milliseconds, int rate);
qint64 SamplesToDuration(qint64 samples, int rate);

} // namespace PulseFormat
