// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own message boxes, answered by a timer as the user would.
#include "ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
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

// The file dialogs open in the folder asked for (the output folder), and
// in the user's home when it is gone, never where the program was started.
TEST(QtDialogs, FileDialogsOpenInTheFolderAskedFor)
{
    const QTemporaryDir out;
    QWidget main;
    main.show();
    QtDialogs dialogs(&main);
    const struct {
        const char* what;
        QString asked;
        QString opened;
    } cases[] = {
        {"the output folder", out.path(), out.path()},
        {"a folder that is gone", out.path() + "/gone", QDir::homePath()},
        {"none", QString(), QDir::homePath()},
    };
    for (const auto& c : cases) {
        for (bool save : {true, false}) {
            QString opened;
            QTimer::singleShot(0, [&] {
                auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(open);
                opened = open->directory().absolutePath();
                open->reject();
            });
            if (save)
                EXPECT_TRUE(dialogs.GetSaveFileName("MP3 files (*.mp3)|*.mp3|", c.asked).isEmpty());
            else
                EXPECT_TRUE(dialogs.GetOpenFileNames("MP3 Files(*.mp3)|*.mp3", c.asked).isEmpty());
            EXPECT_EQ(QDir(opened).canonicalPath(), QDir(c.opened).canonicalPath())
                << c.what << (save ? " (save)" : " (open)");
        }
    }
}

} // namespace
