// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/PlaybackSession.h"

#include "engine/Dialogs.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioPlayer2.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "playback/ListEntries.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kStopRecordingFirst = QStringLiteral("Please stop recording first.");

// a * b / c rounded to nearest, halves away from zero; all positive here.
qint64 Scale(qint64 a, qint64 b, qint64 c)
{
    return (a * b + c / 2) / c;
}

} // namespace

PlaybackSession::PlaybackSession(Collaborators with) : m_with(with) {}

int PlaybackSession::BarPosition(qint64 sample, qint64 length)
{
    if (length <= 0 || sample <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(Scale(sample, kBarScale, length), kBarScale));
}

qint64 PlaybackSession::BarTarget(int position, qint64 length)
{
    if (length <= 0 || position <= 0)
        return 0;
    return Scale(position, length, kBarScale);
}

void PlaybackSession::StartPlaying()
{
    MainWindowState& state = m_with.state;
    TAudioFile2& reader = m_with.reader;
    TAudioPlayer2& player = m_with.player;
    ListViewControl& list = m_with.list;
    if (state.PlayPaused) {
        Resume();
        return;
    }
    if (state.IsPlaying)
        return;
    if (state.IsRecording) {
        m_with.dialogs.ShowInformation(kStopRecordingFirst);
        return;
    }
    if (list.Count() == 0)
        return;

    int row = FirstSelected(list);
    if (row < 0) {
        row = list.Count() - 1;
        list.SetSelected(row, true);
    }
    const QString path = list.Text(row, kPathColumn);
    state.SampleCount = 0;
    state.IsPlaying = true;
    state.PlayPaused = false;
    // A hold on the seek bar belongs to the playback it began in.
    state.PlayBarTracking = true;
    // A file that is gone shows 0 KB for the moment it takes the reader to
    // say why it cannot be opened.
    m_events.Publish(&PlaybackObserver::PlaybackOpening, path, QFileInfo(path).size());
    if (reader.IsOpen())
        reader.CloseFile();
    // Set first, so that "next" and "back" go on past an entry whose file
    // no longer opens.
    state.PlayItemIndex = row;
    m_events.Publish(&PlaybackObserver::CurrentEntry, row);
    reader.OpenForReading(path, 0, 1);
    m_length = reader.GetLength();
    m_events.Publish(&PlaybackObserver::PlaybackLength, m_length);
    const int channels = reader.GetChannels();
    const qint64 bitrate = reader.GetBitrate();
    m_events.Publish(&PlaybackObserver::PlaybackFormat, channels, bitrate, reader.GetSampleRate());
    state.PlayBlockSize = kBlockSamples;
    reader.Seek(0, 3);
    player.SetPcmFormat(reader.GetPcmFormatFirst(), reader.GetPcmFormatSecond());
    PublishPosition(0);
    m_events.Publish(&PlaybackObserver::PlaybackOpened, row, path, m_length);
    player.StartPlayback();
    m_events.Publish(&PlaybackObserver::PlaybackStarted, row, path, m_length);
    QueuePlayBlock();
    QueuePlayBlock();
}

void PlaybackSession::StopPlaying()
{
    MainWindowState& state = m_with.state;
    state.SampleBase = 0;
    state.IsPlaying = false;
    state.PlayPaused = false;
    // A hold on the seek bar ends with the playback: released later, it
    // seeks nothing, and the next playback's bar follows its position.
    state.PlayBarTracking = true;
    try {
        m_with.player.StopPlayback();
        m_with.reader.CloseFile();
    } catch (...) {
        PublishStopped();
        throw;
    }
    PublishStopped();
}

void PlaybackSession::TogglePlayPause()
{
    if (!m_with.state.PlayPaused)
        Pause();
    else
        Resume();
}

void PlaybackSession::Pause()
{
    MainWindowState& state = m_with.state;
    m_with.player.StopPlayback();
    state.PlayPaused = true;
    state.SampleBase += m_with.player.PlayedSamples();
    state.SampleCount = state.SampleBase;
    m_events.Publish(&PlaybackObserver::PlaybackPaused, state.SampleBase);
    PublishPosition(state.SampleBase);
}

void PlaybackSession::Resume()
{
    MainWindowState& state = m_with.state;
    // The player dropped what it had queued; read again from the sample
    // the server played last. It asks for blocks once it runs.
    m_with.reader.Seek(state.SampleBase, 3);
    m_with.player.StartPlayback();
    state.PlayPaused = false;
    m_events.Publish(&PlaybackObserver::PlaybackResumed, state.SampleBase);
}

void PlaybackSession::QueuePlayBlock()
{
    // Events the player had posted before it stopped find nothing to feed.
    if (!m_with.state.IsPlaying || m_with.state.PlayPaused)
        return;
    m_with.player.QueueBlock(m_with.reader.ReadBlock(m_with.state.PlayBlockSize));
}

