// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseFormat.h"

#include "engine/OperationError.h"

#include <limits>

namespace PulseFormat {

namespace {

qint64 MulDiv(qint64 value, qint64 multiplier, qint64 divisor)
{
    // Multiplies in 128 bits, so value × multiplier cannot overflow, and divides rounding toward
    // zero. The result is clamped to the qint64 range. A divisor that is not positive gives 0.
    if (divisor <= 0)
        return 0;
    const __int128 result = static_cast<__int128>(value) * multiplier / divisor;
    if (result > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (result < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(result);
}

} // namespace

QString Describe(const PcmFormat& format)
{
    return QStringLiteral("%1 Hz, %2 channel(s)").arg(format.first).arg(format.second);
}

pa_sample_spec SampleSpec(const PcmFormat& format)
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32NE;
    // Out-of-range rates and channel counts become 0, which pa_sample_spec_valid rejects, so Check
    // reports them.
    spec.rate = format.first > 0 ? static_cast<uint32_t>(format.first) : 0;
    spec.channels = format.second > 0 && format.second <= static_cast<int>(PA_CHANNELS_MAX)
        ? static_cast<uint8_t>(format.second)
        : 0;
    return spec;
}

void Check(const PcmFormat& format)
{
    const pa_sample_spec spec = SampleSpec(format);
    if (format.first <= 0 || format.second <= 0 || !pa_sample_spec_valid(&spec))
        throw OperationError(QStringLiteral("The sound server cannot take the sound format %1: rates from 1 to "
                                            "%2 Hz and 1 to %3 channels are possible.")
                                 .arg(Describe(format))
                                 .arg(PA_RATE_MAX)
                                 .arg(PA_CHANNELS_MAX));
}

pa_channel_map ChannelMap(const PcmFormat& format)
{
    pa_channel_map map{};
    if (!pa_channel_map_init_auto(&map, static_cast<unsigned>(format.second), PA_CHANNEL_MAP_DEFAULT))
        pa_channel_map_init_extend(&map, static_cast<unsigned>(format.second), PA_CHANNEL_MAP_DEFAULT);
    return map;
}

qint64 DurationToSamples(qint64 milliseconds, int rate)
{
    // Example: 1500 ms at 44100 Hz is 1500 × 44100 / 1000 = 66150 frames.
    return MulDiv(milliseconds, rate, 1000);
}

qint64 SamplesToDuration(qint64 samples, int rate)
{
    // Example: 66150 frames at 44100 Hz is 66150 × 1000 / 44100 = 1500 ms; a rate of 0 gives 0.
    return MulDiv(samples, 1000, rate);
}

} // namespace PulseFormat
