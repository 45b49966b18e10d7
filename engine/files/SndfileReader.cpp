// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/SndfileReader.h"

#include "engine/files/Bitrates.h"
#include "engine/files/FileErrors.h"
#include "engine/files/RawFormatRegistry.h"
#include "engine/files/SndfileFormats.h"

#include <QFile>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

// Closes the libsndfile handle whenever m_file is reset or the reader goes away; Seek relies on
// this to close the handle before it reopens the file.
void SndfileReader::SndfileDeleter::operator()(sf_private_tag* file) const
{
    sf_close(file);
}

SndfileReader::SndfileReader(const QString& path, const std::optional<RawLayout>& raw) : m_path(path), m_raw(raw)
{
    Open();
}

void SndfileReader::Open()
{
    const QString& path = m_path;
    const std::optional<RawLayout>& raw = m_raw;
    SF_INFO info{};
    // A headerless file needs its format, rate and channels filled in before sf_open. For other
    // files, info stays zeroed and libsndfile fills it from the header.
    if (raw) {
        info.format = raw->format;
        info.samplerate = raw->rateHz;
        info.channels = raw->channels;
    }
    m_file.reset(sf_open(QFile::encodeName(path).constData(), SFM_READ, &info));
    if (!m_file)
        FileErrors::Fail(QStringLiteral("Cannot open"), path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0)
        FileErrors::Fail(QStringLiteral("Cannot open"), path,
                         QStringLiteral("%1 channels are not supported").arg(info.channels));
    // An empty RAW file is accepted with length 0, while a file with a header must hold frames.
    if (info.frames <= 0 && !raw)
        FileErrors::Fail(QStringLiteral("Cannot open"), path, QStringLiteral("the file holds no audio"));
    m_length = std::max<sf_count_t>(info.frames, 0);
    m_rateHz = info.samplerate;
    // The bitrate below is rate × channels × bits per sample: 44100 Hz stereo 16-bit gives
    // 1411200.
    m_channels = info.channels;
    // A header may claim any rate up to 2^31 - 1 Hz.
    m_bitrate = Bitrates::Clamp(
        std::round(static_cast<double>(m_rateHz) * m_channels * SndfileFormats::BitsPerSample(info.format)));
}

SndfileReader::~SndfileReader() = default;

qint64 SndfileReader::Read(float* out, qint64 frames)
{
    // The count is in frames, so out must hold frames × m_channels interleaved floats; a return
    // below frames means the end was reached.
    const sf_count_t done = sf_readf_float(m_file.get(), out, frames);
    if (done < 0)
        FileErrors::Fail(QStringLiteral("Cannot read"), m_path, QString::fromLocal8Bit(sf_strerror(m_file.get())));
    return done;
}

void SndfileReader::Seek(qint64 frame)
{
    frame = std::clamp<qint64>(frame, 0, m_length);
    if (sf_seek(m_file.get(), frame, SEEK_SET) >= 0)
        return;
    // Some codecs (GSM 6.10 without a header) cannot seek: start over and
    // decode up to the frame.
    m_file.reset();
    // Open reuses m_path and m_raw, so the reopened file is decoded with the same layout.
    Open();
    // The file is decoded in steps of at most 4096 frames: a seek to frame 10000 reads 4096, 4096,
    // then 1808.
    std::vector<float> scratch(static_cast<size_t>(4096 * m_channels));
    while (frame > 0) {
        const qint64 done = Read(scratch.data(), std::min<qint64>(frame, 4096));
        // A file that ends early stops the loop instead of retrying forever.
        if (done <= 0)
            break;
        frame -= done;
    }
}
