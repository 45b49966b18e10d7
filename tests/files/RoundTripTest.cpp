// SPDX-License-Identifier: GPL-3.0-or-later
// Every writer option: write a tone, read it back through our reader and
// through ffprobe/ffmpeg, and check rate, channels, duration and the tone.
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/WmaProfiles.h"
#include "tests/files/FileTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct RoundTripCase {
    QString setup;
    int rateHz;
    int channels;
    QStringList ffprobeInput;      // how ffprobe must be told a RAW layout
    bool independentReader = true; // false where no other program reads it
};

// Takes the first word of the setup as the file kind, so "mp3" and "mp3vbr" both give ".mp3",
// "ogg" gives the upper-case ".OGG", and any other kind is used as it stands (for example "wav 800
// 1 4" gives ".wav").
QString Extension(const QString& setup)
{
    const QString kind = setup.section(QLatin1Char(' '), 0, 0);
    if (kind.startsWith(QLatin1String("mp3")))
        return QStringLiteral(".mp3");
    if (kind == QLatin1String("ogg"))
        return QStringLiteral(".OGG");
    return QLatin1Char('.') + kind;
}

// The sample rates used for the full WAV grid and for the 16-bit mono RAW cases.
const std::vector<int> kFrequencyTable{6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};

// A RAW file has no header, so ffprobe and ffmpeg must be told its layout; for example ("s16le",
// 44100, 2) gives -f s16le -ar 44100 -ac 2.
QStringList RawInput(const char* format, int rate, int channels)
{
    return {QStringLiteral("-f"),  QString::fromLatin1(format), QStringLiteral("-ar"),
            QString::number(rate), QStringLiteral("-ac"),       QString::number(channels)};
}

