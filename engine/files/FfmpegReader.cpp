// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/FfmpegReader.h"

#include "engine/files/Bitrates.h"
#include "engine/files/FfmpegSupport.h"
#include "engine/files/FileErrors.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

#include <QFile>
#include <algorithm>
#include <cstring>

namespace {

// Decoding starts this far before a seek target, so that the codec's
// overlapping frames are complete when the target is reached.
constexpr qint64 kSeekPrerollMs = 1000;

} // namespace

// Reports an FFmpeg error code as the failure of action on this reader's file, with FFmpeg's own
// text for the code as the reason.
void FfmpegReader::Fail(const QString& action, int error) const
{
    FileErrors::Fail(action, m_path, FfmpegSupport::ErrorText(error));
}

FfmpegReader::FfmpegReader(const QString& path) : m_path(path)
{
    FfmpegSupport::QuietLog();
    const QString open = QStringLiteral("Cannot open");
    AVFormatContext* format = nullptr;
    int error = avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr);
    if (error < 0)
        Fail(open, error);
    // Owned from here on, so every later failure in this constructor releases the opened input.
    m_format.reset(format);
    if ((error = avformat_find_stream_info(format, nullptr)) < 0)
        Fail(open, error);
    const AVCodec* codec = nullptr;
    // Picks the audio stream FFmpeg ranks best, together with its decoder; a negative index or no
    // decoder means the file offers nothing to read.
    m_streamIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (m_streamIndex < 0 || !codec)
        FileErrors::Fail(open, path, QStringLiteral("it holds no audio this program can decode"));
    AVStream* stream = format->streams[m_streamIndex];
    m_codec.reset(avcodec_alloc_context3(codec));
    m_frame.reset(av_frame_alloc());
    m_packet.reset(av_packet_alloc());
    if (!m_codec || !m_frame || !m_packet)
        Fail(open, AVERROR(ENOMEM));
    if ((error = avcodec_parameters_to_context(m_codec.get(), stream->codecpar)) < 0
        || (error = avcodec_open2(m_codec.get(), codec, nullptr)) < 0)
        Fail(open, error);
    m_rateHz = m_codec->sample_rate;
    const int inChannels = m_codec->ch_layout.nb_channels;
    if (m_rateHz <= 0 || inChannels <= 0)
        FileErrors::Fail(open, path, QStringLiteral("its audio format is damaged"));
    // The resampler mixes any wider layout down to two channels, so callers only ever see 1 or 2.
    m_channels = std::min(inChannels, 2);

    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_channels);
    SwrContext* swr = nullptr;
    // Only the sample format and channel layout change: input and output rates are both m_rateHz,
    // so a frame of n samples converts to at most n output frames.
    error = swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, m_rateHz, &m_codec->ch_layout, m_codec->sample_fmt,
                                m_rateHz, 0, nullptr);
    m_swr.reset(swr);
    if (error < 0 || (error = swr_init(swr)) < 0)
        Fail(open, error);

    // Headers may claim 64-bit rates (65535 channels at a high rate).
    m_bitrate = Bitrates::Clamp(
        static_cast<double>(stream->codecpar->bit_rate > 0 ? stream->codecpar->bit_rate : format->bit_rate));
    // Length in frames, from the stream's duration in its time base (ASF's 1/1000: 10000 at 44100
    // Hz gives 441000), else the container's duration in AV_TIME_BASE units, else by reading every
    // packet.
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        m_length = av_rescale_q(stream->duration, stream->time_base, AVRational{1, m_rateHz});
    else if (format->duration > 0 && format->duration != AV_NOPTS_VALUE)
        m_length = av_rescale(format->duration, m_rateHz, AV_TIME_BASE);
    else
        m_length = MeasureLength();
    // Where a straight decode starts, for placing frames after a seek.
    m_position = -1;
    // With m_position at -1 and m_firstPts at 0, the first decoded frame is placed by its raw
    // timestamp; that placement is then replaced, because the frame's timestamp becomes m_firstPts
    // and the frame itself becomes position 0.
    m_firstPts = 0;
    // The first decoded frame stays in m_decoded at offset 0, so the first Read returns it.
    if (m_length <= 0 || !DecodeNext())
        FileErrors::Fail(open, path, QStringLiteral("the file holds no audio"));
    m_firstPts = m_lastPts;
    m_position = 0;
}

