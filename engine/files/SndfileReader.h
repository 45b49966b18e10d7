// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioReader.h"
#include "engine/files/RawFormatRegistry.h"

#include <QString>
#include <memory>
#include <optional>

struct sf_private_tag;

// WAV (and the other containers libsndfile knows) and headerless RAW.
class SndfileReader : public AudioReader {
public:
    // raw: the layout of a headerless file; empty for files with a header.
    SndfileReader(const QString& path, const std::optional<RawLayout>& raw);
    ~SndfileReader() override;

    qint64 Read(float* out, qint64 frames) override;
    void Seek(qint64 frame) override;
    qint64 Length() const override { return m_length; }
    int SampleRate() const override { return m_rateHz; }
    int Channels() const override { return m_channels; }
    int Bitrate() const override { return m_bitrate; }

private:
    struct SndfileDeleter {
        void operator()(sf_private_tag* file) const;
    };

    void Open();

    QString m_path;
    std::optional<RawLayout> m_raw;
    std::unique_ptr<sf_private_tag, SndfileDeleter> m_file;
    qint64 m_length = 0;
    int m_rateHz = 0;
    int m_channels = 0;
    int m_bitrate = 0;
};
