// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sessionbus/MediaPlayer2State.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

// A declaration is enough here, as the adaptors only keep a reference to the service.
class MprisService;

// The two interfaces of the MPRIS object, as D-Bus sees them. The player's
// properties are the state's; its methods do what MPRIS defines through the
// keys' own commands, and a control the state says cannot be used now does
// nothing.

class MprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    // The adaptor is a child of the service, so it appears on the service's object path as
    // org.mpris.MediaPlayer2.
    explicit MprisRootAdaptor(MprisService& service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    // Only the root and Player interfaces are exported, with no TrackList beside them.
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QString DesktopEntry() const;
    QStringList SupportedUriSchemes() const;
    QStringList SupportedMimeTypes() const;

public slots:
    // Raise goes to the controls' raise, and Quit to their quit once the reply has been sent.
    void Raise();
    void Quit();

private:
    MprisService& m_service;
};

// Run returns only a reference to these, so a declaration is enough.
struct MediaPlayerControls;

// Each property read goes straight to the state, so a Get always answers with the state's current
// value.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayerAdaptor(MprisService& service);

    QString PlaybackStatus() const { return m_state.PlaybackStatus(); }
    // The player plays at its own speed only.
    double Rate() const { return 1.0; }
    // Any rate written is dropped, and MinimumRate and MaximumRate also read Rate, so 1.0 is the
    // only rate there is.
    void SetRate(double) {}
    QVariantMap Metadata() const { return m_state.Metadata(); }
    double Volume() const { return m_state.Volume(); }
    // Clamped to 0.0..1.0; nothing while the player cannot be controlled.
    void SetVolume(double volume);
    // In microseconds, read fresh on each Get; the state never puts it in a change notice, so
    // clients must ask for it or follow Seeked.
    qlonglong Position() const { return m_state.Position(); }
    bool CanGoNext() const { return m_state.CanGoNext(); }
    bool CanGoPrevious() const { return m_state.CanGoPrevious(); }
    bool CanPlay() const { return m_state.CanPlay(); }
    bool CanPause() const { return m_state.CanPause(); }
    bool CanSeek() const { return m_state.CanSeek(); }
    // False while a recording is open; the state then reports every other control as unusable too,
    // and the slots below do nothing.
    bool CanControl() const { return m_state.CanControl(); }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // The offset is in microseconds from the current position, and a target below 0 becomes 0; for
    // example, at 5,000,000 with an offset of -8,000,000 the seek goes to sample 0.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    // Non-file addresses, and any call while recording, are answered with a D-Bus error through
    // the service.
    void OpenUri(const QString& uri);

signals:
    // Relayed from the service's own Seeked signal by the auto-relay set in the constructor.
    void Seeked(qlonglong position);

private:
    const MediaPlayerControls& Run() const;

    // Both references come from the service passed in, so the service must outlive this adaptor.
    MprisService& m_service;
    MediaPlayer2State& m_state;
};
