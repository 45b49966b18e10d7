// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/CodecAudioFile2.h"

#include "engine/AudioContainer.h"
#include "engine/OperationError.h"
#include "engine/TAudioFile2LameEnc.h"
#include "engine/files/FfmpegReader.h"
#include "engine/files/FileErrors.h"
#include "engine/files/Mp3Reader.h"
#include "engine/files/Mp3Writer.h"
#include "engine/files/OggWriter.h"
#include "engine/files/RawFormatRegistry.h"
#include "engine/files/SndfileFormats.h"
#include "engine/files/SndfileReader.h"
#include "engine/files/SndfileWriter.h"
#include "engine/files/VorbisReader.h"
#include "engine/files/WmaProfiles.h"
#include "engine/files/WmaWriter.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

CodecAudioFile2::CodecAudioFile2() : m_settings(WavSettings{}) {}

CodecAudioFile2::~CodecAudioFile2()
{
    try {
        CloseFile();
    } catch (const OperationError&) {
        // Destruction cannot report; the file keeps what was written.
    }
}

// The format the writer for these settings takes its audio in.
PcmFormat CodecAudioFile2::FormatOf(const WriterSettings& settings)
{
    return std::visit(
        Overloaded{
            [](const Mp3Settings& s) {
                return PcmFormat{s.rateHz, s.channels};
            },
            [](const WavSettings& s) {
                return PcmFormat{s.rateHz, SndfileFormats::ForWav(s.bits, s.channels).channels};
            },
            [](const RawSettings& s) {
                return PcmFormat{s.rateHz, SndfileFormats::ForRaw(s.encoding, s.bits, s.channels).channels};
            },
            [](const OggSettings& s) {
                return PcmFormat{s.rateHz, s.channels};
            },
            [](const WmaSettings& s) {
                const WmaProfile& profile = WmaProfiles::Get(s.profile);
                return PcmFormat{profile.rateHz, profile.channels};
            },
        },
        settings);
}

void CodecAudioFile2::Configure(const WriterSettings& settings)
{
    m_settings = settings;
    // Known before the file exists: capture can begin in it (a recording
    // armed to start by sound) before anything is created.
    if (!m_writer)
        m_format = FormatOf(settings);
}

std::unique_ptr<AudioWriter> CodecAudioFile2::CreateWriter(const QString& path) const
{
    return std::visit(
        Overloaded{
            [&](const Mp3Settings& s) -> std::unique_ptr<AudioWriter> { return std::make_unique<Mp3Writer>(path, s); },
            [&](const WavSettings& s) -> std::unique_ptr<AudioWriter> {
                return std::make_unique<SndfileWriter>(path, SndfileFormats::ForWav(s.bits, s.channels), s.rateHz);
            },
            [&](const RawSettings& s) -> std::unique_ptr<AudioWriter> {
                const SndfileFormat format = SndfileFormats::ForRaw(s.encoding, s.bits, s.channels);
                auto writer = std::make_unique<SndfileWriter>(path, format, s.rateHz);
                RawFormatRegistry::Remember(path, {format.format, s.rateHz, format.channels});
                return writer;
            },
            [&](const OggSettings& s) -> std::unique_ptr<AudioWriter> { return std::make_unique<OggWriter>(path, s); },
            [&](const WmaSettings& s) -> std::unique_ptr<AudioWriter> {
                return std::make_unique<WmaWriter>(path, WmaProfiles::Get(s.profile));
            },
        },
        m_settings);
}

