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
#include "mainwindow/MainWindowState.h"
#include "program/RecorderProgram.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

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

double CpuSelf()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6 + double(usage.ru_stime.tv_sec)
        + double(usage.ru_stime.tv_usec) / 1e6;
}

// User + system seconds of another process so far, from /proc.
double CpuOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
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

    double oursStart = 0;
    double theirsStart = 0;
    double ours = 0;
    double theirs = 0;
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
        oursStart = CpuSelf();
        theirsStart = CpuOf(ffmpegPid);
        QTimer::singleShot(seconds * 1000, &app, [&] {
            ours = CpuSelf() - oursStart;
            theirs = CpuOf(ffmpegPid) - theirsStart;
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
    std::printf("live MP3 128 kbit/s CBR recording, %d s, platform %s\n", seconds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("  vorel-recorder (whole program) %.3f s CPU  %.3f %% of a core\n", ours, percent(ours));
    std::printf("  ffmpeg                         %.3f s CPU  %.3f %% of a core\n", theirs, percent(theirs));
    std::printf("  ratio ours / ffmpeg: %.2f\n", theirs > 0 ? ours / theirs : 0.0);
    return 0;
}
