// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/MainWindowFixture.h"

#include "settings/SettingsDialog.h"

namespace {

using StartupTest = MainWindowFixture;

// Gives the fake three devices with their lines and volumes, starts up, then checks the first
// logged calls in exact order. With no stored row the last device, 2, is set again after the names
// are read. Lines are walked 1-based from 1 to 3, and the active one, 2, is set last before its
// volume is read.
TEST_F(StartupTest, RunsTheStepsInOrderThroughTheComponents)
{
    capture->deviceNames = {"Built-in", "USB mic", "Monitor"};
    capture->lineNames = {{"Front"}, {"Mic"}, {"Line in", "Mic", "Monitor"}};
    capture->activeLines = {1, 1, 2};
    capture->lineVolumes = {{2, 50000}};
    // Unmuted at 32000: "spb2" shows, "spb1" hides, and the "spb" slider sits at 32000.
    audioPlayer->volume = 32000;
    audioPlayer->mute = false;

    Main().FormShow();

    const QStringList expected = {
        "AudioFileWrite.SetStartupOption(true)",
        "AudioFilepaly.SetStartupOption(true)",
        "AudioRecord1.GetDeviceCount()",
        "AudioRecord1.SetDevice(0)",
        "AudioRecord1.GetDeviceName()",
        "AudioRecord1.SetDevice(1)",
        "AudioRecord1.GetDeviceName()",
        "AudioRecord1.SetDevice(2)",
        "AudioRecord1.GetDeviceName()",
        "AudioRecord1.GetDeviceCount()",
        "AudioRecord1.SetDevice(2)",
        "AudioRecord1.GetLineCount()",
        "AudioRecord1.SetLine(1)",
        "AudioRecord1.GetLineName()",
        "AudioRecord1.IsLineSelected()",
        "AudioRecord1.SetLine(2)",
        "AudioRecord1.GetLineName()",
        "AudioRecord1.IsLineSelected()",
        "AudioRecord1.SetLine(3)",
        "AudioRecord1.GetLineName()",
        "AudioRecord1.IsLineSelected()",
        "AudioRecord1.SetLine(2)",
        "AudioRecord1.GetLineVolume()",
        "Skin1.LoadSkin(\"/opt/vorel/ro3zav.skn\")",
        "Skin1.AttachWindow()",
        "Skin1.ApplyWindowDefinition(\"mp3recorder\")",
    };
    // Only the opening calls are compared; whatever the start-up logs after the skin is applied is
    // left out.
    const QStringList calls = log.Entries().mid(0, expected.size());
    EXPECT_EQ(calls, expected);

    EXPECT_EQ(setWindow.devices.items, QStringList({"Built-in", "USB mic", "Monitor"}));
    // No "rd" key is written here, so the last row is chosen, as the next test's third case also
    // shows.
    EXPECT_EQ(setWindow.devices.index, 2);
    EXPECT_EQ(setWindow.lines.items, QStringList({"Line in", "Mic", "Monitor"}));
    EXPECT_EQ(setWindow.lines.index, 1);
    EXPECT_EQ(setWindow.volume.position, 50000);

    // The display after start-up.
    const MainWindowState& state = Main().State();
    EXPECT_FALSE(state.IsRecording || state.IsPlaying || state.RecordPaused || state.PlayPaused);
    EXPECT_TRUE(state.DisplayEnabled);
    EXPECT_TRUE(state.PlayBarTracking);
    EXPECT_EQ(state.SampleBase, 0);
    // Zero width, left and right both 12, so the "pb2" progress image starts empty.
    EXPECT_EQ(state.ProgressRect, (SkinRect{12, 150, 12, 156}));
    EXPECT_FALSE(Object("spb1")->visible);
    EXPECT_TRUE(Object("spb2")->visible);
    EXPECT_EQ(Object("spb")->position, 32000);
    EXPECT_EQ(Object("play_bar")->position, 0);
    EXPECT_FALSE(Object("play_bar")->visible);
    EXPECT_EQ(Object("pb2")->bounds, (SkinRect{12, 150, 12, 156}));
    for (const char* hidden : {"s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2"})
        EXPECT_FALSE(Object(hidden)->visible) << hidden;
    EXPECT_FALSE(barLeft.visible);
    EXPECT_FALSE(barRight.visible);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Each case builds its own MainWindowRig, so no fake, log or settings file carries over to the
// next case.
TEST(Startup, DeviceLoopFollowsTheCountAndTheStoredRow)
{
    struct Case {
        const char* what;
        QStringList devices;
        const char* storedRow; // nullptr: no "rd" key
        int expectedRow;
        // The case names give the count the component reports as one less than the number of
        // devices, so no device reports -1. Row 7 of two devices selects no row, yet the component
        // stays on device 1, the last one set while the names were read.
        int expectedDevice; // last selected on the component, -1 none
    } const cases[] = {
        {"no device (count -1)", {}, nullptr, -1, -1},
        {"one device (count 0)", {"Only"}, nullptr, 0, 0},
        {"three devices (count 2), no stored row", {"A", "B", "C"}, nullptr, 2, 2},
        {"three devices, stored row 0", {"A", "B", "C"}, "0", 0, 0},
        {"stored row out of range", {"A", "B"}, "7", -1, 1},
    };
    for (const Case& c : cases) {
        MainWindowRig rig;
        rig.capture->deviceNames = c.devices;
        for (qsizetype i = 0; i < c.devices.size(); ++i) {
            rig.capture->lineNames.push_back({QStringLiteral("Line of %1").arg(c.devices[i])});
            rig.capture->activeLines.push_back(1);
        }
        // Without a stored row no settings file is written and the default choice applies.
        if (c.storedRow)
            rig.dir.Write("troviRecord.ini", QByteArray("[rd]\nrd=") + c.storedRow + "\n");
        rig.Main().FormShow();
        EXPECT_EQ(rig.setWindow.devices.items, c.devices) << c.what;
        EXPECT_EQ(rig.setWindow.devices.index, c.expectedRow) << c.what;
        EXPECT_EQ(rig.capture->device, c.expectedDevice) << c.what;
        // Each name is read once whatever the stored row, and no name is read when there is no
        // device.
        EXPECT_EQ(rig.log.With("AudioRecord1.GetDeviceName").size(), c.devices.size()) << c.what;
        // The line list is only checked when a device was left selected on the component.
        if (c.expectedDevice >= 0) {
            EXPECT_EQ(rig.setWindow.lines.items, QStringList{"Line of " + c.devices[c.expectedDevice]}) << c.what;
        }
        EXPECT_TRUE(rig.dialogs.messages.isEmpty()) << c.what;
    }
}

TEST_F(StartupTest, WithNoActiveLineNoRowIsSelectedAndLineZeroIsSet)
{
    capture->deviceNames = {"Card"};
    capture->lineNames = {{"Line in", "Mic"}};
    capture->activeLines = {0};
    Main().FormShow();
    EXPECT_EQ(setWindow.lines.items.size(), 2);
    EXPECT_EQ(setWindow.lines.index, -1);
    const QStringList lineCalls = log.With("AudioRecord1.SetLine");
    EXPECT_EQ(lineCalls.last(), "AudioRecord1.SetLine(0)");
}

// The fixture's fake has no devices unless a test adds them, yet the skin is still applied and the
// play bar still tracks.
TEST_F(StartupTest, WithNoDeviceTheListsStayEmptyAndTheRestCompletes)
{
    Main().FormShow();
    EXPECT_EQ(setWindow.devices.Count(), 0);
    EXPECT_EQ(setWindow.devices.index, -1);
    EXPECT_EQ(setWindow.lines.Count(), 0);
    EXPECT_GE(log.IndexOf("Skin1.ApplyWindowDefinition(\"mp3recorder\")"), 0);
    EXPECT_TRUE(Main().State().PlayBarTracking);
}

// A failing entry is matched against the start of the call names, so "AudioRecord1." fails every
// call of that component. Only the failing mute query keeps the volume from being read, so both
// belong to one step. Each case expects exactly one message.
TEST(Startup, AFailingComponentIsReportedOnceAndTheOtherStepsStillRun)
{
    struct Case {
        const char* failing;
        bool volumeShown;
        bool devicesListed;
    } const cases[] = {
        {"AudioRecord1.GetDeviceCount", true, false},
        {"AudioRecord1.", true, false},
        {"AudioRecord1.GetLineVolume", true, true},
        {"AudioFileWrite.SetStartupOption", true, true},
        {"Skin1.LoadSkin", true, true},
        {"AudioPlayer21.GetMute", false, true},
    };
    for (const Case& c : cases) {
        MainWindowRig rig;
        rig.log.failing = {c.failing};
        rig.capture->deviceNames = {"Card"};
        rig.capture->lineNames = {{"Line"}};
        rig.capture->activeLines = {1};
        rig.Main().FormShow();
        // ASSERT stops the whole test at the first case whose message count differs, not just that
        // case.
        ASSERT_EQ(rig.dialogs.messages.size(), 1) << c.failing;
        EXPECT_TRUE(rig.dialogs.messages[0].startsWith("Scripted failure: " + QString(c.failing))) << c.failing;
        EXPECT_GE(rig.log.IndexOf("Skin1.ApplyWindowDefinition(\"mp3recorder\")"), 0) << c.failing;
        EXPECT_EQ(rig.log.IndexOf("AudioPlayer21.GetVolume()") >= 0, c.volumeShown) << c.failing;
        EXPECT_EQ(rig.setWindow.devices.Count() == 1, c.devicesListed) << c.failing;
        EXPECT_TRUE(rig.Main().State().PlayBarTracking) << c.failing;
        EXPECT_TRUE(rig.Main().State().DisplayEnabled) << c.failing;
        EXPECT_FALSE(rig.Object("play_bar")->visible) << c.failing;
    }
}

// Two components throw the same text during start-up, and the dialogs show it only once.
TEST(Startup, TheSameFailureOfSeveralComponentsIsShownOnce)
{
    MainWindowRig rig;
    struct NoServer : fake::AudioPlayer {
        using fake::AudioPlayer::AudioPlayer;
        // Overrides the fake's mute query so the player fails as soon as start-up asks for it.
        bool GetMute() override { throw OperationError("No sound server was found."); }
    };
    auto player = std::make_unique<NoServer>(rig.log);
    rig.components.AudioPlayer21 = std::move(player);
    struct NoServerRecord : fake::AudioRecord {
        using fake::AudioRecord::AudioRecord;
        qint16 GetDeviceCount() override { throw OperationError("No sound server was found."); }
    };
    rig.components.AudioRecord1 = std::make_unique<NoServerRecord>(rig.log);
    rig.Main().FormShow();
    EXPECT_EQ(rig.dialogs.messages, QStringList{"No sound server was found."});
}

// Device 1's active line is 2, so its lines show with row 1 selected. The default -5 tells a
// missing "rd" key apart from a stored row.
TEST_F(StartupTest, PickingAnotherDeviceSelectsItStoresItAndListsItsLines)
{
    capture->deviceNames = {"A", "B"};
    capture->lineNames = {{"A line"}, {"B line 1", "B line 2"}};
    capture->activeLines = {1, 2};
    capture->lineVolumes = {{2, 1234}};
    Main().FormShow();
    Main().SetDialog().cb_rdChange(1);
    EXPECT_EQ(capture->device, 1);
    EXPECT_EQ(SettingsIni(settingsPath()).LoadInt("rd", "rd", -5), 1);
    EXPECT_EQ(setWindow.lines.items, QStringList({"B line 1", "B line 2"}));
    EXPECT_EQ(setWindow.lines.index, 1);

    // Choosing back rewrites the stored row, so it always follows the latest choice.
    Main().SetDialog().cb_rdChange(0);
    EXPECT_EQ(capture->device, 0);
    EXPECT_EQ(setWindow.lines.items, QStringList({"A line"}));
    EXPECT_EQ(SettingsIni(settingsPath()).LoadInt("rd", "rd", -5), 0);
}

// The server's devices change while the program runs: the lists follow,
// the chosen device and line stay chosen by name while they are there (the
// stored row follows the device), and the default stands in while the
// chosen device is gone, until it comes back.
TEST_F(StartupTest, TheListsFollowTheServersDevicesKeepingTheChoiceByName)
{
    struct Device {
        QString name;
        QStringList lines;
        int active; // 1-based
    };
    const Device builtIn{"Built-in", {"Front"}, 1};
    const Device usb{"USB mic", {"Mic", "Line in"}, 1};
    const Device headset{"Headset", {"Headset mic"}, 1};
    const Device monitor{"Monitor", {"Monitor"}, 1};
    // Replaces the fake's whole device set, then emits the change signal that makes the program
    // read the devices again.
    const auto serve = [&](const std::vector<Device>& devices) {
        capture->deviceNames.clear();
        capture->lineNames.clear();
        capture->activeLines.clear();
        for (const Device& d : devices) {
            capture->deviceNames << d.name;
            capture->lineNames.push_back(d.lines);
            capture->activeLines.push_back(d.active);
        }
        emit capture->OnDevicesChange();
    };
    serve({builtIn, usb, monitor});
    Main().FormShow();
    // Picked as a user does: the list's row, then the dialog told.
    setWindow.devices.index = 1;
    Main().SetDialog().cb_rdChange(1);
    setWindow.lines.index = 1; // "Line in"
    Main().SetDialog().cb_rdsonChange(1);

    struct Case {
        const char* what;
        std::vector<Device> devices;
        QString device; // shown and recorded from; empty: none
        QString line;
        // The row stored under [rd] rd after each change.
        int stored;
    } const cases[] = {
        {"a device plugged in before the chosen one", {builtIn, headset, usb, monitor}, "USB mic", "Line in", 2},
        {"the chosen device unplugged: the default stands in", {builtIn, headset, monitor}, "Monitor", "Monitor", 2},
        {"another one unplugged meanwhile", {builtIn, monitor}, "Monitor", "Monitor", 1},
        {"the chosen device back, at another row", {usb, builtIn, monitor}, "USB mic", "Mic", 0},
        {"every device gone", {}, "", "", 0},
        {"the chosen device back alone", {usb}, "USB mic", "Mic", 0},
    };
    // Traced: "USB mic" moves from row 1 to 2 and is kept by name, stored 2. Once it is gone,
    // "Monitor", the last row, stands in and its row is stored. When "USB mic" returns its line is
    // its active one, "Mic", not the earlier "Line in".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serve(c.devices);
        QStringList names;
        for (const Device& d : c.devices)
            names << d.name;
        EXPECT_EQ(setWindow.devices.items, names);
        // value() of -1 gives an empty string, matching the cases where no device or line is
        // selected.
        EXPECT_EQ(setWindow.devices.items.value(setWindow.devices.index), c.device);
        EXPECT_EQ(capture->deviceNames.value(capture->device), c.device) << "what is recorded from";
        EXPECT_EQ(setWindow.lines.items.value(setWindow.lines.index), c.line);
        if (!c.line.isEmpty()) {
            // The component's line is 1-based, hence the -1 to index the names.
            EXPECT_EQ(capture->lineNames[static_cast<std::size_t>(capture->device)].value(capture->line - 1), c.line);
        }
        EXPECT_EQ(SettingsIni(settingsPath()).LoadInt("rd", "rd", -5), c.stored);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

TEST_F(StartupTest, PickingALineMakesItTheSourceAndShowsItsVolume)
{
    capture->deviceNames = {"A"};
    capture->lineNames = {{"Line in", "Mic"}};
    capture->activeLines = {1};
    capture->lineVolumes = {{1, 100}, {2, 70000}};
    Main().FormShow();
    log.Clear();
    Main().SetDialog().cb_rdsonChange(1);
    // A line boosted above the bar's top is shown at the top and keeps its
    // volume: only the user's own move of the bar sets it.
    EXPECT_EQ(
        log.Entries(),
        QStringList({"AudioRecord1.SetLine(2)", "AudioRecord1.SelectLine(true)", "AudioRecord1.GetLineVolume()"}));
    // 70000 is above the bar's top, so the bar shows 66535 while the component keeps 70000.
    EXPECT_EQ(setWindow.volume.position, 66535);
    EXPECT_EQ(capture->lineVolumes[2], 70000);
    // The device's active line is now 2, the picked one.
    EXPECT_EQ(capture->activeLines[0], 2);

    // Moving the bar is what writes the volume to the line in use.
    Main().SetDialog().tb_rdChange(30000);
    EXPECT_EQ(capture->lineVolumes[2], 30000);
}

} // namespace
