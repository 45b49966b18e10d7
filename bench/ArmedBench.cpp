// SPDX-License-Identifier: GPL-3.0-or-later
// What recording by sound and listening while idle cost. First the sound
// check alone: one hour of captured audio (stereo 44.1 kHz, silence with a
// burst of tone every ten minutes) through SoundActivation in the capture's
// 300 ms blocks, its CPU time and the audio it keeps. Then the whole
// program over two spans, listening while idle with ten seconds of
// pre-record and then armed in silence: its CPU beside parecord capturing
// the same source over the same span, and its resident memory at the start
// and the end of each span. The check's share of the armed program's
// capture CPU is what the check adds.
//
//   ArmedBench [--seconds N]     (needs a sound server: PULSE_SERVER)
#include "app/CommandDispatch.h"
#include "app/Tfm_main.h"
#include "app/VorelApplication.h"
#include "bench/ProcessUsage.h"
#include "mainwindow/MainWindowState.h"
#include "program/RecorderProgram.h"
#include "recording/SoundActivation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

constexpr int kRate = 44100;
constexpr int kBlockFrames = kRate * 3 / 10;

long long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Returns the CPU seconds the check took for an hour of audio.
double CheckAnHour()
{
    SoundActivation activation({-40, 3, 10, SoundActivation::Action::NewFile}, kRate, 2);
    AudioBlock block(static_cast<size_t>(kBlockFrames) * 2);
    const long long blocks = 3600LL * kRate / kBlockFrames;
    double seconds = 0;
    qint64 keptMost = 0;
    long long bursts = 0;
    const long long rssBefore = ResidentKb();
    for (long long b = 0; b < blocks; ++b) {
        // A ten-second burst of tone every ten minutes, hiss otherwise.
        const bool tone = (b * kBlockFrames / kRate) % 600 < 10;
        for (int i = 0; i < kBlockFrames; ++i) {
            const float x = tone ? 0.5f * std::sin(2.0f * 3.14159265f * 1000.0f * i / kRate) : 0.0001f * ((i % 7) - 3);
            block[2 * i] = block[2 * i + 1] = x;
        }
        const auto start = std::chrono::steady_clock::now();
        for (const SoundActivation::Step& step : activation.Take(block))
            bursts += step.kind == SoundActivation::Step::Kind::Begin;
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        keptMost = std::max(keptMost, activation.KeptFrames());
    }
    std::printf("sound check: one hour of stereo 44.1 kHz in 300 ms blocks: %.3f s CPU (%.4f %% of a core), "
                "%lld bursts, at most %.2f s kept, resident memory %lld -> %lld KB\n",
                seconds, 100.0 * seconds / 3600, bursts, static_cast<double>(keptMost) / kRate, rssBefore,
                ResidentKb());
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) {
            seconds = std::atoi(argv[++i]);
        } else {
            std::printf("usage: ArmedBench [--seconds N]\n"
                        "  --seconds N   length of the armed span (default 60); needs PULSE_SERVER\n");
            return std::strcmp(argv[i], "--help") ? 2 : 0;
        }
    }
    if (seconds <= 0)
        return 2;
    const double checkPerHour = CheckAnHour();

    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    VorelApplication app(argc, argv);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("troviRecord.ini"));
    {
        QFile ini(settings);
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        // WAV, listening with ten seconds kept, armed at a level silence
        // never reaches.
        ini.write(QStringLiteral("[output]\nformat=1\ndir=%1\n[monitor]\nenable=1\npreroll=10\n"
                                 "[trigger]\nenable=1\nlevel=0\nhold=3\npreroll=10\n")
                      .arg(dir.filePath(QStringLiteral("ours")))
                      .toUtf8());
    }
    RecorderProgram program(settings, QStringLiteral(VOREL_BENCH_SKIN_FILE));
    program.Install(app);
    program.Show();

    QProcess parecord;
    struct Span {
        const char* what;
        ProcessUsage ours, theirs;
        long long rssStart = 0, rssEnd = 0;
    };
    Span spans[] = {{"listening while idle", {}, {}}, {"armed in silence", {}, {}}};
    // Measures a span once the pre-record has filled, then goes on.
    const auto measure = [&](Span& span, std::function<void()> then) {
        QTimer::singleShot(12000, &app, [&, then] {
            const ProcessUsage oursStart = ProcessUsage::Of(QCoreApplication::applicationPid());
            const ProcessUsage theirsStart = ProcessUsage::Of(parecord.processId());
            span.rssStart = ResidentKb();
            QTimer::singleShot(seconds * 1000, &app, [&, then, oursStart, theirsStart] {
                span.ours = ProcessUsage::Of(QCoreApplication::applicationPid()) - oursStart;
                span.theirs = ProcessUsage::Of(parecord.processId()) - theirsStart;
                span.rssEnd = ResidentKb();
                then();
            });
        });
    };
    const auto finish = [&] {
        program.Main().Dispatch().Execute(QStringLiteral("stop"));
        parecord.terminate();
        parecord.waitForFinished(5000);
        app.quit();
    };
    QTimer::singleShot(2000, &app, [&] {
        parecord.start(QStringLiteral("parecord"),
                       {"--raw", "--format=float32le", "--rate=44100", "--channels=2", "/dev/null"});
        parecord.waitForStarted();
        if (!program.Main().State().Listening) {
            std::fprintf(stderr, "the program is not listening\n");
            app.exit(1);
            return;
        }
        measure(spans[0], [&] {
            program.Main().Dispatch().Execute(QStringLiteral("recorder"));
            if (!program.Main().State().Armed) {
                std::fprintf(stderr, "the program did not arm\n");
                app.exit(1);
                return;
            }
            measure(spans[1], finish);
        });
    });
    if (const int code = app.exec())
        return code;
    for (const Span& span : spans) {
        std::printf("%s, %d s, platform %s\n", span.what, seconds, qPrintable(QGuiApplication::platformName()));
        std::printf("  vorel-recorder (whole program) %.3f s CPU  %.3f %% of a core  %.1f wake-ups/s\n", span.ours.cpu,
                    100.0 * span.ours.cpu / seconds, static_cast<double>(span.ours.wakes) / seconds);
        std::printf("  parecord                       %.3f s CPU  %.3f %% of a core\n", span.theirs.cpu,
                    100.0 * span.theirs.cpu / seconds);
        std::printf("  ratio ours / parecord: %.2f\n", span.theirs.cpu > 0 ? span.ours.cpu / span.theirs.cpu : 0.0);
        std::printf("  resident memory %lld KB -> %lld KB over the span\n", span.rssStart, span.rssEnd);
    }
    const Span& armed = spans[1];
    const double checkShare = armed.ours.cpu > 0 ? 100.0 * checkPerHour * seconds / 3600 / armed.ours.cpu : 0.0;
    std::printf("the sound check's share of the armed program's CPU: %.2f %%\n", checkShare);
    std::printf("files written while listening and armed in silence: %lld\n",
                static_cast<long long>(QDir(dir.filePath(QStringLiteral("ours"))).entryList(QDir::Files).size()));
    return 0;
}
