// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseCaptureDevices.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/subscribe.h>
#include <pulse/volume.h>

#include <algorithm>
#include <optional>

// The callbacks are stored and first called once Connect has set up the subscription.
PulseCaptureDevices::PulseCaptureDevices(PulseConnection& connection, GainChanged gainChanged, ListChanged listChanged)
    : m_connection(connection), m_gainChanged(std::move(gainChanged)), m_listChanged(std::move(listChanged))
{
}

void PulseCaptureDevices::Connect()
{
    // Throws the no-server error when no server can be reached.
    m_connection.Ensure();
    // One subscription per connection: a reconnect brings a new generation, and the callback and
    // subscription are set up again on it.
    if (m_watchGeneration == m_connection.Generation())
        return;
    pa_context* context = m_connection.Context();
    pa_context_set_subscribe_callback(
        context,
        [](pa_context*, pa_subscription_event_type_t type, uint32_t index, void* self) {
            static_cast<PulseCaptureDevices*>(self)->ServerChanged(type, index);
        },
        this);
    // Volume and list reports are a convenience: without them everything
    // else works, and the lists are read afresh at each call.
    if (pa_operation* operation = pa_context_subscribe(
            context, static_cast<pa_subscription_mask_t>(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr))
        pa_operation_unref(operation);
    // Source indices of an earlier connection mean nothing on this one; UINT32_MAX watches nothing
    // until CurrentSource picks a source.
    m_watchGeneration = m_connection.Generation();
    m_watchedIndex = UINT32_MAX;
}

QString PulseCaptureDevices::DeviceLabel() const
{
    if (m_deviceName.isEmpty())
        return QStringLiteral("the default recording device");
    // Looks in the last listing; a source not listed there is named by its server name.
    const auto known = std::find_if(m_devices.begin(), m_devices.end(),
                                    [this](const SourceInfo& s) { return s.name == m_deviceName; });
    return QStringLiteral("\"%1\"").arg(known != m_devices.end() ? known->description : m_deviceName);
}

// Library thread, lock held.
void PulseCaptureDevices::ServerChanged(pa_subscription_event_type_t type, uint32_t index)
{
    // The event word holds both the facility (source, server) and the kind (new, change, remove).
    const auto facility = type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK;
    const auto what = type & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
    // A changed source may carry a new volume; a source added or removed, or any server event,
    // goes to the list callback instead.
    if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && what == PA_SUBSCRIPTION_EVENT_CHANGE)
        SourceChanged(index);
    else if (facility == PA_SUBSCRIPTION_EVENT_SOURCE || facility == PA_SUBSCRIPTION_EVENT_SERVER)
        // A source came or went, or the default source may have changed.
        m_listChanged();
}

// Library thread, lock held.
void PulseCaptureDevices::SourceChanged(uint32_t index)
{
    // Only the source the line calls used last is read back.
    if (index != m_watchedIndex)
        return;
    pa_operation* operation = pa_context_get_source_info_by_index(
        m_connection.Context(), index,
        [](pa_context*, const pa_source_info* info, int eol, void* self) {
            // The library calls this once more with eol set and no info to end the answer; only
            // the real entry is used.
            if (eol == 0 && info) {
                // The loudest channel stands for the source's volume.
                const uint32_t volume = pa_cvolume_max(&info->volume);
                static_cast<PulseCaptureDevices*>(self)->SourceVolumeRead(info->index, volume);
            }
        },
        this);
    if (operation)
        pa_operation_unref(operation);
}

// Library thread, lock held.
void PulseCaptureDevices::SourceVolumeRead(uint32_t index, uint32_t volume)
{
    // Other changes to the source (a port, a mute) leave the volume as it was and report nothing;
    // an answer for a source no longer watched is dropped.
    if (index != m_watchedIndex || volume == m_watchedVolume)
        return;
    m_watchedVolume = volume;
    // Clamped so the unsigned volume fits the callback's int.
    m_gainChanged(static_cast<int>(std::min<uint32_t>(volume, INT32_MAX)));
}

SourceInfo PulseCaptureDevices::CurrentSource()
{
    Connect();
    PulseSources sources(m_connection);
    // An empty stored name follows whatever the server's default source is at this call.
    const QString name = m_deviceName.isEmpty() ? sources.DefaultSourceName() : m_deviceName;
    if (name.isEmpty())
        throw OperationError(QStringLiteral("The sound server has no recording device."));
    std::optional<SourceInfo> source = sources.Find(name);
    if (!source)
        throw OperationError(QStringLiteral("The recording device \"%1\" is no longer available.").arg(name));
    m_watchedIndex = source->index;
    // The baseline for SourceVolumeRead: later change events report only a volume that differs
    // from this one.
    m_watchedVolume = MaxVolume(*source);
    return std::move(*source);
}

