// SPDX-License-Identifier: GPL-3.0-or-later
// Markers in a recording, over the fake capture and writer: where each one
// falls (the capture's count, within a block of what is written, a CD frame
// apart), that they are made only while sound is recorded, the CUE sheet
// rewritten at each one (what a crash leaves), the file's cue points given
// as it is finished, and files that begin at markers where asked.
#include "engine/OperationError.h"
#include "recording/RecordingSession.h"
#include "tests/support/PublishedChanges.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
constexpr qint64 kBlock = kRate * 3 / 10;

class MarkersTest : public ::testing::Test, public RecordingRig {
protected:
    MarkersTest()
    {
        skin.Add(QStringLiteral("rec_marker"));
        Display().BindSkinObjects(skin, &mainWidget);
        Recording().Events().Subscribe(published);
        Recording().Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    }
    ~MarkersTest() override { Recording().Events().Unsubscribe(published); }

    // A mono WAV recording with these extra settings, started by hand.
    void Start(const QByteArray& settings = {})
    {
        dir.Write("troviRecord.ini",
                  "[output]\nformat=1\ndir=" + Out().toUtf8() + "\n[info]\ntitle=Side A\narist=Vorel Quartet\n"
                      + settings);
        StartUp();
        fileWrite.channels = 1;
        fileWrite.createsFiles = true;
        fileWrite.bytesPerValue = 2;
        Recording().StartRecording();
        log.Clear();
    }
    QString Out() const { return dir.Path("out"); }
    void Capture(int blocks)
    {
        for (int i = 0; i < blocks && State().IsRecording; ++i) {
            capture.blocks = {AudioBlock(kBlock, 0.25f)};
            Pump().AudioRecord1EndArrayRecord(1);
        }
    }
    // The capture's count as its timer tells it.
    void Heard(qint64 samples) { Pump().AudioRecord1Timer(samples - State().SampleBase, 100, 100); }
    QStringList SheetIndexes(const QString& sheet) const
    {
        QFile file(sheet);
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("no sheet")};
        QStringList indexes;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
            if (line.trimmed().startsWith(QStringLiteral("INDEX 01")))
                indexes << line.trimmed().mid(9);
        }
        return indexes;
    }
    QString Sheet() const { return Out() + "/14-12--10;00;00.cue"; }

    PublishedChanges published{log};
};

