// SPDX-License-Identifier: GPL-3.0-or-later
// Adding files to the recordings list against ffprobe: files of several
// minutes in the five formats, made by ffmpeg and by the program's own
// writer (MP3 VBR without a Xing/LAME header among them), are added one by
// one through RecordingsList::AddListEntries, which probes each with the
// real file component; each is also measured with
// "ffprobe -show_entries format=duration". Prints, per kind of file, the
// mean and largest time per file of both and how far each duration is
// from the true length. Run it on an idle machine; files stay in the
// directory for the next run.
#include "engine/Dialogs.h"
#include "engine/INCTAmpBar2.h"
#include "engine/OperationError.h"
#include "engine/TAudioPlayer2.h"
#include "engine/WindowControls.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/LameEncSettings.h"
#include "mainwindow/MainDisplay.h"
#include "mainwindow/MainWindowState.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;

const char* const kHelp = R"(Usage: ListAddBench [options]

Times the duration probe of adding files to the recordings list
(RecordingsList::AddListEntries with the real file component) against
"ffprobe -show_entries format=duration" on the same files, and compares
both durations with the true length.

Options:
  --dir DIR        where the test files are made and kept
                   (default: /tmp/vorel-list-bench-<seconds>s)
  --files N        number of files, spread over the kinds below (default 100)
  --seconds S      length of each file in seconds (default 300)
  --help           show this text and do nothing else

Kinds of file: MP3 CBR 128k (ffmpeg), MP3 VBR without a Xing/LAME header
(ffmpeg -write_xing 0), MP3 VBR (ours), WAV 16-bit (ffmpeg, ours), WMA
128k (ffmpeg, ours), OGG Vorbis (ffmpeg, ours), RAW 16-bit PCM (ffmpeg,
ours). Files already in the directory are reused.
)";

// What a kind of file is and who makes it.
struct Kind {
    const char* name;
    const char* extension;
    QStringList ffmpeg;                          // output options; empty: our writer makes it
    std::function<void(CodecAudioFile2&)> setup; // our writer's format
    QStringList ffprobeInput;                    // for headerless files
};

