// SPDX-License-Identifier: GPL-3.0-or-later
// Odd files added to the list and played, through the program's real file
// component inside the main window's logic (its error hook included).
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "playback/ListEntries.h"
#include "playback/PlaybackSession.h"
#include "playback/RecordingsList.h"
#include "tests/files/FileTestSupport.h"
#include "tests/support/MainWindowFixture.h"

namespace {

// The list and the playback over this program's real reader (the player
// stays a fake): odd files are listed and played with their format shown in
// range, or refused with a message, never with a crash or undefined
// behaviour (the sanitizers judge that part).
class OddFilesTest : public MainWindowFixture {
protected:
    OddFilesTest()
    {
        components.AudioFilepaly = std::make_unique<CodecAudioFile2>();
        components.AudioFileProbe = std::make_unique<CodecAudioFile2>();
        filePlay = fileProbe = nullptr; // those fakes are gone
        Main().FormShow();
    }
    qint64 QueuedValues() const
    {
        qint64 values = 0;
        for (const AudioBlock& block : audioPlayer->queued)
            values += static_cast<qint64>(block.size());
        return values;
    }
};

TEST_F(OddFilesTest, AreListedAndPlayedOrRefusedWithAMessage)
{
    TempDir files;
    const QString huge = files.Path("huge.mp3");
    ASSERT_TRUE(FileTest::WriteSparseMp3(huge, qint64{20} << 30));
    const QString oneHz = files.Path("1hz.wav");
    FileTest::WriteWav(oneHz, 1, 1, 16, 20);
    const QString fast = files.Path("fast.wav");
    FileTest::WriteWav(fast, 2147483647u, 2, 32, 4096);
    const QString many = files.Path("many.wav");
    FileTest::WriteWav(many, 8000, 65535, 16, 4096);

    dialogs.openFileNames = {huge, oneHz, many, fast};
    Main().List().AddListEntries();
    EXPECT_EQ(entries.Column(kNameColumn), QStringList({"huge.mp3", "1hz.wav", "fast.wav"}));
    EXPECT_EQ(entries.Column(kTimeColumn), QStringList({"00:00:02", "00:00:10", "00:00:00"}));
    EXPECT_EQ(dialogs.messages, QStringList{"Read " + many + " error!!"});

    struct Case {
        int row;
        const char* format;
        qint64 values; // the whole file, interleaved
    } const cases[] = {
        {0, "Stereo 2147483K 44100HZ", 88200 * 2},
        {1, "Mono 0K 1HZ", 10},
        {2, "Stereo 2147483K 2147483647HZ", 512 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        SelectOnly(entries, c.row);
        audioPlayer->queued.clear();
        Main().Playback().StartPlaying();
        ASSERT_TRUE(Main().State().IsPlaying);
        EXPECT_EQ(Object("s_mono")->text, c.format);
        // The player asks for blocks until the file gives an empty one.
        for (int i = 0; i < 100 && !audioPlayer->queued.back().empty(); ++i)
            emit audioPlayer->OnRequestOnLoadArray();
        EXPECT_TRUE(audioPlayer->queued.back().empty());
        EXPECT_EQ(QueuedValues(), c.values);
        // A seek on the bar to the middle plays the second half again.
        audioPlayer->queued.clear();
        Object("play_bar")->position = PlaybackSession::kBarScale / 2;
        Main().Playback().Skin1MouseUp("play_bar");
        for (int i = 0; i < 100 && (audioPlayer->queued.empty() || !audioPlayer->queued.back().empty()); ++i)
            emit audioPlayer->OnRequestOnLoadArray();
        EXPECT_NEAR(static_cast<double>(QueuedValues()), c.values / 2.0, 2.0);
        emit audioPlayer->OnEndPlay();
        EXPECT_FALSE(Main().State().IsPlaying);
    }

    // Listed before it became what it is now: the start fails with the
    // reader's message, which the application's hook shows, and the
    // program is idle again.
    entries.AddItem({"many.wav", "00:00:01", "", many});
    SelectOnly(entries, 3);
    dialogs.messages.clear();
    QString message;
    try {
        Main().Playback().StartPlaying();
        ADD_FAILURE() << "played a file of 65535 channels";
    } catch (const OperationError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith("Cannot open " + many)) << message.toStdString();
    Main().ApplicationEvents1Exception(nullptr, message);
    EXPECT_FALSE(Main().State().IsPlaying);
    EXPECT_EQ(dialogs.messages, QStringList{message});
}

} // namespace