// Builds every case as a setup string for ApplyFormatSetup plus the rate and channel count the
// writer and reader must report.
std::vector<RoundTripCase> Cases()
{
    std::vector<RoundTripCase> cases;
    // The input defaults to empty, so self-describing formats need no ffprobe hints, and
    // independent defaults to true.
    const auto add = [&cases](const QString& setup, int rate, int channels, QStringList input = {},
                              bool independent = true) {
        cases.push_back({setup, rate, channels, std::move(input), independent});
    };
    // MP3: every MPEG version, both channel counts, quality ends, VBR.
    for (const auto& [rate, kbps] : std::vector<std::pair<int, int>>{{8000, 8},
                                                                     {11025, 32},
                                                                     {12000, 64},
                                                                     {16000, 24},
                                                                     {22050, 160},
                                                                     {24000, 96},
                                                                     {32000, 32},
                                                                     {44100, 128},
                                                                     {48000, 320}}) {
        // Each rate/bitrate pair is written mono and stereo; the trailing 9 is the same for all of
        // these cases.
        for (int channels : {1, 2})
            add(QStringLiteral("mp3 %1 %2 %3 9").arg(rate).arg(channels).arg(kbps), rate, channels);
    }
    add(QStringLiteral("mp3 44100 2 192 0"), 44100, 2);
    for (int vbrQuality : {0, 5, 9})
        add(QStringLiteral("mp3vbr 44100 2 128 5 320 %1").arg(vbrQuality), 44100, 2);
    add(QStringLiteral("mp3vbr 22050 1 64 9 320 2"), 22050, 1); // maximum above MPEG-2's range
    add(QStringLiteral("mp3vbr 8000 1 8 9 64 9"), 8000, 1);
    // WAV: every depth of the list at every rate of the list, mono and stereo,
    // and the "best suited" 800 Hz mode.
    for (int bits : {2, 3, 4, 5, 8, 16, 32}) {
        for (int rate : kFrequencyTable) {
            for (int channels : {1, 2})
                add(QStringLiteral("wav %1 %2 %3").arg(rate).arg(channels).arg(bits), rate, channels);
        }
    }
    add(QStringLiteral("wav 800 1 4"), 800, 1);
    // RAW: PCM at every depth of the list; the other encodings mono and stereo.
    for (int bits : {2, 3, 4, 5, 8, 16, 24, 32}) {
        // Depths up to 8 bits are described to ffmpeg as s8, 16 and 24 as s16le and s24le, and
        // every other depth as s32le.
        const char* format = bits <= 8 ? "s8" : bits == 16 ? "s16le" : bits == 24 ? "s24le" : "s32le";
        add(QStringLiteral("raw 0 44100 2 %1").arg(bits), 44100, 2, RawInput(format, 44100, 2));
    }
    for (int rate : kFrequencyTable)
        add(QStringLiteral("raw 0 %1 1 16").arg(rate), rate, 1, RawInput("s16le", rate, 1));
    for (int channels : {1, 2}) {
        add(QStringLiteral("raw 1 8000 %1 8").arg(channels), 8000, channels, RawInput("alaw", 8000, channels));
        add(QStringLiteral("raw 2 44100 %1 8").arg(channels), 44100, channels, RawInput("mulaw", 44100, channels));
        // GSM 6.10 and the ADPCM rows are mono whatever was asked.
        add(QStringLiteral("raw 3 8000 %1 16").arg(channels), 8000, 1, {QStringLiteral("-f"), QStringLiteral("gsm")});
        // These have no outside decoder, so the test checks them only through CodecAudioFile2.
        add(QStringLiteral("raw 4 8000 %1 4").arg(channels), 8000, 1, {}, false);
        add(QStringLiteral("raw 5 22050 %1 4").arg(channels), 22050, 1, {}, false);
    }
    add(QStringLiteral("raw 6 8000 1 4"), 8000, 1, {}, false); // beyond the list: the last row
    // OGG: quality mode across its range and rates, managed bitrate.
    for (int rate : {6000, 8000, 22050, 44100, 48000}) {
        for (int channels : {1, 2})
            add(QStringLiteral("ogg %1 %2 128 128 300").arg(rate).arg(channels), rate, channels);
    }
    add(QStringLiteral("ogg 44100 2 128 128 0"), 44100, 2);
    add(QStringLiteral("ogg 44100 2 128 128 1000"), 44100, 2);
    add(QStringLiteral("ogg 44100 2 128 128 -1"), 44100, 2);
    add(QStringLiteral("ogg 44100 2 64 320 -1"), 44100, 2);
    add(QStringLiteral("ogg 8000 1 16 32 -1"), 8000, 1);
    add(QStringLiteral("ogg 48000 1 48 96 -1"), 48000, 1);
    // WMA: every profile row.
    for (int profile = 1; profile <= WmaProfiles::kCount; ++profile) {
        const WmaProfile& p = WmaProfiles::Get(profile);
        add(QStringLiteral("wma %1").arg(profile), p.rateHz, p.channels);
    }
    return cases;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, WritesAFileThatReadsBackWithTheTone)
{
    const RoundTripCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take") + Extension(c.setup));
    // The tone frequency depends on the rate, so the same value is used for writing and for
    // measuring the tone share later.
    const double tone = FileTest::ToneFor(c.rateHz);

    CodecAudioFile2 writer;
    FileTest::ApplyFormatSetup(writer, c.setup);
    writer.CreateForWriting(path);
    ASSERT_TRUE(writer.IsOpen());
    // The PCM format must already match the case right after CreateForWriting, before any audio is
    // written.
    ASSERT_EQ(writer.GetPcmFormatFirst(), c.rateHz);
    ASSERT_EQ(writer.GetPcmFormatSecond(), c.channels);
    const qint64 written = FileTest::WriteTone(writer, 1.0);
    writer.CloseFile();
    EXPECT_FALSE(writer.IsOpen());

    // The length tolerance is 0.3 s of frames, leaving room for codec padding; integer arithmetic
    // gives 44100*3/10 = 13230 and 8000*3/10 = 2400.
    const qint64 oneBlock = c.rateHz * 3 / 10;
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    EXPECT_EQ(reader.GetSampleRate(), c.rateHz);
    EXPECT_EQ(reader.GetChannels(), c.channels);
    EXPECT_EQ(reader.GetPcmFormatFirst(), c.rateHz);
    EXPECT_EQ(reader.GetPcmFormatSecond(), c.channels);
    EXPECT_NEAR(reader.GetLength(), written, oneBlock);
    // The one-second tone must report a duration of 1000, give or take 300.
    EXPECT_NEAR(reader.GetDuration(), 1000, 300);
    EXPECT_GT(reader.GetBitrate(), 0);
    const AudioBlock audio = FileTest::ReadAll(reader);
    // ReadAll returns interleaved samples, so its size is frames times channels; for example 44100
    // frames in stereo gives 88200 values.
    EXPECT_EQ(static_cast<qint64>(audio.size()), reader.GetLength() * c.channels);
    EXPECT_GT(FileTest::ToneShare(audio, c.channels, c.rateHz, tone), 0.5);
    // Once ReadAll has drained the file, a further read must return nothing instead of repeating
    // or inventing data.
    EXPECT_TRUE(reader.ReadBlock(4100).empty());
    reader.CloseFile();

    // Cases marked as having no independent reader stop here, before ffprobe runs.
    if (!c.independentReader)
        return;
    const FileTest::Probe probe = FileTest::RunFfprobe(path, c.ffprobeInput);
    ASSERT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_EQ(probe.rateHz, c.rateHz);
    EXPECT_EQ(probe.channels, c.channels);
    EXPECT_NEAR(probe.seconds, 1.0, 0.3);
    // The same RAW layout hints go to ffmpeg, and the tone is checked on a mono downmix.
    const AudioBlock decoded = FileTest::FfmpegDecodeMono(path, c.rateHz, c.ffprobeInput);
    EXPECT_GT(FileTest::ToneShare(decoded, 1, c.rateHz, tone), 0.5);
}

// Builds a test name allowed by gtest, which accepts only letters, digits and underscores; "ogg
// 44100 2 128 128 -1" becomes "ogg_44100_2_128_128_m1".
std::string CaseName(const ::testing::TestParamInfo<RoundTripCase>& info)
{
    QString name = info.param.setup;
    name.replace(QLatin1Char('-'), QLatin1Char('m'));
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    return name.toStdString();
}

// Cases() runs once here, when the test program registers its tests, and each case becomes its own
// named test.
INSTANTIATE_TEST_SUITE_P(AllFormats, RoundTrip, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
