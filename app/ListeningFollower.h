// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PlaybackObserver.h"
#include "mainwindow/RecordingObserver.h"

#include <functional>
#include <utility>

// Keeps listening to the input in step with the sessions: a playback
// suspends it as it opens; the end of a recording or of a playback lets it
// resume.
class ListeningFollower final : public RecordingObserver, public PlaybackObserver {
public:
    ListeningFollower(std::function<void()> suspend, std::function<void()> resume)
        : m_suspend(std::move(suspend)), m_resume(std::move(resume))
    {
    }
    void RecordingStopped(const QString&, bool) override { m_resume(); }
    void PlaybackOpening(const QString&, qint64) override { m_suspend(); }
    void PlaybackStopped() override { m_resume(); }

private:
    std::function<void()> m_suspend;
    std::function<void()> m_resume;
};
