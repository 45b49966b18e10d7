// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings that stop by themselves: the limits as a plain class, then the
// session over the fake capture and writer, block by block as the pump
// hands them over.
#include "recording/RecordingLimits.h"
#include "engine/OperationError.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsIni.h"
#include "tests/support/PublishedChanges.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
constexpr qint64 kBlock = kRate * 3 / 10;

// At 1000 frames a second a frame is a millisecond: the parts read as
// times.
constexpr int kMsRate = 1000;
const QDate kDay(2026, 12, 14);

// Feeds blocks of sound through the limits as the session does: each cut's
// frames go into the current part (each frame adding bytesPerFrame to its
// file), a split completes the part. Returns the parts' lengths (the last
// one open) and whether a limit stopped it.
struct Fed {
    std::vector<qint64> parts;
    std::vector<qint64> partBytes;
    bool stopped = false;
};
Fed Feed(RecordingLimits& limits, qint64 totalFrames, qint64 blockFrames, qint64 bytesPerFrame)
{
    Fed fed{{0}, {0}};
    for (qint64 offered = 0; offered < totalFrames && !fed.stopped; offered += blockFrames) {
        qint64 frames = std::min(blockFrames, totalFrames - offered);
        for (bool more = true; more;) {
            const RecordingLimits::Cut cut = limits.Next(frames, fed.partBytes.back());
            EXPECT_LE(cut.frames, frames);
            fed.parts.back() += cut.frames;
            fed.partBytes.back() += cut.frames * bytesPerFrame;
            limits.Wrote(cut.frames, cut.frames * bytesPerFrame);
            frames -= cut.frames;
            switch (cut.then) {
            case RecordingLimits::Then::Go: more = false; break;
            case RecordingLimits::Then::Stop:
                fed.stopped = true;
                more = false;
                break;
            case RecordingLimits::Then::Split:
                limits.Split(fed.partBytes.back());
                fed.parts.push_back(0);
                fed.partBytes.push_back(0);
                break;
            }
        }
    }
    return fed;
}

