// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// MP3 encoder settings; handed to TAudioFile2::SetRo3Zavoder, after which the
// next file is MP3 with them. SetBitrate selects constant bitrate;
// SetVbrBitrate or SetVbrQuality after it select variable bitrate.
class TAudioFile2LameEnc {
public:
    virtual ~TAudioFile2LameEnc() = default;

    virtual void SetVbrBitrate(int kbps) = 0;    // the VBR maximum
    virtual void SetVbrQuality(int quality) = 0; // 0 (best) .. 9
    virtual void SetQuality(int quality) = 0;    // 0 (best) .. 9
    virtual int GetSampleRate() const = 0;
    virtual void SetSampleRate(int hz) = 0;
    virtual int GetChannels() const = 0;
    virtual void SetChannels(int channels) = 0;
    virtual int GetBitrate() const = 0;
    virtual void SetBitrate(int kbps) = 0;

    // What the writer needs beyond the getters above.
    virtual int GetQuality() const = 0;
    virtual bool IsVbr() const = 0;
    virtual int GetVbrBitrate() const = 0;
    virtual int GetVbrQuality() const = 0;
};
