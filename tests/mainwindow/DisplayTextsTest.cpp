// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's text formats: times, sizes, formats, file names, and
// the rounding the progress image is scaled with.
#include "mainwindow/DisplayTexts.h"

#include <gtest/gtest.h>

namespace {

// Hours are not wrapped at 24 and can run past two digits: 360000000 ms is 100 h, shown as
// "100:00:00". Seconds are truncated, not rounded, so 59999 ms still shows "00:00:59".
TEST(DisplayTexts, TimeTextFromMilliseconds)
{
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"},          {59999, "00:00:59"},   {60000, "00:01:00"},    {307000, "00:05:07"},
        {3599999, "00:59:59"},    {3600000, "01:00:00"}, {54000000, "15:00:00"}, {360000000, "100:00:00"},
        {442800000, "123:00:00"}, {-5000, "00:00:-05"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(TimeText(ms), text) << ms;
}

// Bytes are divided by 1024 and truncated, so 1023 bytes shows "0 KB". Sizes past 32 bits must
// survive: 6 GiB is 6291456 KB.
TEST(DisplayTexts, SizeAndPlayingFormat)
{
    EXPECT_EQ(SizeText(1023), "0 KB");
    EXPECT_EQ(SizeText(1024), "1 KB");
    EXPECT_EQ(SizeText(1523 * 1024 + 1023), "1523 KB");
    EXPECT_EQ(SizeText(qint64(6) * 1024 * 1024 * 1024), "6291456 KB");
    EXPECT_EQ(PlayingFormatText(2, 128000, 44100), "Stereo 128K 44100HZ");
    // The bit rate is divided by 1000 and truncated: 31999 shows as 31K. One channel reads "Mono",
    // two "Stereo", and any other count "N channels".
    EXPECT_EQ(PlayingFormatText(1, 31999, 8000), "Mono 31K 8000HZ");
    // Odd files' rates are shown within 0..2,147,483,647 bit/s.
    EXPECT_EQ(PlayingFormatText(2, qint64{80} * 1000 * 1000 * 1000, 44100), "Stereo 2147483K 44100HZ");
    EXPECT_EQ(PlayingFormatText(2, -2147483648LL, 44100), "Stereo 0K 44100HZ");
    EXPECT_EQ(PlayingFormatText(65535, 2147483647, 1), "65535 channels 2147483K 1HZ");
}

TEST(DisplayTexts, DisplayFileNameShowsTheNamePartWithColons)
{
    EXPECT_EQ(DisplayFileName("/a/b/31-01--23;05;09.OGG"), "31-01--23:05:09.OGG");
    EXPECT_EQ(DisplayFileName("take.mp3"), "take.mp3");
    // Only the name part: a folder's ";" stays out of it.
    EXPECT_EQ(DisplayFileName("/x;y/a;b;c.wav"), "a:b:c.wav");
}

TEST(DisplayTexts, MulDivRoundsHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    } const cases[] = {
        {9820, 436, 10000, 428},
        {0, 436, 10000, 0},
        {5, 1, 2, 3},
        {-5, 1, 2, -3},
        {5, -1, 2, -3},
        {-5, -1, 2, 3},
        {7, 1, 3, 2},
        {8, 1, 3, 3},
        {1, 1, 0, -1},
        {2147483647, 2, 1, -1},
        {-2147483647, 2, 1, -1},
        {2147483647, 2, 2, 2147483647},
        {100000, 100000, 10, 1000000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

} // namespace
