// SPDX-License-Identifier: GPL-3.0-or-later
// The real program while the sound server's devices come and go: a sink
// loaded on the private server appears in the settings dialog's device list
// and leaves it when unloaded, the user's choice staying as it was; a
// recording from a device that goes ends with a message and its file kept.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"
#include "settings/SettingsIni.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace e2e;

bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(20);
    return done();
}

// A sink of the private server that a test plugs in and out, as a USB
// device comes and goes: its monitor is a recording device.
class PluggedSink {
public:
    static constexpr const char* kName = "Vorel-Plugged";
    PluggedSink()
    {
        QByteArray out;
        const QString errors =
            RunTool("pactl",
                    {"load-module", "module-null-sink", "sink_name=vplugged",
                     QStringLiteral("sink_properties=device.description=%1").arg(QLatin1String(kName))},
                    &out);
        m_module = out.trimmed();
        EXPECT_FALSE(m_module.isEmpty()) << errors.toStdString();
    }
    ~PluggedSink() { Unplug(); }
    void Unplug()
    {
        if (!m_module.isEmpty())
            RunTool("pactl", {"unload-module", QString::fromLatin1(m_module)});
        m_module.clear();
    }

private:
    QByteArray m_module;
};

class DevicesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n");
        program = StartProgram(dir.Path("troviRecord.ini"), &dialogs);
        ASSERT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
        devices = program->SettingsWindowWidget().findChild<QComboBox*>("cb_rd");
        lines = program->SettingsWindowWidget().findChild<QComboBox*>("cb_rdson");
        ASSERT_TRUE(devices && lines);
        RunTool("ffmpeg",
                {"-v", "error", "-f", "lavfi", "-i", "sine=frequency=1000:duration=60", "-ac", "2", "-ar", "44100",
                 dir.Path("tone.wav")});
    }
    void TearDown() override
    {
        player.kill();
        player.waitForFinished();
    }
    // A null sink renders nothing, and its monitor records nothing, until
    // something plays into it.
    void PlayInto(const char* sink)
    {
        player.start(
            "paplay",
            {QStringLiteral("--device=%1").arg(QLatin1String(sink)), "--latency-msec=20", dir.Path("tone.wav")});
        ASSERT_TRUE(player.waitForStarted());
        // As long as the other tests give a sink to settle into real time.
        QTest::qWait(2500);
    }
    int Row(const char* device) const
    {
        for (int row = 0; row < devices->count(); ++row) {
            if (devices->itemText(row).contains(QLatin1String(device)))
                return row;
        }
        return -1;
    }
    // Picked as a user does in the dialog's list.
    void Choose(const char* device)
    {
        const int row = Row(device);
        ASSERT_GE(row, 0) << device << " in " << devices->count() << " rows";
        devices->setCurrentIndex(row);
        emit devices->activated(row);
    }
    int StoredRow() const { return SettingsIni(dir.Path("troviRecord.ini")).LoadInt("rd", "rd", -1); }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<RecorderProgram> program;
    QComboBox* devices = nullptr;
    QComboBox* lines = nullptr;
    QProcess player;
};

TEST_F(DevicesEndToEnd, ADevicePluggedInAndOutIsListedAndTheChoiceStays)
{
    Choose("Vorel-Sink-B");
    const QString chosen = devices->currentText();
    {
        PluggedSink plugged;
        ASSERT_TRUE(WaitFor([&] { return Row(PluggedSink::kName) >= 0; }, 5000)) << "not listed while the program runs";
        EXPECT_EQ(devices->currentText(), chosen);
        EXPECT_EQ(StoredRow(), devices->currentIndex());
        EXPECT_GE(lines->currentIndex(), 0);

        plugged.Unplug();
        ASSERT_TRUE(WaitFor([&] { return Row(PluggedSink::kName) < 0; }, 5000)) << "still listed once gone";
    }
    EXPECT_EQ(devices->currentText(), chosen);
    EXPECT_EQ(StoredRow(), devices->currentIndex());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();

    // Still what is recorded from.
    PlayInto("vsink2");
    Click(*program, program->MainWindowWidget(), "recorder");
    ASSERT_TRUE(program->Main().State().IsRecording);
    QTest::qWait(1000);
    Click(*program, program->MainWindowWidget(), "stop");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    EXPECT_EQ(program->ListWindowWidget().lv().Count(), 1);
    const std::vector<float> sound = DecodeWithFfmpeg(program->Main().State().RecordFileName, 2);
    // An idle monitor records exact zeros; the tone's level depends on what
    // the server restored for the player, so any sound counts.
    ASSERT_FALSE(sound.empty());
    EXPECT_GT(*std::max_element(sound.begin(), sound.end()), 0.005f) << "the tone played into the chosen device";
}

TEST_F(DevicesEndToEnd, ARecordingFromADeviceThatGoesEndsWithAMessageAndItsFileKept)
{
    PluggedSink plugged;
    ASSERT_TRUE(WaitFor([&] { return Row(PluggedSink::kName) >= 0; }, 5000));
    Choose(PluggedSink::kName);
    PlayInto("vplugged");
    Click(*program, program->MainWindowWidget(), "recorder");
    ASSERT_TRUE(program->Main().State().IsRecording);
    QTest::qWait(1500);
    plugged.Unplug();
    ASSERT_TRUE(WaitFor([&] { return !program->Main().State().IsRecording; }, 5000));
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join("; ").toStdString();
    EXPECT_TRUE(dialogs.messages.front().contains("no longer available")) << dialogs.messages.front().toStdString();

    const QString file = program->Main().State().RecordFileName;
    EXPECT_EQ(program->ListWindowWidget().lv().Count(), 1);
    const std::vector<float> sound = DecodeWithFfmpeg(file, 2);
    EXPECT_GE(sound.size() / 2, 44100u) << "at least the second recorded before it went";
    // The list moved on to the server's default.
    ASSERT_TRUE(WaitFor([&] { return Row(PluggedSink::kName) < 0; }, 5000));
    EXPECT_EQ(devices->currentIndex(), devices->count() - 1);
}

} // namespace
