// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DeviceLists.h"

#include "engine/TAudioRecord2.h"
#include "engine/WindowControls.h"
#include "settings/SetControls.h"

#include <algorithm>

// Each SetDevice call changes the component's current device as it fills the list, so row i names
// device i.
void FillDeviceList(TAudioRecord2& capture, ComboControl& devices)
{
    devices.Clear();
    const int highest = capture.GetDeviceCount();
    for (int i = 0; i <= highest; ++i) {
        capture.SetDevice(i);
        devices.AddItem(capture.GetDeviceName());
    }
}

void ShowLineVolume(TAudioRecord2& capture, TrackBarControl& bar)
{
    // Only the shown position is clamped; a volume below 0 shows as 0, and the component's volume
    // is not changed.
    bar.SetPosition(std::clamp(capture.GetLineVolume(), 0, SetControls::kLineVolumeMax));
}

QString SelectedItem(const ComboControl& list)
{
    const int row = list.ItemIndex();
    // An index of -1 or one past the end gives an empty string instead of reading outside the
    // list.
    return row >= 0 && row < list.Count() ? list.Item(row) : QString();
}

int IndexOfItem(const ComboControl& list, const QString& text)
{
    // The empty-text test sits in the loop condition, so empty text never matches, even a row
    // whose own text is empty.
    for (int row = 0; !text.isEmpty() && row < list.Count(); ++row) {
        if (list.Item(row) == text)
            return row;
    }
    return -1;
}

void FillLineList(TAudioRecord2& capture, ComboControl& lines)
{
    lines.Clear();
    const int count = capture.GetLineCount();
    // Lines are numbered from 1, so line j goes to row j - 1; a later selected line overwrites an
    // earlier selection.
    for (int j = 1; j <= count; ++j) {
        capture.SetLine(j);
        lines.AddItem(capture.GetLineName());
        if (capture.IsLineSelected())
            lines.SetItemIndex(j - 1);
    }
}
