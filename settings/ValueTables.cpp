// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueTables.h"

const std::array<const char*, 47> WmaProfileNames{
    " 48KHz, 192Kbps, Stereo, CBR",   " 48KHz, 160Kbps, Stereo, CBR",   " 48KHz, 128Kbps, Stereo, CBR",
    " 48KHz, 96Kbps, Stereo, CBR",    " 48KHz, 64Kbps, Stereo, CBR",    " 44KHz, 320Kbps, Stereo, CBR",
    " 44KHz, 256Kbps, Stereo, CBR",   " 44KHz, 192Kbps, Stereo, CBR",   " 44KHz, 160Kbps, Stereo, CBR",
    " 44KHz, 128Kbps, Stereo, CBR",   " 44KHz, 96Kbps, Stereo, CBR",    " 44KHz, 80Kbps, Stereo, CBR",
    " 44KHz, 64Kbps, Stereo, CBR",    " 44KHz, 48Kbps, Stereo, CBR",    " 44KHz, 32Kbps, Stereo, CBR",
    " 44KHz, 48Kbps, Mono, CBR",      " 44KHz, 32Kbps, Mono, CBR",      " 44KHz, 20Kbps, Mono, CBR",
    " 32KHz, 48Kbps, Stereo, CBR",    " 32KHz, 40Kbps, Stereo, CBR",    " 32KHz, 32Kbps, Stereo, CBR",
    " 32KHz, 20Kbps, Mono, CBR",      " 32KHz, 32Kbps, Stereo, CBR",    " 32KHz, 22Kbps, Stereo, CBR",
    " 22KHz, 20Kbps, Stereo, CBR",    " 22KHz, 20Kbps, Mono, CBR",      " 22KHz, 16Kbps, Mono, CBR",
    " 16KHz, 20Kbps, Stereo, CBR",    " 16KHz, 16Kbps, Stereo, CBR",    " 16KHz, 16Kbps, Mono, CBR",
    " 16KHz, 12Kbps, Mono, CBR",      " 16KHz, 10Kbps, Mono, CBR",      " 11KHz, 10Kbps, Mono, CBR",
    " 11KHz, 8Kbps, Mono, CBR",       " 8KHz,  12Kbps, Stereo, CBR",    " 8KHz,  8Kbps, Mono, CBR",
    " 8KHz,  6Kbps, Mono, CBR",       " 8KHz,  5Kbps, Mono, CBR",       " 48KHz, Stereo, VBR Quality 98",
    " 48KHz, Stereo, VBR Quality 90", " 44KHz, Stereo, VBR Quality 98", " 44KHz, Stereo, VBR Quality 90",
    " 44KHz, Stereo, VBR Quality 75", " 44KHz, Stereo, VBR Quality 50", " 44KHz, Stereo, VBR Quality 25",
    " 44KHz, Stereo, VBR Quality 10", " 44KHz, Stereo, Lossless"};

QString HotKeyName(int index)
{
    return QStringLiteral("F%1").arg(index + 1);
}

QString ChannelName(int channelCount)
{
    if (channelCount == 1 || channelCount == 2)
        return QString::fromLatin1(ChannelNames[static_cast<std::size_t>(channelCount - 1)]);
    return QStringLiteral("%1 channels").arg(channelCount);
}
