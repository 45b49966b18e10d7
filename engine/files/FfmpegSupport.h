#pragma once

#include <QString>

// What the FFmpeg reader and writer share.
namespace FfmpegSupport {

// FFmpeg's text for an AVERROR code ("No space left on device").
QString ErrorText(int error);
// FFmpeg logs to stderr by default; our errors reach the user through
// OperationError instead. Safe to call often and from any thread.
void QuietLog();

}  // namespace FfmpegSupport
