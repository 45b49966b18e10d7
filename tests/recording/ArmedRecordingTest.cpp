// SPDX-License-Identifier: GPL-3.0-or-later
// The recording session armed to record by sound, over the fake capture and
// writer: what each burst of sound makes of files, the list and the display.
#include "mainwindow/DisplayTexts.h"
#include "mainwindow/MainObjects.h"
#include "recording/RecordingSession.h"
#include "recording/SoundActivation.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kRate = 44100;
constexpr double kBlockSeconds = 0.3;
const QDateTime kArmedAt(QDate(2026, 3, 14), QTime(9, 0, 0));

class ArmedRecordingTest : public ::testing::Test, public RecordingRig {
protected:
    void Arm(int action, int preroll = 1, const QByteArray& more = {})
    {
        dir.Write("troviRecord.ini",
                  "[output]\nformat=1\ndir=" + OutputDir().toUtf8()
                      + "\n[trigger]\nenable=1\nlevel=-20\nhold=1\npreroll=" + QByteArray::number(preroll)
                      + "\naction=" + QByteArray::number(action) + "\n" + more);
        skin.Add(QString(kRecordArmedName));
        skin.Add(QString(kRecordingLampName));
        Display().BindSkinObjects(skin, nullptr);
        StartUp();
        // Sound left over from a session that stopped belongs to none.
        m_pending.clear();
        fileWrite.channels = 1;
        fileWrite.createsFiles = true;
        Recording().Now = [this] { return kArmedAt.addMSecs(m_capturedMs); };
        Recording().StartRecording();
    }
    // Seconds of a square wave of this peak (0 for silence), captured in
    // blocks of 300 ms as the pump hands them over.
    void Capture(std::initializer_list<std::pair<double, float>> spans)
    {
        for (const auto& [seconds, peak] : spans)
            for (qint64 i = 0; i < std::llround(seconds * kRate); ++i)
                m_pending.push_back(i % 2 ? -peak : peak);
        const auto block = static_cast<size_t>(kBlockSeconds * kRate);
        // Capture ends with the session: nothing comes after its stop.
        while (m_pending.size() >= block && State().IsRecording) {
            capture.blocks = {AudioBlock(m_pending.begin(), m_pending.begin() + block)};
            m_pending.erase(m_pending.begin(), m_pending.begin() + block);
            m_capturedMs += static_cast<qint64>(kBlockSeconds * 1000);
            Pump().AudioRecord1EndArrayRecord(1);
        }
    }
    QString OutputDir() const { return dir.Path("out"); }
    // Frames written into each file, in order of creation.
    std::vector<qint64> WrittenPerFile() const
    {
        std::vector<qint64> frames;
        for (const QString& entry : log.Entries()) {
            if (entry.startsWith("AudioFileWrite.CreateForWriting"))
                frames.push_back(0);
            else if (entry.startsWith("AudioFileWrite.WriteBlock(") && !frames.empty())
                frames.back() += entry.mid(26).chopped(1).toLongLong();
        }
        return frames;
    }

    std::vector<float> m_pending;
    qint64 m_capturedMs = 0;
};

