// SPDX-License-Identifier: GPL-3.0-or-later
// The main window starts inside the screen.
#include "ui/MainWindow.h"

#include <QGuiApplication>
#include <QScreen>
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

} // namespace
