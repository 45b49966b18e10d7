// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "mainwindow/MainObjects.h"
#include "mainwindow/MainWindowState.h"
#include "mainwindow/PlaybackObserver.h"
#include "mainwindow/RecordingObserver.h"

#include <QString>
#include <QTimer>
#include <array>

class INCTAmpBar2;
class QWidget;

// The main window's display: the skin objects of "mp3recorder" bound once
// after the skin is applied, and the operations that show recording and
// playback progress on them. It listens to the recording and the playback
// (what they publish is what it shows, and so what screen readers hear). An
// update aimed at an object the skin lacks is skipped, so a reduced skin
// never crashes the program.
class MainDisplay : public RecordingObserver, public PlaybackObserver {
public:
    MainDisplay(MainWindowState& state, INCTAmpBar2& levelLeft, INCTAmpBar2& levelRight);

    // Looks the objects of MainObject up by name, then obtains their views.
    void BindSkinObjects(ISkin& skin, QWidget* mainWindow);
    // Shows or hides the information display (texts, progress images and,
    // while recording, the level bars), and shows the recording's state.
    // Hidden while the input is listened to, the bars and what is heard
    // stay.
    void ShowInfoDisplay(bool show);
    // Shows the recording's state by the skin's pictures alone: the lamp
    // while sound is being recorded, the paused picture while the recording
    // is paused, the armed one while armed and waiting for sound, the
    // listening one while the input is listened to with nothing recording.
    // No text shows for it (the list takes a recording's length from
    // "s_time"); readers hear it from the record key (checked while a
    // recording is open, "Paused" or waiting in its description) and from
    // the window's status line ("Recording", "Paused", "Armed", "Stopped").
    void ShowRecordingState();
    // Moves the right edge of "pb2" for a position on the 0..9820 scale.
    void SetPlayProgress(int position);
    // The play bar as start-up leaves it: at 0, hidden, with the progress
    // image's bounds (as the skin drew them) as its empty state.
    void ResetPlayBar();

    // What the recording publishes.
    void RecordingFormat(const QString& description) override;
    void RecordingArmed() override;
    void ListeningChanged(bool listening) override;
    void RecordingStarted(const QString& file) override;
    void RecordingPaused() override;
    void RecordingResumed() override;
    void RecordingStopped(const QString& file, bool listed) override;
    void RecordingPosition(qint64 samples, qint64 milliseconds) override;
    void RecordingFileSize(qint64 bytes) override;
    // Sets the bars, and lights a bar's clip mark for a full-scale peak
    // while sound is being recorded; RecordingStarted puts the marks out.
    void RecordingLevels(int left, int right) override;
    // Shows "s_stopat" with the moment, or hides it.
    void RecordingStopsAt(const QDateTime& at) override;
    // Shows "MARKER 3" beside the time for a moment (the time stays in
    // view), and the status line says "Marker 3".
    void RecordingMarked(int number, qint64 frame) override;

    // Shows the schedule's badge while a schedule is set, its text telling
    // when it next begins; hides it for an invalid moment.
    void ShowNextBegin(const QDateTime& next);

    // What the playback publishes.
    void PlaybackOpening(const QString& file, qint64 bytes) override;
    void PlaybackFormat(int channels, qint64 bitsPerSecond, int sampleRateHz) override;
    void PlaybackOpened(int entry, const QString& file, qint64 length) override;
    void PlaybackStarted(int entry, const QString& file, qint64 length) override;
    void PlaybackStopped() override;
    // A paused playback shows its own badge until it resumes or stops.
    void PlaybackPaused(qint64 sample) override;
    void PlaybackResumed(qint64 sample) override;
    void PlaybackPosition(qint64 sample, qint64 milliseconds) override;
    void PlayBarPosition(int position) override;
    void VolumeChanged(int volume) override;
    void MuteChanged(bool muted) override;

    // Set and redraw; skipped when the skin lacks the object.
    void SetText(MainObject object, const QString& text);
    QString Text(MainObject object) const;
    void SetSliderPosition(MainObject object, int position);
    int SliderPosition(MainObject object) const;
    void SetVisible(MainObject object, bool visible);
    void Redraw(MainObject object);
    SkinRect Bounds(MainObject object) const;

    INCTAmpBar2& LevelLeft() { return m_levelLeft; }
    INCTAmpBar2& LevelRight() { return m_levelRight; }

    // How long the marker's badge shows.
    static constexpr int kMarkerShownMs = 2000;

private:
    void TellRecordingState(bool open, bool waiting);
    void HideMarker();

    struct Bound {
        SkinObjectRef object;
        std::shared_ptr<SkinControlView> control;
        std::shared_ptr<SkinTextView> text;
        std::shared_ptr<SkinSliderView> slider;
        std::shared_ptr<SkinButtonView> button;
    };
    Bound& Find(MainObject object) { return m_bound[static_cast<std::size_t>(object)]; }
    const Bound& Find(MainObject object) const { return m_bound[static_cast<std::size_t>(object)]; }

    MainWindowState& m_state;
    INCTAmpBar2& m_levelLeft;
    INCTAmpBar2& m_levelRight;
    std::array<Bound, kMainObjectNames.size()> m_bound;
    std::shared_ptr<SkinControlView> m_recordingLamp;
    std::shared_ptr<SkinControlView> m_recordPaused;
    std::shared_ptr<SkinControlView> m_recordArmed;
    std::shared_ptr<SkinControlView> m_listening;
    std::shared_ptr<SkinControlView> m_playPaused;
    SkinObjectRef m_scheduled;
    SkinObjectRef m_stopsAt;
    SkinObjectRef m_marker;
    QTimer m_markerShown;
    std::shared_ptr<SkinButtonView> m_recordKey;
    std::shared_ptr<SkinStatusView> m_status;
    // Nothing is said of the recording's state before one was ever open.
    bool m_recordingSeen = false;
    // The recording that last stopped and was listed, named in the file's
    // place until something else is recorded or played.
    QString m_savedFile;
};