TEST(RecordingLimits, StopsAndSplitsFallWhereTheSettingsSay)
{
    using S = RecordingLimits::Settings;
    const struct {
        const char* what;
        S settings;
        int granule;
        QTime start;
        qint64 total, block, bytesPerFrame;
        std::vector<qint64> parts;
        bool stopped;
    } cases[] = {
        {"nothing set", S{}, 1, QTime(10, 0), 10'000, 300, 2, {10'000}, false},
        {"a duration on its frame", S{5, 0, 0, 0, false}, 1, QTime(10, 0), 60'000, 300, 2, {5000}, true},
        {"a duration ending with a block", S{3, 0, 0, 0, false}, 1, QTime(10, 0), 60'000, 300, 2, {3000}, true},
        {"a split on the exact frame",
         S{0, 0, 4, 0, false},
         1,
         QTime(10, 0),
         10'500,
         300,
         2,
         {4000, 4000, 2500},
         false},
        {"a split ending with a block leaves no empty part",
         S{0, 0, 3, 0, false},
         1,
         QTime(10, 0),
         6000,
         300,
         2,
         {3000, 3000},
         false},
        {"a split at the nearest codec frame",
         S{0, 0, 4, 0, false},
         1152,
         QTime(10, 0),
         10'500,
         300,
         2,
         {3456, 4608, 2436},
         false},
        {"a duration over parts", S{7, 0, 3, 0, false}, 1, QTime(10, 0), 60'000, 300, 2, {3000, 3000, 1000}, true},
        // 1 MB at 1000 bytes a frame: a part's 1000th frame would pass it.
        {"a split by size before the part passes it",
         S{0, 0, 0, 1, false},
         1,
         QTime(10, 0),
         2500,
         300,
         1000,
         {900, 900, 700},
         false},
        // A margin of one codec frame's bytes: the part ends at a frame's
        // end without passing the size.
        {"a split by size at the codec frame's end",
         S{0, 0, 0, 1, false},
         128,
         QTime(10, 0),
         2500,
         300,
         1000,
         {640, 896, 896, 68},
         false},
        {"a size over parts", S{0, 2, 0, 1, false}, 1, QTime(10, 0), 60'000, 300, 1000, {900, 900}, true},
        {"on the clock: the first part to the mark",
         S{0, 0, 60, 0, true},
         1,
         QTime(10, 0, 45),
         100'000,
         300,
         2,
         {15'000, 60'000, 25'000},
         false},
        {"on the clock: a mark too close is passed",
         S{0, 0, 60, 0, true},
         1,
         QTime(10, 0, 59, 800),
         100'000,
         300,
         2,
         {60'200, 39'800},
         false},
        // 7 minutes do not divide the day: the last part before midnight is
        // shorter, and midnight is a mark.
        {"on the clock across midnight",
         S{0, 0, 420, 0, true},
         1,
         QTime(23, 50),
         1'200'000,
         3000,
         2,
         {300'000, 300'000, 420'000, 180'000},
         false},
    };
    for (const auto& c : cases) {
        RecordingLimits limits(c.settings, kMsRate, c.granule);
        limits.Begin(QDateTime(kDay, c.start));
        const Fed fed = Feed(limits, c.total, c.block, c.bytesPerFrame);
        EXPECT_EQ(fed.parts, c.parts) << c.what;
        EXPECT_EQ(fed.stopped, c.stopped) << c.what;
        qint64 sum = 0;
        for (qint64 part : fed.parts)
            sum += part;
        EXPECT_EQ(limits.RecordedFrames(), sum) << c.what;
        for (qint64 bytes : fed.partBytes) {
            if (c.settings.splitMegabytes > 0) {
                EXPECT_LE(bytes, c.settings.splitMegabytes * 1'000'000LL) << c.what;
            }
        }
    }
}

// Splits asked for at markers: each on the codec frame nearest its marker,
// never inside sound already written, several in one block in their order,
// with the time splits going on from the marker.
TEST(RecordingLimits, SplitsAskedAtMarkersCutThere)
{
    using S = RecordingLimits::Settings;
    struct Ask {
        qint64 whenWritten; // asked before the block that begins here
        qint64 at;
    };
    const struct {
        const char* what;
        S settings;
        int granule;
        std::vector<Ask> asks;
        std::vector<qint64> parts;
    } cases[] = {
        {"on its frame", S{0, 0, 0, 0, false, true}, 1, {{900, 1000}}, {1000, 2000}},
        {"two in one block", S{0, 0, 0, 0, false, true}, 1, {{900, 1100}, {900, 1150}}, {1100, 50, 1850}},
        {"behind what is written: at once", S{0, 0, 0, 0, false, true}, 1, {{900, 500}}, {900, 2100}},
        {"in the first block", S{0, 0, 0, 0, false, true}, 1, {{0, 40}}, {40, 2960}},
        {"on the nearest codec frame", S{0, 0, 0, 0, false, true}, 128, {{900, 1000}}, {1024, 1976}},
        {"behind what is written, to the codec frame's end",
         S{0, 0, 0, 0, false, true},
         128,
         {{1200, 1000}},
         {1280, 1720}},
        {"two close ones a codec frame apart",
         S{0, 0, 0, 0, false, true},
         128,
         {{900, 1000}, {900, 1010}},
         {1024, 128, 1848}},
        {"time splits go on from the marker", S{0, 0, 1, 0, false, true}, 1, {{300, 400}}, {400, 1000, 1000, 600}},
        {"past the end: no empty part", S{0, 0, 0, 0, false, true}, 1, {{3000, 3000}}, {3000}},
    };
    constexpr qint64 kTotal = 3000;
    for (const auto& c : cases) {
        RecordingLimits limits(c.settings, kMsRate, c.granule);
        limits.Begin(QDateTime(kDay, QTime(10, 0)));
        Fed fed{{0}, {0}};
        std::size_t asked = 0;
        for (qint64 offered = 0; offered <= kTotal; offered += 300) {
            for (; asked < c.asks.size() && c.asks[asked].whenWritten <= offered; ++asked)
                limits.SplitAt(c.asks[asked].at);
            qint64 frames = std::min<qint64>(300, kTotal - offered);
            for (bool more = frames > 0; more;) {
                const RecordingLimits::Cut cut = limits.Next(frames, 0);
                fed.parts.back() += cut.frames;
                limits.Wrote(cut.frames, cut.frames);
                frames -= cut.frames;
                more = cut.then == RecordingLimits::Then::Split;
                if (more) {
                    limits.Split(0);
                    fed.parts.push_back(0);
                }
            }
        }
        EXPECT_EQ(fed.parts, c.parts) << c.what;
    }
}

// Pauses do not count: the duration is of sound, and on the clock a part
// resumed after a pause runs to the next mark from then. Each burst begins
// anew.
TEST(RecordingLimits, PausesAndBurstsKeepTheirOwnCounts)
{
    RecordingLimits limits({30, 0, 60, 0, true}, kMsRate);
    limits.Begin(QDateTime(kDay, QTime(10, 0)));
    EXPECT_EQ(Feed(limits, 3000, 300, 2).parts, std::vector<qint64>{3000});
    // Paused 41.5 s: the part's end is now the mark 15.5 s away.
    limits.Resume(QDateTime(kDay, QTime(10, 0, 44, 500)));
    EXPECT_EQ(limits.PieceBegun(), QDateTime(kDay, QTime(10, 0, 41, 500)));
    EXPECT_EQ(limits.FramesLeft(), 27'000);
    const Fed more = Feed(limits, 60'000, 500, 2);
    EXPECT_EQ(more.parts, (std::vector<qint64>{15'500, 11'500}));
    EXPECT_TRUE(more.stopped);
    EXPECT_EQ(limits.RecordedFrames(), 30'000);
    EXPECT_EQ(limits.PieceBegun(), QDateTime(kDay, QTime(10, 1)));

    // A new burst: its own counts, its first part to its own mark.
    limits.Begin(QDateTime(kDay, QTime(11, 30, 50)));
    EXPECT_EQ(limits.RecordedFrames(), 0);
    EXPECT_EQ(limits.FramesLeft(), 30'000);
    EXPECT_EQ(Feed(limits, 60'000, 300, 2).parts, (std::vector<qint64>{10'000, 20'000}));
}

TEST(RecordingLimits, StoredValuesAreBroughtIntoRange)
{
    const struct {
        QByteArray stored;
        int duration, size;
    } cases[] = {{"duration=-5\nsize=-1", 0, 0},
                 {"duration=99999999\nsize=99999999", 7 * 24 * 3600, 1000 * 1000},
                 {"duration=x\nsize=", 0, 0},
                 {"duration=90\nsize=700", 90, 700}};
    for (const auto& c : cases) {
        TempDir dir;
        // The splits read alike: "split" as "duration", "splitsize" as "size".
        QByteArray splits = c.stored;
        splits.replace("duration=", "split=").replace("size=", "splitsize=");
        dir.Write("troviRecord.ini", "[limit]\n" + c.stored + "\n" + splits + "\n");
        const RecordingLimits::Settings used = RecordingLimits::Stored(SettingsIni(dir.Path("troviRecord.ini")));
        EXPECT_EQ(used.durationSeconds, c.duration) << c.stored.constData();
        EXPECT_EQ(used.sizeMegabytes, c.size) << c.stored.constData();
        EXPECT_EQ(used.splitSeconds, c.duration) << c.stored.constData();
        EXPECT_EQ(used.splitMegabytes, c.size) << c.stored.constData();
    }
}

class LimitedRecordingTest : public ::testing::Test, public RecordingRig {
protected:
    // A mono WAV recording with these [limit] lines, started by hand.
    void Start(const QByteArray& limits)
    {
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n[limit]\n" + limits);
        StartUp();
        fileWrite.channels = 1;
        fileWrite.createsFiles = true;
        fileWrite.bytesPerValue = 2;
        Recording().StartRecording();
    }
    // Blocks of 300 ms, as long as the recording lasts.
    int Capture(int blocks)
    {
        int taken = 0;
        for (; taken < blocks && State().IsRecording; ++taken) {
            capture.blocks = {AudioBlock(kBlock, 0.25f)};
            Pump().AudioRecord1EndArrayRecord(1);
        }
        return taken;
    }
    qint64 FramesWritten() const
    {
        qint64 frames = 0;
        for (const AudioBlock& block : fileWrite.written)
            frames += static_cast<qint64>(block.size());
        return frames;
    }
};

TEST_F(LimitedRecordingTest, ADurationStopsOnItsFrameAndLeavesTheRestOut)
{
    Start("duration=2\n");
    ASSERT_TRUE(State().IsRecording);
    // 2 s is six whole blocks and two thirds of the seventh.
    capture.remaining = {AudioBlock(kBlock, 0.5f), AudioBlock(900, 0.5f)};
    EXPECT_EQ(Capture(20), 7);
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(FramesWritten(), 2 * kRate);
    // What the capture still held lay past the limit.
    for (const AudioBlock& block : fileWrite.written)
        EXPECT_EQ(block.front(), 0.25f);
    EXPECT_TRUE(capture.remaining.empty());
    EXPECT_EQ(log.With("AudioFileWrite.CloseFile").size(), 1);
    EXPECT_EQ(log.With("AudioInformation21.WriteTags").size(), 1);
    EXPECT_EQ(entries.Count(), 1) << "listed as a recording is";
}

TEST_F(LimitedRecordingTest, PausesDoNotCount)
{
    Start("duration=2\n");
    Capture(3);
    Recording().ToggleRecordPause();
    Recording().ToggleRecordPause();
    EXPECT_EQ(Capture(20), 4);
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(FramesWritten(), 2 * kRate);
}

TEST_F(LimitedRecordingTest, ASizeStopsBeforeTheFileWouldPassIt)
{
    Start("size=1\n");
    // Each block adds 26,460 bytes: the 38th would pass 1,000,000.
    EXPECT_EQ(Capture(100), 38);
    EXPECT_FALSE(State().IsRecording);
    const qint64 size = QFileInfo(fileWrite.path).size();
    EXPECT_LE(size, 1'000'000);
    EXPECT_GT(size, 1'000'000 - 2 * kBlock);
    EXPECT_EQ(fileWrite.written.size(), 37u);
}

TEST_F(LimitedRecordingTest, WithoutLimitsNothingStops)
{
    Start("duration=0\nsize=0\n");
    EXPECT_EQ(Capture(100), 100);
    EXPECT_TRUE(State().IsRecording);
    EXPECT_EQ(FramesWritten(), 100 * kBlock);
}

// The files follow each other with not a frame lost or doubled; each is named
// as a recording is at its first frame (or numbered, for a name the user
// chose), listed and tagged; the display's time follows the part.
TEST_F(LimitedRecordingTest, ASplitGoesOnInNamedFilesWithNothingLostOrDoubled)
{
    const struct {
        const char* what;
        QByteArray settings;
        QStringList names;
    } cases[] = {
        {"date-and-time names",
         "[limit]\nsplit=2\n",
         {"out/14-12--10;00;00.wav", "out/14-12--10;00;02.wav", "out/14-12--10;00;04.wav"}},
        {"a chosen name", "[limit]\nsplit=2\n[output]\nname=1\n", {"show.wav", "show (2).wav", "show (3).wav"}},
    };
    for (const auto& c : cases) {
        TempDir here;
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + here.Path("out").toUtf8() + "\n" + c.settings);
        StartUp();
        fileWrite.channels = 1;
        fileWrite.createsFiles = true;
        fileWrite.bytesPerValue = 2;
        dialogs.saveFileName = here.Path("show.wav");
        Recording().Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
        PublishedChanges published(log);
        Recording().Events().Subscribe(published);
        entries.Clear();
        log.Clear();
        Recording().StartRecording();
        ASSERT_TRUE(State().IsRecording) << c.what;
        // 2.1 s: the first part is complete, the second has begun.
        Capture(7);
        EXPECT_EQ(State().SampleBase, -2 * kRate) << "the time counts the part being written";
        Capture(12);
        capture.remaining = {AudioBlock(kBlock / 3, 0.25f)};
        Recording().StopRecording();
        Recording().Events().Unsubscribe(published);

        QStringList names;
        qint64 total = 0;
        for (const QString& entry : log.With("AudioFileWrite.CreateForWriting")) {
            const QString path = entry.section('"', 1, 1);
            names << QDir(here.Path("")).relativeFilePath(path);
            total += QFileInfo(path).size() / 2;
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(QFileInfo(here.Path(c.names[0])).size() / 2, 2 * kRate) << c.what;
        EXPECT_EQ(QFileInfo(here.Path(c.names[1])).size() / 2, 2 * kRate) << c.what;
        EXPECT_EQ(total, 19 * kBlock + kBlock / 3) << c.what << ": every frame once";
        EXPECT_EQ(entries.Count(), 3) << c.what;
        EXPECT_EQ(log.With("AudioInformation21.WriteTags").size(), 3) << c.what;
        EXPECT_TRUE(log.With("Dialogs.AskYesNo").isEmpty()) << c.what;
        const QStringList done = published.Entries().filter("RecordingFileDone");
        ASSERT_EQ(done.size(), 3) << c.what;
        EXPECT_TRUE(done[0].endsWith(", 2000, \"Split\")")) << done[0].toStdString();
        EXPECT_TRUE(done[2].endsWith(", 1800, \"Hand\")")) << done[2].toStdString();
        EXPECT_EQ(published.Entries().filter("RecordingStopped").size(), 1) << "one recording";
    }
}

// A part that cannot be created (a full disk) ends the recording as a
// failed write does: the finished part whole and listed, the failure told.
TEST_F(LimitedRecordingTest, ASplitThatCannotCreateItsNextFileEndsTheRecordingWithTheFinishedFilesListed)
{
    Start("split=1\n");
    PublishedChanges published(log);
    Recording().Events().Subscribe(published);
    fileWrite.beforeCreate = [](const QString& path) {
        throw OperationError(QStringLiteral("Cannot create %1: No space left on device").arg(path));
    };
    EXPECT_THROW(Capture(5), OperationError);
    Recording().Events().Unsubscribe(published);
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(entries.Count(), 1);
    EXPECT_EQ(QFileInfo(fileWrite.path).size() / 2, kRate);
    const QStringList told = published.Entries();
    EXPECT_EQ(told.filter("RecordingFailed").size(), 1) << told.join("\n").toStdString();
    ASSERT_FALSE(told.filter("RecordingStopped").isEmpty());
    EXPECT_EQ(told.filter("RecordingStopped").last(), "RecordingStopped(\"" + fileWrite.path + "\", true)");
}

// What the user sets while a recording runs applies from the next one.
TEST_F(LimitedRecordingTest, LimitsSetWhileRecordingApplyFromTheNextRecording)
{
    Start("duration=2\n");
    // The page's "ok" while recording.
    setWindow.ud_limit_duration_.position = 1;
    SetDialog().ApplySettings();
    ASSERT_EQ(Settings().LoadInt("limit", "duration", 0), 1);
    EXPECT_EQ(Capture(20), 7) << "2 s: six blocks and part of the seventh";
    Recording().Now = [] { return QDateTime(QDate(2026, 12, 14), QTime(11, 0)); };
    Recording().StartRecording();
    EXPECT_EQ(Capture(20), 4) << "1 s: three blocks and part of the fourth";
}

} // namespace
