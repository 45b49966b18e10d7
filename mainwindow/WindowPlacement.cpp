// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/WindowPlacement.h"

#include <algorithm>

namespace WindowPlacement {

namespace {

// The start of a span of length size inside [low, low + room), as near to
// start as it can be; the low end when it does not fit.
int Inside(int start, int size, int low, int room)
{
    return std::max(low, std::min(start, low + room - size));
}

} // namespace

QRect KeepInside(QRect frame, const QRect& available)
{
    if (available.isEmpty())
        return frame;
    frame.moveTo(Inside(frame.left(), frame.width(), available.left(), available.width()),
                 Inside(frame.top(), frame.height(), available.top(), available.height()));
    return frame;
}

QRect Frame(const QRect& frameGeometry, const QRect& geometry)
{
    return frameGeometry.contains(geometry) ? frameGeometry : geometry;
}

QRect CentreInside(QRect frame, const QRect& centreOn, const QRect& available)
{
    frame.moveCenter(centreOn.center());
    return KeepInside(frame, available);
}

} // namespace WindowPlacement
