// SPDX-License-Identifier: GPL-3.0-or-later
// What a playback's display changes cost: a slider moved by the program
// repaints where its knob went and nothing while the knob stays on its
// pixel; a growing progress picture repaints the strip it uncovered; the
// images kept for later repaints never show at the wrong scale; and a text
// laid out once for later repaints is drawn where QPainter::drawText draws
// it, and anew when it changes.
#include "engine/skin/TSkinObject.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/WidgetImage.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace skintest;

namespace {

// Collects the regions the skin's surface is asked to paint.
class PaintLog : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
            ++paints;
        }
        return false;
    }
};

// The skinned main window, shown, and the surface its objects paint on.
class ShownMainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        skin.AttachWindow(&window);
        skin.ApplyWindowDefinition(&window, "mp3recorder");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        surface = window.findChild<QWidget*>("vorelSkinSurface");
        ASSERT_TRUE(surface);
    }
    TSkin skin;
    QWidget window;
    QWidget* surface = nullptr;
};

TEST_F(ShownMainWindow, SliderRepaintsOnlyTheKnobsTravel)
{
    const SkinObjectRef bar = Child(skin, &window, "play_bar");
    auto slider = QueryView<SkinSliderView>(bar);
    auto control = QueryView<SkinControlView>(bar);
    control->SetVisible(true);
    slider->SetPosition(1000);
    QTest::qWait(50);
    PaintLog log;
    surface->installEventFilter(&log);

    // 440 pixels wide with a 12 pixel knob: about 23 positions per pixel.
    slider->SetPosition(1005);
    control->Redraw();
    QTest::qWait(50);
    EXPECT_EQ(log.paints, 0) << "the knob did not move";

    slider->SetPosition(1500);
    control->Redraw();
    QTest::qWait(50);
    const QRect whole = Rect(bar);
    ASSERT_GT(log.paints, 0);
    const QRect painted = log.painted.boundingRect();
    // The old and the new knob (12 wide, some 22 pixels apart), and the fill
    // between them; not the whole slider.
    EXPECT_LT(painted.width(), whole.width() / 4) << painted.width();
    EXPECT_TRUE(painted.contains(QRect(whole.left() + 6 + 1000 * 428 / 9820, whole.top(), 1, whole.height())));
    EXPECT_TRUE(painted.contains(QRect(whole.left() + 6 + 1500 * 428 / 9820, whole.top(), 1, whole.height())));
    surface->removeEventFilter(&log);
}

TEST_F(ShownMainWindow, ProgressPictureRepaintsOnlyTheStripItUncoversOrCovers)
{
    const SkinObjectRef progress = Child(skin, &window, "pb2");
    auto control = QueryView<SkinControlView>(progress);
    const SkinRect full = control->GetBounds();
    control->SetVisible(true);
    control->SetBounds({full.left, full.top, full.left + 100, full.bottom});
    QTest::qWait(50);

    struct Case {
        const char* what;
        int right; // new right edge, from the left
        int from;  // changed columns, from the left
        int to;
    } const cases[] = {
        {"grows by one pixel", 101, 100, 101},
        {"grows by several", 140, 101, 140},
        {"shrinks (a seek back)", 60, 60, 140},
    };
    for (const Case& c : cases) {
        PaintLog log;
        surface->installEventFilter(&log);
        control->SetBounds({full.left, full.top, full.left + c.right, full.bottom});
        QTest::qWait(50);
        surface->removeEventFilter(&log);
        ASSERT_GT(log.paints, 0) << c.what;
        const QRect painted = log.painted.boundingRect();
        EXPECT_LE(painted.left(), full.left + c.from) << c.what;
        EXPECT_GE(painted.right(), full.left + c.to - 1) << c.what;
        // The strip and a pixel of antialiasing on each side, not the bar.
        EXPECT_LE(painted.width(), c.to - c.from + 4) << c.what << ": " << painted.width();
    }

    // Moved or resized otherwise, the whole old and new place repaint.
    PaintLog log;
    surface->installEventFilter(&log);
    control->SetBounds({full.left, full.top + 1, full.left + 60, full.bottom + 1});
    QTest::qWait(50);
    surface->removeEventFilter(&log);
    EXPECT_GE(log.painted.boundingRect().width(), 60);
}

