// SPDX-License-Identifier: GPL-3.0-or-later
// CPU cost of capturing through PulseAudioRecord2, beside parecord.
//
// Each run captures the default source as stereo 44.1 kHz in 300 ms blocks,
// taking every block with TakeBlock and dropping it, the way the program's
// block handler would before encoding, while parecord records the same
// source in the same format to /dev/null. Runs alternate parecord's default
// buffering and --latency-msec=100 (the fragment the component asks for);
// beside our stream a monitor source delivers to both at the smaller of the
// two, so both variants wake as often as we do.
//
// After both have settled, it measures the same span of both processes: the
// CPU time (user + system, all threads, from /proc/<pid>/task/*/schedstat)
// and the wake-ups (voluntary context switches), and prints them with the
// ratio; start-up (connecting, making the ring buffer, parecord's exec) is
// outside that span and is shown apart, as the CPU of the whole run. The
// median ratio of all runs comes last.
//
// CaptureFloor runs beside them over the same span: libpulse's thread taking
// in the same stream and posting one event per delivery to an idle Qt main
// thread, which is how the component is built, without any of its work. Its
// ratio to parecord is what that threading costs before the component does
// anything.
//
// Run against a server, e.g.:
//   d=$(mktemp -d); export PULSE_SERVER=$(scripts/pulse-private.sh start $d)
//   build-rel/bench/PulseCaptureBench 60 3
//   scripts/pulse-private.sh stop $d
#include "bench/BenchUsage.h"
#include "bench/ProcessUsage.h"
#include "engine/OperationError.h"
#include "engine/pulse/PulseAudioRecord2.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr const char* kUsage = "Usage: PulseCaptureBench [SECONDS [RUNS]]\n"
                               "CPU time and wake-ups of capturing the default source through PulseAudioRecord2\n"
                               "(stereo 44.1 kHz, 300 ms blocks), measured beside parecord over the same span.\n"
                               "  SECONDS  length of each measured span (default 60)\n"
                               "  RUNS     how many runs, each with a new component and parecord (default 3)\n"
                               "  --help   show this text\n"
                               "CaptureFloor (beside this program) runs alongside: the same threading without the\n"
                               "component's work.\n"
                               "The sound server is the one PULSE_SERVER names, or the user's.\n";

constexpr std::chrono::milliseconds kSettle{2000};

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

void Wait(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<QProcess> Start(const QString& program, const QStringList& arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(program, arguments);
    if (!process->waitForStarted(5000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        std::exit(1);
    }
    return process;
}

std::unique_ptr<QProcess> StartParecord(const QStringList& extra)
{
    QStringList arguments{"--raw", "--format=float32le", "--rate=44100", "--channels=2"};
    arguments << extra << "/dev/null";
    return Start("parecord", arguments);
}

// CPU seconds parecord used in all, measured as the growth of the children's
// total.
double StopParecord(QProcess& process)
{
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    process.terminate();
    process.waitForFinished(5000);
    return CpuSeconds(RUSAGE_CHILDREN) - before;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = AnswerUsage(argc, argv, kUsage))
        return *status;
    const auto seconds = PositiveArgument(argc, argv, 1, 60);
    const auto runs = PositiveArgument(argc, argv, 2, 3);
    if (!seconds || !runs || argc > 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const auto percent = [&](double cpu) { return 100.0 * cpu / static_cast<double>(*seconds); };
    const auto perSecond = [&](long long wakes) { return static_cast<double>(wakes) / static_cast<double>(*seconds); };

    std::printf("capture of %lld s per run, stereo 44100 Hz, 300 ms blocks\n", *seconds);
    std::vector<double> ratios;
    std::vector<double> floorRatios;
    const QString floorProgram = QCoreApplication::applicationDirPath() + "/CaptureFloor";
    for (long long run = 0; run < *runs; ++run) {
        const bool latency = run % 2 == 1;
        PulseAudioRecord2 capture;
        qint64 taken = 0;
        QObject::connect(&capture, &TAudioRecord2::OnEndArrayRecord,
                         [&](int) { taken += static_cast<qint64>(capture.TakeBlock().size()) / 2; });
        auto parecord = StartParecord(latency ? QStringList{"--latency-msec=100"} : QStringList{});
        auto floor = Start(floorProgram, {QString::number(*seconds + 10)});
        ProcessUsage ours;
        ProcessUsage theirs;
        ProcessUsage floorUsage;
        double oursWhole = 0;
        try {
            const double start = CpuSeconds(RUSAGE_SELF);
            capture.SetPcmFormat(44100, 2);
            capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
            capture.StartCapture();
            Wait(kSettle);
            const ProcessUsage oursBefore = ProcessUsage::Of(QCoreApplication::applicationPid());
            const ProcessUsage theirsBefore = ProcessUsage::Of(parecord->processId());
            const ProcessUsage floorBefore = ProcessUsage::Of(floor->processId());
            Wait(std::chrono::seconds(*seconds));
            ours = ProcessUsage::Of(QCoreApplication::applicationPid()) - oursBefore;
            theirs = ProcessUsage::Of(parecord->processId()) - theirsBefore;
            floorUsage = ProcessUsage::Of(floor->processId()) - floorBefore;
            capture.StopCapture();
            oursWhole = CpuSeconds(RUSAGE_SELF) - start;
        } catch (const OperationError& error) {
            std::fprintf(stderr, "%s\n", qPrintable(error.message()));
            return 1;
        }
        const double theirsWhole = StopParecord(*parecord);
        floor->terminate();
        floor->waitForFinished(5000);
        const double ratio = theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0.0;
        const double floorRatio = theirs.cpu > 0 ? floorUsage.cpu / theirs.cpu : 0.0;
        ratios.push_back(ratio);
        floorRatios.push_back(floorRatio);
        std::printf("run %lld: PulseAudioRecord2 %.3f %% of a core, %.1f wake-ups/s (%lld frames taken)\n", run + 1,
                    percent(ours.cpu), perSecond(ours.wakes), static_cast<long long>(taken));
        std::printf("       parecord %-20s %.3f %% of a core, %.1f wake-ups/s\n",
                    latency ? "(--latency-msec=100)" : "(default buffering)", percent(theirs.cpu),
                    perSecond(theirs.wakes));
        std::printf("       CaptureFloor (threading alone) %.3f %% of a core, %.1f wake-ups/s\n",
                    percent(floorUsage.cpu), perSecond(floorUsage.wakes));
        std::printf("       ratio ours / parecord: %.2f\n", ratio);
        std::printf("       ratio floor / parecord: %.2f\n", floorRatio);
        std::printf("       whole run with start-up: ours %.3f s CPU, parecord %.3f s CPU\n", oursWhole, theirsWhole);
        std::fflush(stdout);
    }
    std::printf("median of the ratios (ours / parecord): %.2f\n", Median(ratios));
    std::printf("median of the ratios (floor / parecord): %.2f\n", Median(floorRatios));
    return 0;
}
