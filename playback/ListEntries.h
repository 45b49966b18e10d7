// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

// The recordings list's columns and its selection rules, shared by the list
// and playback.
enum ListColumn { kNameColumn = 0, kTimeColumn = 1, kDateColumn = 2, kPathColumn = 3 };

// After the name of a kept entry whose file has gone (shown, not kept).
inline const QString kMissingMark = QStringLiteral(" [missing]");

// The first selected entry in list order; -1 when none is.
int FirstSelected(const ListViewControl& lv);
// Deselects every entry, then selects the one at row (none when row is not
// an entry).
void SelectOnly(ListViewControl& lv, int row);
