// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QComboBox;

// A combo box of a skinned window whose list drops down under it, at most
// kListRows rows high, in the box's own colours (those of the skin's
// palette, with its highlight) and with the skinned windows' slim scroll
// bars. The platform's "popup" list (Fusion's, say) would ignore the height
// and grow as tall as the screen, and take a menu's colours, light and
// blue, under a dark skin.
inline constexpr int kListRows = 12;
void UseSkinnedListPopup(QComboBox& box);
