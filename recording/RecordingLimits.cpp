// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingLimits.h"

#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

constexpr qint64 kBytesPerMegabyte = 1000 * 1000;
constexpr qint64 kMsPerDay = 24LL * 3600 * 1000;
constexpr qint64 kNoEnd = std::numeric_limits<qint64>::max();

} // namespace

RecordingLimits::Settings RecordingLimits::Stored(const SettingsIni& store)
{
    return {store.LoadInRange(keys::LimitDuration),
            store.LoadInRange(keys::LimitSize),
            store.LoadInRange(keys::LimitSplit),
            store.LoadInRange(keys::LimitSplitSize),
            store.LoadFlag(keys::LimitClock, keys::LimitClock.used),
            store.LoadFlag(keys::MarkerSplit, keys::MarkerSplit.used)};
}

RecordingLimits::RecordingLimits(const Settings& settings, int rateHz, int granuleFrames)
    : m_rate(std::max(rateHz, 1)),
      m_granule(std::max(granuleFrames, 1)),
      m_durationFrames(static_cast<qint64>(std::max(settings.durationSeconds, 0)) * m_rate),
      m_sizeBytes(static_cast<qint64>(std::max(settings.sizeMegabytes, 0)) * kBytesPerMegabyte),
      m_splitFrames(static_cast<qint64>(std::max(settings.splitSeconds, 0)) * m_rate),
      m_splitBytes(static_cast<qint64>(std::max(settings.splitMegabytes, 0)) * kBytesPerMegabyte),
      m_onTheClock(settings.onTheClock)
{
}

void RecordingLimits::Begin(const QDateTime& at)
{
    m_recorded = 0;
    m_partFrames = 0;
    m_finishedBytes = 0;
    m_largestGrowth = 0;
    m_largestBlockFrames = 0;
    m_partBegun = at;
    m_nextMark = m_splitFrames;
    m_asked.clear();
    m_partTarget = m_splitFrames <= 0 ? 0 : m_onTheClock ? FramesToMark(at) : ToGranule(m_splitFrames);
}

void RecordingLimits::Resume(const QDateTime& at)
{
    m_partBegun = at.addMSecs(-m_partFrames * 1000 / m_rate);
    if (m_splitFrames > 0 && m_onTheClock)
        m_partTarget = m_partFrames + FramesToMark(at);
}

// Frames from `at` to the next multiple of the split since midnight (or to
// midnight itself, where the split does not divide the day), as a whole
// number of codec frames. A mark less than half a second away counts as
// passed: a part that begins a hair before its mark (a codec frame's
// rounding) runs to the next one.
qint64 RecordingLimits::FramesToMark(const QDateTime& at) const
{
    const qint64 splitMs = m_splitFrames * 1000 / m_rate;
    const qint64 sinceMidnight = at.time().msecsSinceStartOfDay();
    qint64 mark = std::min((sinceMidnight / splitMs + 1) * splitMs, kMsPerDay);
    if (mark - sinceMidnight < std::max<qint64>(500, m_granule * 1000 / m_rate))
        mark = mark >= kMsPerDay ? kMsPerDay + splitMs : std::min(mark + splitMs, kMsPerDay);
    return ToGranule((mark - sinceMidnight) * m_rate / 1000);
}

qint64 RecordingLimits::ToGranule(qint64 frames) const
{
    return std::max((frames + m_granule / 2) / m_granule, qint64{1}) * m_granule;
}

qint64 RecordingLimits::FramesLeft() const
{
    if (m_durationFrames <= 0)
        return -1;
    return std::max<qint64>(m_durationFrames - m_recorded, 0);
}

RecordingLimits::Cut RecordingLimits::Next(qint64 frames, qint64 partBytes) const
{
    if (m_sizeBytes > 0 && m_finishedBytes + partBytes + m_largestGrowth > m_sizeBytes)
        return {0, Then::Stop};
    const qint64 durationLeft = m_durationFrames > 0 ? std::max<qint64>(m_durationFrames - m_recorded, 0) : kNoEnd;
    qint64 splitLeft = m_partTarget > 0 ? std::max<qint64>(m_partTarget - m_partFrames, 0) : kNoEnd;
    if (!m_asked.empty())
        splitLeft = std::min(splitLeft, std::max<qint64>(m_asked.front() - m_recorded, 0));
    // A part about to pass its size ends at its next codec frame's end,
    // which the margin of one codec frame's bytes keeps under the size.
    const qint64 granuleBytes = m_largestGrowth * (m_granule - 1) / std::max(m_largestBlockFrames, qint64{1});
    if (m_splitBytes > 0 && m_partFrames > 0 && partBytes + m_largestGrowth + granuleBytes > m_splitBytes)
        splitLeft = std::min(splitLeft, (m_granule - m_partFrames % m_granule) % m_granule);
    if (durationLeft <= frames && durationLeft <= splitLeft)
        return {durationLeft, Then::Stop};
    // A part that ends with the block is split at the next one, so that
    // a stop right after it leaves no empty part behind.
    if (splitLeft < frames || (splitLeft == 0 && m_partFrames > 0))
        return {splitLeft, Then::Split};
    return {frames, Then::Go};
}

void RecordingLimits::Wrote(qint64 frames, qint64 bytes)
{
    m_recorded += frames;
    m_partFrames += frames;
    m_largestGrowth = std::max(m_largestGrowth, bytes);
    m_largestBlockFrames = std::max(m_largestBlockFrames, frames);
}

void RecordingLimits::SplitAt(qint64 frame)
{
    const qint64 partStart = m_recorded - m_partFrames;
    const qint64 after = m_asked.empty() ? partStart : m_asked.back();
    qint64 cut = after + ToGranule(frame - after);
    // Sound already written stays in its part: the cut moves to the first
    // codec frame's end that is not yet written.
    if (cut < m_recorded)
        cut = partStart + (m_partFrames + m_granule - 1) / m_granule * m_granule;
    m_asked.push_back(cut);
}

void RecordingLimits::Split(qint64 partBytes)
{
    while (!m_asked.empty() && m_asked.front() <= m_recorded)
        m_asked.pop_front();
    m_finishedBytes += partBytes;
    if (m_partBegun.isValid())
        m_partBegun = m_partBegun.addMSecs(m_partFrames * 1000 / m_rate);
    m_partFrames = 0;
    if (m_splitFrames <= 0)
        return;
    if (m_onTheClock) {
        m_partTarget = FramesToMark(m_partBegun);
        return;
    }
    // Time splits fall on the recording's multiples of the split, each on
    // the codec frame nearest it, so the rounding never adds up; after a
    // split by size the next part gets the split's whole length.
    m_nextMark =
        std::abs(m_recorded - m_nextMark) <= m_granule ? m_nextMark + m_splitFrames : m_recorded + m_splitFrames;
    m_partTarget = ToGranule(m_nextMark - m_recorded);
}
