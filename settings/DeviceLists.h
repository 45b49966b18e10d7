// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class ComboControl;
class TrackBarControl;
class TAudioRecord2;

// Fills the settings dialog's device list from the capture component:
// devices 0..GetDeviceCount() inclusive, leaving the last one selected on the
// component. Nothing is added when the count is negative.
void FillDeviceList(TAudioRecord2& capture, ComboControl& devices);

// The volume bar shows the selected line's volume; a line boosted above the
// bar's top shows at the top and keeps its volume.
void ShowLineVolume(TAudioRecord2& capture, TrackBarControl& bar);

// The text of the list's selected row; empty when none is.
QString SelectedItem(const ComboControl& list);
// The first row holding `text`, -1 when none does (or text is empty).
int IndexOfItem(const ComboControl& list, const QString& text);

// Fills the input line list with lines 1..GetLineCount() of the selected
// device and selects the row of the line that reports active (the last such
// one); no row when none does.
void FillLineList(TAudioRecord2& capture, ComboControl& lines);
