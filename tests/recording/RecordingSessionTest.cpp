// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/RecordingSession.h"
#include "engine/OperationError.h"
#include "recording/CapturePump.h"
#include "recording/OutputNames.h"
#include "settings/OutputDirectory.h"
#include "tests/support/HomeIn.h"
#include "tests/support/RecordingRig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The fixed moment every test gives to the session's Now hook, so each date-and-time name is the
// same on every run. The path form uses semicolons between the time fields (31-01--23;05;09),
// while s_filename shows the same name with colons.
const QDateTime kStart(QDate(2026, 1, 31), QTime(23, 5, 9));

// The calls a recording's start makes to configure the writer and the MP3
// settings: after the settings dialog's save (which ends with its close
// asking the writer IsOpen) up to the recording's own IsOpen.
QStringList SetupCalls(const QStringList& entries)
{
    // The last IsOpen in the log is the recording's own check. The IsOpen before it ends the
    // dialog's save, so the window starts one entry after that.
    const QString isOpen = "AudioFileWrite.IsOpen()";
    const qsizetype end = entries.lastIndexOf(isOpen);
    // If the recording's IsOpen is the only one, the inner lastIndexOf gives -1 and the window
    // starts at 0. If there is no IsOpen at all, end is -1 and the loop below never runs, so the
    // result is empty.
    const qsizetype start = end > 0 ? entries.lastIndexOf(isOpen, end - 1) + 1 : 0;
    QStringList out;
    // Display, dialog and settings entries logged between the two checks are dropped; only writer
    // and encoder configuration remains.
    for (qsizetype i = start; i < end; ++i)
        if (entries[i].startsWith("AudioFileWrite.") || entries[i].startsWith("AudioFile2LameEnc."))
            out << entries[i];
    // An empty list here means either no IsOpen was logged or nothing was configured in between.
    return out;
}

// Inherits RecordingRig, so each test reaches dir, log, dialogs, fileWrite, capture, setWindow,
// entries, State() and Object() directly without a rig member.
class RecordingSessionTest : public ::testing::Test, public RecordingRig {
protected:
    // Order matters: the ini must exist before StartUp reads it, Now must be pinned before any
    // start names a file, and the log is cleared last so start-up calls never appear in a test's
    // expectations.
    void SetUp() override
    {
        // The store holds only the output folder; every other setting takes the dialog's defaults.
        // The folder is not created here: a start has to make it.
        dir.Write("troviRecord.ini", "[output]\ndir=" + OutputDir().toUtf8() + "\n");
        StartUp();
        // Every name a start builds comes from this fixed moment rather than the wall clock.
        Recording().Now = [] { return kStart; };
        log.Clear();
    }
    SettingsIni& Store() { return Settings(); }
    // The component calls of a stop, up to the completed file.
    QStringList AudioCallsUpToClose() const
    {
        // Matches every entry containing "Audio", including the AudioInformation21 tag calls.
        // Cutting after the first CloseFile leaves those tag calls out when they follow the close.
        QStringList calls = log.With("Audio");
        const qsizetype close = calls.indexOf("AudioFileWrite.CloseFile()");
        // With no CloseFile in the log the whole Audio list comes back, so a missing close shows
        // up as a longer list rather than an empty one.
        return close < 0 ? calls : calls.mid(0, close + 1);
    }
    // The settings file as edited from outside, and the dialog showing it,
    // as it does from start-up on: every recording saves the dialog first.
    void UseStore(const QByteArray& ini)
    {
        // Writing the file alone is not enough: the start saves the dialog first, so stale dialog
        // fields would overwrite what was just written unless the dialog is reloaded.
        dir.Write("troviRecord.ini", ini);
        DialogShowsStore();
    }
    // Reloads the dialog from the store; call it after any Store() edit that a following start
    // should honour.
    void DialogShowsStore() { SetDialog().LoadSettings(); }
    // The nested rec/sub path exercises folder creation at start: SetUp does not create it, and
    // some tests create it themselves with mkpath.
    QString OutputDir() const { return dir.Path("rec/sub"); }
};

// One row of the format table: stored ini text in, then the expected configuration calls, the text
// shown in s_mono and the file extension.
struct FormatCase {
    const char* what;
    QByteArray settings; // ini text added to the store
    // The writer and encoder calls expected inside the SetupCalls window, in order.
    QStringList calls;
    const char* shown; // "s_mono"
    // The extension is compared case-sensitively; the OGG rows expect it upper-case.
    const char* extension;
};

