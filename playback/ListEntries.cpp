// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/ListEntries.h"

// Helpers for the list's selection: FirstSelected scans rows in list order, and SelectOnly clears
// every row before selecting one.
int FirstSelected(const ListViewControl& lv)
{
    for (int row = 0; row < lv.Count(); ++row) {
        if (lv.Selected(row))
            return row;
    }
    return -1;
}

void SelectOnly(ListViewControl& lv, int row)
{
    for (int i = 0; i < lv.Count(); ++i)
        lv.SetSelected(i, false);
    // A row outside 0..Count()-1, such as -1, leaves nothing selected.
    if (row >= 0 && row < lv.Count())
        lv.SetSelected(row, true);
}
