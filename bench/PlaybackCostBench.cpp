// SPDX-License-Identifier: GPL-3.0-or-later
// What playing costs the whole program: the real program (main window shown,
// real components) plays a 128 kbit/s MP3 from its list while
// "mpg123 -o pulse" plays the same file at the same time; prints the CPU
// of both over the same span and the program's resident memory as it goes.
// With --hour it plays a one-hour file to its end to show that memory
// stays flat. Needs a sound server (PULSE_SERVER) and, for a shown window,
// a display (xvfb-run) or QT_QPA_PLATFORM=offscreen.
#include "app/VorelApplication.h"
#include "bench/ProcessUsage.h"
#include "mainwindow/MainWindowState.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "program/RecorderProgram.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const char* const kHelp = R"(Usage: PlaybackCostBench [options]

Plays a 128 kbit/s MP3 in the real program (its main window shown) and,
at the same time, with "mpg123 -q -o pulse"; prints the CPU time of both
over the same span and the program's resident memory every 10 s.

Options:
  --seconds N   how long to measure (default 60)
  --file PATH   the MP3 to play (default: a tone-and-noise MP3 made with
                ffmpeg, 128 kbit/s, long enough for the span)
  --hour        play a one-hour MP3 to its end, alone (no mpg123), printing
                memory every minute: memory must stay flat
  --no-mpg123   do not run mpg123 beside the program
  --idle        play nothing: what the program costs with its window shown
                and nothing to do, for comparison
  --help        show this text and do nothing else

Run it against a sound server (PULSE_SERVER=...) on an otherwise idle
machine, e.g.  xvfb-run -a build-rel/bench/PlaybackCostBench
)";

// The second field of /proc/<pid>/statm is the resident size in pages, multiplied here by the page
// size in KiB: 25000 pages of 4096 bytes give 100000 KiB. Returns -1 when the file cannot be read
// or has fewer than two fields.
long ResidentKiB(pid_t pid)
{
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// GetOpenFileNames returns files, so the list's add takes the bench file without a real dialog;
// any message goes to stderr.
class Dialogs : public IDialogs {
public:
    QStringList files;
    void ShowInformation(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool AskYesNo(const QString&) override { return false; }
    QString GetSaveFileName(const QString&, const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&, const QString&) override { return files; }
    void OpenUrl(const QString&) override {}
    void OpenFolder(const QString&) override {}
};

// Makes a stereo 128 kbit/s MP3 of two tones and noise; returns true only on exit code 0 with the
// file present.
bool MakeMp3(const QString& path, int seconds)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg",
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("aevalsrc=0.3*sin(2*PI*220*t)+0.1*sin(2*PI*661*t+sin(t))+0.02*(2*random(0)-1)"
                                 ":s=44100:c=stereo:d=%1")
                      .arg(seconds),
                  "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k", path});
    ffmpeg.waitForFinished(-1);
    return ffmpeg.exitCode() == 0 && QFileInfo::exists(path);
}

} // namespace

