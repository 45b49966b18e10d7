// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/VorbisReader.h"

#include "engine/files/Bitrates.h"
#include "engine/files/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <limits>

namespace {

// Turns libvorbisfile's error codes into text for messages; any code not listed reports its
// number.
QString VorbisErrorText(int error)
{
    switch (error) {
    case OV_ENOTVORBIS: return QStringLiteral("it is not an OGG Vorbis file");
    case OV_EBADHEADER:
    case OV_EVERSION: return QStringLiteral("its Vorbis header is damaged or unsupported");
    case OV_EREAD: return QStringLiteral("the file could not be read");
    case OV_EFAULT:
    case OV_EIMPL:
    default: return QStringLiteral("the OGG decoder failed (error %1)").arg(error);
    }
}

} // namespace

// ov_clear frees the decoder state and the file ov_fopen opened; the struct itself was allocated
// with new by the constructor.
void VorbisReader::VorbisDeleter::operator()(OggVorbis_File* file) const
{
    ov_clear(file);
    delete file;
}

VorbisReader::VorbisReader(const QString& path) : m_path(path)
{
    // The struct is held by a plain unique_ptr until ov_fopen succeeds, so a failed open only
    // frees memory and never reaches ov_clear.
    auto file = std::make_unique<OggVorbis_File>();
    const int error = ov_fopen(QFile::encodeName(path).constData(), file.get());
    if (error != 0)
        FileErrors::Fail(QStringLiteral("Cannot open"), path, VorbisErrorText(error));
    m_file.reset(file.release());
    // Link -1 asks ov_info for the current link; ov_pcm_total below uses -1 to sum every link.
    const vorbis_info* info = ov_info(m_file.get(), -1);
    if (!info || info->channels < 1 || info->channels > 2)
        FileErrors::Fail(QStringLiteral("Cannot open"), path,
                         QStringLiteral("%1 channels are not supported").arg(info ? info->channels : 0));
    // The header's rate is a 32-bit unsigned field.
    if (info->rate > std::numeric_limits<int>::max())
        FileErrors::Fail(QStringLiteral("Cannot open"), path,
                         QStringLiteral("a sample rate of %1 Hz is not supported").arg(info->rate));
    m_rateHz = static_cast<int>(info->rate);
    m_channels = info->channels;
    // A negative total (an error code) is clamped to 0, and that is then rejected as an empty
    // file.
    m_length = std::max<ogg_int64_t>(ov_pcm_total(m_file.get(), -1), 0);
    if (m_length == 0)
        FileErrors::Fail(QStringLiteral("Cannot open"), path, QStringLiteral("the file holds no audio"));
    // libvorbisfile gives no average for very short or unusual streams.
    const long average = ov_bitrate(m_file.get(), -1);
    // Falls back in order: the measured average, then the header's nominal rate, then file size
    // over duration.
    if (average > 0)
        m_bitrate = Bitrates::Clamp(static_cast<double>(average));
    else if (info->bitrate_nominal > 0)
        m_bitrate = Bitrates::Clamp(static_cast<double>(info->bitrate_nominal));
    else
        m_bitrate = Bitrates::Average(QFileInfo(path).size(), m_length, m_rateHz);
}

VorbisReader::~VorbisReader() = default;

qint64 VorbisReader::Read(float* out, qint64 frames)
{
    qint64 total = 0;
    while (total < frames) {
        float** pcm = nullptr;
        int section = 0;
        // At most 4096 frames are asked for per call, and ov_read_float may return fewer, hence
        // the loop.
        const long want = static_cast<long>(std::min<qint64>(frames - total, 4096));
        // pcm receives one array per channel of the current link, each got samples long; section
        // names that link.
        const long got = ov_read_float(m_file.get(), &pcm, static_cast<int>(want), &section);
        if (got == OV_HOLE)
            continue; // a gap in the stream (damaged page): go on after it
        if (got < 0)
            FileErrors::Fail(QStringLiteral("Cannot read"), m_path, VorbisErrorText(static_cast<int>(got)));
        // Zero means the end of the stream, so the count returned may be below frames.
        if (got == 0)
            break;
        // A chained stream could change layout; keep ours, mixing or copying.
        const int linkChannels = ov_info(m_file.get(), section)->channels;
        // Interleaves into our channel count: for a mono link in a stereo reader, channel 1 reads
        // pcm[min(1, 0)] = pcm[0], while a stereo link in a mono reader has only its channel 0
        // read.
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < m_channels; ++c)
                out[(total + i) * m_channels + c] = pcm[std::min(c, linkChannels - 1)][i];
        }
        total += got;
    }
    return total;
}

void VorbisReader::Seek(qint64 frame)
{
    // The target is clamped to 0..m_length, so -5 seeks to the start.
    const int error = ov_pcm_seek(m_file.get(), std::clamp<qint64>(frame, 0, m_length));
    if (error != 0)
        FileErrors::Fail(QStringLiteral("Cannot seek in"), m_path, VorbisErrorText(error));
}