std::vector<Kind> Kinds()
{
    // These are input options for ffprobe on raw files, which carry no header giving the sample
    // format, rate or channel count; they match what both writers produce.
    const QStringList raw{"-f", "s16le", "-ar", "44100", "-ac", "2"};
    // There are eleven kinds, and main gives file i the kind i % 11, so the default 100 files are
    // 10 of the first kind and 9 of each other kind.
    return {
        {"mp3 cbr 128k (ffmpeg)", ".mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}, {}, {}},
        {"mp3 vbr, no xing (ffmpeg)", ".mp3", {"-c:a", "libmp3lame", "-q:a", "2", "-write_xing", "0"}, {}, {}},
        {"mp3 vbr (ours)",
         ".mp3",
         {},
         [](CodecAudioFile2& f) {
             // Being static, a single settings object lives for the whole run and is reused by
             // every file of this kind; no rate or channel count is set on it here.
             static LameEncSettings lame;
             lame.SetVbrQuality(2);
             f.SetRo3Zavoder(lame);
         },
         {}},
        {"wav 16-bit (ffmpeg)", ".wav", {"-c:a", "pcm_s16le"}, {}, {}},
        {"wav 16-bit (ours)", ".wav", {}, [](CodecAudioFile2& f) { f.SetWavFormat(kRate, 2, 16); }, {}},
        {"wma 128k (ffmpeg)", ".wma", {"-c:a", "wmav2", "-b:a", "128k"}, {}, {}},
        {"wma 128k (ours)", ".wma", {}, [](CodecAudioFile2& f) { f.SetWmaProfile(10); }, {}},
        {"ogg q4 (ffmpeg)", ".ogg", {"-c:a", "libvorbis", "-q:a", "4"}, {}, {}},
        {"ogg q4 (ours)", ".ogg", {}, [](CodecAudioFile2& f) { f.SetOggFormat(kRate, 2, 0, 0, 0, 400); }, {}},
        {"raw pcm16 (ffmpeg)", ".raw", {"-f", "s16le", "-c:a", "pcm_s16le"}, {}, raw},
        {"raw pcm16 (ours)", ".raw", {}, [](CodecAudioFile2& f) { f.SetRawFormat(0, kRate, 2, 16); }, raw},
    };
}

// Two drifting tones and a little noise, a different pitch per file.
QString Expression(int index)
{
    // The pitch rises 7 Hz per file index: index 3 gives 201 Hz, with the overtone at 2.01 times
    // that, 404.01 Hz.
    const double f = 180.0 + 7.0 * index;
    const QString tone = QStringLiteral("sin(2*PI*%1*t)").arg(f);
    const QString over = QStringLiteral("sin(2*PI*%1*t+sin(0.5*t))").arg(2.01 * f);
    // aevalsrc separates channel expressions with '|', so this makes two channels. The right
    // channel has 0.8 times the left's tone levels, and each channel has its own random() noise of
    // at most 0.03.
    return QStringLiteral("0.3*%1+0.15*%2+0.03*(2*random(0)-1)|0.24*%1+0.12*%2+0.03*(2*random(1)-1)").arg(tone, over);
}

// Writes the same tones as Expression through CodecAudioFile2. The noise comes from a generator
// seeded by the index, so the samples differ from ffmpeg's while the pitch and levels match.
void WriteOurs(const Kind& kind, int index, const QString& path, int seconds)
{
    CodecAudioFile2 file;
    kind.setup(file);
    file.CreateForWriting(path);
    std::mt19937 random(static_cast<unsigned>(index));
    std::uniform_real_distribution<float> noise(-0.03f, 0.03f);
    const double f = 180.0 + 7.0 * index;
    const qint64 total = static_cast<qint64>(seconds) * kRate;
    // 13230-frame blocks, the same size that FileCodecBench uses.
    const qint64 blockFrames = kRate * 3 / 10;
    AudioBlock block;
    for (qint64 start = 0; start < total; start += blockFrames) {
        // The last block is cut to what remains: 1 s of audio is 44100 frames, which makes three
        // blocks of 13230 and one of 4410.
        const qint64 frames = std::min(blockFrames, total - start);
        // Two floats per frame; the same vector is resized and refilled for every block.
        block.resize(static_cast<size_t>(frames * 2));
        for (qint64 i = 0; i < frames; ++i) {
            const double t = static_cast<double>(start + i) / kRate;
            const double v = 0.3 * std::sin(2 * std::numbers::pi * f * t)
                + 0.15 * std::sin(2 * std::numbers::pi * 2.01 * f * t + std::sin(0.5 * t));
            block[static_cast<size_t>(2 * i)] = static_cast<float>(v) + noise(random);
            block[static_cast<size_t>(2 * i + 1)] = static_cast<float>(0.8 * v) + noise(random);
        }
        file.WriteBlock(block);
    }
    file.CloseFile();
}

// An existing path counts as made without checking its length or kind, so files kept from an
// earlier run are reused.
bool MakeFile(const Kind& kind, int index, const QString& path, int seconds)
{
    if (QFileInfo::exists(path))
        return true;
    if (kind.ffmpeg.isEmpty()) {
        WriteOurs(kind, index, path, seconds);
        // Our writer's success is judged only by the file existing afterwards; main catches
        // OperationError around this call.
        return QFileInfo::exists(path);
    }
    QProcess ffmpeg;
    // The lavfi input renders Expression at 44100 Hz for the given seconds. The kind's options
    // then choose the codec and container, and the path comes last as the output.
    ffmpeg.start("ffmpeg",
                 QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("aevalsrc=%1:s=44100:d=%2").arg(Expression(index)).arg(seconds)}
                     + kind.ffmpeg + QStringList{path});
    // -1 waits with no time limit, since files several minutes long can take a while to encode.
    ffmpeg.waitForFinished(-1);
    return ffmpeg.exitCode() == 0 && QFileInfo::exists(path);
}

// The list's collaborators that the add does not use, or uses only in name.
class Dialogs : public IDialogs {
public:
    // next is what GetOpenFileNames returns, and main sets it to one path before each add.
    // messages keeps every ShowInformation text so that main can print them at the end.
    QStringList next;
    QStringList messages;
    void ShowInformation(const QString& text) override { messages << text; }
    // Any yes/no question is answered no.
    bool AskYesNo(const QString&) override { return false; }
    QString GetSaveFileName(const QString&, const QString&) override { return {}; }
    QStringList GetOpenFileNames(const QString&, const QString&) override { return next; }
    void OpenUrl(const QString&) override {}
    void OpenFolder(const QString&) override {}
};

