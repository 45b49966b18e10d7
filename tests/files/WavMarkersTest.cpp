// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV recording's markers: cue points and their labels after the sound,
// read back by a RIFF walk of the tests' own and by the program's reader,
// while ffprobe still decodes every sample; sizes past 4 GiB in RF64 keep
// them, and a file that is not a whole WAV is left as it was.
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/WavCueChunks.h"
#include "engine/tags/TagLibInformation2.h"
#include "engine/tags/TrackTagReader.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/RiffMarkers.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MarkCase {
    const char* name;
    const char* setup;
    qint64 frames;
    std::vector<qint64> markers;
};

void PrintTo(const MarkCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<qint64> EveryCdFrame(int count, int rateHz)
{
    std::vector<qint64> at;
    for (int i = 1; i <= count; ++i)
        at.push_back(static_cast<qint64>(i) * rateHz / 75);
    return at;
}

// The chapters ffprobe reads from the cue points: "start title" a line.
QStringList FfprobeChapters(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {"-v", "error", "-show_entries", "chapter=start:chapter_tags=title", "-of", "csv=p=0", path});
    probe.waitForFinished(30000);
    return QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

class WavMarkers : public ::testing::TestWithParam<MarkCase> {};

TEST_P(WavMarkers, AreCuePointsWithLabelsAfterTheSound)
{
    const MarkCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marked.wav"));
    const QString plain = dir.filePath(QStringLiteral("plain.wav"));
    for (const QString& file : {plain, path}) {
        CodecAudioFile2 writer;
        FileTest::ApplyFormatSetup(writer, QString::fromLatin1(c.setup));
        writer.CreateForWriting(file);
        const int rate = writer.GetPcmFormatFirst();
        writer.WriteBlock(FileTest::MakeTone(rate, writer.GetPcmFormatSecond(), c.frames, FileTest::ToneFor(rate)));
        if (file == path) {
            for (const qint64 frame : c.markers)
                writer.AddMarker(frame);
        }
        writer.CloseFile();
    }

    const RiffMarkers found = ReadRiffMarkers(path);
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    EXPECT_EQ(found.riffSize, QFileInfo(path).size() - 8) << "the RIFF size takes the chunks in";
    EXPECT_EQ(found.offsets, c.markers);
    ASSERT_EQ(found.labels.size(), c.markers.size());
    for (std::size_t i = 0; i < c.markers.size(); ++i) {
        const auto id = static_cast<quint32>(i + 1);
        EXPECT_EQ(found.labels.at(id), "Marker " + QByteArray::number(id));
        EXPECT_EQ(found.pointIds.at(id), c.markers[i]) << "each label names its point";
    }
    // FFmpeg, an independent reader, makes a chapter of each.
    QStringList chapters;
    for (std::size_t i = 0; i < c.markers.size(); ++i)
        chapters << QStringLiteral("%1,Marker %2").arg(c.markers[i]).arg(i + 1);
    EXPECT_EQ(FfprobeChapters(path), chapters);
    const bool marked = !c.markers.empty();
    EXPECT_EQ(std::count(found.chunks.begin(), found.chunks.end(), "cue "), marked ? 1 : 0);
    if (marked) {
        const auto data = std::find(found.chunks.begin(), found.chunks.end(), "data");
        const auto cue = std::find(found.chunks.begin(), found.chunks.end(), "cue ");
        EXPECT_LT(data, cue) << "the chunks follow the sound";
    }

    // The sound is as long as without markers, as ffprobe and our reader
    // count it, and decodes to the same samples.
    const FileTest::Probe probe = FileTest::RunFfprobe(path);
    ASSERT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_DOUBLE_EQ(probe.seconds, FileTest::RunFfprobe(plain).seconds);
    CodecAudioFile2 reader;
    reader.OpenForReading(plain);
    const qint64 length = reader.GetLength();
    reader.OpenForReading(path);
    EXPECT_EQ(reader.GetLength(), length);
    EXPECT_GE(length, c.frames);
    EXPECT_EQ(FileTest::FfmpegDecodeMono(path, probe.rateHz), FileTest::FfmpegDecodeMono(plain, probe.rateHz));

    // Tags written afterwards (as every recording gets them) keep the markers.
    TagLibInformation2 tags;
    tags.SetInfo(QStringLiteral("infoTitle"), QStringLiteral("Side A"));
    tags.WriteTags(path);
    EXPECT_EQ(ReadTrackTags(path).title, "Side A");
    const RiffMarkers tagged = ReadRiffMarkers(path);
    ASSERT_TRUE(tagged.ok) << tagged.error.toStdString();
    EXPECT_EQ(tagged.offsets, c.markers);
    EXPECT_EQ(tagged.labels, found.labels);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WavMarkers,
    ::testing::Values(MarkCase{"no markers: no chunk", "wav 44100 2 16", 44100, {}},
                      MarkCase{"one marker", "wav 44100 2 16", 44100, {22050}},
                      MarkCase{"the first and the last frame", "wav 44100 2 16", 44100, {0, 44099}},
                      MarkCase{"a hundred, on CD frame boundaries", "wav 44100 2 16", 3 * 44100,
                               EveryCdFrame(100, 44100)},
                      // Odd data: the pad byte comes before the chunks.
                      MarkCase{"8-bit mono, an odd length", "wav 22050 1 8", 22051, {1, 11025}},
                      MarkCase{"32-bit stereo", "wav 48000 2 32", 48000, {24000, 47999}},
                      MarkCase{"IMA ADPCM, with its fact chunk", "wav 44100 2 4", 44100 * 2, {100, 60000}}),
    [](const ::testing::TestParamInfo<MarkCase>& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A header and a data chunk of `dataBytes` left sparse: a file past 4 GiB
// (or near it) costs no disk.
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
QByteArray Le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
const QByteArray kFmt16Stereo48k = "fmt " + Le32(16)
    + QByteArray::fromHex("01000200"
                          "80bb0000"
                          "00ee0200"
                          "04001000");

void WriteSparse(const QString& path, const QByteArray& header, qint64 dataBytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(header);
    ASSERT_TRUE(file.resize(header.size() + dataBytes));
}

TEST(WavMarkersPastFourGib, AnRf64FileKeepsItsMarkersInIts64BitSizes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    const qint64 dataBytes = (qint64{9} << 29) + 4; // 4.5 GiB of 16-bit stereo
    const qint64 headerBytes = 12 + 8 + 28 + 24 + 8;
    const QByteArray header = "RF64" + Le32(0xFFFFFFFF) + "WAVE" + "ds64" + Le32(28) + Le64(headerBytes + dataBytes - 8)
        + Le64(dataBytes) + Le64(dataBytes / 4) + Le32(0) + kFmt16Stereo48k + "data" + Le32(0xFFFFFFFF);
    ASSERT_EQ(header.size(), headerBytes);
    WriteSparse(path, header, dataBytes);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The last lies past the 32-bit offsets a cue point holds.
    const std::vector<qint64> markers{1000, 600'000'000, dataBytes / 4 - 1, qint64{5} << 30};
    EXPECT_TRUE(WavCueChunks::Append(file, markers));
    file.close();

    const RiffMarkers found = ReadRiffMarkers(path);
    ASSERT_TRUE(found.ok) << found.error.toStdString();
    EXPECT_EQ(found.form, "RF64");
    EXPECT_EQ(found.riffSize, QFileInfo(path).size() - 8);
    EXPECT_EQ(found.offsets, (std::vector<qint64>{1000, 600'000'000, dataBytes / 4 - 1}));
    EXPECT_EQ(found.chunks, (std::vector<QByteArray>{"ds64", "fmt ", "data", "cue ", "LIST"}));
    EXPECT_EQ(found.labels.size(), 3u);
}

// What cannot take the chunks is left byte for byte as it was.
TEST(WavMarkersRefused, LeaveTheFileAsItWas)
{
    struct Case {
        const char* what;
        QByteArray header;
        qint64 dataBytes;
        const char* thrown; // nullptr: refused quietly (false)
    };
    // The file's size less 8 is 20 short of 4 GiB: no room for the 36 bytes
    // of one cue point.
    const qint64 nearFourGib = 0xFFFFFFFFLL + 8 - 44 - 20;
    const Case cases[] = {
        {"a plain WAV whose 32-bit size cannot grow",
         "RIFF" + Le32(quint32(36 + nearFourGib)) + "WAVE" + kFmt16Stereo48k + "data" + Le32(quint32(nearFourGib)),
         nearFourGib, nullptr},
        {"not a WAV file", QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10), 4000, "it is not a WAV file"},
        {"a data chunk running past the end (a killed writer's)",
         "RIFF" + Le32(36 + 8000) + "WAVE" + kFmt16Stereo48k + "data" + Le32(8000), 4000,
         "its chunks run past its end"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file.wav"));
        WriteSparse(path, c.header, c.dataBytes);
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray head = before.read(4096);
        before.close();
        const qint64 size = QFileInfo(path).size();

        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        if (c.thrown) {
            try {
                WavCueChunks::Append(file, {100});
                ADD_FAILURE() << c.what << ": nothing thrown";
            } catch (const OperationError& error) {
                EXPECT_EQ(error.message(), "Cannot write the markers into " + path + ": " + c.thrown) << c.what;
            }
        } else {
            EXPECT_FALSE(WavCueChunks::Append(file, {100})) << c.what;
        }
        file.close();
        EXPECT_EQ(QFileInfo(path).size(), size) << c.what;
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.read(4096), head) << c.what;
    }
}

} // namespace
