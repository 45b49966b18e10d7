// SPDX-License-Identifier: GPL-3.0-or-later
// Memory and CPU of a long playback through PulseAudioPlayer2 fed the way
// the program feeds it: two blocks of 4100 frames at the start, then one more
// per OnRequestOnLoadArray and one per OnEndArrayPlay, read from a generated
// "file" of N seconds (default 600) of stereo 44.1 kHz. Prints the resident
// memory and the component's queue every 10 s, the largest queue seen, the
// frames played and the CPU time.
//
//   build-rel/bench/PulsePlaybackBench 600
#include "bench/BenchUsage.h"
#include "engine/OperationError.h"
#include "engine/pulse/PulseAudioPlayer2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Sample rate in Hz and frames per block; both are used as frames, so a block of kBlock stereo
// frames holds 8200 floats.
constexpr int kRate = 44100;
constexpr int kBlock = 4100;

// Resident memory in KiB, or -1 when /proc/self/statm can't be read or has too few fields. The
// second field counts resident pages, which is scaled by the page size; for example, 5000 pages of
// 4096 bytes give 5000 * 4 = 20000 KiB.
long ResidentKiB()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// User plus system CPU time of this process in seconds. The seconds and microseconds are summed
// apart, so a microsecond total above one million still comes out right after the division.
double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* kUsage = "Usage: PulsePlaybackBench [SECONDS]\n"
                                   "Memory and CPU of playing a generated tone through PulseAudioPlayer2, fed as the\n"
                                   "program feeds it (stereo 44.1 kHz, blocks of 4100 frames).\n"
                                   "  SECONDS  how much to play (default 600)\n"
                                   "  --help   show this text\n"
                                   "The sound server is the one PULSE_SERVER names, or the user's.\n";
    if (const auto status = AnswerUsage(argc, argv, kUsage))
        return *status;
    const auto length = PositiveArgument(argc, argv, 1, 600);
    if (!length || argc > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const qint64 seconds = *length;
    // Length of the generated "file" in frames; the default 600 s gives 600 * 44100 = 26460000.
    const qint64 totalFrames = seconds * kRate;

    PulseAudioPlayer2 player;
    qint64 position = 0; // frames read from the "file"
    qint64 maxQueued = 0;
    qint64 played = 0;
    // Reads the next block from the "file" and queues it. The last block is shorter than kBlock
    // when fewer frames remain, and once everything is read, frames is 0 and the block is empty.
    const auto queueOne = [&] {
        const qint64 frames = std::min<qint64>(kBlock, totalFrames - position);
        AudioBlock block(static_cast<std::size_t>(frames * 2));
        for (qint64 i = 0; i < frames; ++i) {
            // A 440 Hz sine at amplitude 0.3, phased by the absolute frame index position + i, so
            // the tone runs on without a jump from one block to the next.
            const auto value = static_cast<float>(
                0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(position + i) / kRate));
            // Both channels of a frame get the same value.
            block[static_cast<std::size_t>(2 * i)] = block[static_cast<std::size_t>(2 * i + 1)] = value;
        }
        position += frames;
        player.QueueBlock(block);
        // Sampled right after each queueing, when the queue is at its fullest.
        maxQueued = std::max(maxQueued, player.QueuedFrames());
    };
    QObject::connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, queueOne);
    QObject::connect(&player, &TAudioPlayer2::OnEndArrayPlay, queueOne);
    // Only the first argument is kept, as the count of frames played so far; it feeds the reports
    // and the final line.
    QObject::connect(&player, &TAudioPlayer2::OnTimer, [&](qint64 samples, int, int) { played = samples; });
    // The end of playback leaves app.exec(), which ends the run.
    QObject::connect(&player, &TAudioPlayer2::OnEndPlay, &app, &QCoreApplication::quit);

    QTimer report;
    report.setInterval(10'000);
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("%6.0f s played  RSS %6ld KiB  queue %6lld frames\n", static_cast<double>(played) / kRate,
                    ResidentKiB(), static_cast<long long>(player.QueuedFrames()));
        std::fflush(stdout);
    });

    // Taken before SetPcmFormat and StartPlayback, so the CPU total includes setting up the
    // stream.
    const double cpuStart = CpuSeconds();
    try {
        player.SetPcmFormat(kRate, 2);
        player.StartPlayback();
        // The two starting blocks are queued by hand; every later block is queued from the two
        // signals connected above.
        queueOne();
        queueOne();
    } catch (const OperationError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    std::printf("%6.0f s played  RSS %6ld KiB  (start)\n", 0.0, ResidentKiB());
    report.start();
    app.exec();
    const double cpu = CpuSeconds() - cpuStart;
    // The largest queue is also shown as time: two blocks, 8200 frames, give 1000 * 8200 / 44100 ≈
    // 186 ms.
    std::printf("played %lld of %lld frames; largest queue %lld frames (%.0f ms); RSS at end %ld KiB\n",
                static_cast<long long>(played), static_cast<long long>(totalFrames), static_cast<long long>(maxQueued),
                1000.0 * static_cast<double>(maxQueued) / kRate, ResidentKiB());
    // The percentage is taken over the requested length, not the wall time; for example, 1.2 s of
    // CPU over 600 s is 0.2 %.
    std::printf("CPU %.3f s = %.3f %% of a core\n", cpu, 100.0 * cpu / static_cast<double>(seconds));
    return 0;
}