// A level bar that ignores every setting and reports zero, hidden and unlit; MainDisplay is given
// two of them.
class Bar : public INCTAmpBar2 {
public:
    void SetValue(int) override {}
    int Value() const override { return 0; }
    void SetVisible(bool) override {}
    bool IsVisible() const override { return false; }
    void SetClipLit(bool) override {}
    bool ClipLit() const override { return false; }
};

// A player that does nothing and reports zeros; PlaybackSession needs one, and the timed adds play
// nothing.
class Player : public TAudioPlayer2 {
public:
    void StartPlayback() override {}
    void StopPlayback() override {}
    void QueueBlock(const AudioBlock&) override {}
    void SetPcmFormat(int, int) override {}
    qint64 PlayedSamples() override { return 0; }
    qint64 SamplesToDuration(qint64) override { return 0; }
    int GetVolume() override { return 0; }
    void SetVolume(int) override {}
    bool GetMute() override { return false; }
    void SetMute(bool) override {}
};

// Keeps the list's rows in memory. Its row count tells main whether an add took the file.
class Entries : public ListViewControl {
public:
    std::vector<QStringList> rows;
    int Count() const override { return static_cast<int>(rows.size()); }
    void AddItem(const QStringList& texts) override { rows.push_back(texts); }
    // QStringList::value returns an empty string for a column past the end of the row.
    QString Text(int row, int column) const override { return rows[static_cast<size_t>(row)].value(column); }
    bool Selected(int) const override { return false; }
    void SetSelected(int, bool) override {}
    void Delete(int row) override { rows.erase(rows.begin() + row); }
    void Clear() override { rows.clear(); }
};

