// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/SndfileWriter.h"

#include "engine/files/ExclusiveCreate.h"
#include "engine/files/FileErrors.h"
#include "engine/files/WavCueChunks.h"

#include <cerrno>
#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

namespace {

// Plain WAV sizes are 32-bit; leave room for the header and a last block.
constexpr qint64 kWavLimitBytes = 0xFFFFFFFFLL - (16LL << 20);

} // namespace

void SndfileWriter::SndfileDeleter::operator()(sf_private_tag* file) const
{
    sf_close(file);
}

SndfileWriter::SndfileWriter(const QString& path, const SndfileFormat& format, int rateHz)
    : m_path(path), m_format(format), m_rateHz(rateHz)
{
    SF_INFO info{};
    info.samplerate = rateHz;
    info.channels = format.channels;
    info.format = format.format;
    if (rateHz <= 0 || !sf_format_check(&info))
        FileErrors::Fail(QStringLiteral("Cannot create"), path,
                         QStringLiteral("%1 is not possible at %2 Hz with %3 channel(s)")
                             .arg(format.name)
                             .arg(rateHz)
                             .arg(format.channels));
    // Opening the descriptor ourselves gives the system's reason on failure.
    const int fd = FileErrors::CreateExclusively(path, O_RDWR);
    m_handle.setFileName(path);
    if (!m_handle.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        FileErrors::Fail(QStringLiteral("Cannot create"), path, m_handle.errorString());
    }
    m_file.reset(sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE));
    if (!m_file)
        FileErrors::Fail(QStringLiteral("Cannot create"), path, QString::fromLocal8Bit(sf_strerror(nullptr)));
    sf_command(m_file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);
    if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RF64)
        sf_command(m_file.get(), SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    m_updateHeader = (format.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_RAW;
    m_evenWrites = (format.format & SF_FORMAT_SUBMASK) == SF_FORMAT_VOX_ADPCM;
}

SndfileWriter::~SndfileWriter() = default;

void SndfileWriter::FailWrite(const QString& cause)
{
    FileErrors::Fail(QStringLiteral("Cannot write"), m_path, cause);
}

void SndfileWriter::Write(const float* interleaved, qint64 frames)
{
    if (!m_file)
        FailWrite(QStringLiteral("the file is closed"));
    if ((m_format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV
        && (m_frames + frames) * m_format.channels * m_format.bitsPerSample / 8 > kWavLimitBytes)
        FailWrite(QStringLiteral("a WAV file in this format cannot grow past 4 GiB"));
    if (!m_evenWrites) {
        WriteFrames(interleaved, frames);
        return;
    }
    // Mono only: frames are samples here.
    m_carry.insert(m_carry.end(), interleaved, interleaved + frames);
    const qint64 even = static_cast<qint64>(m_carry.size()) & ~qint64{1};
    WriteFrames(m_carry.data(), even);
    m_carry.erase(m_carry.begin(), m_carry.begin() + even);
}

void SndfileWriter::WriteFrames(const float* interleaved, qint64 frames)
{
    if (frames <= 0)
        return;
    errno = 0;
    const sf_count_t done = sf_writef_float(m_file.get(), interleaved, frames);
    // The ADPCM encoders do not report a short write in their count; the
    // error state does.
    if (done < frames || sf_error(m_file.get()) != SF_ERR_NO_ERROR) {
        const int error = errno;
        FailWrite(error != 0 ? FileErrors::ErrnoText(error) : QString::fromLocal8Bit(sf_strerror(m_file.get())));
    }
    m_frames += frames;
    // The header counts every block: readers that trust it (most do) then
    // find all of a killed recording but what the codec still held. A
    // rewrite in place is a few bytes; no fsync, as it is the process that
    // may die, not the system.
    if (m_updateHeader)
        sf_command(m_file.get(), SFC_UPDATE_HEADER_NOW, nullptr, 0);
}

void SndfileWriter::Mark(qint64 frame)
{
    if ((m_format.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_RAW)
        m_markers.push_back(frame);
}

void SndfileWriter::Finish()
{
    if (!m_file)
        return;
    WriteFrames(m_carry.data(), static_cast<qint64>(m_carry.size()));
    m_carry.clear();
    sf_write_sync(m_file.get());
    const int result = sf_close(m_file.release());
    if (result != 0)
        FileErrors::Fail(QStringLiteral("Cannot finish"), m_path, QString::fromLocal8Bit(sf_error_number(result)));
    // Only now is the sound's length final; the chunks follow it.
    WavCueChunks::Append(m_handle, m_markers);
    m_handle.close();
}
