// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/LameEncSettings.h"

void LameEncSettings::SetBitrate(int kbps)
{
    // A recording with VBR off sets only the constant bitrate: it must get
    // CBR even when an earlier recording of this run used VBR.
    m_kbps = kbps;
    m_vbr = false;
}

void LameEncSettings::SetVbrBitrate(int kbps)
{
    m_vbrKbps = kbps;
    m_vbr = true;
}

void LameEncSettings::SetVbrQuality(int quality)
{
    m_vbrQuality = quality;
    m_vbr = true;
}
