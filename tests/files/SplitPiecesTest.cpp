// SPDX-License-Identifier: GPL-3.0-or-later
// A recording split into parts, as the recording session cuts it (the real
// limits class deciding, the real writers writing): each part decodes on
// its own (ffmpeg) from its first sample, and the parts together hold the
// whole, not a sample lost or doubled at a split.
#include "engine/files/CodecAudioFile2.h"
#include "recording/RecordingLimits.h"
#include "tests/files/FileTestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct SplitCase {
    QString setup;
    QString extension;
    int rateHz;
    int channels;
    QStringList rawInput;
    // The frames at a part's end its codec rebuilds only roughly: wmav2
    // needs the frame after a frame to rebuild it whole, and a file has
    // no way to mark the padding such a frame would add.
    qint64 roughEnd = 0;
};

// Four tones of unrelated frequencies: no shift of a few hundred samples
// looks like another, as it would for one tone.
AudioBlock Chord(int rateHz, int channels, qint64 frames, qint64 firstFrame)
{
    AudioBlock block(static_cast<size_t>(frames * channels));
    for (qint64 i = 0; i < frames; ++i) {
        const double t = static_cast<double>(firstFrame + i) / rateHz;
        double v = 0;
        for (const double hz : {220.0, 331.7, 517.3, 1013.9})
            v += 0.12 * std::sin(2.0 * std::numbers::pi * hz * t);
        for (int c = 0; c < channels; ++c)
            block[static_cast<size_t>(i * channels + c)] = static_cast<float>(v);
    }
    return block;
}

// Where the source's tone lines up best with the decoded samples around
// `at` (in frames of the part), within a search of +-range frames; 0 is
// exact.
qint64 BestLag(const AudioBlock& decoded, const AudioBlock& source, qint64 at, qint64 length, qint64 range)
{
    qint64 best = 0;
    double bestError = 1e30;
    for (qint64 lag = -range; lag <= range; ++lag) {
        double error = 0;
        for (qint64 i = 0; i < length; ++i) {
            const qint64 d = at + i;
            const qint64 s = at + i + lag;
            if (d < 0 || s < 0 || d >= static_cast<qint64>(decoded.size()) || s >= static_cast<qint64>(source.size()))
                continue;
            error += std::abs(decoded[static_cast<size_t>(d)] - source[static_cast<size_t>(s)]);
        }
        if (error < bestError) {
            bestError = error;
            best = lag;
        }
    }
    return best;
}

class SplitPieces : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPieces, PiecesDecodeFromTheirFirstSampleAndAddUpToTheWhole)
{
    const SplitCase& c = GetParam();
    QTemporaryDir dir;
    CodecAudioFile2 file;
    FileTest::ApplyFormatSetup(file, c.setup);
    const qint64 total = std::llround(3.3 * c.rateHz);
    const qint64 block = std::llround(FileTest::kBlockSeconds * c.rateHz);

    std::vector<QString> paths;
    const auto create = [&] {
        paths.push_back(dir.filePath(QStringLiteral("part%1%2").arg(paths.size() + 1).arg(c.extension)));
        file.CreateForWriting(paths.back(), 0);
    };
    create();
    RecordingLimits limits({0, 0, 1, 0, false}, c.rateHz, file.GetFrameGranule());
    limits.Begin(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    std::vector<qint64> partFrames{0};
    for (qint64 offered = 0; offered < total; offered += block) {
        qint64 frames = std::min(block, total - offered);
        qint64 first = offered;
        for (bool more = true; more;) {
            const qint64 before = QFileInfo(paths.back()).size();
            const RecordingLimits::Cut cut = limits.Next(frames, before);
            if (cut.frames > 0)
                file.WriteBlock(Chord(c.rateHz, c.channels, cut.frames, first));
            limits.Wrote(cut.frames, QFileInfo(paths.back()).size() - before);
            partFrames.back() += cut.frames;
            first += cut.frames;
            frames -= cut.frames;
            more = cut.then == RecordingLimits::Then::Split;
            if (more) {
                file.CloseFile();
                limits.Split(QFileInfo(paths.back()).size());
                create();
                partFrames.push_back(0);
            }
        }
    }
    file.CloseFile();
    ASSERT_EQ(paths.size(), 4u) << "1 s parts of 3.3 s";

    const qint64 granule = std::max(1, [&] {
        CodecAudioFile2 probe;
        FileTest::ApplyFormatSetup(probe, c.setup);
        probe.CreateForWriting(dir.filePath("granule" + c.extension), 0);
        const int g = probe.GetFrameGranule();
        probe.CloseFile();
        return g;
    }());
    const AudioBlock source = Chord(c.rateHz, 1, total + granule, 0);
    qint64 decodedTotal = 0;
    qint64 offset = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(QFileInfo(paths[i]).fileName().toStdString());
        const AudioBlock decoded = FileTest::FfmpegDecodeMono(paths[i], c.rateHz, c.rawInput);
        const auto frames = static_cast<qint64>(decoded.size());
        // Every part but the last a whole number of codec frames, so the
        // last one alone may end in padding.
        if (i + 1 < paths.size()) {
            EXPECT_EQ(partFrames[i] % granule, 0) << partFrames[i];
        }
        EXPECT_NEAR(frames, partFrames[i], i + 1 < paths.size() ? 0 : granule - 1);
        // Its first sample is the sample after the previous part's last.
        AudioBlock expected(source.begin() + offset, source.end());
        EXPECT_EQ(BestLag(decoded, expected, 64, 512, 300), 0) << "at the part's start";
        EXPECT_EQ(BestLag(decoded, expected, partFrames[i] - c.roughEnd - 600, 512, 300), 0) << "at the part's end";
        decodedTotal += std::min(frames, partFrames[i]);
        offset += partFrames[i];
    }
    EXPECT_EQ(offset, total);
    EXPECT_EQ(decodedTotal, total);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SplitPieces,
    ::testing::Values(SplitCase{"mp3 44100 2 128 5", ".mp3", 44100, 2, {}},
                      SplitCase{"mp3vbr 44100 2 128 5 320 2", ".mp3", 44100, 2, {}},
                      SplitCase{"mp3 22050 1 64 5", ".mp3", 22050, 1, {}},
                      SplitCase{"wav 44100 2 16", ".wav", 44100, 2, {}},
                      SplitCase{"ogg 44100 2 128 128 300", ".OGG", 44100, 2, {}},
                      SplitCase{"wma 10", ".wma", 44100, 2, {}, 2048},
                      SplitCase{"raw 0 44100 2 16", ".raw", 44100, 2, {"-f", "s16le", "-ar", "44100", "-ac", "2"}}),
    [](const auto& info) { return std::to_string(info.index); });

} // namespace
