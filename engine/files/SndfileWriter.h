// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioWriter.h"
#include "engine/files/SndfileFormats.h"

#include <QFile>
#include <QString>
#include <memory>
#include <vector>

struct sf_private_tag;

// WAV and headerless RAW through libsndfile. A WAV header is rewritten after
// every block, so a killed recording stays a complete file; 8/16/32-bit WAV is
// written as RF64 and turned into plain WAV at close when under 4 GiB. IMA
// ADPCM has no RF64 form, so such a WAV stops with an error before 4 GiB.
// A WAV's markers become cue points and labels once it is finished.
class SndfileWriter : public AudioWriter {
public:
    SndfileWriter(const QString& path, const SndfileFormat& format, int rateHz);
    ~SndfileWriter() override;

    void Write(const float* interleaved, qint64 frames) override;
    void Finish() override;
    PcmFormat Format() const override { return {m_rateHz, m_format.channels}; }
    void Mark(qint64 frame) override;

private:
    struct SndfileDeleter {
        void operator()(sf_private_tag* file) const;
    };

    [[noreturn]] void FailWrite(const QString& cause);
    void WriteFrames(const float* interleaved, qint64 frames);

    QString m_path;
    SndfileFormat m_format;
    int m_rateHz;
    // The descriptor libsndfile writes through, kept past its close for
    // the markers; declared first, so it is closed last.
    QFile m_handle;
    std::unique_ptr<sf_private_tag, SndfileDeleter> m_file;
    std::vector<qint64> m_markers;
    qint64 m_frames = 0;
    bool m_updateHeader = false;
    // VOX ADPCM packs two samples a byte and mishandles odd counts, so an odd
    // last sample waits here for the next block.
    bool m_evenWrites = false;
    std::vector<float> m_carry;
};
