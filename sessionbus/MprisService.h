// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

class MediaPlayer2State;
class MprisPlayerAdaptor;
class MprisRootAdaptor;

// What the desktop's media controls may do to the program, given by the
// composition root so that each goes through the keys' own commands and
// rules.
struct MediaPlayerControls {
    // A command of the keys: "play", "pause", "stop", "next", "back".
    std::function<void(const QString& command)> run;
    // Moves the open playback to a sample of its file.
    std::function<void(qint64 sample)> seek;
    // The player's volume, 0..65534.
    std::function<void(int volume)> setVolume;
    // Adds a file to the list and plays it.
    std::function<void(const QString& file)> open;
    // Brings the main window up, restored and active.
    std::function<void()> raise;
    // Closes the program through the main window's close.
    std::function<void()> quit;
};

// The program as an MPRIS2 media player on the session bus: the object
// /org/mpris/MediaPlayer2 with the org.mpris.MediaPlayer2 and
// org.mpris.MediaPlayer2.Player interfaces, under the name
// org.mpris.MediaPlayer2.vorel_recorder, or, when another copy holds that,
// one of its own with MPRIS's ".instance<pid>". Its properties are the
// state's; every change the state reports is sent as PropertiesChanged, and
// every seek as Seeked. The adaptors (MprisAdaptors.h) hold the methods'
// rules. With no session bus nothing is registered and the program runs as
// without it.
class MprisService : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    MprisService(MediaPlayer2State& state, MediaPlayerControls controls,
                 QDBusConnection bus = QDBusConnection::sessionBus());
    ~MprisService() override;

    // The name the player took on the bus; empty when it has none.
    const QString& ServiceName() const { return m_serviceName; }

    static const QString kBaseName;
    static const QString kObjectPath;
    // The types of file the recordings list plays, as the desktop entry
    // declares them.
    static const QStringList kMimeTypes;

    // What the adaptors read and drive.
    MediaPlayer2State& State() { return m_state; }
    const MediaPlayerControls& Controls() const { return m_controls; }
    // Answers the method call being served with an error. The call's
    // context is this object's, as the exported one, for its adaptors'
    // calls too.
    void Refuse(const QString& why) const;

signals:
    void Seeked(qlonglong position);

private:
    void SendPropertiesChanged(const QVariantMap& changed);
    bool Register();

    MediaPlayer2State& m_state;
    MediaPlayerControls m_controls;
    QDBusConnection m_bus;
    // Children of this object, as D-Bus exports them.
    std::unique_ptr<MprisRootAdaptor> m_root;
    std::unique_ptr<MprisPlayerAdaptor> m_player;
    QString m_serviceName;
};