TEST_F(RecordingSessionTest, EachFormatIsConfiguredFromTheStoreThenRecorded)
{
    // Each row starts a fresh program on its own store. The mp3 rows show stored indexes being
    // turned into values, for example bitrate=7 giving SetBitrate(64) and "Mono 64K". A format
    // outside the list (9) falls back to mp3.
    const FormatCase cases[] = {
        {"mp3 as the dialog shows an empty store (vbr off)",
         "",
         {"AudioFile2LameEnc.SetSampleRate(44100)", "AudioFile2LameEnc.SetBitrate(128)",
          "AudioFile2LameEnc.SetChannels(2)", "AudioFile2LameEnc.SetQuality(9)",
          "AudioFileWrite.CheckMp3Format(44100, 128, 2)", "AudioFileWrite.SetRo3Zavoder()"},
         "Stereo 128K 44100HZ",
         ".mp3"},
        {"mp3 vbr",
         "[mp3]\nenable vbr=1\nvbr bitrate=13\nvbr quality=4\n",
         {"AudioFile2LameEnc.SetSampleRate(44100)", "AudioFile2LameEnc.SetBitrate(128)",
          "AudioFile2LameEnc.SetChannels(2)", "AudioFile2LameEnc.SetQuality(9)", "AudioFile2LameEnc.SetVbrBitrate(192)",
          "AudioFile2LameEnc.SetVbrQuality(4)", "AudioFileWrite.CheckMp3Format(44100, 128, 2)",
          "AudioFileWrite.SetRo3Zavoder()"},
         "Stereo 128K 44100HZ",
         ".mp3"},
        {"mp3 cbr mono 22050",
         "[mp3]\nfrequency=5\nbitrate=7\nchannel=0\nquality=2\nenable vbr=0\n",
         {"AudioFile2LameEnc.SetSampleRate(22050)", "AudioFile2LameEnc.SetBitrate(64)",
          "AudioFile2LameEnc.SetChannels(1)", "AudioFile2LameEnc.SetQuality(2)",
          "AudioFileWrite.CheckMp3Format(22050, 64, 1)", "AudioFileWrite.SetRo3Zavoder()"},
         "Mono 64K 22050HZ",
         ".mp3"},
        {"wav mode 0",
         "[output]\nformat=1\n",
         {"AudioFileWrite.SetWavFormat(44100, 2, 16)"},
         "stereo 16B 44100HZ",
         ".wav"},
        {"wav mode 1 records speech at 8000 Hz",
         "[output]\nformat=1\n[wav]\nmode=1\n",
         {"AudioFileWrite.SetWavFormat(8000, 1, 4)"},
         "Mono 4B 8000HZ",
         ".wav"},
        {"wav custom",
         "[output]\nformat=1\n[wav]\nmode=2\nfrequency=1\nchannel=0\nbit=4\n",
         {"AudioFileWrite.SetWavFormat(8000, 1, 8)"},
         "Mono 8B 8000HZ",
         ".wav"},
        {"wav custom defaults",
         "[output]\nformat=1\n[wav]\nmode=2\n",
         {"AudioFileWrite.SetWavFormat(44100, 2, 3)"},
         "Stereo 3B 44100HZ",
         ".wav"},
        {"wma default row",
         "[output]\nformat=2\n",
         {"AudioFileWrite.SetWmaProfile(10)"},
         " 44KHz, 128K, Stereo, CBR",
         ".wma"},
        {"wma quality row keeps its text",
         "[output]\nformat=2\n[wma]\nformat=40\n",
         {"AudioFileWrite.SetWmaProfile(41)"},
         " 44KHz, Stereo, VBR Quality 98",
         ".wma"},
        {"ogg bitrate mode",
         "[output]\nformat=3\n[ogg]\nmin bitrate=7\nmax bitrate=13\nenable quality=0\n",
         {"AudioFileWrite.CheckOggFormat(44100, 2, 64, 64, 192)",
          "AudioFileWrite.SetOggFormat(44100, 2, 64, 64, 192, -1)"},
         "Stereo 64K 44100HZ",
         ".OGG"},
        {"ogg quality mode",
         "[output]\nformat=3\n[ogg]\nenable quality=1\nquality=450\nchannel=0\n",
         {"AudioFileWrite.SetOggFormat(44100, 1, 128, 128, 128, 450)"},
         "Mono 450Q 44100HZ",
         ".OGG"},
        {"raw pcm: the row is the encoding",
         "[output]\nformat=4\n",
         {"AudioFileWrite.SetRawFormat(0, 44100, 2, 16)"},
         "Stereo 16B 44100HZ",
         ".raw"},
        {"raw 24 bits ulaw",
         "[output]\nformat=4\n[raw]\nformat=2\nb=6\nf=1\nc=0\n",
         {"AudioFileWrite.SetRawFormat(2, 8000, 1, 24)"},
         "Mono 24B 8000HZ",
         ".raw"},
        {"raw 32 bits",
         "[output]\nformat=4\n[raw]\nb=7\n",
         {"AudioFileWrite.SetRawFormat(0, 44100, 2, 32)"},
         "Stereo 32B 44100HZ",
         ".raw"},
        {"format outside the list records mp3",
         "[output]\nformat=9\n[mp3]\nenable vbr=0\n",
         {"AudioFile2LameEnc.SetSampleRate(44100)", "AudioFile2LameEnc.SetBitrate(128)",
          "AudioFile2LameEnc.SetChannels(2)", "AudioFile2LameEnc.SetQuality(9)",
          "AudioFileWrite.CheckMp3Format(44100, 128, 2)", "AudioFileWrite.SetRo3Zavoder()"},
         "Stereo 128K 44100HZ",
         ".mp3"},
    };
    // A rig per row instead of the fixture's, so each case's settings are read at its own
    // start-up. The fixture's store and dialog stay untouched.
    for (const FormatCase& c : cases) {
        RecordingRig rig;
        // The row's text comes first and a second [output] section carrying dir follows. Rows that
        // already have an [output] section therefore rely on both sections' keys being read.
        rig.dir.Write("troviRecord.ini", c.settings + "[output]\ndir=" + rig.dir.Path("out").toUtf8() + "\n");
        rig.StartUp();
        rig.Recording().Now = [] { return kStart; };
        rig.log.Clear();
        // A default start with no pause in progress, so it runs the full configure-then-create
        // path.
        rig.Recording().StartRecording();

        // Only the configuration between the dialog's save and the recording's IsOpen is compared,
        // so dialog saving and display updates cannot make a row fail.
        EXPECT_EQ(SetupCalls(rig.log.Entries()), c.calls) << c.what;
        EXPECT_EQ(rig.Object("s_mono")->text, c.shown) << c.what;
        // The file name uses semicolons, while the displayed name on the next check uses colons
        // for the same time.
        const QString path = rig.dir.Path("out") + "/31-01--23;05;09" + c.extension;
        EXPECT_EQ(rig.State().RecordFileName, path) << c.what;
        EXPECT_EQ(rig.Object("s_filename")->text, QString("31-01--23:05:09") + c.extension) << c.what;

        // From the recording's own IsOpen onward: creating the file, reading its PCM format,
        // setting up capture and checking capture's error code.
        const QStringList tail = rig.log.Entries().mid(rig.log.Entries().lastIndexOf("AudioFileWrite.IsOpen()"));
        // The capture format is 44100 Hz, 2 channels for every row, even mono 22050 mp3 or 8000 Hz
        // wav. The block size agrees with 300 × 44100 / 1000 = 13230.
        const QStringList expectedTail = {
            "AudioFileWrite.IsOpen()",
            "AudioFileWrite.CreateForWriting(\"" + path + "\", 0)",
            "AudioFileWrite.GetPcmFormatFirst()",
            "AudioFileWrite.GetPcmFormatSecond()",
            "AudioRecord1.SetPcmFormat(44100, 2)",
            "AudioRecord1.DurationToSamples(300)",
            "AudioRecord1.SetBlockSize(13230)",
            "AudioRecord1.StartCapture()",
            "AudioRecord1.GetErrorCode()",
        };
        // Display updates interleaved with the capture setup are dropped so the expected list
        // holds only component calls.
        QStringList tailWithoutDisplay;
        for (const QString& e : tail)
            if (e.startsWith("Audio"))
                tailWithoutDisplay << e;
        EXPECT_EQ(tailWithoutDisplay, expectedTail) << c.what;
        EXPECT_TRUE(rig.State().IsRecording) << c.what;
        // The start created the output folder, which did not exist when the rig started.
        EXPECT_TRUE(QDir(rig.dir.Path("out")).exists()) << c.what;
    }
}

