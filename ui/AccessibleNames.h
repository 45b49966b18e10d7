// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// What a screen reader calls a control that a label names: the label's text
// without its colon, mnemonic ampersands and padding ("Bitrate:  " is
// "Bitrate"). The label stays the control's buddy as well, so that readers
// which take the name from the label (Qt gives a combo box's current row as
// its name on Linux) still find it.
QString NameFromLabel(const QString& label);
// Names the control after the label, unless it has a name of its own.
void NameAfterLabel(QWidget& control, const QString& label);
