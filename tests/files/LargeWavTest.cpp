// SPDX-License-Identifier: GPL-3.0-or-later
// A WAV recording that passes 4 GiB becomes RF64 instead of breaking its
// 32-bit header, markers and all; smaller ones stay plain WAV.
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/RiffMarkers.h"

#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns the first four bytes of the file, or an empty array when it cannot be opened, so a
// missing file fails the magic check rather than the test run. "RIFF" marks a plain WAV and "RF64"
// the 64-bit form.
QByteArray Magic(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

TEST(LargeWav, SmallRecordingIsPlainWav)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.wav"));
    CodecAudioFile2 writer;
    writer.SetWavFormat(48000, 2, 32);
    writer.CreateForWriting(path);
    FileTest::WriteTone(writer, 1.0);
    writer.CloseFile();
    EXPECT_EQ(Magic(path), "RIFF");
}

TEST(LargeWav, PastFourGibIsRf64)
{
    QTemporaryDir dir;
    constexpr qint64 kFourGib = qint64{1} << 32;
    // The data alone passes 4 GiB; the extra 2 GiB leaves room for the header and for other use of
    // the same disk.
    if (QStorageInfo(dir.path()).bytesAvailable() < kFourGib + (qint64{2} << 30))
        GTEST_SKIP() << "needs 6 GiB free in " << dir.path().toStdString();
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    constexpr int kRate = 48000;
    constexpr qint64 kBytesPerFrame = 8; // 32-bit stereo
    // One minute of interleaved stereo at 48 kHz: 60 × 48000 × 2 = 5,760,000 samples per block.
    const AudioBlock silence(static_cast<size_t>(60 * kRate * 2), 0.0f);
    // Each block is 60 × 48000 × 8 = 23,040,000 bytes, so 4 GiB / 23,040,000 = 186 blocks; one
    // more gives 187 blocks, or 4,308,480,000 bytes, just past 4 GiB.
    const qint64 silentBlocks = kFourGib / (60 * kRate * kBytesPerFrame) + 1;
    const AudioBlock tail = FileTest::MakeTone(kRate, 2, kRate, 1000);

    CodecAudioFile2 writer;
    writer.SetWavFormat(kRate, 2, 32);
    writer.CreateForWriting(path);
    for (qint64 i = 0; i < silentBlocks; ++i)
        writer.WriteBlock(silence);
    writer.WriteBlock(tail);
    // With 187 blocks this is 187 × 2,880,000 + 48,000 = 538,608,000 frames; the last 48,000 of
    // them are the tone.
    const qint64 frames = silentBlocks * 60 * kRate + kRate;
    // Markers at the start and in the tone past 4 GiB.
    writer.AddMarker(kRate);
    // The middle of the final tone second, an offset whose byte position lies beyond 4 GiB.
    writer.AddMarker(frames - kRate / 2);
    writer.CloseFile();
    EXPECT_EQ(Magic(path), "RF64");
    const RiffMarkers markers = ReadRiffMarkers(path);
    ASSERT_TRUE(markers.ok) << markers.error.toStdString();
    EXPECT_EQ(markers.offsets, (std::vector<qint64>{kRate, frames - kRate / 2}));
    // The RIFF size counts every byte after the four-byte magic and the four-byte size field.
    EXPECT_EQ(markers.riffSize, QFileInfo(path).size() - 8);

    const FileTest::Probe probe = FileTest::RunFfprobe(path);
    ASSERT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_NEAR(probe.seconds, static_cast<double>(frames) / kRate, 0.1);

    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    EXPECT_EQ(reader.GetLength(), frames);
    // Lands on the first frame of the one-second tail, so the block read next holds only the tone.
    reader.Seek(frames - kRate);
    const AudioBlock last = reader.ReadBlock(kRate);
    ASSERT_EQ(last.size(), tail.size());
    EXPECT_GT(FileTest::ToneShare(last, 2, kRate, 1000), 0.9);
    reader.CloseFile();
    QFile::remove(path);
}

} // namespace
