// SPDX-License-Identifier: GPL-3.0-or-later
// The level bar draws its Value in dBFS within its range, lit in colour up to
// the level, holds the highest peak as a mark for a moment, shows the clip
// mark it is told to, and repaints only when what it draws changes.
#include "engine/skin/TNCTAmpBar2.h"

#include "tests/support/WidgetImage.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CountingBar : public TNCTAmpBar2 {
public:
    using TNCTAmpBar2::TNCTAmpBar2;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        TNCTAmpBar2::paintEvent(event);
    }
};

// The bar as the main window places it, timed by a clock the test moves.
struct ClockedBar {
    ClockedBar()
    {
        bar.resize(370, 3);
        bar.SetClock([this] { return now; });
    }
    void At(qint64 ms, int value)
    {
        now = ms;
        bar.SetValue(value);
    }
    qint64 now = 0;
    TNCTAmpBar2 bar;
};

// Peaks of the capture's 0..32767 scale at round levels.
constexpr int kMinus60Db = 33; // -59.94 dBFS, just above the floor
constexpr int kMinus40Db = 328;
constexpr int kMinus20Db = 3277;
constexpr int kMinus6Db = 16422;

QImage BarImage(TNCTAmpBar2& bar, int ratio)
{
    return RenderedAt(bar, ratio);
}

// The columns of one pixel row that show exactly `colour`.
std::vector<int> ColumnsOf(const QImage& image, int row, const QColor& colour)
{
    std::vector<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (QColor(image.pixel(x, row)) == colour)
            columns.push_back(x);
    }
    return columns;
}

} // namespace

// A 370-pixel bar keeps its last 8 for the clip mark: 362 pixels span
// -60..0 dBFS, so each dB is 6.03 pixels.
TEST(AmpBar, LitLengthFollowsThePeakInDecibels)
{
    struct Case {
        int minimum, maximum, value, lit;
    };
    const Case cases[] = {
        {0, 32767, 0, 0},            // silence
        {0, 32767, -500, 0},         // below the range
        {0, 32767, 32, 0},           // -60.2 dB: under the floor
        {0, 32767, 1, 0},            // -90 dB
        {0, 32767, kMinus60Db, 0},   // 0.06 dB above the floor is no pixel yet
        {0, 32767, kMinus40Db, 121}, // a third of 362
        {0, 32767, kMinus20Db, 241}, // two thirds
        {0, 32767, kMinus6Db, 326},  // nine tenths
        {0, 32767, 16384, 326},      // half the amplitude, -6.02 dB
        {0, 32767, 32767, 362},      // full scale
        {0, 32767, 99999, 362},      // beyond it
        {0, 100, 50, 326},           // half of another range is -6 dB too
        {0, 100, 1, 121},            // -40 dB
        {-50, 50, 0, 326},           // a range that starts below zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " value " << c.value);
        TNCTAmpBar2::Style style;
        style.minimum = c.minimum;
        style.maximum = c.maximum;
        TNCTAmpBar2 bar(style, nullptr);
        bar.resize(370, 3);
        bar.SetValue(c.value);
        EXPECT_EQ(bar.Value(), c.value) << "the value reads back as set";
        EXPECT_EQ(bar.LitWidth(), c.lit);
    }
}

// Green below -18 dB, amber to -6 dB, red above, wherever the level is.
TEST(AmpBar, DrawsLitSegmentsInTheirColours)
{
    TNCTAmpBar2 bar;
    bar.resize(370, 3);
    const TNCTAmpBar2::Style style = bar.GetStyle();
    bar.SetValue(32767);
    const QImage full = BarImage(bar, 1);
    struct Case {
        int x; // a segment's first pixel, and the level there
        QColor colour;
    } const zones[] = {
        {0, style.low},    {248, style.low},  // -18.9 dB
        {256, style.mid},  {324, style.mid},  // -17.6 and -6.3 dB
        {328, style.high}, {360, style.high}, // -5.6 dB and the last segment
    };
    for (const Case& c : zones)
        EXPECT_EQ(QColor(full.pixel(c.x, 1)), c.colour) << "at " << c.x;
    EXPECT_EQ(QColor(full.pixel(362, 1)), style.track) << "the dark gap before the clip mark";

    bar.SetValue(16384);
    const QImage half = BarImage(bar, 1);
    EXPECT_EQ(QColor(half.pixel(8, 1)), style.low);
    EXPECT_EQ(QColor(half.pixel(320, 1)), style.mid) << "-6.02 dB lights amber";
    EXPECT_NE(QColor(half.pixel(332, 1)), style.high) << "beyond the level stays dark";
    EXPECT_NE(QColor(half.pixel(332, 1)), style.track) << "unlit cells still glow faintly";
    bar.SetValue(0);
    const QImage empty = BarImage(bar, 1);
    EXPECT_NE(QColor(empty.pixel(0, 1)), style.low);
}

