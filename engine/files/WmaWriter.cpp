// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/WmaWriter.h"

#include "engine/OperationError.h"
#include "engine/files/AsfTailRepair.h"
#include "engine/files/ExclusiveCreate.h"
#include "engine/files/FfmpegSupport.h"
#include "engine/files/FileErrors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The ASF muxer's packet head and payload head when a packet holds a single
// payload (FFmpeg 5.1: 11 and 15 bytes).
constexpr int kSinglePayloadHeadBytes = 26;
// The packet sizes the muxer accepts.
constexpr int kMinPacketBytes = 100;
constexpr int kMaxPacketBytes = 65536;

} // namespace

void WmaWriter::Fail(const QString& action, int error) const
{
    FileErrors::Fail(action, m_path, FfmpegSupport::ErrorText(error));
}

WmaWriter::WmaWriter(const QString& path, const WmaProfile& profile) : m_path(path), m_profile(profile)
{
    FfmpegSupport::QuietLog();
    const QString create = QStringLiteral("Cannot create");
    AVFormatContext* format = nullptr;
    int error = avformat_alloc_output_context2(&format, nullptr, "asf", nullptr);
    if (error < 0)
        Fail(create, error);
    m_format.reset(format);

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    if (!codec)
        FileErrors::Fail(create, path, QStringLiteral("this FFmpeg has no WMA encoder"));
    AVStream* stream = avformat_new_stream(format, nullptr);
    m_codec.reset(avcodec_alloc_context3(codec));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!stream || !m_codec || !m_frame || !m_packet)
        Fail(create, AVERROR(ENOMEM));
    m_streamIndex = stream->index;

    AVCodecContext* ctx = m_codec.get();
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->sample_rate = profile.rateHz;
    av_channel_layout_default(&ctx->ch_layout, profile.channels);
    ctx->bit_rate = static_cast<int64_t>(profile.kbps) * 1000;
    ctx->time_base = AVRational{1, profile.rateHz};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((error = avcodec_open2(ctx, codec, nullptr)) < 0)
        FileErrors::Fail(create, path,
                         QStringLiteral("the WMA encoder does not support %1 Hz, %2 channel(s), %3 kbit/s (%4)")
                             .arg(profile.rateHz)
                             .arg(profile.channels)
                             .arg(profile.kbps)
                             .arg(FfmpegSupport::ErrorText(error)));
    m_frameSize = ctx->frame_size;
    if ((error = avcodec_parameters_from_context(stream->codecpar, ctx)) < 0)
        Fail(create, error);
    stream->time_base = ctx->time_base;

    m_frame->format = ctx->sample_fmt;
    m_frame->nb_samples = m_frameSize;
    m_frame->sample_rate = ctx->sample_rate;
    if ((error = av_channel_layout_copy(&m_frame->ch_layout, &ctx->ch_layout)) < 0
        || (error = av_frame_get_buffer(m_frame.get(), 0)) < 0)
        Fail(create, error);

    // The name is taken exclusively first; the muxer then opens that very
    // file through its descriptor, so nothing created at the name meanwhile
    // (another recording, a link) can be written into.
    {
        const int fd = FileErrors::CreateExclusively(path, O_WRONLY);
        const QByteArray created = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
        error = avio_open(&format->pb, created.constData(), AVIO_FLAG_WRITE);
        ::close(fd);
        if (error < 0)
            Fail(create, error);
    }
    // Each muxed packet reaches the file at once: a killed recording keeps it.
    // An ASF packet is written only when full, and the muxer's usual 3200
    // bytes hold up to a second at low bit rates; a packet the size of one
    // wmav2 frame (block_align bytes) is written as soon as that frame is
    // encoded. Files stay about as big: a packet head per frame stands in
    // for a payload head and the padding of bigger packets.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "flush_packets", "1", 0);
    av_dict_set_int(&options, "packet_size",
                    std::clamp(ctx->block_align + kSinglePayloadHeadBytes, kMinPacketBytes, kMaxPacketBytes), 0);
    error = avformat_write_header(format, &options);
    av_dict_free(&options);
    if (error < 0)
        Fail(create, error);
    m_pending.reserve(static_cast<size_t>(m_frameSize * profile.channels));
    // Decoders give out nothing for the first frame (it only primes the
    // overlap): a frame of silence goes first, so the recording's own first
    // frame is heard, and a file decodes from its first sample.
    const std::vector<float> priming(static_cast<size_t>(m_frameSize * profile.channels), 0.0f);
    EncodeFrame(priming.data(), m_frameSize);
}

