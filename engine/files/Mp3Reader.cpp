// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/Mp3Reader.h"

#include "engine/files/Bitrates.h"
#include "engine/files/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <mpg123.h>

#include <algorithm>

namespace {

// A file of random bytes can hold a few things that look like MP3 frame
// headers; real MP3 data fills most of the file with frames.
constexpr double kMinAudioShare = 0.5;

// Frames decoded ahead of a seek target to refill the bit reservoir: at low
// MPEG-2 bitrates it reaches back about ten frames; too few gives silence.
constexpr long kSeekPreframes = 12;

// Bytes of ID3v2 tags at the start of the file (cover pictures can make them
// far larger than the audio), so that they do not count as non-audio data.
qint64 LeadingTagBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    qint64 offset = 0;
    for (;;) {
        file.seek(offset);
        const QByteArray header = file.read(10);
        if (header.size() < 10 || !header.startsWith("ID3"))
            return offset;
        const auto byte = [&header](int i) {
            return static_cast<qint64>(static_cast<unsigned char>(header[i]) & 0x7f);
        };
        const qint64 size = (byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9);
        const bool footer = (static_cast<unsigned char>(header[5]) & 0x10) != 0;
        offset += 10 + size + (footer ? 10 : 0);
    }
}

} // namespace

void Mp3Reader::Mpg123Deleter::operator()(mpg123_handle_struct* handle) const
{
    mpg123_close(handle);
    mpg123_delete(handle);
}

void Mp3Reader::Fail(const QString& action) const
{
    FileErrors::Fail(action, m_path, QString::fromLocal8Bit(mpg123_strerror(m_handle.get())));
}

Mp3Reader::Mp3Reader(const QString& path) : m_path(path)
{
    const QString open = QStringLiteral("Cannot open");
    int error = MPG123_OK;
    m_handle.reset(mpg123_new(nullptr, &error));
    if (!m_handle)
        FileErrors::Fail(open, path, QString::fromLocal8Bit(mpg123_plain_strerror(error)));
    mpg123_param(m_handle.get(), MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_FLOAT, 0.0);
    mpg123_param(m_handle.get(), MPG123_PREFRAMES, kSeekPreframes, 0.0);
    // Accept every rate and channel count, in float only.
    mpg123_format_none(m_handle.get());
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(m_handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    if (mpg123_open(m_handle.get(), QFile::encodeName(path).constData()) != MPG123_OK)
        Fail(open);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(m_handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        FileErrors::Fail(open, path, QStringLiteral("it is not an MP3 file"));
    if (mpg123_scan(m_handle.get()) != MPG123_OK)
        Fail(open);
    m_rateHz = static_cast<int>(rate);
    m_channels = channels;
    m_length = std::max<off_t>(mpg123_length(m_handle.get()), 0);

    mpg123_frameinfo info{};
    mpg123_info(m_handle.get(), &info);
    const qint64 fileBytes = std::max<qint64>(QFileInfo(path).size() - LeadingTagBytes(path), 1);
    const double seconds = static_cast<double>(m_length) / m_rateHz;
    const double audioBytes = seconds * info.bitrate * 1000.0 / 8.0;
    if (m_length == 0)
        FileErrors::Fail(open, path, QStringLiteral("the file holds no audio"));
    if (info.vbr == MPG123_CBR && info.bitrate > 0) {
        m_bitrate = info.bitrate * 1000;
        if (audioBytes < kMinAudioShare * static_cast<double>(fileBytes))
            FileErrors::Fail(open, path, QStringLiteral("it is not an MP3 file"));
    } else {
        // A few seconds of audio in a huge (sparse) file average far more
        // than an int holds.
        m_bitrate = Bitrates::Average(fileBytes, m_length, m_rateHz);
    }
    if (mpg123_seek(m_handle.get(), 0, SEEK_SET) < 0)
        Fail(open);
}

Mp3Reader::~Mp3Reader() = default;

qint64 Mp3Reader::Read(float* out, qint64 frames)
{
    const size_t frameBytes = sizeof(float) * static_cast<size_t>(m_channels);
    size_t total = 0;
    const size_t want = static_cast<size_t>(frames) * frameBytes;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(out);
    while (total < want) {
        size_t done = 0;
        const int result = mpg123_read(m_handle.get(), bytes + total, want - total, &done);
        total += done;
        if (result == MPG123_DONE)
            break;
        if (result == MPG123_NEW_FORMAT)
            continue; // same format: we fixed it before opening
        if (result != MPG123_OK) {
            // Damaged data: what decoded so far is good, the rest is lost.
            if (total > 0)
                break;
            Fail(QStringLiteral("Cannot read"));
        }
        if (done == 0)
            break;
    }
    return static_cast<qint64>(total / frameBytes);
}

void Mp3Reader::Seek(qint64 frame)
{
    if (mpg123_seek(m_handle.get(), static_cast<off_t>(std::clamp<qint64>(frame, 0, m_length)), SEEK_SET) < 0)
        Fail(QStringLiteral("Cannot seek in"));
}
