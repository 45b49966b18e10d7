// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAbstractScrollArea;
class QPalette;

// Slim scroll bars in the colours of a palette (the skin's, once it is
// applied), for the scrolled controls of skinned windows: the platform's
// own bars, with arrow buttons, look foreign on a skin. Call it again when
// the window's palette changes.
void UseSkinnedScrollBars(QAbstractScrollArea& area, const QPalette& palette);