TEST_F(ArmedRecordingTest, ArmingCapturesAndShowsItWithoutWritingAnything)
{
    Arm(1);
    EXPECT_TRUE(State().IsRecording);
    EXPECT_TRUE(State().Armed);
    EXPECT_TRUE(State().ArmedWaiting);
    EXPECT_EQ(log.With("AudioRecord1.StartCapture").size(), 1);
    EXPECT_EQ(log.With("AudioRecord1.SetPcmFormat"), QStringList{"AudioRecord1.SetPcmFormat(44100, 1)"});
    Capture({{3.0, 0.05f}});
    EXPECT_TRUE(log.With("AudioFileWrite.CreateForWriting").isEmpty());
    EXPECT_TRUE(QDir(OutputDir()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(Object("s_filename")->text, kWaitingForSoundText);
    EXPECT_TRUE(Object("rec_armed")->visible);
    EXPECT_FALSE(Object("rec_lamp")->visible);
    // The level bars show the input all the while.
    Pump().AudioRecord1Timer(kRate, 1234, 2345);
    EXPECT_EQ(Display().LevelLeft().Value(), 1234);
    EXPECT_TRUE(Display().LevelLeft().IsVisible());
    EXPECT_EQ(Object("s_time")->text, kResetTimeText);

    // The record and pause keys change nothing while armed.
    Recording().StartRecording();
    Recording().ToggleRecordPause();
    EXPECT_TRUE(State().ArmedWaiting);
    EXPECT_FALSE(State().RecordPaused);

    // Stop disarms: nothing was recorded, nothing is listed.
    log.Clear();
    Recording().StopRecording();
    EXPECT_FALSE(State().IsRecording);
    EXPECT_FALSE(State().Armed);
    EXPECT_EQ(log.With("AudioRecord1.StopCapture").size(), 1);
    EXPECT_TRUE(log.With("AudioFileWrite.WriteBlock").isEmpty());
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_FALSE(Object("rec_armed")->visible);
}

// Two bursts of 0.6 s, 1.5 s apart, with a hold of 1 s and a pre-roll of
// 1 s: what the end of a burst does decides the files.
TEST_F(ArmedRecordingTest, TheEndOfABurstPausesStartsANewFileOrStops)
{
    // Each burst: the pre-roll (1 s of the silence before), the sound, and
    // the hold's tail (1 s, to the end of its 50 ms window).
    const qint64 burst = kRate * 1 + std::llround(0.6 * kRate) + kRate * 1;
    // The second burst's pre-roll reaches back to the first one's end only.
    const qint64 second = std::llround(0.5 * kRate) + std::llround(0.6 * kRate) + kRate * 1;
    const struct {
        int action;
        std::vector<qint64> files;
        int listed;
        bool armedAfter;
    } cases[] = {
        {0, {burst + second}, 0, true},
        {1, {burst, second}, 2, true},
        {2, {burst}, 1, false},
    };
    for (const auto& c : cases) {
        Arm(c.action);
        log.Clear();
        Capture({{2.0, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}});
        EXPECT_EQ(WrittenPerFile(), c.files) << "action " << c.action;
        EXPECT_EQ(entries.Count(), c.listed) << "action " << c.action;
        EXPECT_EQ(State().Armed, c.armedAfter) << "action " << c.action;
        EXPECT_EQ(State().ArmedWaiting, c.armedAfter) << "action " << c.action;
        if (c.armedAfter) {
            EXPECT_TRUE(Object("rec_armed")->visible) << "action " << c.action;
            EXPECT_EQ(Object("s_filename")->text, kWaitingForSoundText) << "action " << c.action;
        }
        Recording().StopRecording();
        EXPECT_EQ(entries.Count(), c.files.size()) << "every file is listed once the session ends";
        entries.Clear();
        for (const QString& name : QDir(OutputDir()).entryList(QDir::Files))
            QFile::remove(OutputDir() + "/" + name);
    }
}

// Each file is named for the moment its first frame was captured; a name
// the user chose is taken by the first burst and numbered for the later
// ones, and nothing is asked about.
TEST_F(ArmedRecordingTest, BurstFilesAreNamedAsRecordingsAndNeverOverwriteAnything)
{
    Arm(1);
    Capture({{2.0, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}});
    Recording().StopRecording();
    // Bursts at 2.0 s and 4.1 s after arming, each with 1 s of pre-roll;
    // the second one's reaches back to 3.6 s only.
    EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting"),
              QStringList({"AudioFileWrite.CreateForWriting(\"" + OutputDir() + "/14-03--09;00;01.wav\", 0)",
                           "AudioFileWrite.CreateForWriting(\"" + OutputDir() + "/14-03--09;00;03.wav\", 0)"}));

    const QString chosen = dir.Path("tape.wav");
    dir.Write("tape.wav", "an earlier take");
    dir.Write("troviRecord.ini", "[output]\nformat=1\nname=1\n[trigger]\nenable=1\nlevel=-20\nhold=1\naction=1\n");
    SetDialog().LoadSettings();
    dialogs.saveFileName = chosen;
    log.Clear();
    Recording().StartRecording();
    Capture({{1.0, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}});
    Recording().StopRecording();
    EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting"),
              QStringList({"AudioFileWrite.CreateForWriting(\"" + dir.Path("tape (2).wav") + "\", 0)",
                           "AudioFileWrite.CreateForWriting(\"" + dir.Path("tape (3).wav") + "\", 0)"}));
    EXPECT_TRUE(log.With("Dialogs.AskYesNo").isEmpty());
    EXPECT_EQ(dir.Read("tape.wav"), "an earlier take");
}

