// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/RawFormatRegistry.h"

#include <QFileInfo>
#include <map>
#include <mutex>

namespace {

// g_mutex guards g_layouts, so Remember and Find can be called from any thread.
std::mutex g_mutex;
std::map<QString, RawLayout> g_layouts;

QString Key(const QString& path)
{
    // Keys are absolute paths, so a relative and an absolute spelling of the same file share one
    // entry.
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

namespace RawFormatRegistry {

void Remember(const QString& path, const RawLayout& layout)
{
    const std::lock_guard lock(g_mutex);
    // A second Remember for the same file replaces its layout.
    g_layouts[Key(path)] = layout;
}

std::optional<RawLayout> Find(const QString& path)
{
    const std::lock_guard lock(g_mutex);
    const auto it = g_layouts.find(Key(path));
    if (it == g_layouts.end())
        return std::nullopt;
    return it->second;
}

} // namespace RawFormatRegistry
