// SPDX-License-Identifier: GPL-3.0-or-later
// Faults never crash or hang: no server at all, the server killed while
// recording or playing (a private server of the test's own), a recording
// device that disappears, and a recording buffer that overflows. Faults that
// happen while streaming reach the program's error hook through the event
// loop.
#include "engine/OperationError.h"
#include "engine/pulse/PulseAudioPlayer2.h"
#include "engine/pulse/PulseAudioRecord2.h"
#include "tests/pulse/PulseTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

const auto* const kKeeper = ::testing::AddGlobalTestEnvironment(new MonitorKeeper);

template <typename Call>
QString MessageOf(Call call)
{
    try {
        call();
    } catch (const OperationError& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

TEST(PulseFaultTest, WithoutAServerEveryServerCallSaysSoAndListingsAreEmpty)
{
    ScopedServerAddress nowhere(QStringLiteral("unix:/nonexistent/vorel/native"));
    PulseAudioRecord2 capture;
    PulseAudioPlayer2 player;

    EXPECT_EQ(capture.GetDeviceCount(), -1);
    EXPECT_EQ(capture.GetLineCount(), 0);
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetDeviceName", [&] { capture.GetDeviceName(); }},   {"SetDevice", [&] { capture.SetDevice(0); }},
        {"GetLineName", [&] { capture.GetLineName(); }},       {"SetLine", [&] { capture.SetLine(1); }},
        {"GetLineVolume", [&] { capture.GetLineVolume(); }},   {"SetLineVolume", [&] { capture.SetLineVolume(65536); }},
        {"IsLineSelected", [&] { capture.IsLineSelected(); }}, {"SelectLine", [&] { capture.SelectLine(true); }},
        {"StartCapture", [&] { capture.StartCapture(); }},     {"StartPlayback", [&] { player.StartPlayback(); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_TRUE(MessageOf(call).startsWith(QStringLiteral("No sound server was found (PulseAudio/PipeWire): ")))
            << name << ": " << MessageOf(call).toStdString();
    EXPECT_NE(capture.GetErrorCode(), 0);
    // What the program calls while cleaning up after such an error.
    EXPECT_NO_THROW(capture.StopCapture());
    EXPECT_NO_THROW(player.StopPlayback());
    EXPECT_TRUE(capture.TakeBlock().empty());
    // The player's volume and switch are its own and need no server.
    EXPECT_NO_THROW(player.SetVolume(1000));
    EXPECT_EQ(player.GetVolume(), 1000);
}

TEST(PulseFaultTest, ServerKilledWhileRecordingReachesTheHookAndKeepsTheBlocks)
{
    PrivateServer server;
    ASSERT_TRUE(server.Started());
    ScopedServerAddress address(server.Address());
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    ErrorHook hook({&capture});
    capture.SetPcmFormat(44100, 2);
    capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
    capture.StartCapture();
    ASSERT_EQ(capture.GetErrorCode(), 0);
    // A new server's idle null sink delivers nothing for up to 2 s.
    ASSERT_TRUE(PumpUntil([&] { return log.blocks.size() >= 3; }, 10s));

    server.Kill();
    ASSERT_TRUE(PumpUntil([&] { return !hook.Messages().isEmpty(); }, 5s));
    EXPECT_TRUE(hook.Messages().front().contains(QStringLiteral("connection to the sound server was lost")))
        << hook.Messages().front().toStdString();
    EXPECT_NE(capture.GetErrorCode(), 0);
    EXPECT_GE(log.blocks.size(), 3u);
    // The program's hook then stops the recording: the unfinished block is
    // still there for it, and nothing received is missing.
    qint64 rest = 0;
    for (AudioBlock block = capture.TakeRemainingBlock(); !block.empty(); block = capture.TakeRemainingBlock())
        rest += static_cast<qint64>(block.size()) / 2;
    EXPECT_LT(rest, capture.DurationToSamples(300));
    EXPECT_EQ(log.FramesDelivered(2) + rest, capture.CapturedFrames());

    const std::size_t blocks = log.blocks.size();
    const std::size_t ticks = log.ticks.size();
    PumpEvents(500ms);
    EXPECT_EQ(log.blocks.size(), blocks) << "the capture ended with the fault";
    EXPECT_EQ(log.ticks.size(), ticks);
    EXPECT_EQ(hook.Messages().size(), 1);
    EXPECT_NO_THROW(capture.StopCapture());
    EXPECT_EQ(capture.GetDeviceCount(), -1);
    EXPECT_TRUE(MessageOf([&] { capture.StartCapture(); }).startsWith(QStringLiteral("No sound server was found")));
}

TEST(PulseFaultTest, ServerKilledWhilePlayingReachesTheHook)
{
    PrivateServer server;
    ASSERT_TRUE(server.Started());
    ScopedServerAddress address(server.Address());
    PulseAudioPlayer2 player;
    ErrorHook hook({&player});
    int requests = 0;
    QObject::connect(&player, &TAudioPlayer2::OnRequestOnLoadArray, [&] {
        ++requests;
        player.QueueBlock(Tone(4100, 44100, 2, 440, 0.3, 0.3));
    });
    player.SetPcmFormat(44100, 2);
    player.StartPlayback();
    ASSERT_TRUE(PumpUntil([&] { return requests >= 3; }, 10s));

    server.Kill();
    ASSERT_TRUE(PumpUntil([&] { return !hook.Messages().isEmpty(); }, 5s));
    EXPECT_TRUE(hook.Messages().front().contains(QStringLiteral("connection to the sound server was lost")))
        << hook.Messages().front().toStdString();
    const int after = requests;
    PumpEvents(400ms);
    EXPECT_EQ(requests, after) << "the playback ended with the fault";
    EXPECT_NO_THROW(player.StopPlayback());
}

TEST(PulseFaultTest, ServerThatStopsAnsweringTimesOutInsteadOfHanging)
{
    PrivateServer server;
    ASSERT_TRUE(server.Started());
    ScopedServerAddress address(server.Address());
    PulseAudioRecord2 connected;
    ASSERT_GE(connected.GetDeviceCount(), 1);
    server.Freeze();

    // Both an open connection and a new one give up after their timeout.
    EXPECT_EQ(connected.GetDeviceCount(), -1);
    EXPECT_THROW(connected.StartCapture(), OperationError);
    PulseAudioRecord2 fresh;
    const QString message = MessageOf([&] { fresh.GetDeviceName(); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("No sound server was found"))) << message.toStdString();
}

TEST(PulseFaultTest, RecordingDeviceThatDisappearsReachesTheHook)
{
    const QString module = Pactl({"load-module", "module-null-sink", "sink_name=vorel_gone",
                                  "sink_properties=device.description=Vorel-Gone"})
                               .trimmed();
    ASSERT_FALSE(module.isEmpty());
    PulseAudioRecord2 capture;
    CaptureLog log(capture);
    ErrorHook hook({&capture});
    bool found = false;
    for (int i = 0, last = capture.GetDeviceCount(); i <= last && !found; ++i) {
        capture.SetDevice(i);
        found = capture.GetDeviceName() == QStringLiteral("Monitor of Vorel-Gone");
    }
    ASSERT_TRUE(found);
    capture.StartCapture();
    ASSERT_TRUE(PumpUntil([&] { return log.blocks.size() >= 2; }, 10s));
    Pactl({"unload-module", module});

    ASSERT_TRUE(PumpUntil([&] { return !hook.Messages().isEmpty(); }, 5s));
    EXPECT_TRUE(hook.Messages().front().contains(QStringLiteral("Monitor of Vorel-Gone")))
        << hook.Messages().front().toStdString();
    EXPECT_NE(capture.GetErrorCode(), 0);
    EXPECT_THROW(capture.StartCapture(), OperationError);
    EXPECT_NE(capture.GetErrorCode(), 0);
    EXPECT_THROW(capture.GetLineName(), OperationError);
    EXPECT_EQ(capture.GetLineCount(), 0);
}

TEST(PulseFaultTest, OverflowOfTheRecordingBufferIsReportedNotSilent)
{
    const int rate = 44100;
    PulseAudioRecord2 capture(nullptr, 1000ms);
    CaptureLog log(capture);
    ErrorHook hook({&capture});
    capture.SetPcmFormat(rate, 2);
    capture.SetBlockSize(static_cast<int>(capture.DurationToSamples(300)));
    capture.StartCapture();
    std::this_thread::sleep_for(3000ms); // the GUI thread stalls three times as long as the buffer lasts
    ASSERT_TRUE(PumpUntil([&] { return !hook.Messages().isEmpty(); }, 5s));
    EXPECT_TRUE(hook.Messages().front().contains(QStringLiteral("overflowed")))
        << hook.Messages().front().toStdString();
    EXPECT_EQ(capture.GetErrorCode(), PulseAudioRecord2::kOverflow);
    // What the buffer held before it filled up still reached the program:
    // three whole blocks, the rest of the second of sound when it stops.
    EXPECT_EQ(log.FramesDelivered(2), 3 * capture.DurationToSamples(300));
    qint64 rest = 0;
    for (AudioBlock block = capture.TakeRemainingBlock(); !block.empty(); block = capture.TakeRemainingBlock())
        rest += static_cast<qint64>(block.size()) / 2;
    EXPECT_EQ(log.FramesDelivered(2) + rest, rate);
    const std::size_t blocks = log.blocks.size();
    PumpEvents(400ms);
    EXPECT_EQ(log.blocks.size(), blocks);
}

} // namespace
