// SPDX-License-Identifier: GPL-3.0-or-later
// The recordings list kept across runs: the store on real files (round
// trip, damaged and foreign files set aside, two writers), and the list
// restoring and keeping it over the fake list view.
#include "playback/ListStore.h"
#include "playback/ListEntries.h"
#include "tests/support/PlaybackRig.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

const std::vector<QStringList> kEntries{
    {"take \"one\"; ä.mp3", "00:01:02", "14/12/2026", "/music/take \"one\"; ä.mp3"},
    {"b.wav", "00:00:03", "01-01-2026", "/music/b.wav"},
};

TEST(ListStore, WhatIsSavedIsLoadedAsItWas)
{
    TempDir dir;
    const ListStore store(dir.Path("data/vorel-recorder/recordings.json"));
    EXPECT_TRUE(store.Load().entries.empty()) << "no file yet: an empty list, nothing said";
    EXPECT_TRUE(store.Load().problem.isEmpty());
    store.Save(kEntries);
    const ListStore::Loaded loaded = ListStore(store.Path()).Load();
    EXPECT_EQ(loaded.entries, kEntries);
    EXPECT_TRUE(loaded.problem.isEmpty());
    store.Save({});
    EXPECT_TRUE(ListStore(store.Path()).Load().entries.empty());
    // No path keeps nothing and fails nothing.
    EXPECT_NO_THROW(ListStore().Save(kEntries));
}

// A file that is no list of ours starts an empty list with one clear
// message, and is kept aside byte for byte; the next save writes a new list
// beside it.
TEST(ListStore, ADamagedOrForeignFileIsSetAsideNeverOverwritten)
{
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"cut short", "{\"kind\": \"vorel-recorder recordings list\", \"version\": 1, \"entries\": [{\"na"},
        {"garbage", QByteArray(5000, '\x01')},
        {"another program's JSON", "{\"kind\": \"playlist\", \"entries\": []}"},
        {"a newer version", "{\"kind\": \"vorel-recorder recordings list\", \"version\": 2, \"entries\": []}"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const QString path = dir.Write("recordings.json", c.content);
        const ListStore store(path);
        const ListStore::Loaded loaded = store.Load();
        EXPECT_TRUE(loaded.entries.empty()) << c.what;
        EXPECT_TRUE(loaded.problem.startsWith("The recordings list " + path + " is damaged")) << c.what;
        const QStringList aside = QDir(dir.Path("")).entryList({"recordings.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.what;
        EXPECT_TRUE(loaded.problem.contains(aside.front())) << loaded.problem.toStdString();
        EXPECT_EQ(dir.Read(aside.front()), c.content) << c.what;
        store.Save(kEntries);
        EXPECT_EQ(dir.Read(aside.front()), c.content) << c.what;
        EXPECT_EQ(ListStore(path).Load().entries, kEntries) << c.what;
    }
}

// Two copies of the program saving at once: the file is always one whole
// list or the other, never a mix or a torn write.
TEST(ListStore, TwoWritersNeverLeaveHalfAList)
{
    TempDir dir;
    const QString path = dir.Path("recordings.json");
    const std::vector<QStringList> other{{"c.ogg", "00:00:09", "02-02-2026", "/music/c.ogg"}};
    ListStore(path).Save(kEntries);
    std::atomic<bool> done{false};
    const auto writer = [&](const std::vector<QStringList>& entries) {
        const ListStore store(path);
        for (int i = 0; i < 200; ++i)
            store.Save(entries);
    };
    std::thread a(writer, kEntries);
    std::thread b(writer, other);
    int reads = 0;
    std::thread reader([&] {
        while (!done) {
            const ListStore::Loaded loaded = ListStore(path).Load();
            EXPECT_TRUE(loaded.problem.isEmpty()) << loaded.problem.toStdString();
            EXPECT_TRUE(loaded.entries == kEntries || loaded.entries == other);
            ++reads;
        }
    });
    a.join();
    b.join();
    done = true;
    reader.join();
    EXPECT_GT(reads, 0);
    EXPECT_TRUE(QDir(dir.Path("")).entryList({"*.damaged-*"}, QDir::Files).isEmpty());
}

class KeptListTest : public ::testing::Test, public PlaybackRig {};

// The list restores what was kept, marking an entry whose file has gone
// (not dropping it), and keeps each change; the mark is shown, not kept.
TEST_F(KeptListTest, TheListRestoresAndKeepsEachChange)
{
    const QString kept = dir.Write("there.mp3", "x");
    const QString store = dir.Path("recordings.json");
    ListStore(store).Save(
        {{"there.mp3", "00:00:01", "01-01-2026", kept}, {"gone.mp3", "00:00:02", "01-01-2026", dir.Path("gone.mp3")}});
    entries.Clear();
    EXPECT_TRUE(List().Restore(ListStore(store)).isEmpty());
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries.Text(0, kNameColumn), "there.mp3");
    EXPECT_EQ(entries.Text(1, kNameColumn), "gone.mp3" + kMissingMark);
    EXPECT_EQ(entries.Text(1, kTimeColumn), "00:00:02");
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a missing file is no error at start";

    // A change is kept at once, the missing entry as it was added.
    dialogs.openFileNames = {dir.Write("new.wav", "y")};
    fileProbe.duration = 4000;
    List().AddListEntries();
    std::vector<QStringList> saved = ListStore(store).Load().entries;
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[1][kNameColumn], "gone.mp3");
    EXPECT_EQ(saved[2][kPathColumn], dir.Path("new.wav"));
    SelectOnly(entries, 1);
    List().DeleteSelectedEntries();
    saved = ListStore(store).Load().entries;
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1][kNameColumn], "new.wav");
    List().ClearList();
    EXPECT_TRUE(ListStore(store).Load().entries.empty());
}

// A list that cannot be kept is said once, not at every change; the list
// itself works on.
TEST_F(KeptListTest, AListThatCannotBeKeptIsSaidOnce)
{
    const QString blocker = dir.Write("data", "a file where the folder should be");
    entries.Clear();
    EXPECT_TRUE(List().Restore(ListStore(blocker + "/vorel-recorder/recordings.json")).isEmpty());
    dialogs.openFileNames = {dir.Write("a.wav", "y")};
    List().AddListEntries();
    List().AddListEntries();
    EXPECT_EQ(entries.Count(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join("\n").toStdString();
    EXPECT_TRUE(dialogs.messages.front().startsWith("The recordings list cannot be kept in " + blocker))
        << dialogs.messages.front().toStdString();
}

} // namespace
