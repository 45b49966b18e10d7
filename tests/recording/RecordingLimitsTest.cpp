// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings that stop by themselves: the limits as a plain class, then the
// session over the fake capture and writer, block by block as the pump
// hands them over.
#include "recording/RecordingLimits.h"
#include "recording/RecordingSession.h"
#include "settings/SettingsIni.h"
#include "tests/support/RecordingRig.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

constexpr int kRate = 44100;
constexpr qint64 kBlock = kRate * 3 / 10;

TEST(RecordingLimits, DurationCountsFramesAndSizeJudgesTheNextBlock)
{
    const RecordingLimits none({0, 0}, kRate);
    EXPECT_FALSE(none.Any());
    EXPECT_EQ(none.FramesLeft(123456789), -1);
    EXPECT_FALSE(none.NextBlockPassesSize(999'999'999'999, 1'000'000));

    const struct {
        qint64 recorded;
        qint64 left;
    } durations[] = {{0, 5 * kRate}, {kBlock, 5 * kRate - kBlock}, {5 * kRate - 1, 1}, {5 * kRate, 0}, {6 * kRate, 0}};
    const RecordingLimits fiveSeconds({5, 0}, kRate);
    EXPECT_TRUE(fiveSeconds.Any());
    for (const auto& d : durations)
        EXPECT_EQ(fiveSeconds.FramesLeft(d.recorded), d.left) << d.recorded;

    const struct {
        qint64 file, largest;
        bool passes;
    } sizes[] = {
        {0, 0, false}, {999'000, 1'000, false}, {999'000, 1'001, true}, {1'000'000, 0, false}, {1'000'001, 0, true}};
    const RecordingLimits oneMegabyte({0, 1}, kRate);
    for (const auto& s : sizes)
        EXPECT_EQ(oneMegabyte.NextBlockPassesSize(s.file, s.largest), s.passes) << s.file << " + " << s.largest;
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
        dir.Write("troviRecord.ini", "[limit]\n" + c.stored + "\n");
        const RecordingLimits::Settings used = RecordingLimits::Stored(SettingsIni(dir.Path("troviRecord.ini")));
        EXPECT_EQ(used.durationSeconds, c.duration) << c.stored.constData();
        EXPECT_EQ(used.sizeMegabytes, c.size) << c.stored.constData();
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

} // namespace
