// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioReader.h"

#include "engine/files/FfmpegSupport.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// WMA (ASF) and whatever else FFmpeg decodes, converted to interleaved float
// at the file's rate, mixed down to stereo when it has more channels. Files
// whose header lacks the duration (a killed recording) are measured by
// reading their packets once at open. Seeking lands on the exact frame by
// decoding forward from a point before it.
class FfmpegReader : public AudioReader {
public:
    explicit FfmpegReader(const QString& path);
    ~FfmpegReader() override;

    qint64 Read(float* out, qint64 frames) override;
    void Seek(qint64 frame) override;
    qint64 Length() const override { return m_length; }
    int SampleRate() const override { return m_rateHz; }
    int Channels() const override { return m_channels; }
    int Bitrate() const override { return m_bitrate; }

private:
    // Decodes the next frame into m_decoded; false at the end of the file.
    bool DecodeNext();
    // Next frames into m_decoded: decoded, or silence up to a length the
    // header promised; false at the end.
    bool Refill();
    qint64 MeasureLength();
    void Restart(qint64 timestamp);
    [[noreturn]] void Fail(const QString& action, int error) const;

    QString m_path;
    FfmpegSupport::InputFormatPtr m_format;
    FfmpegSupport::CodecPtr m_codec;
    FfmpegSupport::FramePtr m_frame;
    FfmpegSupport::PacketPtr m_packet;
    FfmpegSupport::SwrPtr m_swr;
    int m_streamIndex = -1;
    qint64 m_length = 0;
    int m_rateHz = 0;
    int m_channels = 0;
    int m_bitrate = 0;
    std::vector<float> m_decoded; // interleaved frames not yet handed out
    size_t m_decodedOffset = 0;   // in floats
    qint64 m_position = 0;        // frame of the next float in m_decoded
    int64_t m_firstPts = 0;       // time of the first decoded frame: position 0
    int64_t m_lastPts = 0;        // time of the frame decoded last
    bool m_inputDone = false;
    bool m_decoderDone = false;
};
