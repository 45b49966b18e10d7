// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioFile2LameEnc.h"

// The MP3 encoder settings object: plain values, read by the writer at its
// next CreateForWriting. SetBitrate selects constant bitrate; a later
// SetVbrBitrate or SetVbrQuality selects VBR. Defaults: 44100 Hz, stereo,
// 128 kbit/s, quality 5, VBR maximum 128 kbit/s, VBR quality 5.
class LameEncSettings : public TAudioFile2LameEnc {
public:
    void SetVbrBitrate(int kbps) override;
    void SetVbrQuality(int quality) override;
    void SetQuality(int quality) override { m_quality = quality; }
    int GetSampleRate() const override { return m_rateHz; }
    void SetSampleRate(int hz) override { m_rateHz = hz; }
    int GetChannels() const override { return m_channels; }
    void SetChannels(int channels) override { m_channels = channels; }
    int GetBitrate() const override { return m_kbps; }
    void SetBitrate(int kbps) override;

    int GetQuality() const override { return m_quality; }
    bool IsVbr() const override { return m_vbr; }
    int GetVbrBitrate() const override { return m_vbrKbps; }
    int GetVbrQuality() const override { return m_vbrQuality; }

private:
    int m_rateHz = 44100;
    int m_channels = 2;
    int m_kbps = 128;
    int m_quality = 5;
    bool m_vbr = false;
    int m_vbrKbps = 128;
    int m_vbrQuality = 5;
};