int PulseCaptureDevices::CurrentLineIndex(const SourceInfo& source) const
{
    // A source without ports still counts as one line.
    const int count = std::max<int>(1, static_cast<int>(source.portNames.size()));
    if (m_line == 0)
        return std::max(0, source.activePort);
    // A stored line can outlive the ports it counted when the source changes.
    if (m_line > count)
        throw OperationError(
            QStringLiteral("The input line %1 of \"%2\" is no longer available.").arg(m_line).arg(source.description));
    return m_line - 1;
}

qint16 PulseCaptureDevices::GetDeviceCount()
{
    try {
        PulseConnection::Lock lock(m_connection);
        Connect();
        m_devices = PulseSources(m_connection).List();
    } catch (const OperationError&) {
        // Without a server the listing is empty, so the count below becomes -1.
        m_devices.clear();
    }
    // Capped so the highest index fits qint16; three sources give 2, none give -1.
    return static_cast<qint16>(std::min<int>(static_cast<int>(m_devices.size()), 32768) - 1);
}

void PulseCaptureDevices::SetDevice(int index)
{
    // Indexes refer to the last listing; only when there is none is the list read here.
    if (m_devices.empty()) {
        PulseConnection::Lock lock(m_connection);
        Connect();
        m_devices = PulseSources(m_connection).List();
    }
    if (index < 0 || static_cast<std::size_t>(index) >= m_devices.size())
        throw OperationError(
            QStringLiteral("There is no recording device number %1 (the devices are numbered 0 to %2).")
                .arg(index)
                .arg(static_cast<int>(m_devices.size()) - 1));
    // The name, not the index, is kept, so the choice holds when the listing changes; the line
    // falls back to the active port.
    m_deviceName = m_devices[static_cast<std::size_t>(index)].name;
    m_line = 0;
}

QString PulseCaptureDevices::GetDeviceName()
{
    PulseConnection::Lock lock(m_connection);
    return CurrentSource().description;
}

qint16 PulseCaptureDevices::GetLineCount()
{
    try {
        PulseConnection::Lock lock(m_connection);
        const SourceInfo source = CurrentSource();
        // A portless source has one line; counts above 32767 are capped to fit qint16.
        return static_cast<qint16>(std::clamp<qsizetype>(source.portNames.size(), 1, 32767));
    } catch (const OperationError&) {
        return 0;
    }
}

QString PulseCaptureDevices::GetLineName()
{
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    // The single line of a portless source is named after the source.
    if (source.portNames.isEmpty())
        return source.description;
    return source.portDescriptions.at(CurrentLineIndex(source));
}

void PulseCaptureDevices::SetLine(int oneBasedIndex)
{
    // 0 is what the program passes when no line reported active: take the
    // line the device records from now.
    if (oneBasedIndex == 0) {
        m_line = 0;
        return;
    }
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    const int count = std::max<int>(1, static_cast<int>(source.portNames.size()));
    if (oneBasedIndex < 0 || oneBasedIndex > count)
        throw OperationError(QStringLiteral("\"%1\" has no input line %2 (its lines are numbered 1 to %3).")
                                 .arg(source.description)
                                 .arg(oneBasedIndex)
                                 .arg(count));
    m_line = oneBasedIndex;
}

int PulseCaptureDevices::GetLineVolume()
{
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    // Called only for its check: a stale line throws, while the volume read is the whole source's.
    CurrentLineIndex(source);
    return static_cast<int>(std::min<uint32_t>(MaxVolume(source), INT32_MAX));
}

void PulseCaptureDevices::SetLineVolume(int volume)
{
    // PA_VOLUME_MAX is the highest volume the server takes.
    if (volume < 0 || static_cast<uint32_t>(volume) > PA_VOLUME_MAX)
        throw OperationError(
            QStringLiteral("The line volume %1 is out of range (0 to %2).").arg(volume).arg(PA_VOLUME_MAX));
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    CurrentLineIndex(source);
    // Sets the volume of the whole source, whichever line was chosen.
    PulseSources(m_connection).SetVolume(source.name, static_cast<uint32_t>(volume));
}

bool PulseCaptureDevices::IsLineSelected()
{
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    const int line = CurrentLineIndex(source);
    // A portless source has only its one line, which is always selected.
    return source.portNames.isEmpty() || line == source.activePort;
}

void PulseCaptureDevices::SelectLine(bool select)
{
    // A source always records from one of its ports; there is nothing to
    // switch to when a line is "deselected".
    PulseConnection::Lock lock(m_connection);
    const SourceInfo source = CurrentSource();
    const int line = CurrentLineIndex(source);
    // Deselecting does nothing, and a line already active needs no call to the server.
    if (!select || source.portNames.isEmpty() || line == source.activePort)
        return;
    // Makes the chosen port the source's active one.
    PulseSources(m_connection).SetActivePort(source.name, source.portNames.at(line));
}
