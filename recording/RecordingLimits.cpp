// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingLimits.h"

#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <algorithm>

namespace {

constexpr qint64 kBytesPerMegabyte = 1000 * 1000;

} // namespace

RecordingLimits::Settings RecordingLimits::Stored(const SettingsIni& store)
{
    return {store.LoadInRange(keys::LimitDuration), store.LoadInRange(keys::LimitSize)};
}

RecordingLimits::RecordingLimits(const Settings& settings, int rateHz)
    : m_durationFrames(static_cast<qint64>(std::max(settings.durationSeconds, 0)) * std::max(rateHz, 1)),
      m_sizeBytes(static_cast<qint64>(std::max(settings.sizeMegabytes, 0)) * kBytesPerMegabyte)
{
}

qint64 RecordingLimits::FramesLeft(qint64 recorded) const
{
    if (m_durationFrames <= 0)
        return -1;
    return std::max<qint64>(m_durationFrames - recorded, 0);
}

bool RecordingLimits::NextBlockPassesSize(qint64 fileBytes, qint64 largestBlockBytes) const
{
    return m_sizeBytes > 0 && fileBytes + largestBlockBytes > m_sizeBytes;
}
