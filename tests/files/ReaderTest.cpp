// SPDX-License-Identifier: GPL-3.0-or-later
// The reader: files of other programs (made with ffmpeg), sample-exact Seek,
// the end of a file, and bad input.
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A 2-second 1 kHz tone made by ffmpeg, in the given output options.
QString MakeWithFfmpeg(const QTemporaryDir& dir, const QString& name, int rateHz, int channels,
                       const QStringList& options)
{
    // The lavfi sine source makes the tone, -ac sets the channel count, and the caller's options
    // come after it and just before the output path.
    const QString path = dir.filePath(name);
    const bool ok =
        FileTest::RunFfmpeg(QStringList{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                        QStringLiteral("sine=frequency=1000:sample_rate=%1:duration=2").arg(rateHz),
                                        QStringLiteral("-ac"), QString::number(channels)}
                            + options + QStringList{path});
    // An empty path tells the caller ffmpeg failed, so tests can assert on it before opening
    // anything.
    return ok ? path : QString();
}

struct OtherProgramCase {
    const char* name;
    int rateHz;
    int fileChannels;
    int readChannels; // more than two are mixed down
    QStringList options;
};

// Runs OpensAndDecodesTheTone once for each ffmpeg-made file in the instantiation below.
class OtherPrograms : public ::testing::TestWithParam<OtherProgramCase> {};

TEST_P(OtherPrograms, OpensAndDecodesTheTone)
{
    const OtherProgramCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = MakeWithFfmpeg(dir, QString::fromLatin1(c.name), c.rateHz, c.fileChannels, c.options);
    ASSERT_FALSE(path.isEmpty()) << "ffmpeg could not make " << c.name;

    CodecAudioFile2 reader;
    reader.OpenForReading(path, 0, 1);
    EXPECT_EQ(reader.GetSampleRate(), c.rateHz);
    EXPECT_EQ(reader.GetChannels(), c.readChannels);
    // The two-second source is checked in milliseconds with 150 ms of slack.
    EXPECT_NEAR(reader.GetDuration(), 2000, 150);
    EXPECT_GT(reader.GetBitrate(), 0);
    const AudioBlock audio = FileTest::ReadAll(reader);
    // The decoded sample count must equal GetLength times the read channels, so GetLength counts
    // frames, not samples.
    EXPECT_EQ(static_cast<qint64>(audio.size()), reader.GetLength() * c.readChannels);
    // A looser 0.5 than the 0.9 used for PCM, since this holds for every codec in the list.
    EXPECT_GT(FileTest::ToneShare(audio, c.readChannels, c.rateHz, 1000), 0.5);
}

// Turns a brace list of C strings into the QStringList that MakeWithFfmpeg appends.
const auto Options = [](std::initializer_list<const char*> list) {
    QStringList options;
    for (const char* option : list)
        options << QString::fromLatin1(option);
    return options;
};

// The cases cover MP3 (CBR, VBR with a title tag, layer II), PCM WAV of 16, 24 and float bits, six
// channels read as two, MP3 inside a WAV, Vorbis and Opus in Ogg, and both WMA versions.
INSTANTIATE_TEST_SUITE_P(
    Ffmpeg, OtherPrograms,
    ::testing::Values(OtherProgramCase{"lame.mp3", 44100, 2, 2, Options({"-c:a", "libmp3lame", "-b:a", "192k"})},
                      OtherProgramCase{"tagged_vbr.mp3", 22050, 1, 1,
                                       Options({"-c:a", "libmp3lame", "-q:a", "4", "-metadata", "title=A title"})},
                      OtherProgramCase{"layer2.mp3", 48000, 2, 2, Options({"-c:a", "mp2", "-f", "mp2"})},
                      OtherProgramCase{"pcm16.wav", 44100, 2, 2, Options({"-c:a", "pcm_s16le"})},
                      OtherProgramCase{"pcm24.wav", 96000, 2, 2, Options({"-c:a", "pcm_s24le"})},
                      OtherProgramCase{"float.wav", 48000, 1, 1, Options({"-c:a", "pcm_f32le"})},
                      OtherProgramCase{"surround.wav", 48000, 6, 2, Options({"-c:a", "pcm_s16le"})},
                      OtherProgramCase{"mp3inside.wav", 44100, 2, 2, Options({"-c:a", "libmp3lame", "-f", "wav"})},
                      OtherProgramCase{"vorbis.ogg", 44100, 2, 2, Options({"-c:a", "libvorbis", "-q:a", "3"})},
                      OtherProgramCase{"opus.ogg", 48000, 2, 2, Options({"-c:a", "libopus", "-b:a", "96k"})},
                      OtherProgramCase{"wmav2.wma", 44100, 2, 2, Options({"-c:a", "wmav2", "-b:a", "128k"})},
                      OtherProgramCase{"wmav1.wma", 22050, 1, 1, Options({"-c:a", "wmav1", "-b:a", "32k"})}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "lame.mp3" becomes
        // "lame_mp3".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '.')
                ch = '_';
        return name;
    });