TEST(AmpBar, HoldsTheHighestPeakForAMomentThenFallsToTheLevel)
{
    ClockedBar meter;
    struct Step {
        qint64 ms;
        int value;
        int mark; // the mark's column, -1 for none
        const char* what;
    } const steps[] = {
        {0, kMinus6Db, 325, "a peak is marked on its last lit pixel"},
        {500, kMinus20Db, 325, "a lower level leaves the mark"},
        {1499, kMinus20Db, 325, "still held just before 1.5 s"},
        {1500, kMinus20Db, 240, "then it falls to the level of the moment"},
        {1600, kMinus40Db, 240, "which is held in its turn"},
        {2000, 32767, 361, "a higher peak moves the mark at once"},
        {3000, 0, 361, "silence leaves it"},
        {3499, 0, 361, "up to its time"},
        {3500, 0, -1, "then no mark below the floor"},
        {3600, kMinus60Db, -1, "nor at it"},
    };
    for (const Step& step : steps) {
        meter.At(step.ms, step.value);
        EXPECT_EQ(meter.bar.PeakMarkX(), step.mark) << step.what << " at " << step.ms << " ms";
    }

    // With no level coming (a paused capture) the mark falls all the same.
    meter.At(5000, 32767);
    meter.At(5100, kMinus20Db);
    meter.now = 6499;
    EXPECT_EQ(meter.bar.PeakMarkX(), 361);
    meter.now = 6500;
    EXPECT_EQ(meter.bar.PeakMarkX(), 240);
}

// The mark is one pixel wide at 1x and two at 2x, in its own light colour,
// apart from the lit level.
TEST(AmpBar, DrawsTheHeldPeakAsAThinLightMark)
{
    ClockedBar meter;
    const TNCTAmpBar2::Style style = meter.bar.GetStyle();
    meter.At(0, kMinus6Db);
    meter.At(100, kMinus40Db);
    for (const int ratio : {1, 2}) {
        SCOPED_TRACE(testing::Message() << ratio << "x");
        const QImage image = BarImage(meter.bar, ratio);
        std::vector<int> expected;
        for (int i = 0; i < ratio; ++i)
            expected.push_back(325 * ratio + i);
        for (int row = 0; row < 3 * ratio; ++row)
            EXPECT_EQ(ColumnsOf(image, row, style.peak), expected) << "row " << row;
        EXPECT_EQ(QColor(image.pixel(100 * ratio, 0)), style.low) << "the level is lit below the mark";
        EXPECT_NE(QColor(image.pixel(200 * ratio, 0)), style.low) << "and not up to it";
    }
}

// The bar never decides a clip itself: the mark shows what it was told, at
// the bar's right end, until it is told otherwise.
TEST(AmpBar, ShowsTheClipMarkItIsTold)
{
    TNCTAmpBar2 bar;
    bar.resize(370, 3);
    const TNCTAmpBar2::Style style = bar.GetStyle();
    EXPECT_EQ(bar.ClipMarkRect(), QRect(364, 0, 6, 3));
    const auto clipColumns = [&](int ratio) { return ColumnsOf(BarImage(bar, ratio), ratio, style.clip).size(); };

    bar.SetValue(32767);
    EXPECT_FALSE(bar.ClipLit()) << "a full-scale value alone lights nothing";
    EXPECT_EQ(clipColumns(1), 0u);
    bar.SetClipLit(true);
    EXPECT_TRUE(bar.ClipLit());
    bar.SetValue(0);
    EXPECT_TRUE(bar.ClipLit()) << "a quiet level does not put it out";
    EXPECT_EQ(clipColumns(1), 6u);
    EXPECT_EQ(clipColumns(2), 12u);
    const QImage lit = BarImage(bar, 1);
    EXPECT_EQ(QColor(lit.pixel(369, 2)), style.clip);
    EXPECT_EQ(QColor(lit.pixel(363, 1)), style.track);
    bar.SetClipLit(false);
    EXPECT_EQ(clipColumns(1), 0u);
    EXPECT_NE(QColor(BarImage(bar, 1).pixel(366, 1)), style.track) << "the unlit mark still glows faintly";
}

TEST(AmpBar, ShowsAndHides)
{
    QWidget window;
    window.resize(453, 260);
    TNCTAmpBar2 bar(&window);
    bar.setGeometry(47, 190, 370, 3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    INCTAmpBar2& level = bar;
    EXPECT_TRUE(level.IsVisible());
    level.SetVisible(false);
    EXPECT_FALSE(level.IsVisible());
    EXPECT_FALSE(bar.isVisible());
    level.SetVisible(true);
    EXPECT_TRUE(level.IsVisible());
}

TEST(AmpBar, RepaintsOnlyWhenWhatItDrawsChanges)
{
    QWidget window;
    window.resize(453, 260);
    CountingBar bar(&window);
    bar.setGeometry(47, 190, 370, 3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar.SetValue(10000);
    QTest::qWait(30);
    int before = bar.paints;
    bar.SetValue(10010); // the same pixel count at 370 px, for the level and its mark
    QTest::qWait(30);
    EXPECT_EQ(bar.paints, before);
    bar.SetValue(20000);
    QTest::qWait(30);
    EXPECT_GT(bar.paints, before);

    before = bar.paints;
    bar.SetClipLit(true);
    QTest::qWait(30);
    EXPECT_GT(bar.paints, before);
    before = bar.paints;
    bar.SetClipLit(true);
    QTest::qWait(30);
    EXPECT_EQ(bar.paints, before) << "a clip told again is no change";
}
