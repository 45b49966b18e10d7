// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// What the FFmpeg reader and writer share.
namespace FfmpegSupport {

// Owners of FFmpeg's objects, each freed by its library call.
struct InputFormatDeleter {
    void operator()(AVFormatContext* context) const; // a demuxer: closes its input too
};
struct OutputFormatDeleter {
    void operator()(AVFormatContext* context) const; // a muxer: closes its output file first
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const;
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const;
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const;
};
struct SwrDeleter {
    void operator()(SwrContext* context) const;
};
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;

// FFmpeg's text for an AVERROR code ("No space left on device").
QString ErrorText(int error);
// FFmpeg logs to stderr by default; our errors reach the user through
// OperationError instead. Safe to call often and from any thread.
void QuietLog();

} // namespace FfmpegSupport
