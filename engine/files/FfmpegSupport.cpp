// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

#include <mutex>

namespace FfmpegSupport {

void InputFormatDeleter::operator()(AVFormatContext* context) const
{
    // avformat_close_input frees the demuxer context and closes the input it opened; it nulls only
    // this local copy of the pointer.
    avformat_close_input(&context);
}

void OutputFormatDeleter::operator()(AVFormatContext* context) const
{
    // avformat_free_context does not close the I/O context, so it is closed here first; a muxer
    // that never opened its file has pb null.
    if (context->pb)
        avio_closep(&context->pb);
    avformat_free_context(context);
}

void CodecDeleter::operator()(AVCodecContext* context) const
{
    avcodec_free_context(&context);
}

void FrameDeleter::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void PacketDeleter::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void SwrDeleter::operator()(SwrContext* context) const
{
    swr_free(&context);
}

QString ErrorText(int error)
{
    // Zero-filled, so the text is terminated whatever av_strerror writes.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

void QuietLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace FfmpegSupport
