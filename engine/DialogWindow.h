// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// A window of its own that is a dialog to its user (the settings, the tags)
// carries this property, true: the skin engine's accessibility announces it
// to readers as a dialog rather than as a plain window.
inline constexpr char kDialogWindowProperty[] = "vorelDialogWindow";

inline void MarkAsDialog(QWidget& window)
{
    window.setProperty(kDialogWindowProperty, true);
}
