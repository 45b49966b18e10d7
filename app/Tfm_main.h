#pragma once

#include "Components.h"
#include "MainDisplay.h"
#include "MainWindowState.h"
#include "Windows.h"

#include <QObject>
#include <QString>
#include <memory>

class PlaybackSession;
class RecordingSession;
class SettingsDialog;
class SettingsIni;

// The main window's logic: it owns the components, the settings store and
// the main-window state, runs start-up, and is where every error of the
// program ends up (ApplicationEvents1Exception).
class Tfm_main : public QObject {
    Q_OBJECT
public:
    // settingsFile: "troviRecord.ini" in the program; skinFile: the skin
    // beside the executable.
    Tfm_main(Components components, Windows windows, QString settingsFile, QString skinFile);
    ~Tfm_main() override;

    // The start-up sequence, run once when the main window is first shown.
    // A component that fails is reported once and the steps that need it are
    // skipped; the rest completes, so the window is always usable.
    void FormShow();

    // The application-wide hook for errors no operation handled: show the
    // message, then stop an open recording and an open playback.
    void ApplicationEvents1Exception(QObject* sender, const QString& message);

    // The main window is closing: finish an open recording and playback
    // first, so no file is left incomplete.
    void FormClose();

    // The skin reports mouse movement: keep the list window docked under the
    // main window while it is dragged with the left button.
    void Skin1MouseMove(QObject* sender, const SkinObjectRef& source, int x, int y);

    void StopRecording();
    void StopPlaying();

    MainWindowState& State() { return m_state; }
    MainDisplay& Display() { return m_display; }
    SettingsIni& Settings() { return *m_settingsIni; }
    SettingsDialog& SetDialog() { return *m_settingsDialog; }
    Components& Parts() { return m_components; }

private:
    // Runs one group of start-up steps; a failure is remembered for the
    // report at the end of start-up and the group is skipped.
    template <class Steps>
    void StartupGroup(Steps steps);

    Components m_components;
    Windows m_windows;
    QString m_settingsFile;
    QString m_skinFile;
    MainWindowState m_state;
    MainDisplay m_display;
    std::unique_ptr<RecordingSession> m_recording;
    std::unique_ptr<PlaybackSession> m_playback;
    std::unique_ptr<SettingsIni> m_settingsIni;
    std::unique_ptr<SettingsDialog> m_settingsDialog;
    QStringList m_startupFailures;
    int m_hookDepth = 0;
    QString m_hookMessage;
};
