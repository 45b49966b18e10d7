// SPDX-License-Identifier: GPL-3.0-or-later
// What a recording publishes to its listeners, in order: a whole recording
// from start to stop, the starts that are refused, and the stops that fail.
#include "engine/OperationError.h"
#include "recording/CapturePump.h"
#include "recording/RecordingSession.h"
#include "tests/support/PublishedChanges.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QDateTime kStart(QDate(2026, 1, 31), QTime(23, 5, 9));

// A recording layer over fakes, started up with its output folder and a
// fixed clock, with a listener of its recording.
struct ListenedRig : RecordingRig {
    ListenedRig()
    {
        dir.Write("troviRecord.ini", "[output]\ndir=" + OutputDir().toUtf8() + "\n");
        StartUp();
        Recording().Now = [] { return kStart; };
        Recording().Events().Subscribe(published);
    }
    QString OutputDir() const { return dir.Path("out"); }
    QString TakePath() const { return OutputDir() + "/31-01--23;05;09.mp3"; }

    PublishedChanges published{log};
};

class RecordingEventsTest : public ::testing::Test, public ListenedRig {
protected:
    void SetUp() override { log.Clear(); }
    // What the listener was told since the log was last cleared.
    QStringList Told() const { return published.Entries(); }
};

TEST_F(RecordingEventsTest, ARecordingPublishesEachChangeAsItHappens)
{
    const QString file = TakePath();
    const QString quoted = "\"" + file + "\"";
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList told;
    } const steps[] = {
        {"start",
         [&] { Recording().StartRecording(); },
         {"RecordingFormat(\"Stereo 128K 44100HZ\")", "RecordingStarted(" + quoted + ")",
          "RecordingFileBegun(" + quoted + ", \"Hand\")"}},
        {"a timer tick: levels, then the position",
         [&] { Pump().AudioRecord1Timer(44100, 120, 32767); },
         {"RecordingLevels(120, 32767)", "RecordingPosition(44100, 1000)"}},
        {"a block written: the file's size",
         [&] {
             dir.Write("out/31-01--23;05;09.mp3", QByteArray(2048, 'x'));
             capture.blocks = {AudioBlock(8, 0.5f)};
             Pump().AudioRecord1EndArrayRecord(1);
         },
         {"RecordingFileSize(2048)"}},
        {"pause", [&] { Recording().ToggleRecordPause(); }, {"RecordingPaused()"}},
        {"resume by the pause button", [&] { Recording().ToggleRecordPause(); }, {"RecordingResumed()"}},
        {"pause again", [&] { Recording().ToggleRecordPause(); }, {"RecordingPaused()"}},
        {"resume by the record button", [&] { Recording().StartRecording(); }, {"RecordingResumed()"}},
        {"the time goes on from the pause",
         [&] { Pump().AudioRecord1Timer(22050, 0, 0); },
         {"RecordingLevels(0, 0)", "RecordingPosition(66150, 1500)"}},
        {"a second start while recording", [&] { Recording().StartRecording(); }, {}},
        {"stop: the file, listed",
         [&] { Recording().StopRecording(); },
         {"RecordingFileDone(" + quoted + ", 0, \"Hand\")", "RecordingStopped(" + quoted + ", true)"}},
        {"stop with nothing open", [&] { Recording().StopRecording(); }, {"RecordingStopped(\"\", false)"}},
    };
    for (const Step& step : steps) {
        log.Clear();
        step.act();
        EXPECT_EQ(Told(), step.told) << step.what;
    }
}

TEST_F(RecordingEventsTest, ChangesArePublishedBetweenTheComponentCallsTheyFollow)
{
    Recording().StartRecording();
    const QStringList entries = log.Entries();
    // Where an entry starting with prefix comes last: the settings dialog's
    // save, before the recording's own set-up, checks the format too.
    const auto at = [&](const QString& prefix) {
        const auto last =
            std::find_if(entries.rbegin(), entries.rend(), [&](const QString& e) { return e.startsWith(prefix); });
        return last == entries.rend() ? qsizetype{-1} : entries.rend() - last - 1;
    };
    // The format is told once the MP3 settings are made, before the codec's
    // check and the file; the start once the file is made, before capture
    // starts.
    ASSERT_GE(at("AudioFile2LameEnc.SetQuality"), 0);
    EXPECT_LT(at("AudioFile2LameEnc.SetQuality"), at("Published.RecordingFormat"));
    EXPECT_LT(at("Published.RecordingFormat"), at("AudioFileWrite.CheckMp3Format"));
    EXPECT_LT(at("AudioFileWrite.CreateForWriting"), at("Published.RecordingStarted"));
    EXPECT_LT(at("Published.RecordingStarted"), at("AudioRecord1.StartCapture"));
    // The stop is told after the file is completed and listed.
    log.Clear();
    Recording().StopRecording();
    EXPECT_EQ(log.Entries().last(), "Published.RecordingStopped(\"" + TakePath() + "\", true)");
}

