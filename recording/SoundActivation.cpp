// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/SoundActivation.h"

#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <algorithm>

SoundActivation::Settings SoundActivation::Stored(const SettingsIni& store)
{
    return {store.LoadInRange(keys::TriggerLevel), store.LoadInRange(keys::TriggerHold),
            store.LoadInRange(keys::TriggerPreroll), static_cast<Action>(store.LoadInRange(keys::TriggerAction))};
}

// Members are built in declaration order, so m_trigger and m_kept see m_channels already raised to
// at least 1, and m_kept sees m_prerollFrames. m_kept holds the pre-roll plus one trigger window,
// for a start window that reaches back before its block: at 48000 Hz with 2 s pre-roll, 96000 +
// 2400 = 98400 frames.
SoundActivation::SoundActivation(const Settings& settings, int rateHz, int channels)
    : m_settings(settings),
      m_channels(std::max(channels, 1)),
      m_trigger(settings.levelDb, settings.holdSeconds, rateHz, m_channels),
      m_prerollFrames(static_cast<qint64>(settings.prerollSeconds) * rateHz),
      m_kept(m_channels, m_prerollFrames + rateHz / SoundTrigger::kWindowsPerSecond)
{
}

std::vector<SoundActivation::Step> SoundActivation::Take(const AudioBlock& block)
{
    std::vector<Step> steps;
    // Read before Feed, which advances the count: it is the absolute number of the block's first
    // frame.
    const qint64 blockStart = m_trigger.FramesFed();
    const std::vector<SoundTrigger::Edge> edges = m_trigger.Feed(block);
    // The audio from m_passed on lies in m_unsettled (up to blockStart), then
    // in the block; it is passed on without copying it together first.
    const auto at = [&](qint64 frame) {
        // Maps an absolute frame to its samples: frames before blockStart lie in m_unsettled,
        // whose first frame is m_passed; the rest lie in the block.
        return frame < blockStart ? m_unsettled.data() + (frame - m_passed) * m_channels
                                  : block.data() + (frame - blockStart) * m_channels;
    };
    qint64 cursor = m_passed;
    // Passes [cursor, frame) in at most two pieces, split at blockStart because the two buffers
    // are not contiguous. With m_passed 1000, blockStart 1500 and frame 1800: 500 frames from
    // m_unsettled, then 300 from the block.
    const auto passUpTo = [&](qint64 frame) {
        if (cursor < blockStart && frame > cursor) {
            const qint64 upTo = std::min(frame, blockStart);
            Pass(at(cursor), upTo - cursor, cursor, steps);
            cursor = upTo;
        }
        if (frame > cursor) {
            Pass(at(cursor), frame - cursor, cursor, steps);
            cursor = frame;
        }
    };
    for (const SoundTrigger::Edge& edge : edges) {
        passUpTo(edge.frame);
        if (edge.start) {
            // The pre-roll reaches back no further than what was kept: not
            // before arming, nor into the previous burst.
            const qint64 first = std::max(m_kept.FirstFrame(cursor), edge.frame - m_prerollFrames);
            // Begin comes before the pre-roll Write, and m_writing is set after it, so later audio
            // of the burst joins that Write in Pass.
            steps.push_back({Step::Kind::Begin, {}, first});
            if (AudioBlock lead = m_kept.TakeFrom(first); !lead.empty())
                steps.push_back({Step::Kind::Write, std::move(lead), first});
            m_writing = true;
        } else {
            // passUpTo has already brought cursor to the edge, so End is the frame after the
            // burst's last written frame.
            steps.push_back({Step::Kind::End, {}, cursor});
            m_writing = false;
        }
    }
    // The window still open may hold the next edge: its audio waits for it.
    const qint64 settled = m_trigger.Settled();
    passUpTo(settled);
    AudioBlock unsettled;
    // Built in a new buffer and swapped in afterwards, because at() still reads the old
    // m_unsettled. If settled lies before the block, the old tail and the whole block are kept;
    // otherwise only the block from settled on.
    if (settled < blockStart)
        unsettled.assign(at(settled), static_cast<const float*>(m_unsettled.data() + m_unsettled.size()));
    const float* from = settled < blockStart ? block.data() : at(settled);
    unsettled.insert(unsettled.end(), from, block.data() + block.size());
    m_unsettled.swap(unsettled);
    m_passed = settled;
    return steps;
}

AudioBlock SoundActivation::TakeUnsettled()
{
    AudioBlock rest;
    rest.swap(m_unsettled);
    // With m_unsettled emptied, m_passed must equal the frames fed so a later Take's at() maps
    // frames consistently.
    m_passed = m_trigger.FramesFed();
    return rest;
}

void SoundActivation::Pass(const float* interleaved, qint64 frames, qint64 firstFrame, std::vector<Step>& steps)
{
    if (frames <= 0)
        return;
    // Outside a burst, audio only feeds the pre-roll store and produces no step.
    if (!m_writing) {
        m_kept.Keep(interleaved, frames, firstFrame);
        return;
    }
    // Consecutive audio of one burst goes out as one block.
    if (!steps.empty() && steps.back().kind == Step::Kind::Write)
        steps.back().audio.insert(steps.back().audio.end(), interleaved, interleaved + frames * m_channels);
    else
        steps.push_back({Step::Kind::Write, AudioBlock(interleaved, interleaved + frames * m_channels), firstFrame});
}
