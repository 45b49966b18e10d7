// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message boxes, answered by a timer as the user would.
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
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

// A box with a short text is still as wide as its caption needs on the
// title bar, beside the window's icon and buttons; the caption stays the
// program's name, and a long text widens the box as before.
TEST(QtDialogs, ABoxIsWideEnoughForItsCaption)
{
    const QString displayName = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Vorel MP3 Recorder"));
    QWidget main;
    main.show();
    QtDialogs dialogs(&main);
    struct Shown {
        QString title;
        int width = 0;
    };
    const auto shown = [&](const std::function<void()>& ask) {
        Shown box;
        QTimer::singleShot(0, [&] {
            auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(open);
            box.title = open->windowTitle();
            box.width = open->width();
            open->reject();
        });
        ask();
        return box;
    };
    const int caption = QFontMetrics(QtDialogs::TitleBarFont()).horizontalAdvance("Vorel MP3 Recorder");
    const Shown narrow = shown([&] { dialogs.ShowInformation("Please stop playing first."); });
    EXPECT_EQ(narrow.title, "Vorel MP3 Recorder");
    EXPECT_GE(narrow.width, caption + QtDialogs::kTitleBarRoom);
    const Shown question = shown([&] { EXPECT_FALSE(dialogs.AskYesNo("x.mp3File has existed. Overwrite?")); });
    EXPECT_EQ(question.title, "Vorel MP3 Recorder");
    EXPECT_GE(question.width, caption + QtDialogs::kTitleBarRoom);
    const QString longText = QStringLiteral("No web browser could be started to open https://vorel.invalid/help.");
    const Shown wide = shown([&] { dialogs.ShowInformation(longText); });
    EXPECT_GT(wide.width, narrow.width);
    QApplication::setApplicationDisplayName(displayName);
}

} // namespace
