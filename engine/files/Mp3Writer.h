// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioWriter.h"
#include "engine/files/PosixOutputFile.h"
#include "engine/files/WriterSettings.h"

#include <memory>
#include <vector>

struct lame_global_struct;

// MP3 through LAME: constant bitrate, or VBR with a quality and a maximum
// bitrate. At Finish the LAME tag (frame count, gapless info) replaces the
// placeholder first frame, so VBR files report their true duration.
class Mp3Writer : public AudioWriter {
public:
    Mp3Writer(const QString& path, const Mp3Settings& settings);
    ~Mp3Writer() override;

    void Write(const float* interleaved, qint64 frames) override;
    void Finish() override;
    PcmFormat Format() const override { return {m_settings.rateHz, m_settings.channels}; }
    int FrameGranule() const override;

    // True when LAME takes exactly these values for constant-bitrate output
    // (LAME snaps unsupported rates and bitrates silently, so its result is
    // compared with the request).
    static bool CheckFormat(int rateHz, int kbps, int channels);

private:
    struct LameDeleter {
        void operator()(lame_global_struct* lame) const;
    };

    using LamePtr = std::unique_ptr<lame_global_struct, LameDeleter>;
    static LamePtr CreateEncoder(const QString& path, const Mp3Settings& settings);

    Mp3Settings m_settings;
    LamePtr m_lame; // set up before the file is created, so a bad format leaves no file
    PosixOutputFile m_file;
    std::vector<unsigned char> m_buffer;
};
