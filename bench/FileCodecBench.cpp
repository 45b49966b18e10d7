// SPDX-License-Identifier: GPL-3.0-or-later
// Encodes 10 minutes of stereo 44.1 kHz audio through CodecAudioFile2's
// WriteBlock in 300 ms blocks and through the bare library loop, and prints
// both times and their ratio (goal: ratio <= 1.05); then reads each file
// back through ReadBlock(4100).
// Usage: vorel_file_bench [runs] [format name filter] [directory]
// Each figure is the best of `runs` (default 3), in CPU seconds of this
// process, so that other work on the machine disturbs it less.
#include "bench/BareEncoders.h"
#include "bench/BenchUsage.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/LameEncSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numbers>
#include <random>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 44100 * 3 / 10 gives 13230 frames per block, so each block holds 26460 interleaved floats.
constexpr int kBlockFrames = kRate * 3 / 10; // 300 ms, as the recorder writes
constexpr int kSeconds = 600;

// 30 s of varied music-like audio (two drifting tones and some noise),
// cycled 20 times for 10 minutes.
std::vector<AudioBlock> MakeBlocks()
{
    std::vector<AudioBlock> blocks;
    // The fixed seed 7 makes the noise the same on every run, so each format encodes identical
    // samples.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.05f);
    // Steps 13230 frames at a time through 30 * 44100 = 1323000 frames, which is exactly 100
    // blocks; main writes them repeat times over.
    for (qint64 start = 0; start < 30 * kRate; start += kBlockFrames) {
        AudioBlock block(static_cast<size_t>(kBlockFrames * kChannels));
        for (int i = 0; i < kBlockFrames; ++i) {
            const double t = static_cast<double>(start + i) / kRate;
            // The pitch drifts between 110 and 330 Hz as sin(0.3t) swings from -1 to 1, one swing
            // in about 21 s.
            const double f = 220.0 * (1.0 + 0.5 * std::sin(t * 0.3));
            // Without noise the peak level is 0.5; the second tone sits at 3.01 times the drifting
            // pitch.
            const double v =
                0.3 * std::sin(2 * std::numbers::pi * f * t) + 0.2 * std::sin(2 * std::numbers::pi * 3.01 * f * t);
            // Frames are interleaved: frame i fills slots 2i and 2i+1. The right channel is 0.8
            // times the left and gets its own noise draw.
            block[static_cast<size_t>(2 * i)] = static_cast<float>(v) + noise(random);
            block[static_cast<size_t>(2 * i + 1)] = static_cast<float>(0.8 * v) + noise(random);
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

// CLOCK_PROCESS_CPUTIME_ID counts the CPU time of every thread of this process and not time spent
// waiting; for example, 3 s and 250000000 ns give 3.25.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs work runs times and keeps the smallest CPU time. runs comes from a positive argument, so at
// least one measurement replaces the 1e9 start.
double Best(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        const double start = CpuSeconds();
        work();
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

// name is matched against the filter and printed, and file is the name inside the temporary
// directory. configure runs before CreateForWriting, and bare writes the same blocks through the
// library directly, given the repeat count.
struct Format {
    const char* name;
    const char* file;
    std::function<void(CodecAudioFile2&)> configure;
    std::function<void(const QString&, const std::vector<AudioBlock>&, int)> bare;
};

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* kUsage =
        "Usage: vorel_file_bench [RUNS [FILTER [DIRECTORY]]]\n"
        "Encodes 10 minutes of stereo 44.1 kHz through CodecAudioFile2 and through the bare\n"
        "library loop per format, prints both CPU times and their ratio, then reads each file back.\n"
        "  RUNS       each figure is the best of this many runs (default 3)\n"
        "  FILTER     only the formats whose name contains this text\n"
        "  DIRECTORY  where the files are written (default: the temporary directory)\n"
        "  --help     show this text\n";
    // AnswerUsage yields a status when main should return at once, as for --help.
    if (const auto status = AnswerUsage(argc, argv, kUsage))
        return *status;
    const auto runCount = PositiveArgument(argc, argv, 1, 3);
    // A run count that PositiveArgument rejects, or more than three arguments, prints the usage to
    // stderr and exits with 2.
    if (!runCount || argc > 4) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const int runs = static_cast<int>(*runCount);
    // With no filter argument this stays empty, and contains() of an empty string is true, so
    // every format runs.
    const QString filter = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    // QTemporaryDir replaces the trailing XXXXXX with random characters, so each run writes into a
    // fresh subdirectory that is removed when temp goes out of scope.
    QTemporaryDir temp(argc > 3 ? QString::fromLocal8Bit(argv[3]) + QStringLiteral("/vorel-bench-XXXXXX") : QString());
    const std::vector<AudioBlock> blocks = MakeBlocks();
    // 600 / 30 = 20 passes over the 100 blocks, which is 2000 WriteBlock calls per encode.
    const int repeat = kSeconds / 30;

    const std::vector<Format> formats{
        {"MP3 CBR 128k", "bench.mp3",
         [](CodecAudioFile2& f) {
             LameEncSettings lame;
             lame.SetSampleRate(kRate);
             lame.SetBitrate(128);
             lame.SetChannels(kChannels);
             lame.SetQuality(5);
             f.SetRo3Zavoder(lame);
         },
         [](const QString& p, const std::vector<AudioBlock>& b, int r) { BareEncoders::Mp3Cbr(p, b, r, 128, 5); }},
        {"OGG managed 128k", "bench-managed.OGG",
         [](CodecAudioFile2& f) { f.SetOggFormat(kRate, kChannels, 128, 128, 128, -1); },
         [](const QString& p, const std::vector<AudioBlock>& b, int r) { BareEncoders::OggManaged(p, b, r, 128); }},
        {"OGG quality 300", "bench-q300.OGG",
         [](CodecAudioFile2& f) { f.SetOggFormat(kRate, kChannels, 128, 128, 128, 300); },
         [](const QString& p, const std::vector<AudioBlock>& b, int r) { BareEncoders::OggQuality(p, b, r, 0.3f); }},
        {"WMA row 9 (44.1k 128k)", "bench.wma", [](CodecAudioFile2& f) { f.SetWmaProfile(10); },
         [](const QString& p, const std::vector<AudioBlock>& b, int r) { BareEncoders::Wma(p, b, r, 128); }},
        {"WAV 16-bit", "bench.wav", [](CodecAudioFile2& f) { f.SetWavFormat(kRate, kChannels, 16); },
         [](const QString& p, const std::vector<AudioBlock>& b, int r) { BareEncoders::Wav16(p, b, r); }},
    };

    std::printf("Encoding %d s of stereo %d Hz in %d-frame blocks, best of %d run(s), CPU seconds\n", kSeconds, kRate,
                kBlockFrames, runs);
    std::printf("%-24s %10s %10s %8s %12s\n", "format", "ours", "bare", "ratio", "x real time");
    for (const Format& format : formats) {
        if (!QString::fromLatin1(format.name).contains(filter, Qt::CaseInsensitive))
            continue;
        const QString ours = temp.filePath(QString::fromLatin1(format.file));
        // The "bare-" prefix keeps the two outputs apart, so the read-back below reads only what
        // CodecAudioFile2 wrote.
        const QString bare = temp.filePath(QStringLiteral("bare-") + QString::fromLatin1(format.file));
        // Each run builds a fresh CodecAudioFile2 and overwrites the same path. CloseFile lies
        // inside the timed part, so finishing the file is counted.
        const double oursTime = Best(runs, [&] {
            CodecAudioFile2 file;
            format.configure(file);
            file.CreateForWriting(ours);
            for (int r = 0; r < repeat; ++r) {
                for (const AudioBlock& block : blocks)
                    file.WriteBlock(block);
            }
            file.CloseFile();
        });
        const double bareTime = Best(runs, [&] { format.bare(bare, blocks, repeat); });
        // A ratio above 1 means CodecAudioFile2 costs more than the bare loop. x real time is 600
        // s over our time, so 2 s gives 300x.
        std::printf("%-24s %9.3fs %9.3fs %8.3f %11.0fx\n", format.name, oursTime, bareTime, oursTime / bareTime,
                    kSeconds / oursTime);
        // Flushing after each row shows it while the next format is still encoding.
        std::fflush(stdout);
    }

    std::printf("\nReading back through ReadBlock(4100)\n%-24s %10s %12s\n", "format", "time", "x real time");
    for (const Format& format : formats) {
        if (!QString::fromLatin1(format.name).contains(filter, Qt::CaseInsensitive))
            continue;
        // This reads the file left by the last encode run, so the read-back depends on the loop
        // above having run with the same filter.
        const QString path = temp.filePath(QString::fromLatin1(format.file));
        qint64 frames = 0;
        const double time = Best(runs, [&] {
            CodecAudioFile2 file;
            file.OpenForReading(path);
            // Reset in each run, so the printed count is that of the last read alone and not a sum
            // over runs.
            frames = 0;
            // The first empty block ends the loop. Block sizes are divided by the channel count to
            // give frames, so a complete read of 10 minutes counts 26460000.
            for (AudioBlock block = file.ReadBlock(4100); !block.empty(); block = file.ReadBlock(4100))
                frames += static_cast<qint64>(block.size()) / kChannels;
        });
        std::printf("%-24s %9.3fs %11.0fx  (%lld frames)\n", format.name, time,
                    static_cast<double>(frames) / kRate / time, static_cast<long long>(frames));
    }
    return 0;
}
