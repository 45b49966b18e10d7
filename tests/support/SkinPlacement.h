// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkin.h"
#include "ui/SkinnedWindow.h"

// Where the skin engine's active skin puts a window, asked as the
// composition root asks it; the skin must outlive the window.
inline SkinnedWindow::PlacementSource PlacementIn(const TSkin& skin, const char* definition)
{
    return [&skin, definition] {
        return SkinnedWindow::Placement{skin.WindowSize(QString::fromLatin1(definition)),
                                        skin.ClientArea(QString::fromLatin1(definition))};
    };
}
