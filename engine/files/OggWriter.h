// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioWriter.h"
#include "engine/files/PosixOutputFile.h"
#include "engine/files/WriterSettings.h"

#include <memory>

// OGG Vorbis through libvorbisenc, in quality mode (0..1000 onto Vorbis
// quality 0.0..1.0) or managed bitrate (min, nominal, max kbit/s). A page is
// flushed after every block written, so a killed recording loses only what
// the encoder holds back (about one Vorbis block).
class OggWriter : public AudioWriter {
public:
    OggWriter(const QString& path, const OggSettings& settings);
    ~OggWriter() override;

    void Write(const float* interleaved, qint64 frames) override;
    void Finish() override;
    PcmFormat Format() const override { return {m_settings.rateHz, m_settings.channels}; }

    // True when the Vorbis encoder sets up managed bitrate with these values.
    static bool CheckFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps);

private:
    struct State;
    void WritePages(bool flush);

    static std::unique_ptr<State> CreateEncoder(const QString& path, const OggSettings& settings);

    OggSettings m_settings;
    std::unique_ptr<State> m_state; // set up before the file is created
    PosixOutputFile m_file;
};
