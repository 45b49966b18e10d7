// SPDX-License-Identifier: GPL-3.0-or-later
// The level bar draws its Value within its range, lit in colour up to the
// value, and repaints only when the lit length changes.
#include "engine/skin/TNCTAmpBar2.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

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

} // namespace

TEST(AmpBar, LitLengthFollowsTheValueWithinTheRange)
{
    struct Case {
        int minimum, maximum, value, lit;
    };
    const Case cases[] = {
        {0, 32767, 0, 0},       {0, 32767, -500, 0}, {0, 32767, 32767, 370}, {0, 32767, 99999, 370},
        {0, 32767, 16384, 185}, {0, 100, 50, 185},   {0, 100, 1, 4},         {-50, 50, 0, 185},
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

TEST(AmpBar, DrawsLitSegmentsInTheirColours)
{
    TNCTAmpBar2 bar;
    bar.resize(370, 3);
    const TNCTAmpBar2::Style style = bar.GetStyle();
    bar.SetValue(16384);
    QImage half = bar.grab().toImage();
    EXPECT_EQ(QColor(half.pixel(8, 1)), style.low);
    EXPECT_NE(QColor(half.pixel(300, 1)), style.mid) << "beyond the value stays dark";
    EXPECT_NE(QColor(half.pixel(300, 1)), style.track) << "unlit cells still glow faintly";
    bar.SetValue(32767);
    QImage full = bar.grab().toImage();
    EXPECT_EQ(QColor(full.pixel(300, 1)), style.mid);
    EXPECT_EQ(QColor(full.pixel(360, 1)), style.high);
    bar.SetValue(0);
    QImage empty = bar.grab().toImage();
    EXPECT_NE(QColor(empty.pixel(8, 1)), style.low);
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

TEST(AmpBar, RepaintsOnlyWhenTheLitLengthChanges)
{
    QWidget window;
    window.resize(453, 260);
    CountingBar bar(&window);
    bar.setGeometry(47, 190, 370, 3);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar.SetValue(10000);
    QTest::qWait(30);
    const int before = bar.paints;
    bar.SetValue(10010); // the same pixel count at 370 px
    QTest::qWait(30);
    EXPECT_EQ(bar.paints, before);
    bar.SetValue(20000);
    QTest::qWait(30);
    EXPECT_GT(bar.paints, before);
}
