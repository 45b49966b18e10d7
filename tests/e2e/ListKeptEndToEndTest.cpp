// SPDX-License-Identifier: GPL-3.0-or-later
// The real program keeping its recordings list across runs: a recording
// made in one run is listed in the next, and shown as missing once its
// file has gone, without a message at start.
#include "app/VorelApplication.h"
#include "playback/ListEntries.h"
#include "program/RecorderProgram.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/support/TempDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace e2e;

class ListKeptEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("troviRecord.ini", "[output]\nformat=1\ndir=" + dir.Path("out").toUtf8() + "\n[limit]\nduration=1\n");
    }
    // A run of the program, shown, with the list kept in the test's folder.
    std::unique_ptr<RecorderProgram> Run()
    {
        return StartProgram(dir.Path("troviRecord.ini"), &dialogs, dir.Path("data/recordings.json"));
    }

    TempDir dir;
    ScriptedDialogs dialogs;
};

TEST_F(ListKeptEndToEnd, ARecordingIsListedInTheNextRunAndMissingOnceItsFileHasGone)
{
    QString file;
    {
        const auto program = Run();
        Click(*program, program->MainWindowWidget(), "recorder");
        ASSERT_TRUE(program->Main().State().IsRecording);
        QDeadlineTimer deadline(10000);
        while (program->Main().State().IsRecording && !deadline.hasExpired())
            QTest::qWait(20);
        ASSERT_FALSE(program->Main().State().IsRecording);
        file = program->Main().State().RecordFileName;
        ASSERT_EQ(program->ListWindowWidget().lv().Count(), 1);
    }
    {
        const auto program = Run();
        const ListViewControl& lv = program->ListWindowWidget().lv();
        ASSERT_EQ(lv.Count(), 1);
        EXPECT_EQ(lv.Text(0, kPathColumn), file);
        EXPECT_EQ(lv.Text(0, kNameColumn), QFileInfo(file).fileName());
        EXPECT_EQ(lv.Text(0, kTimeColumn), "00:00:01");
    }
    ASSERT_TRUE(QFile::remove(file));
    {
        const auto program = Run();
        const ListViewControl& lv = program->ListWindowWidget().lv();
        ASSERT_EQ(lv.Count(), 1);
        EXPECT_EQ(lv.Text(0, kNameColumn), QFileInfo(file).fileName() + kMissingMark);
    }
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
}

} // namespace