// Makes the writer reject mp3 or ogg and checks that both the dialog's save and the start refuse.
// The settings file is left byte-for-byte as it was, and nothing is created or captured.
TEST_F(RecordingSessionTest, RefusedFormatsCreateNoFileAndStayIdle)
{
    // mp3Ok and oggOk are copied into fileWrite to choose which format check fails. shown is the
    // s_mono text expected afterwards.
    struct Case {
        const char* what;
        QByteArray settings;
        bool mp3Ok, oggOk;
        const char* format;
        const char* shown;
    } const cases[] = {
        {"mp3", "", false, true, "MP3", "Stereo 128K 44100HZ"},
        {"ogg", "[output]\nformat=3\n[ogg]\nenable quality=0\n", true, false, "OGG", "before"},
    };
    for (const Case& c : cases) {
        // The fixture is shared across the loop, so the log, the messages and s_mono are reset for
        // each case.
        log.Clear();
        dialogs.messages.clear();
        Object("s_mono")->text = "before";
        fileWrite.mp3Ok = c.mp3Ok;
        fileWrite.oggOk = c.oggOk;
        // Goes through UseStore so the dialog shows the stored choice; otherwise the dialog's own
        // defaults would be what gets checked.
        UseStore(c.settings + "[output]\ndir=" + OutputDir().toUtf8() + "\n");
        // Snapshot taken after the dialog was loaded, so the comparison below proves the refused
        // save wrote nothing.
        const QByteArray stored = dir.Read("troviRecord.ini");
        Recording().StartRecording();
        // The dialog refuses first and saves nothing; the recording then
        // refuses the stored choice itself.
        const QString format = c.format;
        // Two messages in this order: the dialog's longer explanation first, then the recording's
        // short refusal.
        EXPECT_EQ(dialogs.messages,
                  QStringList({"This " + format
                                   + " format is not supported. \rYou have set too high frequency and too "
                                     "low bitrate or otherwise. \rPlease adjust the frequency or bitrate.",
                               "This " + format + " format is not supported."}))
            << c.what;
        EXPECT_EQ(dir.Read("troviRecord.ini"), stored) << c.what;
        EXPECT_TRUE(log.With("AudioFileWrite.CreateForWriting").isEmpty()) << c.what;
        EXPECT_TRUE(log.With("AudioRecord1.StartCapture").isEmpty()) << c.what;
        EXPECT_FALSE(State().IsRecording) << c.what;
        EXPECT_EQ(Object("s_mono")->text, c.shown) << c.what;
    }
}

TEST_F(RecordingSessionTest, ApplySettingsRunsBeforeANewRecordingOnly)
{
    // The user picked 64 kbit/s in the dialog without pressing "ok".
    setWindow.cb_mp3_bitrate_.index = 7;
    // A new recording saves the dialog before reading its settings, so the unsaved index reaches
    // both the store and the encoder.
    Recording().StartRecording();
    EXPECT_EQ(Store().LoadInt("mp3", "bitrate", -1), 7);
    EXPECT_EQ(log.With("AudioFile2LameEnc.SetBitrate"), QStringList{"AudioFile2LameEnc.SetBitrate(64)"});

    // A resumed recording saves nothing.
    Recording().ToggleRecordPause();
    setWindow.cb_mp3_bitrate_.index = 3;
    log.Clear();
    // A resume only restarts capture: no save, no configuration and no file creation, so index 3
    // never reaches the store.
    Recording().StartRecording();
    EXPECT_EQ(log.Entries(), QStringList{"AudioRecord1.StartCapture()"});
    EXPECT_EQ(Store().LoadInt("mp3", "bitrate", -1), 7);
}

TEST_F(RecordingSessionTest, AFailingSettingsWriteIsShownAndTheRecordingStillStarts)
{
    // Redirects the home folder for this scope, so the default output directory (checked at 276)
    // lands under the test's directory.
    HomeIn home(dir.Path("home"));
    // A settings path that is a directory can be written by nobody, root
    // included; it reads as a store without keys.
    QFile::remove(settingsPath());
    // Both reading and writing of the settings now fail, so the start must fall back to defaults.
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    Recording().StartRecording();
    // Said plainly: the recording is not what the user set, and why.
    const QString told = "The settings file " + settingsPath()
        + " cannot be read (it is a folder); recording with the defaults: MP3 into " + DefaultOutputDirectory()
        + ".\nUnable to write to troviRecord.ini";
    EXPECT_EQ(dialogs.messages, QStringList{told});
    EXPECT_TRUE(State().IsRecording);
    // The recording falls back to MP3 and the default output directory, named from the fixed start
    // time.
    EXPECT_EQ(State().RecordFileName, DefaultOutputDirectory() + "/31-01--23;05;09.mp3");
    EXPECT_TRUE(State().RecordFileName.startsWith(dir.Path("home")));
    EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), 1);
    // The message comes once capture runs: the box does not hold up the start.
    const int started = log.IndexOf("AudioRecord1.StartCapture()");
    ASSERT_GE(started, 0);
    // The information box is logged after StartCapture, so waiting on it never delays the capture.
    EXPECT_GT(log.IndexOf("Dialogs.ShowInformation(\"" + told + "\")"), started);
}

