// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ComboControl;
class TAudioRecord2;

// Fills the settings dialog's device list from the capture component:
// devices 0..GetDeviceCount() inclusive, leaving the last one selected on the
// component. Nothing is added when the count is negative.
void FillDeviceList(TAudioRecord2& capture, ComboControl& devices);

// Fills the input line list with lines 1..GetLineCount() of the selected
// device and selects the row of the line that reports active (the last such
// one); no row when none does.
void FillLineList(TAudioRecord2& capture, ComboControl& lines);
