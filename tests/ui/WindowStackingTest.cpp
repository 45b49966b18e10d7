// SPDX-License-Identifier: GPL-3.0-or-later
// Windows the program opens while one of its stay-on-top windows is shown
// come above it: the tag window stays on top then, and boxes and file
// dialogs belong to that window and stay on top too, centred where they
// would be without it.
#include "tests/support/SkinPlacement.h"
#include "ui/QtDialogs.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool StaysOnTop(const QWidget& window)
{
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(WindowStacking, TheTagWindowStaysOnTopWhenOpenedWhileAStayOnTopWindowIsShown)
{
    TSkin skin;
    Tfm_list list(PlacementIn(skin, "recorderlist"));
    Tfm_id3 tags(PlacementIn(skin, "MyID3"));
    struct Case {
        const char* what;
        std::function<void()> before;
        bool onTop;
    } const cases[] = {
        {"nothing else shown", [] {}, false},
        {"the list shown", [&] { list.show(); }, true},
        {"the list minimised", [&] { list.showMinimized(); }, false},
        {"the list closed again", [&] { list.close(); }, false},
    };
    for (const Case& c : cases) {
        c.before();
        tags.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tags)) << c.what;
        EXPECT_EQ(StaysOnTop(tags), c.onTop) << c.what;
        tags.close();
        list.hide();
    }
    // The list stays on top whatever is shown.
    tags.show();
    list.show();
    EXPECT_TRUE(StaysOnTop(list));
}

// What a dialog of the program's was like when it showed.
struct Seen {
    QWidget* parent = nullptr;
    bool onTop = false;
    QRect geometry;
};

// Runs open (which shows a modal dialog and waits for it), looks at the
// dialog and closes it.
Seen OpenAndLook(const std::function<void()>& open)
{
    Seen seen;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (!QTest::qWaitForWindowExposed(dialog))
            return;
        seen = {dialog->parentWidget(), StaysOnTop(*dialog), dialog->geometry()};
        qobject_cast<QDialog*>(dialog)->reject();
    });
    open();
    return seen;
}

TEST(WindowStacking, BoxesAndFileDialogsComeAboveAShownStayOnTopWindowCentredAsWithoutIt)
{
    QWidget main;
    main.setGeometry(100, 60, 453, 260);
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.setGeometry(100, 317, 515, 194);
    QtDialogs dialogs(&main);
    const std::pair<const char*, std::function<void()>> kinds[] = {
        {"information", [&] { dialogs.ShowInformation("Said."); }},
        {"question", [&] { dialogs.AskYesNo("Sure?"); }},
        {"open", [&] { dialogs.GetOpenFileNames("MP3 files|*.mp3|", QString()); }},
        {"save", [&] { dialogs.GetSaveFileName("MP3 files|*.mp3|", QString()); }},
    };
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    for (const auto& [what, open] : kinds) {
        onTop.hide();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << what;
        const Seen alone = OpenAndLook(open);
        EXPECT_EQ(alone.parent, &main) << what;
        EXPECT_FALSE(alone.onTop) << what;

        onTop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&onTop)) << what;
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << what;
        const Seen over = OpenAndLook(open);
        EXPECT_EQ(over.parent, &onTop) << what;
        EXPECT_TRUE(over.onTop) << what;
        EXPECT_FALSE(alone.geometry.isEmpty()) << what;
        EXPECT_EQ(over.geometry, alone.geometry) << what << ": centred on the main window, not on the list";
    }
}

} // namespace
