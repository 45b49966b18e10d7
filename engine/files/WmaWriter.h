// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioWriter.h"
#include "engine/files/WmaProfiles.h"

#include "engine/files/FfmpegSupport.h"

#include <QString>
#include <memory>
#include <vector>

// WMA (wmav2 in ASF) through FFmpeg. Every packet is flushed to the file as
// it is muxed, so a killed recording keeps all but the encoder's last frames;
// its header then lacks the duration, which readers recount. A recording cut
// short by a failed write (a full disk) gets its header completed at Finish.
class WmaWriter : public AudioWriter {
public:
    WmaWriter(const QString& path, const WmaProfile& profile);
    ~WmaWriter() override;

    void Write(const float* interleaved, qint64 frames) override;
    void Finish() override;
    PcmFormat Format() const override { return {m_profile.rateHz, m_profile.channels}; }
    int FrameGranule() const override { return m_frameSize; }

private:
    void Complete(); // encodes what is pending, flushes, writes the trailer
    void EncodeFrame(const float* interleaved, int frames);
    void Drain(bool flushing);
    [[noreturn]] void Fail(const QString& action, int error) const;

    QString m_path;
    WmaProfile m_profile;
    FfmpegSupport::OutputFormatPtr m_format;
    FfmpegSupport::CodecPtr m_codec;
    FfmpegSupport::FramePtr m_frame;
    FfmpegSupport::PacketPtr m_packet;
    int m_streamIndex = 0;
    int m_frameSize = 0;
    qint64 m_nextPts = 0;
    std::vector<float> m_pending; // interleaved frames short of one codec frame
};
