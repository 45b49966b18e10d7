// SPDX-License-Identifier: GPL-3.0-or-later
// What a live recording costs the whole program, beside ffmpeg doing the
// same job at the same time: MP3 128 kbit/s CBR, stereo 44.1 kHz, from the
// server's default source, while a tone plays into the default sink so the
// level meters run. The program's main window is shown (under X when
// DISPLAY is set, else offscreen). CPU time is user + system of every
// thread, of this process and of the ffmpeg process, over the same seconds.
//
// Run against a server, e.g. through scripts/bench.sh, or:
//   d=$(mktemp -d); export PULSE_SERVER=$(scripts/pulse-private.sh start $d)
//   xvfb-run -a build-rel/bench/LiveRecordingBench --seconds 60
#include "app/CommandDispatch.h"
#include "app/Tfm_main.h"
#include "app/VorelApplication.h"
#include "bench/ProcessUsage.h"
#include "mainwindow/MainWindowState.h"
#include "program/RecorderProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

void PrintHelp()
{
    std::printf("usage: LiveRecordingBench [--seconds N] [--skin FILE]\n"
                "  --seconds N   length of the measured recording (default 60)\n"
                "  --skin FILE   skin file (default: ro3zav.skn beside vorel-recorder in the build)\n"
                "Needs a sound server (PULSE_SERVER) and ffmpeg; set DISPLAY to measure under X.\n");
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 60;
    QString skinFile;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            PrintHelp();
            return 0;
        }
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--skin") && i + 1 < argc)
            skinFile = QString::fromLocal8Bit(argv[++i]);
        else {
            PrintHelp();
            return 2;
        }
    }
    if (seconds <= 0) {
        PrintHelp();
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    VorelApplication app(argc, argv);
    if (skinFile.isEmpty())
        skinFile = QStringLiteral(VOREL_BENCH_SKIN_FILE);
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("troviRecord.ini"));
    {
        QFile ini(settings);
        if (!ini.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(settings));
            return 1;
        }
        // MP3, named by date and time, 44.1 kHz stereo 128 kbit/s CBR at
        // LAME quality 5, which ffmpeg is given too.
        ini.write(QStringLiteral("[output]\nformat=0\nname=0\ndir=%1\n"
                                 "[mp3]\nfrequency=8\nbitrate=11\nchannel=1\nquality=5\nenable vbr=0\n")
                      .arg(dir.filePath(QStringLiteral("ours")))
                      .toUtf8());
    }

    QProcess tone;
    tone.start(QStringLiteral("ffmpeg"),
               {"-hide_banner", "-loglevel", "error", "-re", "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=1000:duration=%1").arg(seconds + 30), "-af", "volume=0.5", "-f", "pulse",
                "vorel-bench-tone"});
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    RecorderProgram program(settings, skinFile);
    program.Install(app);
    program.Show();

    ProcessUsage oursStart;
    ProcessUsage theirsStart;
    ProcessUsage ours;
    ProcessUsage theirs;
    qint64 ffmpegPid = 0;
    // Start-up and the tone settle first; then both record over the same span.
    QTimer::singleShot(2000, &app, [&] {
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-hide_banner", "-loglevel", "error", "-f", "pulse", "-i", "default", "-ac", "2", "-ar", "44100",
                      "-c:a", "libmp3lame", "-b:a", "128k", "-compression_level", "5", "-y",
                      dir.filePath(QStringLiteral("ffmpeg.mp3"))});
        ffmpeg.waitForStarted();
        ffmpegPid = ffmpeg.processId();
        program.Main().Dispatch().Execute(QStringLiteral("recorder"));
        if (!program.Main().State().IsRecording) {
            std::fprintf(stderr, "the program did not start recording\n");
            app.exit(1);
            return;
        }
        oursStart = ProcessUsage::Of(QCoreApplication::applicationPid());
        theirsStart = ProcessUsage::Of(ffmpegPid);
        QTimer::singleShot(seconds * 1000, &app, [&] {
            ours = ProcessUsage::Of(QCoreApplication::applicationPid()) - oursStart;
            theirs = ProcessUsage::Of(ffmpegPid) - theirsStart;
            program.Main().Dispatch().Execute(QStringLiteral("stop"));
            ffmpeg.write("q");
            ffmpeg.closeWriteChannel();
            ffmpeg.waitForFinished(5000);
            tone.kill();
            tone.waitForFinished(2000);
            app.quit();
        });
    });
    if (const int code = app.exec())
        return code;

    const auto percent = [seconds](double cpu) { return 100.0 * cpu / seconds; };
    const auto perSecond = [seconds](long long wakes) { return static_cast<double>(wakes) / seconds; };
    std::printf("live MP3 128 kbit/s CBR recording, %d s, platform %s\n", seconds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  vorel-recorder (whole program) %.3f s CPU  %.3f %% of a core  %.1f wake-ups/s\n", ours.cpu,
                percent(ours.cpu), perSecond(ours.wakes));
    std::printf("  ffmpeg                         %.3f s CPU  %.3f %% of a core  %.1f wake-ups/s\n", theirs.cpu,
                percent(theirs.cpu), perSecond(theirs.wakes));
    std::printf("  ratio ours / ffmpeg: %.2f\n", theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0.0);
    return 0;
}
