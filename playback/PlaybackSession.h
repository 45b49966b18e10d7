#pragma once

class MainDisplay;
class TAudioFile2;
class TAudioPlayer2;
struct MainWindowState;

// Playback of a list entry through AudioPlayer21, fed with blocks decoded by
// AudioFilepaly.
class PlaybackSession {
public:
    PlaybackSession(MainWindowState& state, MainDisplay& display, TAudioPlayer2& player, TAudioFile2& reader);

    // Plays the list's current entry from its start (or resumes a pause).
    void StartPlaying();
    // Ends the playback in any state and resets the display; the state is
    // reset before the components are told, so an error cannot leave the
    // program believing it still plays.
    void StopPlaying();
    void TogglePlayPause();
    void PlayPrevious();
    void PlayNext();
    // The sound switch: "spb1" shown while muted, "spb2" while sound is on.
    void SetSoundSwitch(bool mute);

private:
    void ResetDisplay();

    MainWindowState& m_state;
    MainDisplay& m_display;
    TAudioPlayer2& m_player;
    TAudioFile2& m_reader;
};
