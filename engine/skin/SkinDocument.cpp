// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinDocument.h"

#include <QSvgRenderer>

QSvgRenderer* SkinDocument::Image(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    const auto found = images.find(id);
    return found == images.end() ? nullptr : found->second.get();
}

const SkinWindowDef* SkinDocument::Window(const QString& name) const
{
    const auto found = windows.find(name);
    return found == windows.end() ? nullptr : &found->second;
}