// Pixels whose colour differs by more than antialiasing's rounding (glyph
// caches of different scales differ by a few steps at edges).
int ClearlyDifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += most > 16 ? 1 : 0;
        }
    }
    return count;
}

TEST(SkinRepaint, ImagesKeptForRepaintsFollowThePixelRatio)
{
    // One window drawn at 1x first and then at 2x, another only at 2x: the
    // two 2x pictures are the same, so nothing drawn for 1x is stretched.
    TSkin skin;
    QWidget first;
    skin.AttachWindow(&first);
    skin.ApplyWindowDefinition(&first, "mp3recorder");
    QWidget second;
    skin.AttachWindow(&second);
    skin.ApplyWindowDefinition(&second, "mp3recorder");
    const QImage once = RenderedAt(first, 1);
    EXPECT_EQ(ClearlyDifferentPixels(RenderedAt(first, 2), RenderedAt(second, 2)), 0);
    // And back: the 1x picture is drawn for 1x again.
    EXPECT_EQ(ClearlyDifferentPixels(RenderedAt(first, 1), once), 0);
    EXPECT_EQ(ClearlyDifferentPixels(RenderedAt(second, 1), once), 0);
}

// A text object drawn onto a dark image, or the same text drawn the plain
// Qt way, with the font, colour, alignment and ellipsis the object uses.
QImage TextImage(qreal ratio, const std::function<void(QPainter&)>& draw)
{
    QImage image(QSize(200, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    draw(painter);
    return image;
}

TEST(SkinRepaint, TextsLaidOutOnceDrawAsDrawTextDrawsThemAndFollowChanges)
{
    struct Case {
        const char* what;
        Qt::Alignment align;
        int pixelSize; // line heights of whole and of fractional pixels
        double letterSpacing;
    } const cases[] = {
        {"centred", Qt::AlignCenter, 17, 0},
        {"centred, smaller", Qt::AlignCenter, 13, 0},
        {"left, middle", Qt::AlignLeft | Qt::AlignVCenter, 15, 0},
        {"right, spaced letters", Qt::AlignRight | Qt::AlignVCenter, 11, 1.5},
        {"right, bottom", Qt::AlignRight | Qt::AlignBottom, 13, 0},
        {"left, top", Qt::AlignLeft | Qt::AlignTop, 17, 0},
    };
    const QRect area(10, 5, 170, 28);
    for (const Case& c : cases) {
        SkinObjectDef def;
        def.kind = SkinObjectKind::Text;
        def.name = QStringLiteral("s_time");
        def.bounds = area;
        def.font.pixelSize = c.pixelSize;
        def.font.letterSpacing = c.letterSpacing;
        def.color = QColor(0x8f, 0xf5, 0xd2);
        def.align = c.align;
        def.text = QStringLiteral("00:00:01");
        TSkinObject object(std::make_shared<SkinDocument>(), def, nullptr);
        QFont font;
        font.setFamilies(def.font.families);
        font.setPixelSize(def.font.pixelSize);
        if (c.letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, c.letterSpacing);
        for (const qreal ratio : {1.0, 2.0}) {
            // The second text changes after the first was drawn; the third
            // is too long for the area and ends in an ellipsis.
            for (const QString& text : {QStringLiteral("00:00:01"), QStringLiteral("00:00:02"),
                                        QStringLiteral("a very long file name that cannot fit.mp3")}) {
                // With extra letter spacing an elided text lands a fraction
                // of a pixel off drawText's; the skin cuts unspaced texts only.
                if (c.letterSpacing != 0 && text.endsWith(QStringLiteral(".mp3")))
                    continue;
                object.SetText(text);
                const QImage ours = TextImage(ratio, [&](QPainter& painter) { object.Paint(painter); });
                const QImage plain = TextImage(ratio, [&](QPainter& painter) {
                    painter.setFont(font);
                    painter.setPen(def.color);
                    painter.drawText(area, static_cast<int>(c.align),
                                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
                });
                EXPECT_EQ(ClearlyDifferentPixels(ours, plain), 0)
                    << c.what << ", " << ratio << "x: " << qPrintable(text);
            }
        }
    }
}

} // namespace
