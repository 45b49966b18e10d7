// SPDX-License-Identifier: GPL-3.0-or-later
// Windows kept inside the free area of the screen, title bar and all.
#include "mainwindow/WindowPlacement.h"

#include <QDebug>
#include <gtest/gtest.h>

namespace {

// Prints a rect through QDebug into a string, so a failing case shows the rect that came back and
// not just that it differed.
std::string Text(const QRect& rect)
{
    QString text;
    QDebug(&text).nospace() << rect;
    return text.toStdString();
}

// A 1280x1024 screen at 2x gives 640x512; a panel may take its top.
constexpr QRect kScreen{0, 0, 640, 512};
// The same screen with a 30-pixel panel across its top: 512 - 30 leaves 482 rows, starting at y
// 30.
constexpr QRect kBelowPanel{0, 30, 640, 482};
// A second screen to the right of a first one.
constexpr QRect kRightScreen{1280, 0, 1024, 768};

// Each case moves the frame only as far as it must. For "off the right", 418 + 300 = 718 passes
// 640, so x becomes 640 - 300 = 340. For the main window at 2x, 418 + 453 passes 640 and 258 + 260
// passes 512, giving 187,252. A frame larger than the area is pinned to the area's left or top
// edge. On the second screen, 2200 + 300 passes 1280 + 1024 = 2304, giving x 2004, and 700 + 200
// passes 768, giving y 568. An empty area leaves the frame where it was.
TEST(WindowPlacement, KeepInsideMovesAFrameTheLeastThatPutsItInside)
{
    struct Case {
        const char* what;
        QRect frame;
        QRect available;
        QRect expected;
    } const cases[] = {
        {"inside", {100, 80, 300, 200}, kScreen, {100, 80, 300, 200}},
        {"touching every edge", {0, 0, 640, 512}, kScreen, {0, 0, 640, 512}},
        {"off the left", {-40, 80, 300, 200}, kScreen, {0, 80, 300, 200}},
        {"off the right", {418, 80, 300, 200}, kScreen, {340, 80, 300, 200}},
        {"off the top", {100, -25, 300, 200}, kScreen, {100, 0, 300, 200}},
        {"off the bottom", {100, 400, 300, 200}, kScreen, {100, 312, 300, 200}},
        {"the main window at its designed place at 2x", {418, 258, 453, 260}, kScreen, {187, 252, 453, 260}},
        {"above a top panel", {100, 10, 300, 200}, kBelowPanel, {100, 30, 300, 200}},
        {"wider than the area", {50, 80, 700, 200}, kScreen, {0, 80, 700, 200}},
        {"taller than the area", {100, 40, 300, 600}, kScreen, {100, 0, 300, 600}},
        {"bigger than the area, off right and bottom", {200, 300, 800, 600}, kScreen, {0, 0, 800, 600}},
        {"on the second screen, off its left", {1200, 100, 300, 200}, kRightScreen, {1280, 100, 300, 200}},
        {"on the second screen, off its bottom right", {2200, 700, 300, 200}, kRightScreen, {2004, 568, 300, 200}},
        {"no screen to keep it on", {-40, 900, 300, 200}, QRect(), {-40, 900, 300, 200}},
    };
    for (const Case& c : cases) {
        const QRect kept = WindowPlacement::KeepInside(c.frame, c.available);
        EXPECT_EQ(kept, c.expected) << c.what << ": " << Text(kept);
        // Only the position may change; the width and height always come back as given.
        EXPECT_EQ(kept.size(), c.frame.size()) << c.what;
    }
}

// The frame is taken only when it fully contains the window. The title-bar case spans x 223 to 604
// and y 0 to 400, around a window spanning x 224 to 603 and y 20 to 399. In every other case the
// window's own rect is returned.
TEST(WindowPlacement, AFrameThatDoesNotHoldItsWindowIsNotTrusted)
{
    const QRect window(224, 20, 380, 380);
    struct Case {
        const char* what;
        QRect frame;
        QRect expected;
    } const cases[] = {
        {"no frame", window, window},
        {"title bar and borders", {223, 0, 382, 401}, {223, 0, 382, 401}},
        {"empty, as Qt gives it for a window shown again", {224, 20, 0, 0}, window},
        {"smaller than the window", {224, 20, 300, 380}, window},
        {"beside the window", {0, 0, 380, 380}, window},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Frame(c.frame, window), c.expected) << c.what;
}

// QRect centres round down. {100, 100, 453, 260} has its centre at 326,229, so a 259x275 rect
// lands at 197,92. Near the bottom, centring 380 rows on y 381 would end at 571, past 512, so y is
// pulled up to 132. At the top edge, y would be negative and becomes 0. With the main window off
// the left, x becomes 0.
TEST(WindowPlacement, CentreInsideCentresWhereTheScreenAllows)
{
    const QRect main(187, 252, 453, 260); // centre 413,381
    struct Case {
        const char* what;
        QRect centreOn;
        QSize size;
        QRect expected;
    } const cases[] = {
        {"room all round", {100, 100, 453, 260}, {259, 275}, {197, 92, 259, 275}},
        {"near the bottom edge", main, {380, 380}, {224, 132, 380, 380}},
        {"main at the top edge", {100, 0, 453, 260}, {380, 380}, {137, 0, 380, 380}},
        {"main off the left", {-300, 100, 453, 260}, {259, 275}, {0, 92, 259, 275}},
    };
    for (const Case& c : cases) {
        // Only the size of the first argument is used, so it is passed at the origin.
        const QRect placed = WindowPlacement::CentreInside(QRect(QPoint(), c.size), c.centreOn, kScreen);
        EXPECT_EQ(placed, c.expected) << c.what << ": " << Text(placed);
    }
    // Centred exactly when it fits, whatever the frame's place was.
    const QRect centred = WindowPlacement::CentreInside(QRect(900, 900, 259, 275), {100, 100, 453, 260}, kScreen);
    // The frame starts at 900,900, far outside the screen, yet the result is centred on the main
    // window. This shows that the frame's old place plays no part when the rect fits.
    EXPECT_EQ(centred.center(), QRect(100, 100, 453, 260).center());
}

} // namespace
