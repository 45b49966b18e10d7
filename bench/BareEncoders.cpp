// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BareEncoders.h"

#include <QFile>

#include <lame/lame.h>
#include <sndfile.h>
#include <vorbis/vorbisenc.h>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Every loop below treats each block as interleaved stereo floats at this fixed rate.
constexpr int kRate = 44100;
constexpr int kChannels = 2;

// Closes the FILE however the encoder leaves, including when it throws.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Fails with the path in the message rather than handing back a null file.
FilePtr OpenOut(const QString& path)
{
    FilePtr file(std::fopen(QFile::encodeName(path).constData(), "wb"));
    if (!file)
        throw std::runtime_error("cannot create " + path.toStdString());
    return file;
}

// Shared by both Ogg encoders; the caller sets up and clears info, and this function owns
// everything else it creates.
void VorbisLoop(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, vorbis_info* info)
{
    FilePtr out = OpenOut(path);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet h1, h2, h3;
    // The three header packets are flushed onto pages of their own before any audio is queued.
    vorbis_analysis_headerout(&dsp, &comment, &h1, &h2, &h3);
    ogg_stream_packetin(&stream, &h1);
    ogg_stream_packetin(&stream, &h2);
    ogg_stream_packetin(&stream, &h3);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out.get());
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out.get());
    }
    // Takes each finished block through analysis and bitrate handling. Unlike the flushes, it
    // writes only full pages (pageout).
    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out.get());
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out.get());
                }
            }
        }
    };
    for (int r = 0; r < repeat; ++r) {
        for (const AudioBlock& b : blocks) {
            // Frames per channel, e.g. 26460 floats give 13230 frames.
            const int frames = static_cast<int>(b.size() / kChannels);
            // libvorbis takes planar channels, so the interleaved pairs are split into its two
            // buffers.
            float** buffer = vorbis_analysis_buffer(&dsp, frames);
            for (int i = 0; i < frames; ++i) {
                buffer[0][i] = b[static_cast<size_t>(2 * i)];
                buffer[1][i] = b[static_cast<size_t>(2 * i + 1)];
            }
            vorbis_analysis_wrote(&dsp, frames);
            drain();
        }
    }
    // Writing zero frames marks the end of the stream, so the final drain gets the last blocks
    // out.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // Forces out the last, partly filled page.
    while (ogg_stream_flush(&stream, &page)) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out.get());
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out.get());
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
}

} // namespace

namespace BareEncoders {

// Fixed-bitrate MP3 at kbps; quality goes straight to lame_set_quality.
void Mp3Cbr(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps, int quality)
{
    FilePtr out = OpenOut(path);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, kChannels);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_quality(lame, quality);
    lame_set_brate(lame, kbps);
    lame_init_params(lame);
    // One 1 MiB output buffer serves every block and the final flush.
    std::vector<unsigned char> buffer(1 << 20);
    for (int r = 0; r < repeat; ++r) {
        for (const AudioBlock& b : blocks) {
            const int bytes = lame_encode_buffer_interleaved_ieee_float(
                lame, b.data(), static_cast<int>(b.size() / kChannels), buffer.data(), static_cast<int>(buffer.size()));
            std::fwrite(buffer.data(), 1, static_cast<size_t>(bytes), out.get());
        }
    }
    // Emits the frames lame still holds after the last block.
    const int bytes = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    std::fwrite(buffer.data(), 1, static_cast<size_t>(bytes), out.get());
    lame_close(lame);
}

void OggManaged(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Minimum, nominal and maximum are all the same, so the managed bitrate is pinned; e.g. 128
    // gives 128000 bit/s each way.
    vorbis_encode_init(&info, kChannels, kRate, kbps * 1000, kbps * 1000, kbps * 1000);
    VorbisLoop(path, blocks, repeat, &info);
    vorbis_info_clear(&info);
}

void OggQuality(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // Quality-based VBR with no bitrate limits.
    vorbis_encode_init_vbr(&info, kChannels, kRate, quality);
    VorbisLoop(path, blocks, repeat, &info);
    vorbis_info_clear(&info);
}

// WMAv2 audio in an ASF container, built with libavformat and libavcodec.
void Wma(const QString& path, const std::vector<AudioBlock>& blocks, int repeat, int kbps)
{
    const QByteArray name = QFile::encodeName(path);
    AVFormatContext* format = nullptr;
    avformat_alloc_output_context2(&format, nullptr, "asf", name.constData());
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_fmt = AV_SAMPLE_FMT_FLTP;
    ctx->sample_rate = kRate;
    av_channel_layout_default(&ctx->ch_layout, kChannels);
    ctx->bit_rate = kbps * 1000;
    // One tick per sample, so a frame's pts is its first sample's index.
    ctx->time_base = AVRational{1, kRate};
    avcodec_open2(ctx, codec, nullptr);
    avcodec_parameters_from_context(stream->codecpar, ctx);
    stream->time_base = ctx->time_base;
    avio_open(&format->pb, name.constData(), AVIO_FLAG_WRITE);
    if (avformat_write_header(format, nullptr) < 0)
        throw std::runtime_error("wma header");
    AVFrame* frame = av_frame_alloc();
    frame->format = ctx->sample_fmt;
    // The encoder fixes frame_size once it is opened; every frame it is sent holds exactly that
    // many samples.
    frame->nb_samples = ctx->frame_size;
    frame->sample_rate = kRate;
    av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            av_write_frame(format, packet);
            av_packet_unref(packet);
        }
    };
    // Carries floats across blocks whose length is not a whole number of encoder frames. With a
    // frame size of 2048, frameFloats is 4096, so a block of 26460 floats encodes 6 frames and
    // carries 1884 floats.
    std::vector<float> pending;
    int64_t pts = 0;
    const size_t frameFloats = static_cast<size_t>(ctx->frame_size * kChannels);
    const auto encode = [&](const float* interleaved) {
        av_frame_make_writable(frame);
        float* left = reinterpret_cast<float*>(frame->data[0]);
        float* right = reinterpret_cast<float*>(frame->data[1]);
        for (int i = 0; i < ctx->frame_size; ++i) {
            left[i] = interleaved[2 * i];
            right[i] = interleaved[2 * i + 1];
        }
        // pts advances by one frame of samples per send.
        frame->pts = pts;
        pts += ctx->frame_size;
        avcodec_send_frame(ctx, frame);
        drain();
    };
    for (int r = 0; r < repeat; ++r) {
        for (const AudioBlock& b : blocks) {
            pending.insert(pending.end(), b.begin(), b.end());
            size_t used = 0;
            while (pending.size() - used >= frameFloats) {
                encode(pending.data() + used);
                used += frameFloats;
            }
            // Consumed floats are removed in one erase after the loop, not one per frame.
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
        }
    }
    // A null frame starts draining. Floats left in pending (less than one frame) are never sent.
    avcodec_send_frame(ctx, nullptr);
    drain();
    // The trailer is written while the output is still open; the close comes after it.
    av_write_trailer(format);
    avio_closep(&format->pb);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    avformat_free_context(format);
}

// 16-bit PCM WAV; libsndfile converts the floats as it writes them.
void Wav16(const QString& path, const std::vector<AudioBlock>& blocks, int repeat)
{
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = kChannels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // Clipping as the component does: without it a sample just over full
    // scale wraps round to a loud click.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    for (int r = 0; r < repeat; ++r) {
        for (const AudioBlock& b : blocks)
            sf_writef_float(file, b.data(), static_cast<sf_count_t>(b.size() / kChannels));
    }
    // Closing is what writes the final sizes into the WAV header.
    sf_close(file);
}

} // namespace BareEncoders