// Each burst is a recording of its own for the limits: one that reaches
// its duration ends there, the rest of its sound let go, and the next
// burst begins a new file (or, where a burst's end stops the session, the
// session ends). A split goes on in a numbered part within the burst.
TEST_F(ArmedRecordingTest, LimitsAndSplitsApplyToEachBurst)
{
    const struct {
        int action;
        QByteArray limits;
        std::vector<qint64> files;
        bool armedAfter;
    } cases[] = {
        {1, "[limit]\nduration=2\n", {2 * kRate, 2 * kRate}, true},
        {0, "[limit]\nduration=2\n", {2 * kRate, 2 * kRate}, true},
        {2, "[limit]\nduration=2\n", {2 * kRate}, false},
        // 1 s pre-roll + 3 s + 1 s hold, then 0.5 s + 0.6 s + 1 s.
        {1, "[limit]\nsplit=2\n", {2 * kRate, 2 * kRate, kRate, 2 * kRate, std::llround(0.1 * kRate)}, true},
    };
    for (const auto& c : cases) {
        Arm(c.action, 1, c.limits);
        log.Clear();
        Capture({{2.0, 0.0f}, {3.0, 0.5f}, {1.5, 0.0f}, {0.6, 0.5f}, {1.5, 0.0f}});
        const std::string what = std::to_string(c.action) + " " + c.limits.constData();
        EXPECT_EQ(WrittenPerFile(), c.files) << what;
        EXPECT_EQ(State().Armed, c.armedAfter) << what;
        EXPECT_EQ(State().ArmedWaiting, c.armedAfter) << what;
        Recording().StopRecording();
        EXPECT_EQ(entries.Count(), c.files.size()) << what;
        entries.Clear();
        for (const QString& name : QDir(OutputDir()).entryList(QDir::Files))
            QFile::remove(OutputDir() + "/" + name);
    }
}

// Out-of-range or unreadable values in the file are brought into range: the
// settings page shows what a recording then uses.
TEST_F(ArmedRecordingTest, ThePageShowsWhatArmingUses)
{
    const struct {
        QByteArray stored;
        int level, hold, preroll, action;
    } cases[] = {
        {"level=-100\nhold=0\npreroll=-3\naction=7", -60, 1, 0, 2},
        {"level=5\nhold=99\npreroll=11\naction=-1", 0, 60, 10, 0},
        {"level=abc\nhold=\npreroll=0x\naction=x", -40, 3, 2, 1},
        {"level=-12\nhold=4\npreroll=7\naction=0", -12, 4, 7, 0},
    };
    for (const auto& c : cases) {
        dir.Write("troviRecord.ini", "[trigger]\nenable=1\n" + c.stored + "\n");
        SetDialog().LoadSettings();
        const SoundActivation::Settings used = SoundActivation::Stored(Settings());
        EXPECT_EQ(used.levelDb, c.level) << c.stored.constData();
        EXPECT_EQ(used.holdSeconds, c.hold) << c.stored.constData();
        EXPECT_EQ(used.prerollSeconds, c.preroll) << c.stored.constData();
        EXPECT_EQ(static_cast<int>(used.action), c.action) << c.stored.constData();
        EXPECT_EQ(setWindow.ud_trigger_level_.position, c.level) << c.stored.constData();
        EXPECT_EQ(setWindow.ud_trigger_hold_.position, c.hold) << c.stored.constData();
        EXPECT_EQ(setWindow.ud_trigger_preroll_.position, c.preroll) << c.stored.constData();
        EXPECT_EQ(setWindow.cb_trigger_action_.index, c.action) << c.stored.constData();
    }
}

} // namespace
