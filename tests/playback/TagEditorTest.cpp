// SPDX-License-Identifier: GPL-3.0-or-later
// The tag window's logic: what a show reads from the store (the genre rules
// above all), what OK writes and in which order, and that Cancel writes
// nothing.
#include "playback/TagEditor.h"
#include "tests/support/PlaybackRig.h"

#include <gtest/gtest.h>

namespace {

// Editor() is only a shorter name for the rig's Tags(); tagWindow, dir and Settings() also come
// from the rig.
class TagEditorTest : public ::testing::Test, public PlaybackRig {
protected:
    TagEditor& Editor() { return Tags(); }
};

TEST_F(TagEditorTest, WithoutStoredTagsTheWindowShowsTheDefaults)
{
    // With no stored file the defaults show: 148 genre names, row 12 being "Other" and selected.
    Editor().FormShow();
    EXPECT_EQ(tagWindow.title.text, "unknown title");
    EXPECT_EQ(tagWindow.artist.text, "unknown artist");
    EXPECT_EQ(tagWindow.album.text, "unknown album");
    EXPECT_EQ(tagWindow.comment.text, "");
    ASSERT_EQ(tagWindow.genre.items.size(), 148);
    EXPECT_EQ(tagWindow.genre.items[12], "Other");
    EXPECT_EQ(tagWindow.genre.index, 12);
    // Every show fills the list afresh, never twice over.
    Editor().FormShow();
    Editor().FormShow();
    EXPECT_EQ(tagWindow.genre.items.size(), 148);
}

TEST_F(TagEditorTest, TheStoredGenreSelectsItsRowOrNone)
{
    // Rows 0 to 147 are taken as stored, and numbers outside that range select none (-1). Text and
    // the empty value fall back to row 12, and "0x11" is read as hex, giving 17. OK then writes
    // back the selected index, so no selection saves "-1".
    struct Case {
        const char* stored;
        int selected;
        const char* savedByOk;
    } const cases[] = {
        {"17", 17, "17"}, {"0", 0, "0"},      {"147", 147, "147"}, {"148", -1, "-1"},  {"-1", -1, "-1"},
        {"-2", -1, "-1"}, {"Rock", 12, "12"}, {"", 12, "12"},      {"0x11", 17, "17"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the file with only the genre key under [info].
        dir.Write("troviRecord.ini", QByteArray("[info]\ngenre=") + c.stored + "\n");
        Editor().FormShow();
        EXPECT_EQ(tagWindow.genre.index, c.selected) << c.stored;
        Editor().Button1Click();
        EXPECT_EQ(Settings().LoadText(keys::InfoGenre, "none"), c.savedByOk) << c.stored;
    }
}

TEST_F(TagEditorTest, OkWritesTheFiveKeysInOrderAndCloses)
{
    // Shown first so that closing on OK can be checked.
    tagWindow.widget.show();
    Editor().FormShow();
    tagWindow.title.text = "Take one";
    tagWindow.artist.text = "The Band";
    tagWindow.album.text = "";
    tagWindow.genre.SetItemIndex(17);
    tagWindow.comment.text = "first line\nsecond line";
    Editor().Button1Click();
    EXPECT_FALSE(tagWindow.widget.isVisible());
    // The keys are written as title, arist, album, genre and comment, in that order. The empty
    // album is still written, and the comment's line break is stored escaped inside quotes.
    EXPECT_EQ(dir.Read("troviRecord.ini"),
              "[info]\ntitle=Take one\narist=The Band\nalbum=\ngenre=17\n"
              "comment=\"first line\\nsecond line\"\n");

    // The next show reads back what was saved, line break and empty album too.
    tagWindow.title.text = tagWindow.comment.text = "edited";
    Editor().FormShow();
    EXPECT_EQ(tagWindow.title.text, "Take one");
    EXPECT_EQ(tagWindow.album.text, "");
    EXPECT_EQ(tagWindow.comment.text, "first line\nsecond line");
    EXPECT_EQ(tagWindow.genre.index, 17);
}

TEST_F(TagEditorTest, CancelWritesNothingAndTheNextShowHasTheStoredValues)
{
    dir.Write("troviRecord.ini", "[info]\ntitle=Kept\ngenre=3\n");
    tagWindow.widget.show();
    Editor().FormShow();
    tagWindow.title.text = "Changed";
    // Every edit here, including clearing the genre, is dropped by Cancel, and the file stays byte
    // for byte as it was.
    tagWindow.genre.SetItemIndex(-1);
    Editor().Button2Click();
    EXPECT_FALSE(tagWindow.widget.isVisible());
    EXPECT_EQ(dir.Read("troviRecord.ini"), "[info]\ntitle=Kept\ngenre=3\n");
    Editor().FormShow();
    EXPECT_EQ(tagWindow.title.text, "Kept");
    EXPECT_EQ(tagWindow.genre.index, 3);
}

} // namespace