// A short MP3 whose tag holds a cover picture far larger than its audio is
// still an MP3 (the plausibility check must not count the tag).
TEST(OtherProgramFiles, Mp3WithABigCoverPicture)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("cover.png"));
    const QString path = dir.filePath(QStringLiteral("podcast.mp3"));
    // Random pixel values make a PNG that compresses poorly, so one 512×512 frame is large on
    // disk.
    ASSERT_TRUE(FileTest::RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                     QStringLiteral("nullsrc=s=512x512,geq=random(1)*255:128:128"),
                                     QStringLiteral("-frames:v"), QStringLiteral("1"), picture}));
    // The audio and the picture are mapped into one MP3 with an ID3v2.3 tag; -write_xing 0 leaves
    // out the header that would give the frame count, so the duration must come from the bit rate
    // and the audio bytes, and a tag counted as audio would stretch it.
    ASSERT_TRUE(FileTest::RunFfmpeg({QStringLiteral("-f"),
                                     QStringLiteral("lavfi"),
                                     QStringLiteral("-i"),
                                     QStringLiteral("sine=frequency=1000:sample_rate=22050:duration=2"),
                                     QStringLiteral("-i"),
                                     picture,
                                     QStringLiteral("-map"),
                                     QStringLiteral("0"),
                                     QStringLiteral("-map"),
                                     QStringLiteral("1"),
                                     QStringLiteral("-c:a"),
                                     QStringLiteral("libmp3lame"),
                                     QStringLiteral("-b:a"),
                                     QStringLiteral("32k"),
                                     QStringLiteral("-c:v"),
                                     QStringLiteral("copy"),
                                     QStringLiteral("-id3v2_version"),
                                     QStringLiteral("3"),
                                     QStringLiteral("-write_xing"),
                                     QStringLiteral("0"),
                                     path}));
    // At 32 kbit/s two seconds of audio take 8,000 bytes, so over 80,000 bytes means the picture
    // is at least ten times the audio.
    ASSERT_GT(QFileInfo(path).size(), 10 * 8000); // the picture outweighs the audio
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    EXPECT_NEAR(reader.GetDuration(), 2000, 100);
    // The bit rate is given in bit/s, here exactly the 32k passed to the encoder.
    EXPECT_EQ(reader.GetBitrate(), 32000);
    EXPECT_GT(FileTest::ToneShare(FileTest::ReadAll(reader), 1, 22050, 1000), 0.5);
}

// Seek lands on the exact frame: what follows equals a straight read.
struct SeekCase {
    const char* setup;
    const char* extension;
};

// Runs MatchesAStraightRead for each of this program's own formats listed below.
class SampleExactSeek : public ::testing::TestWithParam<SeekCase> {};

