// CPU cost of capturing through PulseAudioRecord2, beside parecord.
//
// Captures the default source for N seconds (default 60) as stereo 44.1 kHz
// in 300 ms blocks, taking every block with TakeBlock and discarding it, the
// way the program's block handler would before encoding. Over the same
// seconds parecord records the same format to /dev/null, once with its
// default buffering (about 2 s per wake-up) and once with the 80 ms fragments
// the component asks for (a monitor source then delivers at the smaller of
// the two for both). Prints the
// CPU time (user + system, all threads) of each and the ratios.
//
// Run against a server, e.g.:
//   d=$(mktemp -d); export PULSE_SERVER=$(scripts/pulse-private.sh start $d)
//   build-rel/bench/PulseCaptureBench 60
#include "engine/OperationError.h"
#include "engine/pulse/PulseAudioRecord2.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

double Seconds(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double CpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

std::unique_ptr<QProcess> StartParecord(const QStringList& extra)
{
    auto process = std::make_unique<QProcess>();
    QStringList arguments{"--raw", "--format=float32le", "--rate=44100", "--channels=2"};
    arguments << extra << "/dev/null";
    process->start("parecord", arguments);
    if (!process->waitForStarted(5000)) {
        std::fprintf(stderr, "parecord did not start\n");
        std::exit(1);
    }
    return process;
}

// CPU seconds parecord used, measured as the growth of the children's total.
double StopParecord(QProcess& process)
{
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    process.terminate();
    process.waitForFinished(5000);
    return CpuSeconds(RUSAGE_CHILDREN) - before;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;

    // One parecord at a time is measured through RUSAGE_CHILDREN, so run the
    // two parecord variants one after the other, each beside a capture of ours.
    double ours[2] = {0, 0};
    double theirs[2] = {0, 0};
    qint64 frames[2] = {0, 0};
    const QStringList variants[2] = {{}, {"--latency-msec=80"}};
    for (int run = 0; run < 2; ++run) {
        PulseAudioRecord2 capture;
        qint64 taken = 0;
        QObject::connect(&capture, &TAudioRecord2::OnEndArrayRecord, [&](int) {
            taken += static_cast<qint64>(capture.TakeBlock().size()) / 2;
        });
        auto parecord = StartParecord(variants[run]);
        try {
            capture.SetPcmFormat(44100, 2);
            capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
            const double start = CpuSeconds(RUSAGE_SELF);
            capture.StartCapture();
            QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
            app.exec();
            capture.StopCapture();
            ours[run] = CpuSeconds(RUSAGE_SELF) - start;
        } catch (const OperationError& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        theirs[run] = StopParecord(*parecord);
        frames[run] = taken;
    }

    const auto percent = [seconds](double cpu) { return 100.0 * cpu / seconds; };
    std::printf("capture of %d s, stereo 44100 Hz, 300 ms blocks\n", seconds);
    for (int run = 0; run < 2; ++run) {
        std::printf("run %d: PulseAudioRecord2 %.3f s CPU (%.3f %% of a core, %lld frames taken)\n", run + 1,
                    ours[run], percent(ours[run]), static_cast<long long>(frames[run]));
        std::printf("       parecord %-20s %.3f s CPU (%.3f %% of a core)\n",
                    run == 0 ? "(default buffering)" : "(--latency-msec=80)", theirs[run], percent(theirs[run]));
        std::printf("       ratio ours / parecord: %.2f\n", theirs[run] > 0 ? ours[run] / theirs[run] : 0.0);
    }
    return 0;
}