int main(int argc, char** argv)
{
    // Before the application: help needs no display.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    VorelApplication app(argc, argv);
    int seconds = 60;
    QString file;
    bool hour = false;
    // No option sets this back to true, so the order of --hour, --idle and --no-mpg123 does not
    // matter.
    bool withMpg123 = true;
    bool idle = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--seconds" && hasValue) {
            seconds = args[++i].toInt();
        } else if (a == "--file" && hasValue) {
            file = args[++i];
        } else if (a == "--hour") {
            hour = true;
            withMpg123 = false;
        } else if (a == "--no-mpg123") {
            withMpg123 = false;
        } else if (a == "--idle") {
            idle = true;
            withMpg123 = false;
        } else {
            std::fprintf(stderr, "Unknown option %s; see --help\n", qPrintable(a));
            return 2;
        }
    }
    QTemporaryDir dir;
    if (file.isEmpty()) {
        // A generated file goes into the temporary directory and is removed at exit; a file given
        // with --file is used as is.
        file = dir.filePath(hour ? "hour.mp3" : "play.mp3");
        std::printf("Making %s ...\n", qPrintable(file));
        std::fflush(stdout);
        // The 30 s margin covers the 1.5 s of start-up before measuring, so the file outlasts the
        // span: the default of 60 gives a 90 s file.
        if (!MakeMp3(file, hour ? 3600 : seconds + 30)) {
            std::fprintf(stderr, "ffmpeg could not make the file\n");
            return 1;
        }
    }

    Dialogs dialogs;
    dialogs.files = {file};
    // The settings path lies in the temporary directory, which is removed at exit.
    RecorderProgram program(dir.filePath("troviRecord.ini"), QStringLiteral(VOREL_BENCH_SKIN_FILE), &dialogs);
    program.Install(app);
    program.Show();

    QProcess mpg123;
    const pid_t self = getpid();
    ProcessUsage oursAtStart, theirsAtStart;
    QElapsedTimer clock;
    long rssMin = 0, rssMax = 0;
    QTimer report;

    const auto finish = [&] {
        // CPU over elapsed wall time gives the share of one core: 1.2 s of CPU over 60 s prints 2
        // %.
        const double elapsed = static_cast<double>(clock.elapsed()) / 1000.0;
        const ProcessUsage ours = ProcessUsage::Of(self) - oursAtStart;
        std::printf("\nover %.1f s: program CPU %.2f s (%.2f %% of a core), %.1f wake-ups/s, RSS %ld..%ld KiB, now %ld "
                    "KiB\n",
                    elapsed, ours.cpu, 100 * ours.cpu / elapsed, static_cast<double>(ours.wakes) / elapsed, rssMin,
                    rssMax, ResidentKiB(self));
        // mpg123's figures appear only if it is still running; if it has ended, they are skipped.
        if (mpg123.state() == QProcess::Running) {
            const pid_t pid = static_cast<pid_t>(mpg123.processId());
            const ProcessUsage theirs = ProcessUsage::Of(pid) - theirsAtStart;
            std::printf("over the same span: mpg123 CPU %.2f s (%.2f %% of a core), %.1f wake-ups/s, RSS %ld KiB\n",
                        theirs.cpu, 100 * theirs.cpu / elapsed, static_cast<double>(theirs.wakes) / elapsed,
                        ResidentKiB(pid));
            std::printf("program / mpg123 = %.2f (goal: at most 1.5)\n", theirs.cpu > 0 ? ours.cpu / theirs.cpu : 0.0);
            // mpg123 is killed only after its CPU and memory have been read.
            mpg123.kill();
            mpg123.waitForFinished();
        }
        const MainWindowState& state = program.Main().State();
        std::printf("played to %lld samples; still playing: %s\n", static_cast<long long>(state.SampleCount),
                    state.IsPlaying ? "yes" : "no");
        program.Main().Playback().StopPlaying();
        app.quit();
    };

    // After start-up: add the file through the list, play it, start mpg123.
    QTimer::singleShot(1000, &app, [&] {
        // The list asks dialogs for files and gets the one path set above.
        program.Main().List().AddListEntries();
        if (!idle)
            program.Main().Playback().StartPlaying();
        // In idle mode nothing is started, so this check is skipped.
        if (!idle && !program.Main().State().IsPlaying) {
            std::fprintf(stderr, "the program did not start playing\n");
            app.exit(1);
            return;
        }
        if (withMpg123) {
            mpg123.start("mpg123", {"-q", "-o", "pulse", file});
            // waitForStarted returns false when mpg123 cannot be started, for example when it is
            // not installed.
            if (!mpg123.waitForStarted()) {
                std::fprintf(stderr, "mpg123 did not start (apt-get install mpg123)\n");
                app.exit(1);
                return;
            }
        }
        // Both have started their streams; measure from here.
        QTimer::singleShot(500, &app, [&] {
            // The span starts here, 500 ms after playback and mpg123 began; clock and both
            // starting figures are taken together.
            clock.start();
            oursAtStart = ProcessUsage::Of(self);
            if (mpg123.state() == QProcess::Running)
                theirsAtStart = ProcessUsage::Of(mpg123.processId());
            // This seeds both bounds with a real reading; otherwise rssMin would stay at its
            // initial 0.
            rssMin = rssMax = ResidentKiB(self);
            std::printf("%6s %10s %10s\n", "s", "RSS KiB", "position");
            // A report comes every 10 s, or every 60 s with --hour. In hour mode no end is
            // scheduled: the report calls finish once playback has stopped.
            report.start(hour ? 60000 : 10000);
            if (!hour)
                QTimer::singleShot(seconds * 1000, &app, finish);
        });
    });
    QObject::connect(&report, &QTimer::timeout, &app, [&] {
        const long rss = ResidentKiB(self);
        rssMin = std::min(rssMin, rss);
        rssMax = std::max(rssMax, rss);
        const MainWindowState& state = program.Main().State();
        // The position is SampleCount / 44100: 441000 samples print as 10.0 s.
        std::printf("%6.0f %10ld %10.1f s\n", static_cast<double>(clock.elapsed()) / 1000.0, rss,
                    static_cast<double>(state.SampleCount) / 44100.0);
        std::fflush(stdout);
        // Checked only at each report, so in hour mode the end of the file is noticed up to a
        // minute late.
        if (hour && !state.IsPlaying)
            finish();
    });
    return app.exec();
}
