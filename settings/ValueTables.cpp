// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueTables.h"

// Row 0 gives "F1" and row 11 gives "F12".
QString HotKeyName(int index)
{
    return QStringLiteral("F%1").arg(index + 1);
}

QString ChannelName(int channelCount)
{
    // Count 2 reads ChannelNames[1], "Stereo"; any other count, 0 included, takes the "%1
    // channels" form.
    if (channelCount == 1 || channelCount == 2)
        return QString::fromLatin1(ChannelNames[static_cast<std::size_t>(channelCount - 1)]);
    return QStringLiteral("%1 channels").arg(channelCount);
}
