// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/OggWriter.h"

#include "engine/files/FileErrors.h"

#include <vorbis/vorbisenc.h>

#include <QDateTime>
#include <algorithm>

namespace {

// vorbis_encode_init wants bit/s; -1 leaves a bound open.
int SetupEncoder(vorbis_info* info, const OggSettings& s)
{
    // Out-of-range channel counts and rates fail here with OV_EINVAL, a nonzero result like any
    // refusal from libvorbisenc.
    if (s.channels < 1 || s.channels > 2 || s.rateHz <= 0)
        return OV_EINVAL;
    if (s.quality >= 0)
        return vorbis_encode_init_vbr(info, s.channels, s.rateHz, std::clamp(s.quality, 0, 1000) / 1000.0f);
    // Managed mode: kbit/s become bit/s, so 128 becomes 128000.
    return vorbis_encode_init(info, s.channels, s.rateHz, s.maxKbps * 1000, s.nominalKbps * 1000, s.minKbps * 1000);
}

} // namespace

// The libvorbis and libogg structs, cleared in reverse order of set-up.
struct OggWriter::State {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // These flags record which later structs were set up, so the destructor clears only those;
    // info and comment are always initialised by the constructor.
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;

    State()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~State()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

bool OggWriter::CheckFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps)
{
    State state;
    // The trailing -1 gives a negative quality, so SetupEncoder takes the managed-bitrate path.
    OggSettings s{rateHz, channels, minKbps, nominalKbps, maxKbps, -1};
    // The temporary State clears info on return, whether set-up succeeded or not.
    return SetupEncoder(&state.info, s) == 0;
}

std::unique_ptr<OggWriter::State> OggWriter::CreateEncoder(const QString& path, const OggSettings& settings)
{
    auto state = std::make_unique<State>();
    State& st = *state;
    // On failure the throw destroys state, and its destructor clears info and comment.
    if (SetupEncoder(&st.info, settings) != 0)
        FileErrors::Fail(QStringLiteral("Cannot create"), path,
                         settings.quality >= 0
                             ? QStringLiteral("the OGG encoder does not support %1 Hz with %2 channel(s)")
                                   .arg(settings.rateHz)
                                   .arg(settings.channels)
                             : QStringLiteral("the OGG encoder does not support %1 Hz, %2 channel(s), %3..%4 kbit/s")
                                   .arg(settings.rateHz)
                                   .arg(settings.channels)
                                   .arg(settings.minKbps)
                                   .arg(settings.maxKbps));
    vorbis_comment_add_tag(&st.comment, "ENCODER", "Vorel MP3 Recorder");
    // Each step runs only when the one before it succeeded, and its flag is set only then, so a
    // partial start is undone piece by piece.
    st.dspReady = vorbis_analysis_init(&st.dsp, &st.info) == 0;
    st.blockReady = st.dspReady && vorbis_block_init(&st.dsp, &st.block) == 0;
    // Serial numbers only need to differ between chained streams.
    st.streamReady = st.blockReady
        && ogg_stream_init(&st.stream, static_cast<int>(QDateTime::currentMSecsSinceEpoch() & 0x7fffffff)) == 0;
    if (!st.streamReady)
        FileErrors::Fail(QStringLiteral("Cannot create"), path, QStringLiteral("the OGG encoder could not start"));
    return state;
}

OggWriter::OggWriter(const QString& path, const OggSettings& settings)
    : m_settings(settings), m_state(CreateEncoder(path, settings)), m_file(path)
{
    // This runs after m_file is created. The member order puts m_state first, so a refused format
    // throws before any file exists.
    State& st = *m_state;
    ogg_packet header, commentHeader, codebooks;
    // The three headers (identification, comments, codebooks) are the packets every Vorbis stream
    // starts with.
    vorbis_analysis_headerout(&st.dsp, &st.comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&st.stream, &header);
    ogg_stream_packetin(&st.stream, &commentHeader);
    ogg_stream_packetin(&st.stream, &codebooks);
    // The headers go on pages of their own, as players expect.
    WritePages(true);
}

OggWriter::~OggWriter() = default;

void OggWriter::WritePages(bool flush)
{
    State& st = *m_state;
    ogg_page page;
    // With flush set, a page is forced out even when it is not full; pageout returns only full
    // pages. The loop ends when no page is ready.
    while (flush ? ogg_stream_flush(&st.stream, &page) : ogg_stream_pageout(&st.stream, &page)) {
        m_file.Write(page.header, page.header_len);
        m_file.Write(page.body, page.body_len);
    }
}

void OggWriter::Write(const float* interleaved, qint64 frames)
{
    State& st = *m_state;
    const int channels = m_settings.channels;
    constexpr qint64 kSlice = 4096;
    while (frames > 0) {
        const int n = static_cast<int>(std::min(frames, kSlice));
        // Asks for per-channel float buffers for n frames; slices of 4096 keep each request
        // bounded.
        float** buffer = vorbis_analysis_buffer(&st.dsp, n);
        for (int c = 0; c < channels; ++c) {
            float* out = buffer[c];
            const float* in = interleaved + c;
            for (int i = 0; i < n; ++i)
                out[i] = in[static_cast<qint64>(i) * channels];
        }
        vorbis_analysis_wrote(&st.dsp, n);
        interleaved += static_cast<qint64>(n) * channels;
        frames -= n;

        ogg_packet packet;
        // Each ready block is analysed and passed through bitrate management, and every packet it
        // yields goes into the stream, with full pages written at once.
        while (vorbis_analysis_blockout(&st.dsp, &st.block) == 1) {
            vorbis_analysis(&st.block, nullptr);
            vorbis_bitrate_addblock(&st.block);
            while (vorbis_bitrate_flushpacket(&st.dsp, &packet) == 1) {
                ogg_stream_packetin(&st.stream, &packet);
                WritePages(false);
            }
        }
    }
    // What the encoder has given out so far goes to the file now, on a page
    // of its own if need be: a killed recording then loses only what the
    // encoder still holds, not up to a page's worth of blocks.
    WritePages(true);
}

void OggWriter::Finish()
{
    State& st = *m_state;
    // A zero count marks the end of the input, so the encoder hands out its remaining blocks.
    vorbis_analysis_wrote(&st.dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&st.dsp, &st.block) == 1) {
        vorbis_analysis(&st.block, nullptr);
        vorbis_bitrate_addblock(&st.block);
        while (vorbis_bitrate_flushpacket(&st.dsp, &packet) == 1)
            ogg_stream_packetin(&st.stream, &packet);
    }
    // Pages are written only after all packets are in, and they are flushed so the last partial
    // page reaches the file.
    WritePages(true);
    m_file.Close();
}
