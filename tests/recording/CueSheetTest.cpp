// SPDX-License-Identifier: GPL-3.0-or-later
// The CUE sheet beside a recording with markers: its text against tables
// (names with quotes, semicolons and other scripts; 0, 1 and 100 markers;
// positions on and beside CD frame boundaries), read back by cuetools as an
// independent reader, and where it goes without writing over other files.
#include "recording/CueSheet.h"
#include "engine/OperationError.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// What cuebreakpoints (cuetools) reads: the track starts after the first,
// one "m:ss.ff" a line.
QStringList Breakpoints(const QString& sheet)
{
    // cuebreakpoints runs for at most 10 s; a timeout or a nonzero exit code becomes a one-entry
    // list holding its error output, so the comparison fails and shows why.
    QProcess tool;
    tool.start(QStringLiteral("cuebreakpoints"), {sheet});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {QStringLiteral("cuebreakpoints failed: ") + QString::fromUtf8(tool.readAllStandardError())};
    // Empty parts are skipped so that the trailing newline adds no blank entry.
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// What cueprint (cuetools) reads of the title, the performer and the
// first track's file: "title|performer|file".
QString Printed(const QString& sheet)
{
    QProcess tool;
    // Only track 1 is printed, with an empty disc template; the exit code is not checked, so a
    // failed run gives empty output and fails the comparison.
    tool.start(QStringLiteral("cueprint"), {"-n", "1", "-d", "", "-t", "%T|%P|%f", sheet});
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A CD frame is 1/75 s: 588 samples at 44100 and 640 at 48000, so 587 falls in frame 0 and 588 in
// frame 1, and 44099 / 588 = 74.99 gives frame 74; minutes go past 99, as with 120 for two hours,
// and a negative position gives zero.
TEST(CueSheet, IndexesAreTheCdFramesHoldingTheMarkers)
{
    struct Case {
        qint64 frame;
        int rate;
        const char* index;
    } const cases[] = {
        {0, 44100, "00:00:00"},     {587, 44100, "00:00:00"},     {588, 44100, "00:00:01"},
        {44099, 44100, "00:00:74"}, {44100, 44100, "00:01:00"},   {640, 48000, "00:00:01"},
        {639, 48000, "00:00:00"},   {2646000, 44100, "01:00:00"}, {44100LL * 3600 * 2, 44100, "120:00:00"},
        {-5, 44100, "00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CueSheet::Index(c.frame, c.rate), c.index) << c.frame << " at " << c.rate;
}

TEST(CueSheet, NamesAreQuotedSafely)
{
    struct Case {
        const char* what;
        const char* file;
        TrackTags tags;
        QStringList lines; // the head of the sheet, to the FILE line
        const char* read;  // cueprint's "title|performer|file"
    } const cases[] = {
        {"plain names",
         "/rec/14-12--10;05;00.wav",
         {"Side A", "Vorel Quartet", {}},
         {"REM COMMENT \"Vorel MP3 Recorder\"", "PERFORMER \"Vorel Quartet\"", "TITLE \"Side A\"",
          "FILE \"14-12--10;05;00.wav\" WAVE"},
         "Side A|Vorel Quartet|14-12--10;05;00.wav"},
        {"no tags: the file's name as title, no performer",
         "/rec/take.mp3",
         {},
         {"REM COMMENT \"Vorel MP3 Recorder\"", "TITLE \"take\"", "FILE \"take.mp3\" MP3"},
         "take||take.mp3"},
        {"quotes and a line break cannot end the text",
         "/rec/say \"hi\".ogg",
         {"The \"Best\" of\nus", "Ann \"A\" B", {}},
         {"REM COMMENT \"Vorel MP3 Recorder\"", "PERFORMER \"Ann ”A” B\"", "TITLE \"The ”Best” of us\"",
          "FILE \"say ”hi”.ogg\" WAVE"},
         "The ”Best” of us|Ann ”A” B|say ”hi”.ogg"},
        {"other scripts and semicolons, in UTF-8",
         "/rec/Märchen; Ωδή.raw",
         {"Привет; мир", "Dvořák", {}},
         {"REM COMMENT \"Vorel MP3 Recorder\"", "PERFORMER \"Dvořák\"", "TITLE \"Привет; мир\"",
          "FILE \"Märchen; Ωδή.raw\" BINARY"},
         "Привет; мир|Dvořák|Märchen; Ωδή.raw"},
    };
    for (const Case& c : cases) {
        // There is one marker at sample 44100, one second in, which cuebreakpoints reports as
        // "0:01.00".
        const CueSheet sheet(QString::fromUtf8(c.file), c.tags, 44100, {44100});
        const QStringList lines = sheet.Text().split(u'\n');
        // Only the head of the sheet is compared, up to the FILE line: quotes become ” and a line
        // break becomes a space, a missing title falls back to the file's base name, and the FILE
        // type follows the extension (.wav and .ogg WAVE, .mp3 MP3, .raw BINARY).
        EXPECT_EQ(lines.mid(0, c.lines.size()), c.lines) << c.what;
        TempDir dir;
        const QString path = dir.Path("sheet.cue");
        CueSheet::Write(path, sheet.Text());
        EXPECT_EQ(Printed(path), QString::fromUtf8(c.read)) << c.what;
        EXPECT_EQ(Breakpoints(path), QStringList{"0:01.00"}) << c.what;
    }
}

TEST(CueSheet, EachMarkerStartsATrackAsFarAsTheFormatGoes)
{
    struct Case {
        const char* what;
        std::vector<qint64> markers;
        int tracks;
    } const cases[] = {
        {"no markers: one track", {}, 1},
        {"one marker: two tracks", {588 * 75 + 588}, 2},
        {"a hundred markers", {}, 99},
    };
    // The case is copied so that the hundred-marker case can be filled in the loop.
    for (Case c : cases) {
        // The hundred-marker case expects 99 tracks, the most a sheet can hold.
        if (c.tracks == 99) {
            for (int i = 1; i <= 100; ++i)
                c.markers.push_back(44100LL * i / 4); // every quarter of a second
        }
        const QString text = CueSheet(QStringLiteral("/rec/a.wav"), {}, 44100, c.markers).Text();
        EXPECT_EQ(text.count(QStringLiteral("  TRACK ")), c.tracks) << c.what;
        // The first track starts at 00:00:00 in every case, titled with the file's base name.
        EXPECT_TRUE(text.contains(QStringLiteral("  TRACK 01 AUDIO\n    TITLE \"a\"\n    INDEX 01 00:00:00\n")))
            << c.what;
        TempDir dir;
        const QString path = dir.Path("a.cue");
        CueSheet::Write(path, text);
        // cuetools reads every marker that is a track.
        const QStringList read = Breakpoints(path);
        // cuebreakpoints lists each track start after the first, so a sheet with n tracks gives n
        // - 1 lines.
        EXPECT_EQ(read.size(), c.tracks - 1) << c.what << ": " << read.join(", ").toStdString();
    }

    // Past 99 tracks the markers go on as indexes of the last one: none is
    // lost from the sheet.
    std::vector<qint64> hundred;
    for (int i = 1; i <= 100; ++i)
        hundred.push_back(44100LL * i / 4);
    const QString text = CueSheet(QStringLiteral("/rec/a.wav"), {}, 44100, hundred).Text();
    // Markers 98 to 100 fall at 24.5, 24.75 and 25 s, that is 37.5, 56.25 and 0 CD frames past the
    // second, cut down to 37, 56 and 00; marker 98 opens track 99 and the last two follow as its
    // indexes.
    EXPECT_TRUE(text.contains(QStringLiteral("  TRACK 99 AUDIO\n    TITLE \"Marker 98\"\n    INDEX 01 00:24:37\n"
                                             "    INDEX 02 00:24:56\n    INDEX 03 00:25:00\n")))
        << text.right(200).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("    INDEX 03 00:25:00\n")));
    // Marker 1 at 0.25 s is 18.75 CD frames, cut down to 18.
    EXPECT_TRUE(text.contains(QStringLiteral("  TRACK 02 AUDIO\n    TITLE \"Marker 1\"\n    INDEX 01 00:00:18\n")));
}

TEST(CueSheet, GoesBesideItsRecordingWithoutWritingOverOtherFiles)
{
    TempDir dir;
    const QString audio = dir.Path("take.wav");
    const auto sheetOf = [](const QString& file) { return CueSheet(file, {}, 44100, {44100}).Text(); };
    struct Case {
        const char* what;
        QByteArray atCue;    // what "take.cue" holds first; null for nothing
        QByteArray atWavCue; // and "take.wav.cue"
        const char* chosen;  // nullptr: neither may be written
    };
    // The two sheets differ only in their FILE line, so PathFor has to tell this recording's own
    // sheet from another file's by what the sheet holds.
    const QByteArray ours = sheetOf(audio).toUtf8();
    const QByteArray anotherFiles = sheetOf(dir.Path("take.mp3")).toUtf8();
    const Case cases[] = {
        {"nothing there", {}, {}, "take.cue"},
        {"its own sheet from before is replaced", ours, {}, "take.cue"},
        {"another file's sheet stays", anotherFiles, {}, "take.wav.cue"},
        {"a user's notes stay", "my notes", {}, "take.wav.cue"},
        {"both names taken by other files", "my notes", "more notes", nullptr},
    };
    for (const Case& c : cases) {
        // Both names are cleared so that each case starts only from what it writes.
        QFile::remove(dir.Path("take.cue"));
        QFile::remove(dir.Path("take.wav.cue"));
        if (!c.atCue.isNull())
            dir.Write("take.cue", c.atCue);
        if (!c.atWavCue.isNull())
            dir.Write("take.wav.cue", c.atWavCue);
        const QString chosen = CueSheet::PathFor(audio);
        // An empty path means neither name may be used.
        EXPECT_EQ(chosen, c.chosen ? dir.Path(c.chosen) : QString()) << c.what;
    }
}

TEST(CueSheet, IsWrittenWholeOrNotAtAll)
{
    TempDir dir;
    const QString path = dir.Path("take.cue");
    // The older sheet is longer, so any of its tail left after the write would fail the exact
    // comparison.
    dir.Write("take.cue", "an older sheet, longer than the next one by a good deal\n");
    CueSheet::Write(path, QStringLiteral("FILE \"take.wav\" WAVE\n"));
    EXPECT_EQ(dir.Read("take.cue"), "FILE \"take.wav\" WAVE\n");

    // The folder does not exist, so the write must fail with an OperationError whose message names
    // the path.
    const QString nowhere = dir.Path("missing/take.cue");
    try {
        CueSheet::Write(nowhere, QStringLiteral("x"));
        ADD_FAILURE() << "a sheet in a missing folder was reported written";
    } catch (const OperationError& error) {
        EXPECT_TRUE(error.message().startsWith("Cannot write the markers to " + nowhere + ": "))
            << error.message().toStdString();
    }
}

} // namespace