// A start asked for while the first one waits in its save dialog or its
// overwrite question (the hot key, the schedule, a click) is ignored: a
// second recording inside the first would share its file.
TEST_F(RecordingSessionTest, AStartInsideAStartIsIgnored)
{
    // An existing file at the default name makes the date-and-time case ask the overwrite
    // question, which is where the nested start is tried.
    QDir().mkpath(OutputDir());
    QFile existing(OutputDir() + "/31-01--23;05;09.mp3");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const struct {
        const char* what;
        bool customName;
        const char* dialog;
    } cases[] = {
        {"inside the overwrite question", false, "Dialogs.AskYesNo"},
        {"inside the save dialog", true, "Dialogs.GetSaveFileName"},
    };
    for (const auto& c : cases) {
        // Ends the previous iteration's recording so each case begins idle.
        Recording().StopRecording();
        Store().SaveFlag("output", "name", c.customName);
        DialogShowsStore();
        // With custom names the save dialog returns this path; take.mp3 does not exist, so no
        // overwrite question follows.
        dialogs.saveFileName = OutputDir() + "/take.mp3";
        int inner = 0;
        // Runs while the dialog is open: a second StartRecording arriving in the middle of the
        // first one.
        dialogs.whileOpen = [&] {
            ++inner;
            Recording().StartRecording();
        };
        log.Clear();
        Recording().StartRecording();
        // The hook ran exactly once, so the nested call really happened inside the open dialog.
        EXPECT_EQ(inner, 1) << c.what;
        EXPECT_EQ(log.With(c.dialog).size(), 1) << c.what;
        if (c.customName) {
            EXPECT_EQ(dialogs.openedIn, OutputDir()) << "the save dialog opens in the output folder";
        }
        // One create and one capture start: the nested call added neither a second file nor a
        // second capture.
        EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), 1) << c.what;
        EXPECT_EQ(log.With("AudioRecord1.StartCapture").size(), 1) << c.what;
        EXPECT_TRUE(State().IsRecording) << c.what;
    }
    // Once the start is over, the next one is heard again.
    Recording().StopRecording();
    log.Clear();
    Recording().StartRecording();
    EXPECT_TRUE(State().IsRecording);
}

// "Yes" stands for the file that was asked about: one written to or
// replaced while the question was open (a second copy of the program
// recording into the same name) is asked about again as it now is.
TEST_F(RecordingSessionTest, YesOverwritesOnlyTheFileThatWasAskedAbout)
{
    QDir().mkpath(OutputDir());
    const QString path = OutputDir() + "/31-01--23;05;09.mp3";
    // Appends rather than truncates, so a write made while the question is open changes the file's
    // size.
    auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        file.write(bytes);
    };
    // meanwhile runs while the question is open. answers holds one reply for each question asked,
    // and questions and records are the expected outcome.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::deque<bool> answers;
        int questions;
        bool records;
    } cases[] = {
        {"unchanged: one question", [] {}, {true}, 1, true},
        {"written to meanwhile: asked again, Yes", [&] { write("another recording's audio"); }, {true, true}, 2, true},
        {"written to meanwhile: asked again, No", [&] { write("another recording's audio"); }, {true, false}, 2, false},
        {"replaced meanwhile: asked again",
         [&] {
             QFile::remove(path);
             write("a new file of another size");
         },
         {true, true},
         2,
         true},
        {"removed meanwhile: nothing left to ask about", [&] { QFile::remove(path); }, {true}, 1, true},
    };
    for (const auto& c : cases) {
        // Each case starts idle with a fresh file holding a known content, so only the meanwhile
        // step changes it.
        Recording().StopRecording();
        QFile::remove(path);
        write("the first file");
        dialogs.answers = c.answers;
        dialogs.whileOpen = c.meanwhile;
        log.Clear();
        // Starts with the date-and-time name, which matches the file just written, so the first
        // question is always asked.
        Recording().StartRecording();
        EXPECT_EQ(log.With("Dialogs.AskYesNo").size(), c.questions) << c.what;
        EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), c.records ? 1 : 0) << c.what;
        EXPECT_EQ(State().IsRecording, c.records) << c.what;
    }
}

// The store keeps texts up to its limit and cuts longer ones: a folder that
// comes back at the limit may not be the one the user chose, so nothing is
// made in it.
TEST_F(RecordingSessionTest, AnOutputFolderAtTheStoresTextLimitEndsTheStart)
{
    const QString message = "The output folder's path is too long for the settings to keep (2047 characters or more). "
                            "Please choose a folder with a shorter path in the settings.";
    // Made of 200-character folder names under the test's directory.
    auto folderOfLength = [this](int length) {
        QString path = dir.Path("long");
        while (path.size() < length)
            path += "/" + QString(std::min<qsizetype>(200, length - path.size() - 1), QLatin1Char('d'));
        return path;
    };
    const struct {
        int length;
        bool records;
    } cases[] = {{2046, true}, {2047, false}, {3000, false}};
    for (const auto& c : cases) {
        Recording().StopRecording();
        // Removes the previous case's folders, so the existence check below tells whether this
        // start made any.
        QDir(dir.Path("long")).removeRecursively();
        const QString folder = folderOfLength(c.length);
        ASSERT_EQ(folder.size(), c.length);
        // Typed into the dialog's folder field; the start's save carries it into the store.
        setWindow.ed_dir_.text = folder;
        dialogs.messages.clear();
        log.Clear();
        Recording().StartRecording();
        EXPECT_EQ(State().IsRecording, c.records) << c.length;
        EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), c.records ? 1 : 0) << c.length;
        EXPECT_EQ(dialogs.messages, c.records ? QStringList() : QStringList{message}) << c.length;
        // Nothing was made for a refused start, not even the folders.
        EXPECT_EQ(QDir(dir.Path("long")).exists(), c.records) << c.length;
    }
}

