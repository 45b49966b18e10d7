// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AccessibleNames.h"

#include <QWidget>

QString NameFromLabel(const QString& label)
{
    QString name = label;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    // Every trailing colon goes, and the second trim takes the padding left before it: "Bit&rate
    // :" becomes "Bitrate :", then "Bitrate", then "Bitrate".
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

void NameAfterLabel(QWidget& control, const QString& label)
{
    // A name set earlier wins, so a later call with another label changes nothing.
    if (control.accessibleName().isEmpty())
        control.setAccessibleName(NameFromLabel(label));
}
