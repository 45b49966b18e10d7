// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CapturePump.h"
#include "engine/OperationError.h"
#include "tests/support/RecordingRig.h"

#include "tests/support/HeapUsage.h"

#include <gtest/gtest.h>

namespace {

class CapturePumpTest : public ::testing::Test, public RecordingRig {
protected:
    void SetUp() override
    {
        StartUp();
        // The file is 1023 bytes, one short of a kilobyte, so the first size shown is "0 KB" and
        // the test at 273 can tip it to "1 KB".
        State().RecordFileName = dir.Write("take.wav", QByteArray(1023, 'x'));
        log.Clear();
    }
};

TEST_F(CapturePumpTest, BlocksAreWrittenAndTheSizeShown)
{
    // The block holds 26460 values, and the writer's log entry carries that count as its argument.
    capture.blocks = {AudioBlock(2 * 13230, 0.5f)};
    Pump().AudioRecord1EndArrayRecord(1);
    // The pump takes the block from the capture before handing it to the writer, and only the
    // first two logged calls are checked for that order.
    EXPECT_EQ(log.Entries().mid(0, 2), QStringList({"AudioRecord1.TakeBlock()", "AudioFileWrite.WriteBlock(26460)"}));
    EXPECT_EQ(Object("s_sizeson")->text, "0 KB");

    // The size shown follows the file on disk rather than the data written: the fake writer
    // creates no file, so growing it here by one byte is what turns "0 KB" into "1 KB".
    dir.Write("take.wav", QByteArray(1024, 'x'));
    capture.blocks = {AudioBlock(4, 0.1f)};
    Pump().AudioRecord1EndArrayRecord(2);
    EXPECT_EQ(Object("s_sizeson")->text, "1 KB");
}

TEST_F(CapturePumpTest, BlocksWithUpperBoundBelowOneAreDropped)
{
    for (const AudioBlock& block : {AudioBlock{}, AudioBlock{0.25f}}) {
        log.Clear();
        // The text is preset so that any size update by the pump would show as a change.
        Object("s_sizeson")->text = "12 KB";
        capture.blocks = {block};
        Pump().AudioRecord1EndArrayRecord(1);
        EXPECT_EQ(log.Entries(), QStringList{"AudioRecord1.TakeBlock()"});
        EXPECT_EQ(Object("s_sizeson")->text, "12 KB");
    }
}

TEST_F(CapturePumpTest, AFileThatCannotBeReadForItsSizeIsAnError)
{
    // No file exists at this path, so reading its size fails.
    State().RecordFileName = dir.Path("gone.wav");
    capture.blocks = {AudioBlock(8, 0.f)};
    EXPECT_THROW(Pump().AudioRecord1EndArrayRecord(1), OperationError);
    // The block is still written once before the size is read and the error is thrown.
    EXPECT_EQ(log.With("AudioFileWrite.WriteBlock").size(), 1);
}

TEST_F(CapturePumpTest, TimerShowsElapsedTimeAndLevels)
{
    // Samples at 44100 per second become hours, minutes and seconds, cut down to whole seconds;
    // 44100 * 59 + 44099 is one sample short of a minute and still shows 59.
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"},
        {44100 * 59 + 44099, "00:00:59"},
        {44100 * 60, "00:01:00"},
        {qint64(44100) * 3600, "01:00:00"},
        // Past 2^31 samples (13.5 hours) the time goes on, never negative.
        {qint64(44100) * 15 * 3600, "15:00:00"},
        {qint64(44100) * 100 * 3600, "100:00:00"},
    };
    for (const auto& [samples, text] : cases) {
        // The levels are passed on each call, but only the last call's values are checked, at 314.
        Pump().AudioRecord1Timer(samples, 1200, 32767);
        EXPECT_EQ(Object("s_time")->text, text) << samples;
    }
    EXPECT_EQ(barLeft.value, 1200);
    EXPECT_EQ(barRight.value, 32767);
}

// A fake capture at full speed pushes 15 hours of 300 ms stereo blocks through
// the pump; the live heap must not grow with the length.
TEST_F(CapturePumpTest, FifteenHoursThroughThePumpKeepMemoryFlat)
{
    constexpr qint64 kRate = 44100;
    constexpr qint64 kBlock = kRate * 3 / 10;
    // 15 hours in 0.3 s blocks gives 54000 * 10 / 3 = 180000 blocks.
    const qint64 blocks = 15 * 3600 * 10 / 3;
    struct CountingWriter : fake::AudioFile {
        using fake::AudioFile::AudioFile;
        qint64 frames = 0;
        // The blocks are stereo, so each frame is two values.
        void WriteBlock(const AudioBlock& block) override { frames += static_cast<qint64>(block.size()) / 2; }
    };
    struct StreamingCapture : fake::AudioRecord {
        using fake::AudioRecord::AudioRecord;
        // Every call returns a full 0.3 s stereo block, so the source never runs dry.
        AudioBlock TakeBlock() override { return AudioBlock(2 * kBlock, 0.01f); }
    };
    // The fixture's state and display, with a pump of this capture and writer.
    CountingWriter counting(log, "AudioFileWrite");
    StreamingCapture source(log);
    // This pump shares the fixture's state and event stream but has its own capture and writer.
    CapturePump pump(State(), Recording().Events(), source, counting);
    State().RecordFileName = dir.Write("long.wav", "x");
    log.Clear();

    std::size_t before = 0;
    for (qint64 i = 1; i <= blocks; ++i) {
        pump.AudioRecord1EndArrayRecord(static_cast<int>(i));
        pump.AudioRecord1Timer(i * kBlock, 100, 100);
        if (i % 1000 == 0)
            log.Clear(); // the fakes' own call log is not the program's memory
        if (i == blocks / 10)
            before = LiveHeapBytes();
    }
    const std::size_t after = LiveHeapBytes();
    // All 180000 blocks of 13230 frames reached the writer.
    EXPECT_EQ(counting.frames, blocks * kBlock);
    EXPECT_EQ(Object("s_time")->text, "15:00:00");
    // Less than one block (105 KB) of difference between 1.5 h and 15 h.
    EXPECT_LT(static_cast<long long>(after) - static_cast<long long>(before), 100 * 1024)
        << "grew from " << before << " to " << after << " bytes";
    std::printf("live heap after 1.5 h: %zu bytes, after 15 h: %zu bytes\n", before, after);
}

} // namespace
