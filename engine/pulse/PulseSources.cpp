// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/pulse/PulseSources.h"

#include "engine/OperationError.h"
#include "engine/pulse/PulseConnection.h"

#include <pulse/introspect.h>
#include <pulse/volume.h>

#include <algorithm>

namespace {

SourceInfo ToSourceInfo(const pa_source_info& info)
{
    SourceInfo source;
    source.index = info.index;
    source.name = QString::fromUtf8(info.name);
    // A missing description falls back to the source name; port descriptions below do the same.
    source.description = QString::fromUtf8(info.description ? info.description : info.name);
    for (uint32_t i = 0; i < info.n_ports; ++i) {
        const pa_source_port_info* port = info.ports[i];
        source.portNames << QString::fromUtf8(port->name);
        source.portDescriptions << QString::fromUtf8(port->description ? port->description : port->name);
        // The active port is found by comparing pointers. If none matches, activePort keeps its
        // default.
        if (port == info.active_port)
            source.activePort = static_cast<int>(i);
    }
    source.volumes.assign(info.volume.values, info.volume.values + info.volume.channels);
    return source;
}

} // namespace

uint32_t MaxVolume(const SourceInfo& source)
{
    // Returns the loudest channel's volume, or 0 for a source that reports no channels.
    return source.volumes.empty() ? 0 : *std::max_element(source.volumes.begin(), source.volumes.end());
}

namespace {

struct Collected {
    PulseConnection* connection;
    std::vector<SourceInfo> sources;
};

void CollectSource(pa_context*, const pa_source_info* info, int eol, void* userdata)
{
    auto* collected = static_cast<Collected*>(userdata);
    // The library calls this once per source, then once more with eol set, or with no info on
    // error. Only that last call wakes the waiter.
    if (eol == 0 && info)
        collected->sources.push_back(ToSourceInfo(*info));
    else
        collected->connection->Signal();
}

} // namespace

QString PulseSources::DefaultSourceName()
{
    struct Answer {
        PulseConnection* connection;
        QString name;
    } answer{&m_connection, {}};
    m_connection.Await(pa_context_get_server_info(
                           m_connection.Context(),
                           [](pa_context*, const pa_server_info* info, void* userdata) {
                               auto* a = static_cast<Answer*>(userdata);
                               // Stays empty when the server reports no default source.
                               if (info && info->default_source_name)
                                   a->name = QString::fromUtf8(info->default_source_name);
                               a->connection->Signal();
                           },
                           &answer),
                       QStringLiteral("Could not ask the sound server for its default recording device"));
    return answer.name;
}

std::vector<SourceInfo> PulseSources::List()
{
    const QString defaultName = DefaultSourceName();
    Collected collected{&m_connection, {}};
    m_connection.Await(pa_context_get_source_info_list(m_connection.Context(), CollectSource, &collected),
                       QStringLiteral("Could not list the recording devices"));
    // Moves the default source to the end and keeps the order of the others. Example: [A, D, B]
    // with default D becomes [A, B, D].
    std::stable_partition(collected.sources.begin(), collected.sources.end(),
                          [&defaultName](const SourceInfo& s) { return s.name != defaultName; });
    return std::move(collected.sources);
}

std::optional<SourceInfo> PulseSources::Find(const QString& name)
{
    Collected collected{&m_connection, {}};
    const QByteArray utf8 = name.toUtf8();
    pa_operation* operation =
        pa_context_get_source_info_by_name(m_connection.Context(), utf8.constData(), CollectSource, &collected);
    // A name the server does not know ends the operation with an error, not
    // with an empty answer; both mean "gone".
    try {
        m_connection.Await(operation, QStringLiteral("Could not read the recording device \"%1\"").arg(name));
    } catch (const OperationError&) {
        // A lost connection still throws the no-server error. Any other failure of the operation
        // is treated as a missing source.
        m_connection.ThrowIfDown();
        return std::nullopt;
    }
    if (collected.sources.empty())
        return std::nullopt;
    return collected.sources.front();
}

void PulseSources::SetActivePort(const QString& source, const QString& port)
{
    const QByteArray sourceName = source.toUtf8();
    const QByteArray portName = port.toUtf8();
    m_connection.AwaitSuccess(
        [&](PulseConnection::SuccessCallback done, void* userdata) {
            return pa_context_set_source_port_by_name(m_connection.Context(), sourceName.constData(),
                                                      portName.constData(), done, userdata);
        },
        QStringLiteral("Could not make \"%1\" the recording line").arg(port));
}

void PulseSources::SetVolume(const QString& source, uint32_t volume)
{
    const std::optional<SourceInfo> info = Find(source);
    if (!info)
        throw OperationError(QStringLiteral("The recording device \"%1\" is no longer available.").arg(source));
    pa_cvolume levels{};
    // Builds a pa_cvolume from the current per-channel volumes read back from the server.
    levels.channels = static_cast<uint8_t>(info->volumes.size());
    std::copy(info->volumes.begin(), info->volumes.end(), levels.values);
    // Scaling cannot raise channels that are all muted, or a source with no channels. Those get
    // every channel, and at least one, set to `volume`.
    if (levels.channels == 0 || pa_cvolume_max(&levels) == PA_VOLUME_MUTED)
        pa_cvolume_set(&levels, std::max<unsigned>(levels.channels, 1), volume);
    else
        pa_cvolume_scale(&levels, volume);
    const QByteArray sourceName = source.toUtf8();
    m_connection.AwaitSuccess(
        [&](PulseConnection::SuccessCallback done, void* userdata) {
            return pa_context_set_source_volume_by_name(m_connection.Context(), sourceName.constData(), &levels, done,
                                                        userdata);
        },
        QStringLiteral("Could not set the volume of the recording line"));
}