FfmpegReader::~FfmpegReader() = default;

// Reads every packet and keeps the furthest pts plus duration of this stream, then rewinds to the
// stream start. Packets without a pts are ignored, and a negative duration counts as 0.
qint64 FfmpegReader::MeasureLength()
{
    AVStream* stream = m_format->streams[m_streamIndex];
    int64_t end = 0;
    while (av_read_frame(m_format.get(), m_packet.get()) >= 0) {
        if (m_packet->stream_index == m_streamIndex && m_packet->pts != AV_NOPTS_VALUE)
            end = std::max<int64_t>(end, m_packet->pts + std::max<int64_t>(m_packet->duration, 0));
        av_packet_unref(m_packet.get());
    }
    Restart(stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    return av_rescale_q(end - start, stream->time_base, AVRational{1, m_rateHz});
}

// Jumps to the nearest seekable point at or before timestamp (stream time base). It then empties
// the decoder, the resampler and the buffered block, so no audio from before the jump reaches the
// output.
void FfmpegReader::Restart(qint64 timestamp)
{
    const int error = av_seek_frame(m_format.get(), m_streamIndex, timestamp, AVSEEK_FLAG_BACKWARD);
    if (error < 0)
        Fail(QStringLiteral("Cannot seek in"), error);
    avcodec_flush_buffers(m_codec.get());
    swr_init(m_swr.get());
    m_decoded.clear();
    m_decodedOffset = 0;
    m_inputDone = false;
    m_decoderDone = false;
}

// Returns true with a new, non-empty block in m_decoded at offset 0, or false once the decoder is
// drained. It takes frames while the decoder has them and feeds it one packet each time it asks
// for input.
bool FfmpegReader::DecodeNext()
{
    const AVStream* stream = m_format->streams[m_streamIndex];
    while (!m_decoderDone) {
        int error = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (error == 0) {
            // The frame's own time places it (after a seek); sequential frames
            // simply follow on.
            const int64_t pts = m_frame->best_effort_timestamp;
            m_lastPts = pts != AV_NOPTS_VALUE ? pts : 0;
            // The position is only set when it is unknown, that is after a seek or while the
            // constructor runs; later frames simply follow on from it.
            if (m_position < 0 && pts != AV_NOPTS_VALUE) {
                // Position 0 is the first frame a straight decode gives
                // (decoders may swallow the first packets' output).
                qint64 frame = av_rescale_q(pts - m_firstPts, stream->time_base, AVRational{1, m_rateHz});
                // Container times are coarse (ASF counts milliseconds); codecs
                // with fixed frames (WMA) start each at a multiple of its size.
                const qint64 unit = m_codec->frame_size > 0 ? m_codec->frame_size : m_frame->nb_samples;
                // Rounds to the nearest multiple of the codec frame: with frame_size 2048, a
                // millisecond timestamp giving 4093 becomes (4093 + 1024) / 2048 * 2048 = 4096.
                if (unit > 0 && frame >= 0)
                    frame = (frame + unit / 2) / unit * unit;
                m_position = std::max<qint64>(frame, 0);
            }
            m_decoded.resize(static_cast<size_t>(m_frame->nb_samples) * static_cast<size_t>(m_channels));
            uint8_t* out = reinterpret_cast<uint8_t*>(m_decoded.data());
            const int converted = swr_convert(m_swr.get(), &out, m_frame->nb_samples,
                                              const_cast<const uint8_t**>(m_frame->extended_data), m_frame->nb_samples);
            // The frame is released before the result is checked, so a failing conversion does not
            // keep it.
            av_frame_unref(m_frame.get());
            if (converted < 0)
                Fail(QStringLiteral("Cannot read"), converted);
            m_decoded.resize(static_cast<size_t>(converted) * static_cast<size_t>(m_channels));
            m_decodedOffset = 0;
            if (converted > 0)
                return true;
            // A frame that converts to no samples is passed over, and the loop asks for the next
            // one.
            continue;
        }
        if (error == AVERROR_EOF) {
            m_decoderDone = true;
            break;
        }
        if (error != AVERROR(EAGAIN))
            Fail(QStringLiteral("Cannot read"), error);
        // The decoder wants input but none is left, so nothing more can come.
        if (m_inputDone) {
            m_decoderDone = true;
            break;
        }
        // Feed the decoder one packet of our stream.
        error = av_read_frame(m_format.get(), m_packet.get());
        if (error < 0) {
            // End of file or a damaged tail: drain what the decoder holds.
            m_inputDone = true;
            avcodec_send_packet(m_codec.get(), nullptr);
            continue;
        }
        // Packets of other streams are dropped unread.
        if (m_packet->stream_index == m_streamIndex) {
            error = avcodec_send_packet(m_codec.get(), m_packet.get());
            // A damaged packet is skipped; the stream goes on after it.
            if (error < 0 && error != AVERROR(EAGAIN) && error != AVERROR_INVALIDDATA)
                Fail(QStringLiteral("Cannot read"), error);
        }
        av_packet_unref(m_packet.get());
    }
    return false;
}

bool FfmpegReader::Refill()
{
    // The used-up block is dropped before decoding the next one.
    m_decoded.clear();
    m_decodedOffset = 0;
    if (DecodeNext())
        return true;
    // Containers count the encoder's padding into the duration; a short
    // shortfall is silence, a long one a damaged file.
    const qint64 missing = m_length - m_position;
    // Pads at most one second. With m_length 441000, m_position 440500 and 44100 Hz, 500 frames of
    // silence follow; with 0 missing or more than 44100, the stream ends.
    if (missing <= 0 || missing > m_rateHz)
        return false;
    m_decoded.assign(static_cast<size_t>(missing * m_channels), 0.0f);
    return true;
}

qint64 FfmpegReader::Read(float* out, qint64 frames)
{
    qint64 total = 0;
    while (total < frames && m_position < m_length) {
        if (m_decodedOffset >= m_decoded.size() && !Refill())
            break;
        const qint64 available = static_cast<qint64>(m_decoded.size() - m_decodedOffset) / m_channels;
        // Never returns audio past m_length, even when the decoder yields more.
        const qint64 take = std::min({frames - total, available, m_length - m_position});
        std::memcpy(out + total * m_channels, m_decoded.data() + m_decodedOffset,
                    static_cast<size_t>(take * m_channels) * sizeof(float));
        m_decodedOffset += static_cast<size_t>(take * m_channels);
        total += take;
        m_position += take;
    }
    return total;
}

// Starts decoding one second early and discards up to the target. At 44100 Hz, target 100000
// restarts at frame 55900, converted into the stream's time base from its start time.
void FfmpegReader::Seek(qint64 frame)
{
    frame = std::clamp<qint64>(frame, 0, m_length);
    AVStream* stream = m_format->streams[m_streamIndex];
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const qint64 prerollFrames = static_cast<qint64>(m_rateHz) * kSeekPrerollMs / 1000;
    const qint64 from = std::max<qint64>(frame - prerollFrames, 0);
    Restart(start + av_rescale_q(from, AVRational{1, m_rateHz}, stream->time_base));
    // The first decoded frame tells where decoding really resumed.
    m_position = -1;
    // No audio after the jump: the reader stands at the end, and Read returns 0.
    if (!DecodeNext()) {
        m_position = m_length;
        return;
    }
    // A first frame without a timestamp leaves the position unknown; it is taken as the start.
    if (m_position < 0)
        m_position = 0;
    // Skip forward to the exact frame.
    while (m_position < frame) {
        // Running out of audio before the target also leaves the reader at the end.
        if (m_decodedOffset >= m_decoded.size() && !Refill()) {
            m_position = m_length;
            return;
        }
        const qint64 available = static_cast<qint64>(m_decoded.size() - m_decodedOffset) / m_channels;
        const qint64 skip = std::min(available, frame - m_position);
        m_decodedOffset += static_cast<size_t>(skip * m_channels);
        m_position += skip;
    }
}