TEST_F(RecordingSessionTest, CustomNamesComeFromTheSaveDialog)
{
    // With custom names on, a start by hand asks the save dialog for a file name.
    Store().SaveFlag("output", "name", true);
    DialogShowsStore();
    struct Case {
        const char* chosen;
        int format;
        const char* filter;
        const char* expected;
    } const cases[] = {
        {"/music/take", 0, "MP3 files (*.mp3)|*.mp3|", "/music/take.mp3"},
        {"/music/take.mp3", 0, "MP3 files (*.mp3)|*.mp3|", "/music/take.mp3"},
        {"/music/take.MP3", 0, "MP3 files (*.mp3)|*.mp3|", "/music/take.MP3"},
        {"/music/take.ogg", 3, "OGG files (*.OGG)|*.OGG|", "/music/take.ogg"},
        {"/music/take.mp3", 1, "WAV files (*.wav)|*.wav|", "/music/take.mp3.wav"},
    };
    for (const auto& c : cases) {
        // Stops the previous row's recording so each row starts a fresh recording that consults
        // the dialog.
        Recording().StopRecording();
        log.Clear();
        // The format is changed in the store, then shown in the dialog so the start's save keeps
        // it.
        Store().SaveInt("output", "format", c.format);
        DialogShowsStore();
        dialogs.saveFileName = c.chosen;
        Recording().StartRecording();
        // The filter passed to the dialog follows the chosen format, and the save dialog is asked
        // once per start.
        EXPECT_EQ(log.With("Dialogs.GetSaveFileName"),
                  QStringList{QString("Dialogs.GetSaveFileName(\"") + c.filter + "\")"});
        EXPECT_EQ(State().RecordFileName, c.expected);
        EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting"),
                  QStringList{QString("AudioFileWrite.CreateForWriting(\"") + c.expected + "\", 0)"});
    }

    // Under a custom name OGG defaults to quality mode; RAW keeps its row.
    Recording().StopRecording();
    log.Clear();
    Store().SaveInt("output", "format", 3);
    DialogShowsStore();
    // No extension is given, so one is added as in the first row; only the OGG settings are
    // checked here.
    dialogs.saveFileName = "/music/q";
    Recording().StartRecording();
    EXPECT_EQ(log.With("AudioFileWrite.SetOggFormat"),
              QStringList{"AudioFileWrite.SetOggFormat(44100, 2, 128, 128, 128, 300)"});
    Recording().StopRecording();
    log.Clear();
    Store().SaveInt("output", "format", 4);
    DialogShowsStore();
    Recording().StartRecording();
    EXPECT_EQ(log.With("AudioFileWrite.SetRawFormat"), QStringList{"AudioFileWrite.SetRawFormat(0, 44100, 2, 16)"});

    // A cancelled dialog changes nothing.
    Recording().StopRecording();
    log.Clear();
    // An empty name from the save dialog counts as a cancel.
    dialogs.saveFileName.clear();
    const QString before = State().RecordFileName;
    Recording().StartRecording();
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(State().RecordFileName, before);
    // No writer setup ran at all, so the cancel happens before any format is configured.
    EXPECT_TRUE(log.With("AudioFileWrite.Set").isEmpty());
}

// Nobody is there to name an unattended recording: a scheduled start, and
// a scheduled arming, with custom names chosen take the date-and-time name
// and never open the save dialog.
TEST_F(RecordingSessionTest, AScheduledStartNeverWaitsForAName)
{
    // Covers both trigger settings, so the rule-started path skips the save dialog whether or not
    // the trigger is enabled.
    for (const char* trigger : {"0", "1"}) {
        SCOPED_TRACE(trigger);
        Recording().StopRecording();
        UseStore("[output]\nname=1\nformat=1\ndir=" + OutputDir().toUtf8() + "\n[trigger]\nenable=" + trigger + "\n");
        log.Clear();
        dialogs.saveFileName = "/music/nobody-chose-this";
        // Started by the rule rather than by hand; the name the dialog would return is never used.
        Recording().StartRecording(RecordingSession::StartedBy::Rule);
        // No dialog of any kind is logged: no save dialog and no overwrite question.
        EXPECT_TRUE(log.With("Dialogs.").isEmpty());
        EXPECT_TRUE(State().IsRecording);
        EXPECT_EQ(State().RecordFileName, OutputDir() + "/" + DateTimeFileName(kStart) + ".wav");
    }
    // By hand the user still names it.
    Recording().StopRecording();
    // The same store without a trigger section; the following start by hand uses the save dialog's
    // name.
    UseStore("[output]\nname=1\nformat=1\ndir=" + OutputDir().toUtf8() + "\n");
    Recording().StartRecording();
    // By hand the dialog's name is used, and the WAV extension is appended to it.
    EXPECT_EQ(State().RecordFileName, "/music/nobody-chose-this.wav");
}

// Something other than a plain writable file at the name: a link is asked
// about as a link and replaced itself, never followed; a read-only file, a
// folder, a named pipe or a socket is refused before anything opens it.
TEST_F(RecordingSessionTest, WhatHoldsTheNameIsNamedAndOnlyALinkOrAFileIsReplaced)
{
    QDir().mkpath(OutputDir());
    const QString path = OutputDir() + "/31-01--23;05;09.mp3";
    // A read-only file outside the output folder, used as a link target whose contents and
    // permissions must stay as they are.
    const QString target = dir.Path("kept.mp3");
    dir.Write("kept.mp3", "someone else's file");
    const QFileDevice::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(target, readOnly);
    // Binding creates the socket file at the path, and closing the descriptor leaves that file in
    // place. The name is cut one short of sun_path so the zero-filled address keeps its
    // terminator.
    auto bindSocket = [](const QString& at) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(at);
        std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    };
    const struct {
        const char* what;
        std::function<bool()> make;
        // An empty question means the case is expected to be refused with the refusal text instead
        // of asked about.
        QString question; // empty: refused with `refusal`, nothing asked
        QString refusal;
    } cases[] = {
        {"a link to a read-only file", [&] { return QFile::link(target, path); },
         "31-01--23;05;09.mp3 is a link to " + target
             + ". Replace the link with the new recording? The file it points to stays as it is.",
         ""},
        {"a link to nothing", [&] { return QFile::link(dir.Path("gone.mp3"), path); },
         "31-01--23;05;09.mp3 is a link to " + dir.Path("gone.mp3")
             + ". Replace the link with the new recording? The file it points to stays as it is.",
         ""},
        {"a read-only file",
         [&] {
             dir.Write("rec/sub/31-01--23;05;09.mp3", "a read-only recording");
             return QFile::setPermissions(path, readOnly);
         },
         "",
         "31-01--23;05;09.mp3 is read-only, so it was not overwritten. Please choose another name, or make the "
         "file writable first."},
        {"a folder", [&] { return QDir().mkdir(path); }, "",
         "Cannot record into 31-01--23;05;09.mp3: it is a folder, not a file. Please choose another name."},
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }, "",
         "Cannot record into 31-01--23;05;09.mp3: it is a named pipe, not a file. Please choose another name."},
        {"a socket", [&] { return bindSocket(path); }, "",
         "Cannot record into 31-01--23;05;09.mp3: it is a socket, not a file. Please choose another name."},
    };
    for (const auto& c : cases) {
        Recording().StopRecording();
        // Restores write permission so the previous read-only file can be removed. rmdir clears
        // the folder case; whichever step does not apply simply fails.
        QFile::setPermissions(path, QFile::WriteOwner | QFile::ReadOwner);
        QFile::remove(path);
        QDir().rmdir(path);
        // Puts the case's kind of entry at the recording's name; the test cannot go on if that
        // fails.
        ASSERT_TRUE(c.make()) << c.what;
        // Yes is ready in case a question is asked; refused cases never read it.
        dialogs.answers = {true};
        log.Clear();
        Recording().StartRecording();
        // Only the link cases ask a question; every other kind is refused outright.
        const bool replaced = !c.question.isEmpty();
        EXPECT_EQ(log.With("Dialogs.AskYesNo"),
                  replaced ? QStringList{"Dialogs.AskYesNo(\"" + c.question + "\")"} : QStringList{})
            << c.what;
        EXPECT_EQ(log.With("Dialogs.ShowInformation"),
                  replaced ? QStringList{} : QStringList{"Dialogs.ShowInformation(\"" + c.refusal + "\")"})
            << c.what;
        EXPECT_EQ(State().IsRecording, replaced) << c.what;
        EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), replaced ? 1 : 0) << c.what;
        // Replacing took the link away, not what it points to; a refusal
        // left the name as it was.
        EXPECT_EQ(QFileInfo(path).isSymLink() || QFileInfo::exists(path), !replaced) << c.what;
        EXPECT_EQ(dir.Read("kept.mp3"), "someone else's file") << c.what;
        // The user bits depend on the running process's access, so they are masked out and only
        // the owner, group and other bits are compared.
        EXPECT_EQ(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), readOnly)
            << c.what;
    }
}

