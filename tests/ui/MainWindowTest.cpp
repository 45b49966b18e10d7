// SPDX-License-Identifier: GPL-3.0-or-later
// The main window starts inside the screen, and reports being minimised and
// restored, by the program or by the window manager.
#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowPlace, StartsAtItsDesignedPlaceWhereTheScreenHasRoom)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Small enough for its designed place on any screen Qt tests run on.
    const MainWindow small(QSize(100, 80));
    EXPECT_EQ(small.pos(), QPoint(418, 258));
    // Sticking out there: moved in, as little as it takes.
    const QSize size(screen.width() - 418 + 40, screen.height() - 258 + 30);
    const MainWindow big(size);
    EXPECT_TRUE(screen.contains(big.frameGeometry())) << big.x() << "," << big.y();
    EXPECT_EQ(big.pos(), QPoint(418 - 40, 258 - 30));
}

TEST(MainWindowPlace, LeavesRoomForTheDockedListWhereTheScreenIsTallEnough)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(100, 80);
    struct Case {
        const char* what;
        int listHeight;
        QPoint expected;
    };
    const int below = screen.bottom() + 1 - (258 + size.height());
    for (const Case& c : {
             Case{"room for both", below, QPoint(418, 258)},
             Case{"the list would stick out by 50", below + 50, QPoint(418, 258 - 50)},
             Case{"no screen holds both: the window alone stays put", screen.height(), QPoint(418, 258)},
         }) {
        SCOPED_TRACE(c.what);
        const MainWindow window(size, QSize(120, c.listHeight));
        EXPECT_EQ(window.pos(), c.expected);
    }
}

TEST(MainWindowPlace, ReportsBeingMinimisedAndRestored)
{
    MainWindow window(QSize(453, 260));
    QSignalSpy reports(&window, &MainWindow::MinimisedChanged);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // By the skin's "min" key (the widget) or by the window manager (the
    // window system's window), one report each, whatever else changes.
    struct Step {
        const char* what;
        std::function<void()> act;
        QList<bool> reported;
    } const steps[] = {
        {"minimised by the program", [&] { window.showMinimized(); }, {true}},
        {"restored", [&] { window.showNormal(); }, {false}},
        {"maximised and back",
         [&] {
             window.showMaximized();
             window.showNormal();
         },
         {}},
        {"minimised by the window manager", [&] { window.windowHandle()->showMinimized(); }, {true}},
        {"restored by the window manager", [&] { window.windowHandle()->showNormal(); }, {false}},
    };
    for (const Step& step : steps) {
        reports.clear();
        step.act();
        // The window system's answers come as events.
        QCoreApplication::processEvents();
        QList<bool> reported;
        for (const QList<QVariant>& report : reports)
            reported << report[0].toBool();
        EXPECT_EQ(reported, step.reported) << step.what;
    }
}

} // namespace
