// SPDX-License-Identifier: GPL-3.0-or-later
// A slider moved by the program repaints where its knob went and nothing
// while the knob stays on its pixel: a playback moves the seek bar's
// position sixteen times a second, many times per pixel of knob travel.
#include "tests/skin/SkinTestSupport.h"

#include <QPaintEvent>
#include <QTest>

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

TEST(SkinSlider, RepaintsOnlyTheKnobsTravel)
{
    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* surface = window.findChild<QWidget*>("vorelSkinSurface");
    ASSERT_TRUE(surface);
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

} // namespace