// The name taken between the look and the creation (another copy of the
// program recording in the same second) counts as taken: by hand the user
// is asked; a scheduled recording takes the next free number. Either way
// the other program's file keeps its contents.
TEST_F(RecordingSessionTest, ANameTakenJustBeforeTheCreationIsNeverShared)
{
    QDir().mkpath(OutputDir());
    const QString path = OutputDir() + "/31-01--23;05;09.mp3";
    // Makes a beforeCreate hook that checks the creation targets the expected name, then writes
    // another program's file there just before the create.
    auto takenBy = [this](const QString& name) {
        return [this, name](const QString& at) {
            ASSERT_EQ(at, OutputDir() + "/" + name);
            dir.Write("rec/sub/" + name, "another program's recording");
        };
    };
    struct Case {
        const char* what;
        RecordingSession::StartedBy by;
        std::deque<bool> answers;
        QStringList alreadyThere;
        QString taken;    // the name taken meanwhile
        QString recorded; // empty: nothing recorded
        int questions;
    };
    using By = RecordingSession::StartedBy;
    // Rows: by hand, a name taken at the last moment is asked about. By the schedule it moves to
    // the next free number, so after the unnumbered name and (2) exist and (3) is taken meanwhile,
    // the recording gets (4).
    const Case cases[] = {
        {"by hand, Yes", By::Hand, {true}, {}, "31-01--23;05;09.mp3", path, 1},
        {"by hand, No", By::Hand, {false}, {}, "31-01--23;05;09.mp3", "", 1},
        {"by the schedule", By::Rule, {}, {}, "31-01--23;05;09.mp3", OutputDir() + "/31-01--23;05;09 (2).mp3", 0},
        {"by the schedule, after two taken names",
         By::Rule,
         {},
         {"31-01--23;05;09.mp3", "31-01--23;05;09 (2).mp3"},
         "31-01--23;05;09 (3).mp3",
         OutputDir() + "/31-01--23;05;09 (4).mp3",
         0},
    };
    for (const Case& c : cases) {
        Recording().StopRecording();
        // Clears every file left by the previous row so only this row's earlier recordings are
        // present.
        for (const QString& name : QDir(OutputDir()).entryList(QDir::Files))
            QFile::remove(OutputDir() + "/" + name);
        for (const QString& name : c.alreadyThere)
            dir.Write("rec/sub/" + name, "an earlier recording");
        dialogs.answers = c.answers;
        // Arms the hook for this row's last-moment name.
        fileWrite.beforeCreate = takenBy(c.taken);
        log.Clear();
        Recording().StartRecording(c.by);
        EXPECT_EQ(log.With("Dialogs.AskYesNo").size(), c.questions) << c.what;
        EXPECT_EQ(State().IsRecording, !c.recorded.isEmpty()) << c.what;
        if (!c.recorded.isEmpty()) {
            EXPECT_EQ(State().RecordFileName, c.recorded) << c.what;
        }
        // Earlier recordings that already held names are never touched.
        for (const QString& name : c.alreadyThere)
            EXPECT_EQ(dir.Read("rec/sub/" + name), "an earlier recording") << c.what;
        // Only "by hand, Yes" records into the taken name itself; in every other row that file
        // keeps the other program's contents.
        if (c.recorded != OutputDir() + "/" + c.taken) {
            EXPECT_EQ(dir.Read("rec/sub/" + c.taken), "another program's recording") << c.what;
        }
    }
}

TEST_F(RecordingSessionTest, AnExistingFileAsksBeforeItIsOverwritten)
{
    QDir().mkpath(OutputDir());
    const QString path = OutputDir() + "/31-01--23;05;09.mp3";
    QFile existing(path);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    dialogs.answers = {false};
    // A non-zero base shows that a declined start resets the sample base to 0.
    State().SampleBase = 77;
    Recording().StartRecording();
    EXPECT_EQ(log.With("Dialogs.AskYesNo"),
              QStringList{"Dialogs.AskYesNo(\"31-01--23;05;09.mp3File has existed. Overwrite?\")"});
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(State().SampleBase, 0);
    EXPECT_TRUE(log.With("AudioFileWrite.CreateForWriting").isEmpty());
    // The format text was updated before the question, so it stays even though the start was
    // declined.
    EXPECT_EQ(Object("s_mono")->text, "Stereo 128K 44100HZ");

    log.Clear();
    dialogs.answers = {true};
    // The same file again, now with Yes: the file is created and recording begins.
    Recording().StartRecording();
    EXPECT_EQ(log.With("AudioFileWrite.CreateForWriting").size(), 1);
    EXPECT_TRUE(State().IsRecording);
}