// ffprobe's duration in seconds, or NaN.
double FfprobeDuration(const Kind& kind, const QString& path)
{
    QProcess probe;
    // The raw input options must come before the path they apply to. csv=p=0 prints the bare
    // duration without a key.
    probe.start("ffprobe",
                kind.ffprobeInput
                    + QStringList{"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    probe.waitForFinished(-1);
    bool ok = false;
    const double seconds = QString::fromUtf8(probe.readAllStandardOutput()).trimmed().toDouble(&ok);
    return ok ? seconds : std::nan("");
}

// Per kind: times in ms for both tools, and absolute duration errors in seconds. failed counts
// adds after which the list had no new row.
struct Figures {
    std::vector<double> oursMs, ffprobeMs, oursError, ffprobeError;
    int failed = 0;
};

// Returns 0 for an empty vector, so a kind with no figures prints zeros instead of dividing by
// zero.
double Mean(const std::vector<double>& v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

double Largest(const std::vector<double>& v)
{
    // Also 0 when empty, for example when no ffprobe duration could be read for a kind.
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString directory;
    int fileCount = 100;
    int seconds = 300;
    const QStringList args = app.arguments().mid(1);
    // An option that takes a value consumes the next argument. Such an option given last, or any
    // unknown word, ends the program with exit code 2.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == "--dir" && hasValue) {
            directory = args[++i];
        } else if (a == "--files" && hasValue) {
            // toInt gives 0 for text that is not a number, and then no files are made.
            fileCount = args[++i].toInt();
        } else if (a == "--seconds" && hasValue) {
            seconds = args[++i].toInt();
        } else {
            std::fprintf(stderr, "Unknown option %s; see --help\n", qPrintable(a));
            return 2;
        }
    }
    if (directory.isEmpty())
        directory = QStringLiteral("/tmp/vorel-list-bench-%1s").arg(seconds);
    QDir().mkpath(directory);
    const std::vector<Kind> kinds = Kinds();

    std::printf("Making %d files of %d s in %s ...\n", fileCount, seconds, qPrintable(directory));
    std::fflush(stdout);
    struct File {
        const Kind* kind;
        QString path;
    };
    std::vector<File> files;
    for (int i = 0; i < fileCount; ++i) {
        const Kind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        // The name is the index, the first word of the kind's name and the extension: file 7, of
        // kind "ogg q4 (ffmpeg)", becomes 007-ogg.ogg.
        const QString path = QStringLiteral("%1/%2-%3%4")
                                 .arg(directory)
                                 .arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(QString::fromLatin1(kind.name).section(' ', 0, 0))
                                 .arg(kind.extension);
        try {
            if (!MakeFile(kind, i, path, seconds)) {
                std::fprintf(stderr, "could not make %s\n", qPrintable(path));
                return 1;
            }
        } catch (const OperationError& error) {
            std::fprintf(stderr, "could not make %s: %s\n", qPrintable(path), qPrintable(error.message()));
            return 1;
        }
        // kind points into kinds, which is const and never resized, so the pointer stays valid and
        // serves as the key of figures.
        files.push_back({&kind, path});
    }

    // The list as the program has it, with its own probe.
    MainWindowState state;
    Bar left, right;
    MainDisplay display(state, left, right);
    Dialogs dialogs;
    Player player;
    CodecAudioFile2 reader;
    // The list probes lengths with its own instance, separate from the session's reader and from
    // check below.
    CodecAudioFile2 probe;
    Entries entries;
    PlaybackSession playback({state, display, dialogs, player, reader, entries});
    RecordingsList list({state, dialogs, display, entries, probe, playback});
    // A third instance reads each added file's duration back, apart from the list's own probe.
    CodecAudioFile2 check;

    std::map<const Kind*, Figures> figures;
    double slowest = 0;
    QString slowestFile;
    for (const File& file : files) {
        // operator[] creates an empty Figures the first time a kind is met.
        Figures& f = figures[file.kind];
        // Ours: one add of one chosen file, as the window would run it.
        dialogs.next = {file.path};
        const int before = entries.Count();
        QElapsedTimer clock;
        clock.start();
        list.AddListEntries();
        // This is wall-clock time from QElapsedTimer, unlike the CPU time of the other benches;
        // nanoseconds are divided by 1e6 to give ms.
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        f.oursMs.push_back(ms);
        if (ms > slowest) {
            slowest = ms;
            slowestFile = file.path;
        }
        // No new row means the add did not take the file; the duration error is measured only for
        // files that were added.
        if (entries.Count() == before) {
            ++f.failed;
        } else {
            check.OpenForReading(file.path);
            // GetDuration is divided by 1000 to compare with seconds, the true length; for 300 s,
            // a reading of 300250 gives an error of 0.25 s.
            f.oursError.push_back(std::abs(static_cast<double>(check.GetDuration()) / 1000.0 - seconds));
            check.CloseFile();
        }
        // ffprobe on the same file, the whole process as a user would run it.
        clock.restart();
        // The time includes starting and ending the ffprobe process.
        const double probed = FfprobeDuration(*file.kind, file.path);
        f.ffprobeMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // A NaN result keeps its time but adds no error figure.
        if (!std::isnan(probed))
            f.ffprobeError.push_back(std::abs(probed - seconds));
    }

    std::printf("\n%-28s %5s %12s %12s %12s %14s %14s\n", "kind", "files", "ours ms", "ours max ms", "ffprobe ms",
                "ours |err| s", "ffprobe |err| s");
    std::vector<double> allOurs, allFfprobe;
    for (const Kind& kind : kinds) {
        // Kinds are printed in their defined order. Kinds with no files are skipped: with --files
        // 5, only the first five kinds appear.
        const Figures& f = figures[&kind];
        if (f.oursMs.empty())
            continue;
        allOurs.insert(allOurs.end(), f.oursMs.begin(), f.oursMs.end());
        allFfprobe.insert(allFfprobe.end(), f.ffprobeMs.begin(), f.ffprobeMs.end());
        // Both error columns show the largest error of the kind, not the mean.
        std::printf("%-28s %5zu %12.1f %12.1f %12.1f %14.3f %14.3f%s\n", kind.name, f.oursMs.size(), Mean(f.oursMs),
                    Largest(f.oursMs), Mean(f.ffprobeMs), Largest(f.oursError), Largest(f.ffprobeError),
                    f.failed ? "  (some not added!)" : "");
    }
    // A ratio below 1 means the list's add was faster than ffprobe; it prints 0 when the ffprobe
    // mean is 0.
    std::printf("\nper file, all kinds: ours %.1f ms, ffprobe %.1f ms (ratio %.2f)\n", Mean(allOurs), Mean(allFfprobe),
                Mean(allFfprobe) > 0 ? Mean(allOurs) / Mean(allFfprobe) : 0.0);
    std::printf("slowest single add: %.1f ms (%s)\n", slowest, qPrintable(QFileInfo(slowestFile).fileName()));
    std::printf("messages: %lld\n", static_cast<long long>(dialogs.messages.size()));
    for (const QString& m : dialogs.messages)
        std::printf("  %s\n", qPrintable(m));
    return 0;
}
