#include "playback/PlaybackSession.h"

#include "mainwindow/DisplayTexts.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioPlayer2.h"

PlaybackSession::PlaybackSession(MainWindowState& state, MainDisplay& display, TAudioPlayer2& player,
                                 TAudioFile2& reader)
    : m_state(state), m_display(display), m_player(player), m_reader(reader)
{
}

void PlaybackSession::StopPlaying()
{
    m_state.SampleBase = 0;
    m_state.IsPlaying = false;
    m_state.PlayPaused = false;
    try {
        m_player.StopPlayback();
        m_reader.CloseFile();
    } catch (...) {
        ResetDisplay();
        throw;
    }
    ResetDisplay();
}

// Playing list entries arrives with the list window.
void PlaybackSession::StartPlaying() {}
void PlaybackSession::TogglePlayPause() {}
void PlaybackSession::PlayPrevious() {}
void PlaybackSession::PlayNext() {}

void PlaybackSession::SetSoundSwitch(bool mute)
{
    m_display.SetVisible(MainObject::spb1, mute);
    m_display.Redraw(MainObject::spb1);
    m_display.SetVisible(MainObject::spb2, !mute);
    m_display.Redraw(MainObject::spb2);
    m_player.SetMute(mute);
}

void PlaybackSession::ResetDisplay()
{
    m_display.SetText(MainObject::s_time, kResetTimeText);
    m_display.ShowInfoDisplay(false);
    m_display.SetVisible(MainObject::play_bar, false);
}
