// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioReader.h"

#include <QString>
#include <memory>

struct OggVorbis_File;

// OGG Vorbis through libvorbisfile; files without an end page (a killed
// recording) read to their last complete page.
class VorbisReader : public AudioReader {
public:
    explicit VorbisReader(const QString& path);
    ~VorbisReader() override;

    qint64 Read(float* out, qint64 frames) override;
    void Seek(qint64 frame) override;
    qint64 Length() const override { return m_length; }
    int SampleRate() const override { return m_rateHz; }
    int Channels() const override { return m_channels; }
    int Bitrate() const override { return m_bitrate; }

private:
    struct VorbisDeleter {
        void operator()(OggVorbis_File* file) const;
    };

    QString m_path;
    std::unique_ptr<OggVorbis_File, VorbisDeleter> m_file;
    qint64 m_length = 0;
    int m_rateHz = 0;
    int m_channels = 0;
    int m_bitrate = 0;
};
