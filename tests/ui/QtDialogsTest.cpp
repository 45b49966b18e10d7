// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message boxes, answered by a timer as the user would.
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// With no web browser to be found, "web" and "help" say so in a box with
// one OK button, instead of doing nothing at all.
TEST(QtDialogs, AWebPageThatCannotOpenIsSaidInABox)
{
    // No xdg-open nor any browser on the search path, none named.
    const QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    const QByteArray browser = qgetenv("BROWSER");
    qputenv("PATH", emptyPath.path().toUtf8());
    qunsetenv("BROWSER");

    QWidget main;
    main.show();
    QtDialogs dialogs(&main);
    QString text;
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->accept();
    });
    dialogs.OpenUrl(QStringLiteral("https://vorel.invalid/help"));
    qputenv("PATH", path);
    if (!browser.isNull())
        qputenv("BROWSER", browser);

    EXPECT_EQ(text, "No web browser could be started to open https://vorel.invalid/help.");
    EXPECT_EQ(buttons.size(), 1) << buttons.join(", ").toStdString();
}

} // namespace