WmaWriter::~WmaWriter() = default;

void WmaWriter::Write(const float* interleaved, qint64 frames)
{
    const int channels = m_profile.channels;
    // Top up a partial codec frame from an earlier block first.
    if (!m_pending.empty()) {
        const qint64 have = static_cast<qint64>(m_pending.size()) / channels;
        const qint64 take = std::min<qint64>(m_frameSize - have, frames);
        m_pending.insert(m_pending.end(), interleaved, interleaved + take * channels);
        interleaved += take * channels;
        frames -= take;
        if (have + take < m_frameSize)
            return;
        EncodeFrame(m_pending.data(), m_frameSize);
        m_pending.clear();
    }
    while (frames >= m_frameSize) {
        EncodeFrame(interleaved, m_frameSize);
        interleaved += static_cast<qint64>(m_frameSize) * channels;
        frames -= m_frameSize;
    }
    m_pending.assign(interleaved, interleaved + frames * channels);
}

void WmaWriter::EncodeFrame(const float* interleaved, int frames)
{
    int error = av_frame_make_writable(m_frame.get());
    if (error < 0)
        Fail(QStringLiteral("Cannot write"), error);
    const int channels = m_profile.channels;
    for (int c = 0; c < channels; ++c) {
        float* out = reinterpret_cast<float*>(m_frame->data[c]);
        for (int i = 0; i < frames; ++i)
            out[i] = interleaved[i * channels + c];
        // wmav2 takes whole frames only: the last one is padded with silence.
        std::fill(out + frames, out + m_frameSize, 0.0f);
    }
    m_frame->pts = m_nextPts;
    m_nextPts += m_frameSize;
    if ((error = avcodec_send_frame(m_codec.get(), m_frame.get())) < 0)
        Fail(QStringLiteral("Cannot write"), error);
    Drain(false);
}

void WmaWriter::Drain(bool flushing)
{
    const QString action = flushing ? QStringLiteral("Cannot finish") : QStringLiteral("Cannot write");
    AVStream* stream = m_format->streams[m_streamIndex];
    for (;;) {
        int error = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF)
            return;
        if (error < 0)
            Fail(action, error);
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, stream->time_base);
        m_packet->stream_index = m_streamIndex;
        error = av_write_frame(m_format.get(), m_packet.get());
        av_packet_unref(m_packet.get());
        if (error < 0)
            Fail(action, error);
        if (m_format->pb->error < 0)
            Fail(action, m_format->pb->error);
    }
}

void WmaWriter::Finish()
{
    if (!m_format->pb)
        return;
    const QString finish = QStringLiteral("Cannot finish");
    try {
        // After a failed write (a full disk) the muxer writes nothing more,
        // so the end is left to the repair below.
        if (m_format->pb->error >= 0)
            Complete();
    } catch (const OperationError&) {
        if (m_format->pb->error >= 0)
            throw;
    }
    const int writeError = m_format->pb->error;
    const int closeError = avio_closep(&m_format->pb);
    if (writeError < 0) {
        AsfTailRepair::Repair(m_path, static_cast<qint64>(m_frameSize) * 10000000 / m_profile.rateHz);
        Fail(finish, writeError);
    }
    if (closeError < 0)
        Fail(finish, closeError);
}

void WmaWriter::Complete()
{
    if (!m_pending.empty()) {
        EncodeFrame(m_pending.data(), static_cast<int>(m_pending.size()) / m_profile.channels);
        m_pending.clear();
    }
    int error = avcodec_send_frame(m_codec.get(), nullptr);
    if (error < 0 && error != AVERROR_EOF)
        Fail(QStringLiteral("Cannot finish"), error);
    Drain(true);
    if ((error = av_write_trailer(m_format.get())) < 0 || (error = m_format->pb->error) < 0)
        Fail(QStringLiteral("Cannot finish"), error);
}