void PlaybackSession::PlayPrevious()
{
    const int target = m_with.state.PlayItemIndex - 1;
    if (target < 0 || target >= m_with.list.Count())
        return;
    SelectOnly(m_with.list, target);
    if (m_with.state.IsPlaying)
        StopPlaying();
    StartPlaying();
}

void PlaybackSession::PlayNext()
{
    const int target = m_with.state.PlayItemIndex + 1;
    if (target >= m_with.list.Count())
        return;
    SelectOnly(m_with.list, target);
    if (m_with.state.IsPlaying)
        StopPlaying();
    StartPlaying();
}

void PlaybackSession::SetSoundSwitch(bool mute)
{
    // The switch turns at once; the player follows.
    m_muted = mute;
    m_events.Publish(&PlaybackObserver::MuteChanged, mute);
    m_with.player.SetMute(mute);
}

void PlaybackSession::SetVolume(int volume)
{
    m_volume = std::clamp(volume, 0, kMaxVolume);
    m_with.player.SetVolume(m_volume);
    m_events.Publish(&PlaybackObserver::VolumeChanged, m_volume);
}

void PlaybackSession::ReadPlayerSound()
{
    m_muted = m_with.player.GetMute();
    m_events.Publish(&PlaybackObserver::MuteChanged, m_muted);
    m_volume = m_with.player.GetVolume();
    m_events.Publish(&PlaybackObserver::VolumeChanged, m_volume);
}

qint64 PlaybackSession::Microseconds(qint64 samples)
{
    return m_with.player.SamplesToDuration(samples) * 1000;
}

void PlaybackSession::AudioPlayer21Timer(qint64 currentSamples, int, int)
{
    MainWindowState& state = m_with.state;
    if (!state.IsPlaying || state.PlayPaused)
        return;
    state.SampleCount = state.SampleBase + currentSamples;
    if (state.DisplayEnabled)
        PublishPosition(state.SampleCount);
}

void PlaybackSession::AudioPlayer21RequestOnLoadArray()
{
    QueuePlayBlock();
}

void PlaybackSession::AudioPlayer21EndArrayPlay()
{
    QueuePlayBlock();
}

void PlaybackSession::AudioPlayer21EndPlay()
{
    // The end of the file ends the playback; the next entry does not start.
    if (m_with.state.IsPlaying)
        StopPlaying();
}

void PlaybackSession::Skin1MouseDown(const QString& name)
{
    if (name == SkinObjectName(MainObject::play_bar))
        m_with.state.PlayBarTracking = false;
}

void PlaybackSession::Skin1MouseUp(const QString& name)
{
    MainWindowState& state = m_with.state;
    if (name == SkinObjectName(MainObject::play_bar) && (state.IsPlaying || state.PlayPaused)) {
        state.PlayBarTracking = true;
        const int position = m_with.display.SliderPosition(MainObject::play_bar);
        if (position > kStopAbove) {
            StopPlaying();
            return;
        }
        MoveTo(BarTarget(position, ReadLength()));
    } else if (name == SkinObjectName(MainObject::spb)) {
        SetVolume(m_with.display.SliderPosition(MainObject::spb));
    }
}

void PlaybackSession::SeekToSample(qint64 sample)
{
    if (m_with.state.IsPlaying)
        MoveTo(std::clamp<qint64>(sample, 0, std::max<qint64>(ReadLength(), 0)));
}

void PlaybackSession::MoveTo(qint64 target)
{
    MainWindowState& state = m_with.state;
    // A paused playback stays paused at the new place; play or pause then
    // resumes from there.
    if (!state.PlayPaused)
        m_with.player.StopPlayback();
    m_with.reader.Seek(target, 3);
    state.SampleBase = target;
    state.SampleCount = target;
    PublishPosition(target);
    if (!state.PlayPaused)
        m_with.player.StartPlayback();
    m_events.Publish(&PlaybackObserver::PlaybackSeeked, target);
}

void PlaybackSession::PublishPosition(qint64 sample)
{
    m_events.Publish(&PlaybackObserver::PlaybackPosition, sample, m_with.player.SamplesToDuration(sample));
    if (!m_with.state.PlayBarTracking)
        return;
    m_events.Publish(&PlaybackObserver::PlayBarPosition, BarPosition(sample, ReadLength()));
}

qint64 PlaybackSession::ReadLength()
{
    const qint64 length = m_with.reader.GetLength();
    if (length != m_length) {
        m_length = length;
        m_events.Publish(&PlaybackObserver::PlaybackLength, length);
    }
    return length;
}

void PlaybackSession::PublishStopped()
{
    m_events.Publish(&PlaybackObserver::PlaybackStopped);
}