TEST_F(MarkersTest, FallWithinABlockOfThePressAndOnlyWhileSoundIsRecorded)
{
    // Idle: nothing.
    Recording().Mark();
    EXPECT_TRUE(published.Entries().filter("RecordingMarked").isEmpty());

    Start();
    ASSERT_TRUE(State().IsRecording);
    struct Step {
        const char* what;
        int blocks;      // captured and written first
        qint64 heard;    // the capture's count then, -1 to leave it
        bool paused;     // pressed while paused
        qint64 expected; // -1: no marker
        const char* index;
    } const steps[] = {
        {"in the first block, before any count: a CD frame in", 0, -1, false, 588, "00:00:01"},
        {"the capture's count, ahead of the blocks", 3, 45'000, false, 45'000, "00:01:01"},
        {"a count past a block ahead is held to it", 0, 60'000, false, 3 * kBlock + kBlock, "00:01:15"},
        {"a second press in the same block: a CD frame on", 0, -1, false, 4 * kBlock + 588, "00:01:16"},
        {"paused: nothing", 0, -1, true, -1, nullptr},
        {"a count behind what is written is held to it", 4, 10, false, 7 * kBlock, "00:02:07"},
    };
    std::vector<qint64> made;
    QStringList indexes{"00:00:00"};
    for (const Step& s : steps) {
        Capture(s.blocks);
        if (s.heard >= 0)
            Heard(s.heard);
        if (s.paused)
            Recording().ToggleRecordPause();
        log.Clear();
        Recording().Mark();
        if (s.paused)
            Recording().ToggleRecordPause();
        const QStringList marked = published.Entries().filter("RecordingMarked");
        if (s.expected < 0) {
            EXPECT_TRUE(marked.isEmpty()) << s.what;
            continue;
        }
        made.push_back(s.expected);
        EXPECT_EQ(marked, QStringList{QStringLiteral("RecordingMarked(%1, %2)").arg(made.size()).arg(s.expected)})
            << s.what;
        // The sheet holds every marker made so far: what a crash leaves.
        indexes << QString::fromLatin1(s.index);
        EXPECT_EQ(SheetIndexes(Sheet()), indexes) << s.what;
        EXPECT_EQ(Object("rec_marker")->text, QStringLiteral("MARKER %1").arg(made.size())) << s.what;
        EXPECT_TRUE(Object("rec_marker")->visible) << s.what;
        EXPECT_EQ(skin.window->status, QStringLiteral("Marker %1").arg(made.size())) << s.what;
    }
    EXPECT_TRUE(log.With("AudioFileWrite.AddMarker").isEmpty()) << "given to the file as it is finished";

    capture.remaining = {AudioBlock(kBlock / 2, 0.25f)};
    Recording().StopRecording();
    QStringList given;
    for (const qint64 frame : made)
        given << QStringLiteral("AudioFileWrite.AddMarker(%1)").arg(frame);
    EXPECT_EQ(log.With("AudioFileWrite.AddMarker"), given);
    const QStringList calls = log.With("AudioFileWrite.");
    EXPECT_LT(calls.lastIndexOf(given.last()), calls.indexOf("AudioFileWrite.CloseFile()"));
    EXPECT_FALSE(Object("rec_marker")->visible) << "the badge goes with the recording";
    EXPECT_EQ(SheetIndexes(Sheet()), indexes);
    const QByteArray sheet = dir.Read("out/14-12--10;00;00.cue");
    EXPECT_TRUE(sheet.contains("PERFORMER \"Vorel Quartet\"\nTITLE \"Side A\"\nFILE \"14-12--10;00;00.wav\" WAVE\n"))
        << sheet.constData();

    // Stopped: nothing.
    log.Clear();
    Recording().Mark();
    EXPECT_TRUE(published.Entries().filter("RecordingMarked").isEmpty());
}

// Armed to record by sound, a press marks a burst being written, and
// nothing while waiting for sound.
TEST_F(MarkersTest, ArmedOnlyABurstIsMarked)
{
    Start("[trigger]\nenable=1\n");
    ASSERT_TRUE(State().Armed && State().ArmedWaiting);
    Recording().Mark();
    EXPECT_TRUE(published.Entries().filter("RecordingMarked").isEmpty());
    Capture(4);
    ASSERT_FALSE(State().ArmedWaiting) << "the sound began a burst";
    Recording().Mark();
    EXPECT_EQ(published.Entries().filter("RecordingMarked").size(), 1);
    const QFileInfo burst(State().RecordFileName);
    EXPECT_TRUE(QFileInfo::exists(burst.path() + "/" + burst.completeBaseName() + ".cue"));
    capture.remaining = {AudioBlock(kBlock, 0.25f)};
    Recording().StopRecording();
    EXPECT_EQ(log.With("AudioFileWrite.AddMarker").size(), 1);
}

// "MARKER 1" shows for a moment beside the time, which goes on showing.
TEST_F(MarkersTest, TheBadgeShowsForAMomentWithoutHidingTheTime)
{
    Start();
    Capture(2);
    Heard(30'000);
    Recording().Mark();
    EXPECT_TRUE(Object("rec_marker")->visible);
    QTest::qWait(MainDisplay::kMarkerShownMs / 2);
    Heard(60'000);
    EXPECT_TRUE(Object("rec_marker")->visible);
    EXPECT_TRUE(Object("s_time")->visible);
    EXPECT_EQ(Object("s_time")->text, "00:00:01");
    QTRY_VERIFY_WITH_TIMEOUT(!Object("rec_marker")->visible, MainDisplay::kMarkerShownMs * 2);
    EXPECT_EQ(skin.window->status, "Marker 1") << "a reader heard it; nothing more is said";
}

TEST_F(MarkersTest, AHundredMarkersAllReachTheFileAndTheSheet)
{
    Start();
    for (int i = 1; i <= 100; ++i) {
        Capture(1);
        Heard(static_cast<qint64>(i) * kBlock + 1000);
        Recording().Mark();
    }
    capture.remaining = {AudioBlock(kBlock, 0.25f)};
    Recording().StopRecording();
    EXPECT_EQ(log.With("AudioFileWrite.AddMarker").size(), 100u);
    EXPECT_EQ(Object("rec_marker")->text, "MARKER 100");
    const QString sheet = QString::fromUtf8(dir.Read("out/14-12--10;00;00.cue"));
    EXPECT_EQ(sheet.count("INDEX "), 101) << "every marker is in the sheet";
}

// A duration limit that stops the sound short of a marker leaves it out of
// the file and the sheet alike.
TEST_F(MarkersTest, AMarkerPastTheSoundAStopCutIsLeftOut)
{
    Start("[limit]\nduration=1\n");
    Capture(3);
    Heard(40'000);
    Recording().Mark();
    Heard(50'000);
    Recording().Mark(); // past 1 s of sound
    Capture(3);
    ASSERT_FALSE(State().IsRecording);
    EXPECT_EQ(log.With("AudioFileWrite.AddMarker"), QStringList{"AudioFileWrite.AddMarker(40000)"});
    EXPECT_EQ(SheetIndexes(Sheet()), (QStringList{"00:00:00", "00:00:68"}));
}

TEST_F(MarkersTest, ASheetThatCannotBeWrittenIsToldOnceAndTheRecordingGoesOn)
{
    QDir().mkpath(Out());
    dir.Write("out/14-12--10;00;00.cue", "the user's own notes");
    dir.Write("out/14-12--10;00;00.wav.cue", "more notes");
    Start();
    Capture(2);
    try {
        Recording().Mark();
        ADD_FAILURE() << "nothing was told";
    } catch (const OperationError& error) {
        EXPECT_TRUE(error.message().startsWith("Cannot write the CUE sheet of ")) << error.message().toStdString();
    }
    Capture(2);
    EXPECT_NO_THROW(Recording().Mark()) << "told once";
    EXPECT_TRUE(State().IsRecording);
    capture.remaining = {AudioBlock(kBlock, 0.25f)};
    Recording().StopRecording();
    EXPECT_EQ(log.With("AudioFileWrite.AddMarker").size(), 2u) << "the file keeps its markers";
    EXPECT_EQ(dir.Read("out/14-12--10;00;00.cue"), "the user's own notes");
    EXPECT_EQ(dir.Read("out/14-12--10;00;00.wav.cue"), "more notes");
}

// With "[marker] split" a marker ends the file there and the sound goes on
// in the next one, every frame once; each file carries its track number
// and no sheet is written.
TEST_F(MarkersTest, WhereAskedEachMarkerStartsTheNextFile)
{
    Start("[marker]\nsplit=1\n");
    const QString first = State().RecordFileName;
    Capture(3);
    Heard(45'000);
    Recording().Mark();
    Capture(2);
    // The count is the file's: the second file began 45,000 frames in.
    Heard(5 * kBlock + 10'000 - 45'000);
    Recording().Mark();
    Recording().Mark(); // a second press in the same block
    Capture(3);
    capture.remaining = {AudioBlock(kBlock / 3, 0.25f)};
    Recording().StopRecording();

    QStringList files{first};
    for (const QString& entry : log.With("AudioFileWrite.CreateForWriting"))
        files << entry.section('"', 1, 1);
    std::vector<qint64> frames;
    qint64 total = 0;
    for (const QString& file : files) {
        frames.push_back(QFileInfo(file).size() / 2);
        total += frames.back();
    }
    EXPECT_EQ(frames,
              (std::vector<qint64>{45'000, 5 * kBlock + 10'000 - 45'000, 588,
                                   8 * kBlock + kBlock / 3 - (5 * kBlock + 10'000 + 588)}));
    EXPECT_EQ(total, 8 * kBlock + kBlock / 3) << "every frame once";
    EXPECT_EQ(log.With("AudioInformation21.SetInfo(\"infoTrack\""),
              (QStringList{"AudioInformation21.SetInfo(\"infoTrack\", \"1\")",
                           "AudioInformation21.SetInfo(\"infoTrack\", \"2\")",
                           "AudioInformation21.SetInfo(\"infoTrack\", \"3\")",
                           "AudioInformation21.SetInfo(\"infoTrack\", \"4\")"}));
    EXPECT_EQ(published.Entries().filter("RecordingMarked").size(), 3);
    EXPECT_TRUE(log.With("AudioFileWrite.AddMarker").isEmpty());
    EXPECT_TRUE(QDir(Out()).entryList({"*.cue"}).isEmpty());
}

} // namespace