TEST_P(SampleExactSeek, MatchesAStraightRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("seek") + QString::fromLatin1(GetParam().extension));
    {
        CodecAudioFile2 writer;
        FileTest::ApplyFormatSetup(writer, QString::fromLatin1(GetParam().setup));
        writer.CreateForWriting(path);
        FileTest::WriteTone(writer, 5.0);
        writer.CloseFile();
    }
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    // A full read from the start serves as the reference every seek is compared with.
    const AudioBlock all = FileTest::ReadAll(reader);
    const int channels = reader.GetChannels();
    const qint64 length = reader.GetLength();
    ASSERT_EQ(static_cast<qint64>(all.size()), length * channels);

    // The positions cover the first frame, an odd offset, one just past the middle, and one 100
    // frames before the end, where the 1000-frame read comes up short.
    for (const qint64 position : {qint64{0}, qint64{1}, qint64{12345}, length / 2 + 7, length - 100}) {
        // Seek returns the frame it reached, which must be the one asked for.
        EXPECT_EQ(reader.Seek(position, 3), position);
        const AudioBlock block = reader.ReadBlock(1000);
        // At length - 100 this gives min(1000, 100) = 100 frames, so the block must stop at the
        // end of the file.
        const qint64 expected = std::min<qint64>(1000, length - position);
        ASSERT_EQ(static_cast<qint64>(block.size()), expected * channels) << "at " << position;
        // Lossy decoders restart their filters after a seek, so values may
        // differ in the last digits; a shift by even one frame of the 1 kHz
        // tone differs by far more.
        for (qint64 i = 0; i < expected * channels; ++i)
            ASSERT_NEAR(block[static_cast<size_t>(i)], all[static_cast<size_t>(position * channels + i)], 1e-2)
                << "at frame " << position << " + " << i / channels;
    }
    // The end, and beyond it, give empty blocks.
    EXPECT_EQ(reader.Seek(length), length);
    EXPECT_TRUE(reader.ReadBlock(4100).empty());
    // A seek past the end stops at the last frame position rather than failing.
    EXPECT_EQ(reader.Seek(length + 1000000), length);
    EXPECT_TRUE(reader.ReadBlock(4100).empty());
    // Back to the start reads the whole file again.
    reader.Seek(0, 3);
    // The sizes must match, so a seek back after reaching the end leaves nothing of the old
    // position behind.
    EXPECT_EQ(FileTest::ReadAll(reader).size(), all.size());
}

// Each setup is written to five seconds of tone and read back; names are the case index because
// the setup texts hold spaces.
INSTANTIATE_TEST_SUITE_P(OurFormats, SampleExactSeek,
                         ::testing::Values(SeekCase{"mp3 44100 2 128 5", ".mp3"},
                                           SeekCase{"mp3vbr 22050 1 64 5 160 4", ".mp3"},
                                           SeekCase{"wav 44100 2 16", ".wav"}, SeekCase{"wav 16000 1 4", ".wav"},
                                           SeekCase{"raw 0 44100 2 16", ".raw"}, SeekCase{"raw 3 8000 1 16", ".raw"},
                                           SeekCase{"ogg 44100 2 128 128 300", ".OGG"},
                                           SeekCase{"ogg 22050 1 64 64 -1", ".OGG"}, SeekCase{"wma 10", ".wma"},
                                           SeekCase{"wma 30", ".wma"}),
                         [](const auto& info) { return std::to_string(info.index); });

// RAW files of other programs are read as 16-bit PCM, 44100 Hz, stereo.
TEST(RawReading, ForeignRawIsCdLikePcm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.raw"));
    ASSERT_TRUE(
        FileTest::RunFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                             QStringLiteral("sine=frequency=1000:sample_rate=44100:duration=2"), QStringLiteral("-ac"),
                             QStringLiteral("2"), QStringLiteral("-f"), QStringLiteral("s16le"), path}));
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    EXPECT_EQ(reader.GetSampleRate(), 44100);
    EXPECT_EQ(reader.GetChannels(), 2);
    // Two seconds at 44100 Hz is 88,200 frames, and 44100 × 2 × 16 = 1,411,200 bit/s.
    EXPECT_EQ(reader.GetLength(), 88200);
    EXPECT_EQ(reader.GetBitrate(), 44100 * 2 * 16);
    EXPECT_GT(FileTest::ToneShare(FileTest::ReadAll(reader), 2, 44100, 1000), 0.9);
}

// A RAW recording of this run plays back in the layout it was written in.
TEST(RawReading, OwnRecordingKeepsItsLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own.raw"));
    CodecAudioFile2 writer;
    // A layout far from the foreign default (encoding 1, 8 kHz, mono, 8 bits), so the reader can
    // only find it from the recording itself.
    writer.SetRawFormat(1, 8000, 1, 8);
    writer.CreateForWriting(path);
    FileTest::WriteTone(writer, 1.0);
    writer.CloseFile();
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    EXPECT_EQ(reader.GetSampleRate(), 8000);
    EXPECT_EQ(reader.GetChannels(), 1);
    // One second at 8 kHz is 8,000 frames, and 8000 × 1 × 8 gives the 64,000 bit/s checked next.
    EXPECT_EQ(reader.GetLength(), 8000);
    EXPECT_EQ(reader.GetBitrate(), 64000);
}

// Bad input: an error naming the file and the cause, never a crash, and
// nothing left open.
struct BadInput {
    const char* name;
    const char* cause; // a word the message must hold
};

class BadInputs : public ::testing::TestWithParam<BadInput> {};

