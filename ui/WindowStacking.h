// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// How a window the program opens comes above the program's stay-on-top
// windows (the list, the settings dialog, the output directory chooser). A
// window manager keeps such windows in a layer above all normal ones, so a
// new window opened while one is shown must be on top as well, or belong to
// (be transient for) it: window managers keep a dialog above the window it
// belongs to, in that window's layer.
namespace WindowStacking {

// The shown, not minimised, stay-on-top window of the program's that a
// window opened now must come above: the modal or active one when it stays
// on top, else any; null when none is shown. except: the window being
// opened.
QWidget* ShownOnTopWindow(const QWidget* except = nullptr);

} // namespace WindowStacking
