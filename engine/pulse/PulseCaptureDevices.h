// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/pulse/PulseSources.h"

#include <QString>
#include <QtGlobal>

#include <pulse/def.h>

#include <cstdint>
#include <functional>
#include <vector>

class PulseConnection;

// The recording devices, their input lines and the line volume, as the
// capture component shows them.
//
// Devices are the server's sources, monitors included, with the server's
// default source last; GetDeviceCount is the highest index (-1 for none).
// Until SetDevice the device is the server's default source. Lines are the
// ports of the selected source, numbered from 1 (one line named after the
// source when it has none); line 0 means the source's active port. The line
// volume is the source volume in the server's units (65536 = 100 %). Every
// new volume of the source the line calls used last, whoever set it, is
// reported through the gain callback.
//
// A source that comes or goes, or a new default source, is reported through
// the list callback, once per change the server tells.
//
// Threading: GUI thread; each call takes the connection's lock itself,
// except Connect. The callbacks run on the library's thread, lock held.
//
// Failures: OperationError with the server's reason; without a server the
// listings report nothing (GetDeviceCount -1, GetLineCount 0) and the other
// calls throw the no-server error.
class PulseCaptureDevices {
public:
    using GainChanged = std::function<void(int volume)>;
    using ListChanged = std::function<void()>;

    // The owner ends the connection's thread before this object goes, so
    // that no callback can reach it afterwards.
    PulseCaptureDevices(PulseConnection& connection, GainChanged gainChanged, ListChanged listChanged);
    PulseCaptureDevices(const PulseCaptureDevices&) = delete;
    PulseCaptureDevices& operator=(const PulseCaptureDevices&) = delete;

    // Lock held. Connects unless connected (throwing the no-server error)
    // and, on a new connection, starts watching the sources.
    void Connect();
    // The source to record from: the server's name for it (empty: the
    // default source), and how messages name it.
    const QString& DeviceName() const { return m_deviceName; }
    QString DeviceLabel() const;

    qint16 GetDeviceCount();
    QString GetDeviceName();
    void SetDevice(int index);
    qint16 GetLineCount();
    QString GetLineName();
    void SetLine(int oneBasedIndex);
    int GetLineVolume();
    void SetLineVolume(int volume);
    bool IsLineSelected();
    void SelectLine(bool select);

private:
    // Library thread, lock held.
    void ServerChanged(pa_subscription_event_type_t type, uint32_t index);
    void SourceChanged(uint32_t index);
    void SourceVolumeRead(uint32_t index, uint32_t volume);

    // Lock held.
    SourceInfo CurrentSource();
    int CurrentLineIndex(const SourceInfo& source) const;

    PulseConnection& m_connection;
    GainChanged m_gainChanged;
    ListChanged m_listChanged;
    std::vector<SourceInfo> m_devices; // as last listed
    QString m_deviceName;              // empty: the server's default source
    int m_line = 0;                    // 1-based; 0: the active port

    // Guarded by the lock: the source whose volume changes are reported
    // (the one the line calls used last).
    quint64 m_watchGeneration = 0;
    uint32_t m_watchedIndex = UINT32_MAX;
    uint32_t m_watchedVolume = 0;
};