TEST_F(RecordingSessionTest, StartWhileBusyAndThePausePath)
{
    // Playback open: refused with a message.
    State().IsPlaying = true;
    Recording().StartRecording();
    EXPECT_EQ(dialogs.messages, QStringList{"Please stop playing first."});
    EXPECT_FALSE(State().IsRecording);
    State().IsPlaying = false;

    Recording().StartRecording();
    ASSERT_TRUE(State().IsRecording);
    log.Clear();
    // A second start while recording logs nothing at all.
    Recording().StartRecording(); // recording: nothing at all
    EXPECT_TRUE(log.Entries().isEmpty());

    // Pause at 441000 samples, resume, then 44100 more.
    Pump().AudioRecord1Timer(441000, 0, 0);
    Recording().ToggleRecordPause();
    EXPECT_TRUE(State().RecordPaused);
    // The pause keeps the count reached so far as the base for the resumed capture.
    EXPECT_EQ(State().SampleBase, 441000);
    EXPECT_EQ(log.Entries().last(), "AudioRecord1.StopCapture()");
    log.Clear();
    // A start while paused is a resume, so only capture restarts.
    Recording().StartRecording(); // resumes without reading settings
    EXPECT_EQ(log.Entries(), QStringList{"AudioRecord1.StartCapture()"});
    EXPECT_FALSE(State().RecordPaused);
    Pump().AudioRecord1Timer(44100, 0, 0);
    // 441000 + 44100 = 485100 samples. At 44100 Hz that is 11 seconds, which is what s_time shows.
    EXPECT_EQ(State().SampleCount, 485100);
    EXPECT_EQ(Object("s_time")->text, "00:00:11");
}

TEST_F(RecordingSessionTest, StopFromEveryState)
{
    struct Case {
        const char* what;
        bool recording, paused, handsOver;
    } const cases[] = {
        {"idle", false, false, false},
        {"recording", true, false, true},
        {"paused", true, true, true},
    };
    for (const Case& c : cases) {
        log.Clear();
        entries.Clear();
        // An existing selected row shows that the finished recording takes over the selection.
        entries.AddItem({"old.wav", "00:00:01", "01-01-2026", "/x/old.wav"});
        entries.SetSelected(0, true);
        State().IsRecording = c.recording;
        State().RecordPaused = c.paused;
        State().RecordFileName = "/x/take.mp3";
        // Non-zero values here show that every stop resets the sample base and clears the time
        // display.
        State().SampleBase = 5;
        Object("s_time")->text = "00:00:07";
        Recording().StopRecording();
        // Only an open recording has captured sound left to write.
        QStringList expected{"AudioRecord1.StopCapture()"};
        if (c.handsOver)
            expected << "AudioRecord1.TakeRemainingBlock()";
        expected << "AudioFileWrite.CloseFile()";
        EXPECT_EQ(AudioCallsUpToClose(), expected) << c.what;
        // The list's add ran while AddingRecording was set: the recording is
        // listed with the time shown when it stopped, and selected alone.
        if (c.handsOver) {
            ASSERT_EQ(entries.Count(), 2) << c.what;
            EXPECT_EQ(entries.rows[1].texts.mid(0, 2), QStringList({"take.mp3", "00:00:07"})) << c.what;
            // Column 3 holds the full path, while the first column shows only the file name.
            EXPECT_EQ(entries.Text(1, 3), "/x/take.mp3") << c.what;
            EXPECT_EQ(entries.SelectedRows(), QList<int>{1}) << c.what;
        } else {
            EXPECT_EQ(entries.Count(), 1) << c.what;
        }
        EXPECT_EQ(log.With("AudioInformation21.WriteTags"),
                  c.handsOver ? QStringList{"AudioInformation21.WriteTags(\"/x/take.mp3\")"} : QStringList{})
            << c.what;
        // After the stop none of the three flags is left set, whatever state it began from.
        EXPECT_FALSE(State().IsRecording || State().RecordPaused || State().AddingRecording) << c.what;
        EXPECT_EQ(State().SampleBase, 0) << c.what;
        EXPECT_EQ(Object("s_time")->text, "00:00:00") << c.what;
        EXPECT_FALSE(Object("s_time")->visible) << c.what;
    }
}

// The stop writes what capture still holds (blocks not yet taken, the
// unfinished one last) before the file is completed; a pause leaves it there.
TEST_F(RecordingSessionTest, StopWritesWhatCaptureStillHoldsBeforeTheFileIsCompleted)
{
    struct Case {
        const char* what;
        bool paused;
        std::vector<int> remaining; // sizes of the blocks capture still holds
    } const cases[] = {
        {"stop while recording: a block not yet taken, then the unfinished one", false, {26460, 9002}},
        {"stop while paused: the unfinished block kept at the pause", true, {4410}},
        {"nothing left to write", false, {}},
    };
    for (const Case& c : cases) {
        Recording().StartRecording();
        ASSERT_TRUE(State().IsRecording) << c.what;
        // Queued blocks are handed out in order, one per TakeRemainingBlock. An empty take ends
        // the loop, which is why one more take than blocks is expected.
        capture.remaining.clear();
        for (const int size : c.remaining)
            capture.remaining.push_back(AudioBlock(static_cast<std::size_t>(size), 0.25f));
        // Pausing takes nothing from capture and writes nothing, so the held blocks wait for the
        // stop.
        if (c.paused) {
            log.Clear();
            Recording().ToggleRecordPause();
            EXPECT_TRUE(log.With("AudioRecord1.TakeRemainingBlock").isEmpty()) << c.what;
            EXPECT_TRUE(log.With("AudioFileWrite.").isEmpty()) << c.what;
        }
        log.Clear();
        // Clears earlier writes so the check compares only what this stop wrote.
        fileWrite.written.clear();
        Recording().StopRecording();

        QStringList expected{"AudioRecord1.StopCapture()"};
        for (const int size : c.remaining)
            expected << "AudioRecord1.TakeRemainingBlock()" << QString("AudioFileWrite.WriteBlock(%1)").arg(size);
        // The final take that comes back empty ends the draining before the close.
        expected << "AudioRecord1.TakeRemainingBlock()"
                 << "AudioFileWrite.CloseFile()";
        EXPECT_EQ(AudioCallsUpToClose(), expected) << c.what;
        // Blocks reach the writer in order with their samples unchanged.
        ASSERT_EQ(fileWrite.written.size(), c.remaining.size()) << c.what;
        for (std::size_t i = 0; i < c.remaining.size(); ++i)
            EXPECT_EQ(fileWrite.written[i], AudioBlock(static_cast<std::size_t>(c.remaining[i]), 0.25f)) << c.what;
        // Tags are still written once the file has been completed.
        EXPECT_EQ(log.With("AudioInformation21.WriteTags").size(), 1) << c.what;
        EXPECT_FALSE(State().IsRecording) << c.what;
    }
}