// Seed 42 makes the same bytes on every run; fillRange fills size / 4 words, so any trailing bytes
// below four stay zero (256 KiB leaves none).
void WriteRandom(const QString& path, qsizetype size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes(size, '\0');
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    file.write(bytes);
}

void WriteOwn(const QString& path, const char* setup, double seconds)
{
    CodecAudioFile2 writer;
    FileTest::ApplyFormatSetup(writer, QString::fromLatin1(setup));
    writer.CreateForWriting(path);
    FileTest::WriteTone(writer, seconds);
    writer.CloseFile();
}

// QFile::resize on a closed file truncates it in place; failing to cut ends the current test.
void CutTo(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.resize(size));
}

TEST_P(BadInputs, FailWithTheFileAndTheCause)
{
    QTemporaryDir dir;
    const QString name = QString::fromLatin1(GetParam().name);
    const QString path = dir.filePath(name);
    // The name decides how the bad file is made; "missing.mp3" matches no branch, so nothing
    // exists at its path.
    if (name == QLatin1String("folder.mp3")) {
        ASSERT_TRUE(QDir(dir.path()).mkdir(name));
    } else if (name == QLatin1String("empty.wav")) {
        // Opening for writing creates the file with zero bytes, and it is closed again when the
        // QFile goes out of scope.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    } else if (name.startsWith(QLatin1String("random"))) {
        WriteRandom(path, 256 * 1024);
    } else if (name.startsWith(QLatin1String("stub"))) {
        // The extension picks a setup that writes that format; any other name here, the .wma stub,
        // is written as WMA.
        const char* setup = name.endsWith(QLatin1String(".mp3")) ? "mp3 44100 2 128 5"
            : name.endsWith(QLatin1String(".OGG"))               ? "ogg 44100 2 128 128 300"
            : name.endsWith(QLatin1String(".wav"))               ? "wav 44100 2 16"
                                                                 : "wma 10";
        WriteOwn(path, setup, 1.0);
        CutTo(path, 40); // not even a whole header
    }

    CodecAudioFile2 reader;
    try {
        reader.OpenForReading(path, 0, 1);
        FAIL() << "opened " << GetParam().name;
    } catch (const OperationError& error) {
        // Every refusal must name the path and hold the cause word of its case.
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromLatin1(GetParam().cause))) << error.message().toStdString();
    }
    // After a failed open the reader is closed, ReadBlock throws, and CloseFile still has to be
    // callable.
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_THROW(reader.ReadBlock(4100), OperationError);
    reader.CloseFile(); // harmless
}

// Random bytes only need "not" in the message, whatever the extension; stubs cut to 40 bytes must
// say "Cannot open".
INSTANTIATE_TEST_SUITE_P(Files, BadInputs,
                         ::testing::Values(BadInput{"missing.mp3", "does not exist"}, BadInput{"folder.mp3", "folder"},
                                           BadInput{"empty.wav", "empty"}, BadInput{"random.mp3", "not"},
                                           BadInput{"random.wav", "not"}, BadInput{"random.OGG", "not"},
                                           BadInput{"random.wma", "not"}, BadInput{"random.xyz", "not"},
                                           BadInput{"stub.mp3", "Cannot open"}, BadInput{"stub.OGG", "Cannot open"},
                                           BadInput{"stub.wav", "Cannot open"}, BadInput{"stub.wma", "Cannot open"}),
                         [](const auto& info) { return std::to_string(info.index); });

// A file cut short (a copy that broke off, a full disk) plays what it holds
// and ends cleanly: no error, no garbage.
class TruncatedFiles : public ::testing::TestWithParam<SeekCase> {};

// Twenty seconds are written and the file cut to half its bytes, so about ten seconds should
// remain, whatever the format's header size.
TEST_P(TruncatedFiles, PlayWhatTheyHold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut") + QString::fromLatin1(GetParam().extension));
    WriteOwn(path, GetParam().setup, 20.0);
    CutTo(path, QFileInfo(path).size() / 2);

    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    const int channels = reader.GetChannels();
    const AudioBlock audio = FileTest::ReadAll(reader);
    // Samples over channels gives frames, and frames over the rate gives the seconds actually
    // decoded.
    const double seconds = static_cast<double>(audio.size()) / channels / reader.GetSampleRate();
    EXPECT_NEAR(seconds, 10.0, 1.0);
    // A bound of 1.5 leaves room for decoder overshoot on the 0.5-amplitude tone but catches
    // garbage and NaN from the cut.
    for (const float v : audio)
        ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.5f) << v;
    EXPECT_GT(FileTest::ToneShare(audio, channels, reader.GetSampleRate(), 1000), 0.5);
    // Reads at the end stay empty on repeat rather than erroring or returning stray data.
    EXPECT_TRUE(reader.ReadBlock(4100).empty());
    EXPECT_TRUE(reader.ReadBlock(4100).empty());
}

