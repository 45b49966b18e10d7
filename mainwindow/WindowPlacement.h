// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

// Where the program's windows go on the screen. Rectangles are frame
// geometries (a title bar counts) in the screen's logical coordinates.
namespace WindowPlacement {

// The list docks under the main window at its left edge, overlapping its
// bottom by this many pixels.
constexpr int kListDockOverlap = 3;

// frame moved as little as it takes to lie inside available (the free part
// of a screen, without panels). A frame wider or taller than the area is
// aligned with its left or top edge, so its title bar and left edge stay
// reachable. An empty area (no screen) leaves frame as it is.
QRect KeepInside(QRect frame, const QRect& available);

// A window's frame as Qt reports it (frameGeometry), or the window itself
// (geometry) when that frame does not hold the window: as a window that was
// hidden is shown again, Qt on X11 may report a frame smaller than the
// window until the window manager has framed it anew.
QRect Frame(const QRect& frameGeometry, const QRect& geometry);

// frame centred on centreOn, then kept inside available.
QRect CentreInside(QRect frame, const QRect& centreOn, const QRect& available);

} // namespace WindowPlacement
