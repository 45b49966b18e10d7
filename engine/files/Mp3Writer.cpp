// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/Mp3Writer.h"

#include "engine/files/FileErrors.h"

#include <lame/lame.h>

#include <algorithm>

namespace {

// Applies the settings; false when LAME refuses one of them.
bool Configure(lame_t lame, const Mp3Settings& s)
{
    // Each setter returns 0 on success, and && stops at the first one LAME refuses. The VBR tag is
    // switched on so that LAME writes a placeholder first frame, which Finish overwrites with the
    // real tag.
    bool ok = lame_set_in_samplerate(lame, s.rateHz) == 0 && lame_set_out_samplerate(lame, s.rateHz) == 0
        && lame_set_num_channels(lame, s.channels) == 0
        && lame_set_mode(lame, s.channels == 1 ? MONO : JOINT_STEREO) == 0
        && lame_set_quality(lame, std::clamp(s.quality, 0, 9)) == 0 && lame_set_bWriteVbrTag(lame, 1) == 0;
    if (s.vbr) {
        // Quality values outside 0..9 are clamped, not refused.
        ok = ok && lame_set_VBR(lame, vbr_default) == 0 && lame_set_VBR_q(lame, std::clamp(s.vbrQuality, 0, 9)) == 0
            && lame_set_VBR_max_bitrate_kbps(lame, s.vbrMaxKbps) == 0;
    } else {
        ok = ok && lame_set_VBR(lame, vbr_off) == 0 && lame_set_brate(lame, s.kbps) == 0;
    }
    // lame_init_params checks the whole combination and returns a negative value when it cannot be
    // used.
    return ok && lame_init_params(lame) >= 0;
}

} // namespace

void Mp3Writer::LameDeleter::operator()(lame_global_struct* lame) const
{
    lame_close(lame);
}

bool Mp3Writer::CheckFormat(int rateHz, int kbps, int channels)
{
    if (channels < 1 || channels > 2 || rateHz <= 0 || kbps <= 0)
        return false;
    const LamePtr lame(lame_init());
    if (!lame)
        return false;
    Mp3Settings s;
    s.rateHz = rateHz;
    s.kbps = kbps;
    s.channels = channels;
    // The readback catches silent snapping: Configure can succeed while LAME has picked a rate or
    // bitrate other than the one asked for.
    return Configure(lame.get(), s) && lame_get_out_samplerate(lame.get()) == rateHz
        && lame_get_brate(lame.get()) == kbps;
}

Mp3Writer::LamePtr Mp3Writer::CreateEncoder(const QString& path, const Mp3Settings& settings)
{
    LamePtr lame(lame_init());
    // Channel counts other than 1 or 2 are refused before Configure runs; the message shows the
    // VBR maximum when VBR is on, and the constant bitrate otherwise.
    if (!lame || settings.channels < 1 || settings.channels > 2 || !Configure(lame.get(), settings))
        FileErrors::Fail(QStringLiteral("Cannot create"), path,
                         QStringLiteral("the MP3 encoder does not support %1 Hz, %2 kbit/s, %3 channel(s)")
                             .arg(settings.rateHz)
                             .arg(settings.vbr ? settings.vbrMaxKbps : settings.kbps)
                             .arg(settings.channels));
    return lame;
}

Mp3Writer::Mp3Writer(const QString& path, const Mp3Settings& settings)
    : m_settings(settings), m_lame(CreateEncoder(path, settings)), m_file(path)
{
}

Mp3Writer::~Mp3Writer() = default;

void Mp3Writer::Write(const float* interleaved, qint64 frames)
{
    // LAME takes an int count; big blocks go in slices.
    constexpr qint64 kSlice = 1 << 20;
    while (frames > 0) {
        // For example, 3000000 frames go in as slices of 1048576, 1048576 and 902848.
        const int n = static_cast<int>(std::min(frames, kSlice));
        // Output room for n frames is 1.25 bytes per frame plus 7200; a full slice of 1048576
        // frames gets 1317920 bytes.
        m_buffer.resize(static_cast<size_t>(n) * 5 / 4 + 7200);
        const int size = static_cast<int>(m_buffer.size());
        // Mono data is passed as the left channel with no right channel; stereo data goes in
        // interleaved.
        const int bytes = m_settings.channels == 1
            ? lame_encode_buffer_ieee_float(m_lame.get(), interleaved, nullptr, n, m_buffer.data(), size)
            : lame_encode_buffer_interleaved_ieee_float(m_lame.get(), interleaved, n, m_buffer.data(), size);
        if (bytes < 0)
            FileErrors::Fail(QStringLiteral("Cannot write"), m_file.Path(),
                             QStringLiteral("the MP3 encoder failed (error %1)").arg(bytes));
        m_file.Write(m_buffer.data(), bytes);
        // The pointer advances by n times the channel count, because the input is interleaved.
        interleaved += static_cast<qint64>(n) * m_settings.channels;
        frames -= n;
    }
}

int Mp3Writer::FrameGranule() const
{
    return lame_get_framesize(m_lame.get());
}

void Mp3Writer::Finish()
{
    // 7200 bytes hold what the flush still emits.
    m_buffer.resize(7200);
    const int bytes = lame_encode_flush(m_lame.get(), m_buffer.data(), static_cast<int>(m_buffer.size()));
    if (bytes > 0)
        m_file.Write(m_buffer.data(), bytes);
    // The tag frame has the size of the placeholder LAME wrote first.
    std::vector<unsigned char> tag(2880);
    const size_t tagSize = lame_get_lametag_frame(m_lame.get(), tag.data(), tag.size());
    // A zero size means there is no tag, and a size larger than the buffer is not written.
    if (tagSize > 0 && tagSize <= tag.size())
        m_file.WriteAt(0, tag.data(), static_cast<qint64>(tagSize));
    // Close is where delayed write errors surface, so it is called here rather than left to the
    // destructor.
    m_file.Close();
}