// Reuses SeekCase for its setup and extension; raw files are absent, having no header to cut.
INSTANTIATE_TEST_SUITE_P(HalfFiles, TruncatedFiles,
                         ::testing::Values(SeekCase{"mp3 44100 2 128 5", ".mp3"},
                                           SeekCase{"mp3vbr 44100 2 128 5 320 2", ".mp3"},
                                           SeekCase{"ogg 44100 2 128 128 300", ".OGG"},
                                           SeekCase{"wav 44100 2 16", ".wav"}, SeekCase{"wma 10", ".wma"}),
                         [](const auto& info) { return std::to_string(info.index); });

// Odd files open with their figures in range, read to their end and seek,
// or are refused with the file and the cause; never a crash or undefined
// behaviour (the sanitizers judge that part). Bit rates stay in an int.
struct OddFile {
    const char* name;
    std::function<void(const QString&)> make;
    int rateHz; // 0: refused
    int channels;
    qint64 length;
    qint64 durationMs;
    int bitrate;
};

TEST(OddFiles, OpenInRangeOrAreRefused)
{
    // The largest int: bit rates too large for an int must come back as this value.
    constexpr int kMaxBitrate = 2147483647;
    // 1hz.wav: 20 bytes of 16-bit mono are 10 frames, 10 s at 1 Hz, 16 bit/s. fast.wav: 4096 / (2
    // × 4) = 512 frames, under 1 ms in all, and a bit rate beyond an int. many.wav: 65535 channels
    // must be refused.
    const OddFile files[] = {
        // Two seconds of VBR audio with a 20 GiB hole after them: the average
        // bit rate is some 80 Gbit/s.
        {"huge.mp3", [](const QString& path) { ASSERT_TRUE(FileTest::WriteSparseMp3(path, qint64{20} << 30)); }, 44100,
         2, 88200, 2000, kMaxBitrate},
        {"1hz.wav", [](const QString& path) { FileTest::WriteWav(path, 1, 1, 16, 20); }, 1, 1, 10, 10000, 16},
        {"fast.wav", [](const QString& path) { FileTest::WriteWav(path, 2147483647u, 2, 32, 4096); }, 2147483647, 2,
         512, 0, kMaxBitrate},
        {"many.wav", [](const QString& path) { FileTest::WriteWav(path, 8000, 65535, 16, 4096); }, 0, 0, 0, 0, 0},
    };
    QTemporaryDir dir;
    for (const OddFile& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        f.make(path);
        CodecAudioFile2 reader;
        // A rate of 0 in the table marks a file that must be refused instead of opened.
        if (f.rateHz == 0) {
            try {
                reader.OpenForReading(path);
                ADD_FAILURE() << "opened";
            } catch (const OperationError& error) {
                // Refusals of odd files must start with "Cannot open " followed by the path, not
                // merely contain them.
                EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open ") + path))
                    << error.message().toStdString();
            }
            EXPECT_FALSE(reader.IsOpen());
            continue;
        }
        reader.OpenForReading(path);
        EXPECT_EQ(reader.GetSampleRate(), f.rateHz);
        EXPECT_EQ(reader.GetChannels(), f.channels);
        EXPECT_EQ(reader.GetLength(), f.length);
        EXPECT_EQ(reader.GetDuration(), f.durationMs);
        EXPECT_EQ(reader.GetBitrate(), f.bitrate);
        const AudioBlock all = FileTest::ReadAll(reader);
        EXPECT_EQ(static_cast<qint64>(all.size()), f.length * f.channels);
        for (const float v : all)
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1.0f) << v;
        // For 1hz.wav the seek lands on frame 5, and the read that follows must return the other 5
        // frames.
        EXPECT_EQ(reader.Seek(f.length / 2), f.length / 2);
        EXPECT_EQ(static_cast<qint64>(FileTest::ReadAll(reader).size()), (f.length - f.length / 2) * f.channels);
    }
}

} // namespace
