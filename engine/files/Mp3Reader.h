// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/files/AudioReader.h"

#include <QString>
#include <memory>

struct mpg123_handle_struct;

// MP3 (MPEG audio layers 1-3) through libmpg123. The file is scanned at open,
// so length and seeking are sample-exact also for VBR files without a LAME
// tag (a killed recording); encoder delay and padding are cut when the LAME
// tag says how much.
class Mp3Reader : public AudioReader {
public:
    explicit Mp3Reader(const QString& path);
    ~Mp3Reader() override;

    qint64 Read(float* out, qint64 frames) override;
    void Seek(qint64 frame) override;
    qint64 Length() const override { return m_length; }
    int SampleRate() const override { return m_rateHz; }
    int Channels() const override { return m_channels; }
    int Bitrate() const override { return m_bitrate; }

private:
    struct Mpg123Deleter {
        void operator()(mpg123_handle_struct* handle) const;
    };
    [[noreturn]] void Fail(const QString& action) const;

    QString m_path;
    std::unique_ptr<mpg123_handle_struct, Mpg123Deleter> m_handle;
    qint64 m_length = 0;
    int m_rateHz = 0;
    int m_channels = 0;
    int m_bitrate = 0;
};