std::unique_ptr<AudioReader> CodecAudioFile2::CreateReader(const QString& path) const
{
    // Decided by content first, so a file with a wrong extension still plays.
    switch (DetectAudioContainer(path)) {
    case AudioContainer::Raw: {
        // Headerless: the layout this process wrote it with, or CD-like PCM.
        const RawLayout fallback{SF_FORMAT_RAW | SF_FORMAT_PCM_16, 44100, 2};
        return std::make_unique<SndfileReader>(path, RawFormatRegistry::Find(path).value_or(fallback));
    }
    case AudioContainer::Wav:
    case AudioContainer::Rf64: try { return std::make_unique<SndfileReader>(path, std::nullopt);
        } catch (const OperationError&) {
            // WAV can hold codecs libsndfile does not know (MP3, AAC) and
            // more than two channels; FFmpeg handles those.
            return std::make_unique<FfmpegReader>(path);
        }
    case AudioContainer::Ogg: try { return std::make_unique<VorbisReader>(path);
        } catch (const OperationError&) {
            // Opus or FLAC in Ogg, or more than two channels.
            return std::make_unique<FfmpegReader>(path);
        }
    case AudioContainer::Asf: return std::make_unique<FfmpegReader>(path);
    case AudioContainer::Mp3: return std::make_unique<Mp3Reader>(path);
    case AudioContainer::Unknown: break;
    }
    FileErrors::Fail(QStringLiteral("Cannot open"), path,
                     QStringLiteral("it is not an MP3, WAV, WMA, OGG or RAW file"));
}

AudioReader& CodecAudioFile2::Reader()
{
    if (!m_reader)
        throw OperationError(m_writer ? QStringLiteral("%1 is open for writing, not for reading").arg(m_path)
                                      : QStringLiteral("No audio file is open for reading"));
    return *m_reader;
}

void CodecAudioFile2::OpenForReading(const QString& path, int, int)
{
    CloseFile();
    FileErrors::CheckReadablePath(path);
    m_reader = CreateReader(path);
    m_path = path;
    m_format = {m_reader->SampleRate(), m_reader->Channels()};
    m_readPosition = 0;
}

void CodecAudioFile2::CloseFile()
{
    m_reader.reset();
    std::unique_ptr<AudioWriter> writer = std::move(m_writer);
    const bool failedBefore = !m_writeError.isEmpty();
    m_writeError.clear();
    if (!writer)
        return;
    try {
        writer->Finish();
    } catch (const OperationError&) {
        // After a failed write the user has been told once; completing the
        // file as far as possible is all that is left to do.
        if (!failedBefore)
            throw;
    }
}

void CodecAudioFile2::CreateForWriting(const QString& path, int)
{
    CloseFile();
    if (path.isEmpty())
        throw OperationError(QStringLiteral("Cannot create the file: no file name was given"));
    if (QFileInfo(path).isDir())
        FileErrors::Fail(QStringLiteral("Cannot create"), path, QStringLiteral("a folder of that name exists"));
    m_writer = CreateWriter(path);
    m_path = path;
    m_format = m_writer->Format();
}

void CodecAudioFile2::WriteBlock(const AudioBlock& block)
{
    if (!m_writer)
        throw OperationError(m_reader ? QStringLiteral("%1 is open for reading, not for writing").arg(m_path)
                                      : QStringLiteral("No audio file is open for writing"));
    if (!m_writeError.isEmpty())
        throw OperationError(m_writeError);
    const auto channels = static_cast<size_t>(m_format.second);
    if (block.size() % channels != 0)
        FileErrors::Fail(QStringLiteral("Cannot write"), m_path,
                         QStringLiteral("the block holds %1 values, not whole frames of %2 channels")
                             .arg(block.size())
                             .arg(channels));
    try {
        m_writer->Write(block.data(), static_cast<qint64>(block.size() / channels));
    } catch (const OperationError& error) {
        m_writeError = error.message();
        throw;
    }
}

AudioBlock CodecAudioFile2::ReadBlock(int samples)
{
    AudioReader& reader = Reader();
    const qint64 want = std::min<qint64>(std::max(samples, 0), reader.Length() - m_readPosition);
    if (want <= 0)
        return {};
    AudioBlock block(static_cast<size_t>(want * reader.Channels()));
    qint64 got = reader.Read(block.data(), want);
    if (got < want) {
        // The decoder ended before the length the header gave. A little
        // short (codec padding counted in the header) is silence, so that
        // length and positions agree; much shorter is a damaged file, which
        // ends here.
        if (reader.Length() - (m_readPosition + got) <= reader.SampleRate())
            got = want; // the block is zero-filled already
        else
            m_readPosition = reader.Length() - got;
    }
    block.resize(static_cast<size_t>(got * reader.Channels()));
    m_readPosition += got;
    return block;
}

