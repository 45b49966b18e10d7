// SPDX-License-Identifier: GPL-3.0-or-later
// The dB scale the default skin prints under the level bars: each mark and
// label sits on the pixel where a bar draws that level, at 1x and 2x.
#include "engine/skin/TNCTAmpBar2.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/WidgetImage.h"

#include <QRegularExpression>
#include <cmath>
#include <map>

using namespace skintest;

namespace {

constexpr QRect kLeftBar(47, 190, 370, 3);
// A row through the tick marks printed under the left bar.
constexpr int kTickRow = 195;
const QColor kTickColour(0x2f, 0x6c, 0x5e);

// The scale's labels as the skin prints them: dB -> the x of their centre.
std::map<int, double> PrintedLabels()
{
    std::map<int, double> labels;
    static const QRegularExpression label(QString::fromLatin1(R"re(<text x="([\d.]+)" y="202\.3">(-?\d+)</text>)re"));
    for (const QRegularExpressionMatch& match : label.globalMatch(QString::fromUtf8(DefaultSkinText())))
        labels[match.captured(2).toInt()] = match.captured(1).toDouble();
    return labels;
}

std::vector<int> ColumnsOf(const QImage& image, int row, int from, int to, const QColor& colour)
{
    std::vector<int> columns;
    for (int x = from; x < to; ++x) {
        if (QColor(image.pixel(x, row)) == colour)
            columns.push_back(x);
    }
    return columns;
}

} // namespace

TEST(MeterScale, PrintedMarksSitWhereTheBarsDrawTheirLevels)
{
    const std::map<int, double> labels = PrintedLabels();
    ASSERT_TRUE(labels.count(0) && labels.count(-20) && labels.count(-60)) << "the scale's labels were not found";

    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    TNCTAmpBar2 bar(&window);
    bar.setGeometry(kLeftBar);
    qint64 now = 0;
    bar.SetClock([&now] { return now; });
    const QColor mark = bar.GetStyle().peak;

    for (const auto& [decibels, x] : labels) {
        SCOPED_TRACE(testing::Message() << decibels << " dB");
        // The level's last lit pixel; the floor's label stands at the bar's start.
        const int column = kLeftBar.x() + std::max(1, bar.Scale().Pixels(decibels)) - 1;
        EXPECT_DOUBLE_EQ(x, column + 0.5) << "the label's centre";
        if (decibels <= bar.GetStyle().floorDb)
            continue;
        // Only the level's held mark is drawn: the bar itself is empty.
        now += 10'000;
        bar.SetValue(int(std::lround(INCTAmpBar2::kFullScalePeak * std::pow(10.0, decibels / 20.0))));
        now += 1;
        bar.SetValue(0);
        ASSERT_EQ(bar.PeakMarkX(), column - kLeftBar.x());
        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(testing::Message() << ratio << "x");
            const QImage image = RenderedAt(window, ratio);
            const int from = (column - 4) * ratio;
            const int to = (column + 5) * ratio;
            const std::vector<int> drawn = ColumnsOf(image, (kLeftBar.y() + 1) * ratio, from, to, mark);
            ASSERT_EQ(drawn.size(), std::size_t(ratio)) << "the bar draws the level's mark";
            EXPECT_EQ(drawn.front(), column * ratio);
            EXPECT_EQ(ColumnsOf(image, kTickRow * ratio, from, to, kTickColour), drawn) << "the skin's tick below it";
        }
    }
}