TEST_F(RecordingSessionTest, ATailThatCannotBeWrittenStillLeavesACompletedTaggedFile)
{
    Recording().StartRecording();
    ASSERT_TRUE(State().IsRecording);
    // Two blocks are queued, and the first write fails, so the second block must not be tried.
    capture.remaining = {AudioBlock(26460, 0.1f), AudioBlock(100, 0.1f)};
    log.Clear();
    // Calls whose names appear in log.failing fail when made, which reaches the caller as an
    // OperationError.
    log.failing = {"AudioFileWrite.WriteBlock"};
    EXPECT_THROW(Recording().StopRecording(), OperationError);
    log.failing.clear();
    // Draining stops at the first failure, yet the close and the tag write still run.
    EXPECT_EQ(log.With("AudioFileWrite.WriteBlock").size(), 1) << "nothing more is tried after a failed write";
    EXPECT_EQ(log.With("AudioFileWrite.CloseFile").size(), 1);
    EXPECT_EQ(log.With("AudioInformation21.WriteTags").size(), 1);
    EXPECT_FALSE(State().IsRecording || State().AddingRecording);
    // The stop still resets the state and the time display even though it failed.
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
}

TEST_F(RecordingSessionTest, EveryFinishedRecordingGetsTheStoredTags)
{
    struct Case {
        const char* what;
        QByteArray info;
        QStringList staged;
    } const cases[] = {
        {"no info section: the defaults",
         "",
         {"AudioInformation21.SetInfo(\"infoAlbum\", \"unknown album\")",
          "AudioInformation21.SetInfo(\"infoArtist\", \"unknown artist\")",
          "AudioInformation21.SetInfo(\"infoComments\", \"\")",
          "AudioInformation21.SetInfo(\"infoTitle\", \"unknown title\")",
          "AudioInformation21.SetInfo(\"infoGenreS\", \"Other\")", "AudioInformation21.SetInfo(\"infoTrack\", \"\")"}},
        {"saved values, genre as its stored digits",
         "[info]\ntitle=Take 1\narist=Band\nalbum=Live\ngenre=17\ncomment=c\n",
         {"AudioInformation21.SetInfo(\"infoAlbum\", \"Live\")", "AudioInformation21.SetInfo(\"infoArtist\", \"Band\")",
          "AudioInformation21.SetInfo(\"infoComments\", \"c\")",
          "AudioInformation21.SetInfo(\"infoTitle\", \"Take 1\")", "AudioInformation21.SetInfo(\"infoGenreS\", \"17\")",
          "AudioInformation21.SetInfo(\"infoTrack\", \"\")"}},
    };
    for (const Case& c : cases) {
        // The file is rewritten for each case without reloading the dialog; the staged values show
        // that the [info] keys are read by the time of the stop.
        dir.Write("troviRecord.ini", c.info + "[output]\ndir=" + OutputDir().toUtf8() + "\n");
        Recording().StartRecording();
        // Clearing after the start leaves only the stop's tag calls in the log.
        log.Clear();
        Recording().StopRecording();
        QStringList expected = c.staged;
        // SetInfo is staged in a fixed order, and WriteTags on the finished file comes last.
        expected << "AudioInformation21.WriteTags(\"" + State().RecordFileName + "\")";
        EXPECT_EQ(log.With("AudioInformation21."), expected) << c.what;
    }

    // A failing tag write is reported, and the recording still ends.
    Recording().StartRecording();
    // Makes the tag write fail; the stop still throws it to the caller.
    log.failing = {"AudioInformation21.WriteTags"};
    EXPECT_THROW(Recording().StopRecording(), OperationError);
    // The failure is reported, but the recording is over and the time display is reset.
    EXPECT_FALSE(State().IsRecording);
    EXPECT_EQ(Object("s_time")->text, "00:00:00");
}

TEST_F(RecordingSessionTest, AFailedCaptureStartClosesTheRecordingAtOnce)
{
    // A non-zero capture error code makes the start's check fail.
    capture.errorCode = 3;
    Recording().StartRecording();
    EXPECT_FALSE(State().IsRecording);
    // Closed like any finished recording: completed, then tagged.
    const QStringList calls = log.With("Audio");
    // The close sequence is read from the capture check onward.
    const int check = static_cast<int>(calls.indexOf("AudioRecord1.GetErrorCode()"));
    ASSERT_GE(check, 0);
    // The close follows straight after the check, in the same order as a normal stop.
    EXPECT_EQ(calls.mid(check, 4),
              QStringList({"AudioRecord1.GetErrorCode()", "AudioRecord1.StopCapture()",
                           "AudioRecord1.TakeRemainingBlock()", "AudioFileWrite.CloseFile()"}));
    // Tags are written after the file is completed.
    EXPECT_GT(calls.indexOf(calls.filter("AudioInformation21.WriteTags(").value(0)),
              calls.indexOf("AudioFileWrite.CloseFile()"));
}

TEST(OutputNames, DateTimeNameAndDefaultDirectory)
{
    // Two digits for each field, in the form day-month--hour;minute;second.
    EXPECT_EQ(DateTimeFileName(QDateTime(QDate(2026, 12, 7), QTime(4, 35, 12))), "07-12--04;35;12");
    // The OGG extension is upper-case, as the format table expects.
    EXPECT_EQ(DateTimeFileName(kStart) + FormatExtension(OutputFormat::Ogg), "31-01--23;05;09.OGG");
    // Only the last folder of the default directory is fixed; the rest depends on the home folder.
    EXPECT_TRUE(DefaultOutputDirectory().endsWith("/Di Varidave"));
}

} // namespace