qint64 CodecAudioFile2::Seek(qint64 samplePosition, int origin)
{
    AudioReader& reader = Reader();
    // 3 is "from the start" (the program's only use); 1 from the current
    // position, 2 from the end.
    const qint64 base = origin == 1 ? m_readPosition : origin == 2 ? reader.Length() : 0;
    const qint64 target = std::clamp<qint64>(base + samplePosition, 0, reader.Length());
    if (target < reader.Length())
        reader.Seek(target);
    m_readPosition = target;
    return target;
}

bool CodecAudioFile2::CheckMp3Format(int rateHz, int bitrateKbps, int channels)
{
    return Mp3Writer::CheckFormat(rateHz, bitrateKbps, channels);
}

bool CodecAudioFile2::CheckOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps)
{
    return OggWriter::CheckFormat(rateHz, channels, minKbps, nominalKbps, maxKbps);
}

void CodecAudioFile2::SetWavFormat(int rateHz, int channels, int bits)
{
    Configure(WavSettings{rateHz, channels, bits});
}

void CodecAudioFile2::SetRawFormat(int encoding, int rateHz, int channels, int bits)
{
    Configure(RawSettings{encoding, rateHz, channels, bits});
}

void CodecAudioFile2::SetRo3Zavoder(const TAudioFile2LameEnc& encoder)
{
    // The values are taken now: a recording uses what was set for it.
    Mp3Settings s;
    s.rateHz = encoder.GetSampleRate();
    s.channels = encoder.GetChannels();
    s.kbps = encoder.GetBitrate();
    s.quality = encoder.GetQuality();
    s.vbr = encoder.IsVbr();
    s.vbrMaxKbps = encoder.GetVbrBitrate();
    s.vbrQuality = encoder.GetVbrQuality();
    Configure(s);
}

void CodecAudioFile2::SetOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps, int quality)
{
    Configure(OggSettings{rateHz, channels, minKbps, nominalKbps, maxKbps, quality});
}

void CodecAudioFile2::SetWmaProfile(int profile)
{
    WmaProfiles::Get(profile); // refuses an unknown profile now, not at create
    Configure(WmaSettings{profile});
}

qint64 CodecAudioFile2::GetLength()
{
    return Reader().Length();
}

int CodecAudioFile2::GetSampleRate()
{
    return m_writer ? m_format.first : Reader().SampleRate();
}

bool CodecAudioFile2::IsOpen()
{
    return m_writer || m_reader;
}

int CodecAudioFile2::GetChannels()
{
    return m_writer ? m_format.second : Reader().Channels();
}

int CodecAudioFile2::GetBitrate()
{
    return Reader().Bitrate();
}

qint64 CodecAudioFile2::GetDuration()
{
    AudioReader& reader = Reader();
    // Whole seconds and the rest apart, so that no length a header can claim
    // overflows; beyond what milliseconds hold the duration stays at the top.
    const qint64 length = reader.Length();
    const qint64 rate = reader.SampleRate();
    constexpr qint64 kMaxSeconds = std::numeric_limits<qint64>::max() / 1000 - 1;
    const qint64 seconds = length / rate;
    if (seconds > kMaxSeconds)
        return std::numeric_limits<qint64>::max();
    return seconds * 1000 + length % rate * 1000 / rate;
}

// The format of the file opened or created last; it stays readable after
// CloseFile, and is (0, 0) before the first file.
int CodecAudioFile2::GetPcmFormatSecond()
{
    return m_format.second;
}

void CodecAudioFile2::AddMarker(qint64 frame)
{
    if (m_writer)
        m_writer->Mark(frame);
}

int CodecAudioFile2::GetFrameGranule()
{
    return m_writer ? m_writer->FrameGranule() : 1;
}

int CodecAudioFile2::GetPcmFormatFirst()
{
    return m_format.first;
}

void CodecAudioFile2::SetStartupOption(bool /*enabled*/) {}
