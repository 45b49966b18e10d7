// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/CapturePump.h"
#include "tests/support/MainWindowFixture.h"

#include "tests/support/HeapUsage.h"

namespace {

class CapturePumpTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        Main().FormShow();
        Main().State().RecordFileName = dir.Write("take.wav", QByteArray(1023, 'x'));
        log.Clear();
    }
};

TEST_F(CapturePumpTest, BlocksAreWrittenAndTheSizeShown)
{
    capture->blocks = {AudioBlock(2 * 13230, 0.5f)};
    emit capture->OnEndArrayRecord(1);
    EXPECT_EQ(log.Entries().mid(0, 2), QStringList({"AudioRecord1.TakeBlock()", "AudioFileWrite.WriteBlock(26460)"}));
    EXPECT_EQ(Object("s_sizeson")->text, "0 KB");

    dir.Write("take.wav", QByteArray(1024, 'x'));
    capture->blocks = {AudioBlock(4, 0.1f)};
    emit capture->OnEndArrayRecord(2);
    EXPECT_EQ(Object("s_sizeson")->text, "1 KB");
}

TEST_F(CapturePumpTest, BlocksWithUpperBoundBelowOneAreDropped)
{
    for (const AudioBlock& block : {AudioBlock{}, AudioBlock{0.25f}}) {
        log.Clear();
        Object("s_sizeson")->text = "12 KB";
        capture->blocks = {block};
        emit capture->OnEndArrayRecord(1);
        EXPECT_EQ(log.Entries(), QStringList{"AudioRecord1.TakeBlock()"});
        EXPECT_EQ(Object("s_sizeson")->text, "12 KB");
    }
}

TEST_F(CapturePumpTest, AFileThatCannotBeReadForItsSizeIsAnError)
{
    Main().State().RecordFileName = dir.Path("gone.wav");
    capture->blocks = {AudioBlock(8, 0.f)};
    EXPECT_THROW(emit capture->OnEndArrayRecord(1), OperationError);
    EXPECT_EQ(log.With("AudioFileWrite.WriteBlock").size(), 1);
}

TEST_F(CapturePumpTest, TimerShowsElapsedTimeAndLevels)
{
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
        emit capture->OnTimer(samples, 1200, 32767);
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
    const qint64 blocks = 15 * 3600 * 10 / 3;
    struct CountingWriter : fake::AudioFile {
        using fake::AudioFile::AudioFile;
        qint64 frames = 0;
        void WriteBlock(const AudioBlock& block) override { frames += static_cast<qint64>(block.size()) / 2; }
    };
    struct StreamingCapture : fake::AudioRecord {
        using fake::AudioRecord::AudioRecord;
        AudioBlock TakeBlock() override { return AudioBlock(2 * kBlock, 0.01f); }
    };
    MainWindowRig rig;
    auto writer = std::make_unique<CountingWriter>(rig.log, "AudioFileWrite");
    CountingWriter* counting = writer.get();
    rig.components.AudioFileWrite = std::move(writer);
    auto streaming = std::make_unique<StreamingCapture>(rig.log);
    StreamingCapture* source = streaming.get();
    rig.components.AudioRecord1 = std::move(streaming);
    rig.Main().FormShow();
    rig.Main().State().RecordFileName = rig.dir.Write("long.wav", "x");
    rig.log.Clear();

    std::size_t before = 0;
    for (qint64 i = 1; i <= blocks; ++i) {
        emit source->OnEndArrayRecord(static_cast<int>(i));
        emit source->OnTimer(i * kBlock, 100, 100);
        if (i % 1000 == 0)
            rig.log.Clear(); // the fakes' own call log is not the program's memory
        if (i == blocks / 10)
            before = LiveHeapBytes();
    }
    const std::size_t after = LiveHeapBytes();
    EXPECT_EQ(counting->frames, blocks * kBlock);
    EXPECT_EQ(rig.Object("s_time")->text, "15:00:00");
    // Less than one block (105 KB) of difference between 1.5 h and 15 h.
    EXPECT_LT(static_cast<long long>(after) - static_cast<long long>(before), 100 * 1024)
        << "grew from " << before << " to " << after << " bytes";
    std::printf("live heap after 1.5 h: %zu bytes, after 15 h: %zu bytes\n", before, after);
}

} // namespace