// Each refusal on a rig of its own, so that none inherits another's file or
// settings.
TEST(RecordingEvents, ARefusedStartPublishesNoStart)
{
    struct Case {
        const char* what;
        std::function<void(RecordingRig&, const QString& take)> arrange;
        QStringList told;
    } const cases[] = {
        {"a playback is open", [](RecordingRig& rig, const QString&) { rig.State().IsPlaying = true; }, {}},
        {"the save dialog is cancelled",
         [](RecordingRig& rig, const QString&) {
             rig.Settings().SaveFlag("output", "name", true);
             rig.SetDialog().LoadSettings();
             rig.dialogs.saveFileName.clear();
         },
         {}},
        // The format shows as soon as it is set up, before the codec's check
        // and the overwrite question.
        {"the codec refuses the format",
         [](RecordingRig& rig, const QString&) { rig.fileWrite.mp3Ok = false; },
         {"RecordingFormat(\"Stereo 128K 44100HZ\")"}},
        {"the overwrite is declined",
         [](RecordingRig& rig, const QString& take) {
             QDir().mkpath(QFileInfo(take).path());
             QFile existing(take);
             ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
             rig.dialogs.answers = {false};
         },
         {"RecordingFormat(\"Stereo 128K 44100HZ\")"}},
    };
    for (const Case& c : cases) {
        ListenedRig rig;
        c.arrange(rig, rig.TakePath());
        rig.log.Clear();
        rig.Recording().StartRecording();
        ASSERT_FALSE(rig.State().IsRecording) << c.what;
        EXPECT_EQ(rig.published.Entries(), c.told) << c.what;
    }
}

// However the stop ends, its listeners learn that the recording is over;
// listed tells whether the file reached the list.
TEST(RecordingEvents, AFailingStopStillPublishesTheStop)
{
    struct Case {
        const char* what;
        const char* failing;
        bool listed;
        bool done; // told complete: listed and tagged
    } const cases[] = {
        {"the file cannot be completed", "AudioFileWrite.CloseFile", false, false},
        {"the tail cannot be written", "AudioFileWrite.WriteBlock", true, true},
        {"the tags cannot be written", "AudioInformation21.WriteTags", true, false},
    };
    for (const Case& c : cases) {
        ListenedRig rig;
        rig.Recording().StartRecording();
        ASSERT_TRUE(rig.State().IsRecording) << c.what;
        rig.capture.remaining = {AudioBlock(8, 0.5f)};
        rig.log.Clear();
        rig.log.failing = {c.failing};
        EXPECT_THROW(rig.Recording().StopRecording(), OperationError) << c.what;
        rig.log.failing.clear();
        const QString file = rig.TakePath();
        QStringList told;
        if (c.done)
            told << QString("RecordingFileDone(\"%1\", 0, \"Hand\")").arg(file);
        told << QString("RecordingStopped(\"%1\", %2)").arg(file, c.listed ? "true" : "false");
        EXPECT_EQ(rig.published.Entries(), told) << c.what;
        EXPECT_FALSE(rig.State().IsRecording) << c.what;
    }
}

// Capture that fails as it starts ends the recording it just started.
TEST_F(RecordingEventsTest, CaptureThatFailsAtOnceStartsAndStops)
{
    capture.errorCode = 3;
    Recording().StartRecording();
    const QString quoted = "\"" + TakePath() + "\"";
    EXPECT_EQ(
        Told(),
        QStringList({"RecordingFormat(\"Stereo 128K 44100HZ\")", "RecordingStarted(" + quoted + ")",
                     "RecordingFileBegun(" + quoted + ", \"Hand\")", "RecordingFileDone(" + quoted + ", 0, \"Hand\")",
                     "RecordingStopped(" + quoted + ", true)"}));
}

} // namespace
