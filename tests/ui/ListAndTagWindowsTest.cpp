// SPDX-License-Identifier: GPL-3.0-or-later
// The list and tag windows as real Qt windows on the offscreen platform: the
// list view's columns and selection as the logic reaches them, the double
// click, and both windows placing their controls where the skin says and
// reporting their shows and hides.
#include "engine/GenreNames.h"
#include "tests/support/SkinPlacement.h"
#include "ui/SkinnedListPopups.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Minimises a shown window and restores it, as from the task bar; true when
// the window reported the restore as a show by the window system.
bool MinimiseAndRestore(SkinnedWindow& window)
{
    QSignalSpy shown(&window, &SkinnedWindow::Shown);
    QSignalSpy hidden(&window, &SkinnedWindow::Hidden);
    window.showMinimized();
    if (!QTest::qWaitFor([&] { return hidden.count() > 0; }))
        return false;
    window.showNormal();
    return QTest::qWaitFor([&] { return shown.count() > 0; }) && shown.last()[0].toBool();
}

TEST(ListWindow, HasItsFourColumnsAndSelectsWholeRowsSeveralAtOnce)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    const QTableWidget& lv = window.ListView();
    ASSERT_EQ(lv.columnCount(), 4);
    const std::pair<const char*, int> columns[] = {{"Name:", 100}, {"Time", 78}, {"Date", 78}, {"path", 120}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lv.horizontalHeaderItem(i)->text(), columns[i].first);
        if (i < 3) { // the last one takes what is left
            EXPECT_EQ(lv.columnWidth(i), columns[i].second);
        }
    }
    EXPECT_TRUE(lv.showGrid());
    EXPECT_EQ(lv.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(lv.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(lv.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(lv.horizontalHeader()->sectionsClickable());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.size(), QSize(515, 194));
}

TEST(ListWindow, EntriesAndSelectionAsTheLogicSeesThem)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    ListViewControl& lv = window.lv();
    for (const char* name : {"a", "b", "c", "d"})
        lv.AddItem({name, "00:00:01", "", QStringLiteral("/m/%1.wav").arg(name)});
    ASSERT_EQ(lv.Count(), 4);
    EXPECT_EQ(lv.Text(2, 3), "/m/c.wav");
    EXPECT_EQ(lv.Text(2, 2), "");
    EXPECT_EQ(lv.Text(9, 0), "");
    lv.SetSelected(1, true);
    lv.SetSelected(3, true);
    EXPECT_TRUE(lv.Selected(1) && lv.Selected(3));
    EXPECT_FALSE(lv.Selected(0) || lv.Selected(2));
    // Deleting a row moves the later ones up with their selection.
    lv.Delete(1);
    EXPECT_EQ(lv.Count(), 3);
    EXPECT_EQ(lv.Text(1, 0), "c");
    EXPECT_FALSE(lv.Selected(1));
    EXPECT_TRUE(lv.Selected(2));
    lv.SetSelected(2, false);
    EXPECT_FALSE(lv.Selected(2));
    lv.Clear();
    EXPECT_EQ(lv.Count(), 0);
}

TEST(ListWindow, ADoubleClickOnAnEntryIsReportedButNotOneOnTheEmptySpace)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.lv().AddItem({"a", "00:00:01", "", "/m/a.wav"});
    QSignalSpy clicks(&window, &Tfm_list::lvDblClick);
    QTableWidget& table = window.ListView();
    // A double click is a press and release, then a second press that
    // arrives as the double click.
    const auto doubleClick = [&table](QPoint at) {
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
    };
    doubleClick(table.visualItemRect(table.item(0, 0)).center());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(window.lv().Selected(0));
    doubleClick(QPoint(20, table.viewport()->height() - 5));
    EXPECT_EQ(clicks.count(), 1);
}

// The columns keep their widths: a cell they cut shows its whole text as a
// tooltip when the mouse rests on it, a cell shown whole shows none.
TEST(ListWindow, ACutCellShowsItsWholeTextAsATooltipAndAWholeOneNone)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "recorderlist");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString longName = QStringLiteral("12-12--16;20;05.mp3");
    const QString longDate = QStringLiteral("Wednesday, 30 December 2026");
    window.lv().AddItem({longName, "00:12:34", longDate, "/home/ann/Music/" + longName});
    window.lv().AddItem({"a.mp3", "00:00:01", "1-1-26", "/a.mp3"});
    QTableWidget& table = window.ListView();
    const auto tooltipOver = [&table](int row, int column) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        const QPoint at = table.visualRect(table.model()->index(row, column)).center();
        QHelpEvent help(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QApplication::sendEvent(table.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    struct Case {
        int row, column;
        QString tooltip;
    } const cases[] = {
        {0, 0, longName}, {0, 1, ""}, {0, 2, longDate}, {1, 0, ""}, {1, 1, ""}, {1, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tooltipOver(c.row, c.column), c.tooltip) << c.row << "," << c.column;
    // The widths are the columns' own still.
    EXPECT_EQ(table.columnWidth(0), 100);
    EXPECT_EQ(table.columnWidth(2), 78);
    QToolTip::hideText();
}

// Built where the default skin puts them, and placed again where the skin
// says at each show, when the skin has been applied.
TEST(Windows, PlaceTheirControlsInTheSkinsClientArea)
{
    TSkin skin;
    SkinnedWindow::Placement listPlace = PlacementIn(skin, "recorderlist")();
    Tfm_list list([&listPlace] { return listPlace; });
    EXPECT_EQ(list.ListView().geometry(), QRect(16, 24, 458, 156));
    listPlace.clientArea = QRect(20, 30, 400, 120);
    list.show();
    EXPECT_EQ(list.ListView().geometry(), QRect(20, 30, 400, 120));
    // Restored from the task bar, the window keeps its controls' place.
    listPlace.clientArea = QRect(0, 0, 100, 100);
    ASSERT_TRUE(MinimiseAndRestore(list));
    EXPECT_EQ(list.ListView().geometry(), QRect(20, 30, 400, 120));

    SkinnedWindow::Placement tagPlace = PlacementIn(skin, "MyID3")();
    Tfm_id3 tags([&tagPlace] { return tagPlace; });
    auto* comment = tags.findChild<QPlainTextEdit*>("edt_com");
    ASSERT_TRUE(comment);
    const QWidget* fields = comment->parentWidget();
    EXPECT_EQ(fields->geometry(), QRect(10, 32, 239, 196));
    tagPlace.clientArea = QRect(12, 40, 235, 190);
    tags.show();
    EXPECT_EQ(fields->geometry(), QRect(12, 40, 235, 190));
    tagPlace.clientArea = QRect(0, 0, 100, 100);
    ASSERT_TRUE(MinimiseAndRestore(tags));
    EXPECT_EQ(fields->geometry(), QRect(12, 40, 235, 190));
}

TEST(Windows, ReportBeingShownClosedAndHidden)
{
    TSkin skin;
    Tfm_list list(PlacementIn(skin, "recorderlist"));
    Tfm_id3 tags(PlacementIn(skin, "MyID3"));
    for (SkinnedWindow* window : std::initializer_list<SkinnedWindow*>{&list, &tags}) {
        const std::string name = window->objectName().toStdString();
        QSignalSpy shown(window, &SkinnedWindow::Shown);
        QSignalSpy hidden(window, &SkinnedWindow::Hidden);
        window->show();
        ASSERT_EQ(shown.count(), 1) << name;
        EXPECT_FALSE(shown[0][0].toBool()) << name << ": shown by the program";
        EXPECT_EQ(hidden.count(), 0) << name;
        // Minimised, then restored from the task bar: hidden and shown by
        // the window system.
        EXPECT_TRUE(MinimiseAndRestore(*window)) << name;
        EXPECT_EQ(hidden.count(), 1) << name;
        EXPECT_EQ(shown.count(), 2) << name;
        window->hide();
        EXPECT_EQ(hidden.count(), 2) << name;
        window->show();
        ASSERT_EQ(shown.count(), 3) << name;
        EXPECT_FALSE(shown[2][0].toBool()) << name;
        window->close();
        EXPECT_GE(hidden.count(), 3) << name;
        EXPECT_EQ(shown.count(), 3) << name;
    }
}

TEST(TagWindow, FieldsAsTheLogicSeesThem)
{
    TSkin skin;
    Tfm_id3 window(PlacementIn(skin, "MyID3"));
    EXPECT_EQ(window.windowTitle(), "ID3 EDIT");
    EXPECT_EQ(window.size(), QSize(259, 275));
    auto* comment = window.findChild<QPlainTextEdit*>("edt_com");
    EXPECT_EQ(comment->size(), QSize(141, 42));
    EXPECT_FALSE(window.findChild<QComboBox*>("cb_g")->isEditable());
    window.Controls().edt_com.SetText("first\nsecond");
    EXPECT_EQ(window.Controls().edt_com.Text(), "first\nsecond");
    EXPECT_EQ(comment->document()->blockCount(), 2);
    window.Controls().edt_title.SetText("Take");
    EXPECT_EQ(window.Controls().edt_title.Text(), "Take");
    window.Controls().cb_g.AddItem("Blues");
    EXPECT_EQ(window.Controls().cb_g.ItemIndex(), -1) << "a new list starts with no row chosen";
}

// Opened, the window starts in the title with its text selected, so that
// what is typed replaces it; its tags are filled as it shows.
TEST(TagWindow, OpensWithTheTitleSelectedForTyping)
{
    TSkin skin;
    Tfm_id3 window(PlacementIn(skin, "MyID3"));
    QObject::connect(&window, &SkinnedWindow::Shown, &window,
                     [&window] { window.Controls().edt_title.SetText("unknown title"); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* title = window.findChild<QLineEdit*>("edt_title");
    EXPECT_EQ(QApplication::focusWidget(), title);
    EXPECT_EQ(title->selectedText(), "unknown title");
    QTest::keyClicks(title, "Morning");
    EXPECT_EQ(title->text(), "Morning");
}

// The genre list drops down under its box at most twelve rows high, in the
// skin's colours with its teal selection, however many genres there are.
TEST(TagWindow, TheGenreListDropsDownTwelveRowsHighInTheSkinsColours)
{
    TSkin skin;
    Tfm_id3 window(PlacementIn(skin, "MyID3"));
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "MyID3");
    for (const QString& name : GenreNames::All())
        window.Controls().cb_g.AddItem(name);
    window.Controls().cb_g.SetItemIndex(17);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* genres = window.findChild<QComboBox*>("cb_g");
    ASSERT_TRUE(genres);
    ASSERT_GT(genres->count(), 100);
    genres->showPopup();
    QAbstractItemView* list = genres->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const int row = list->sizeHintForRow(0);
    ASSERT_GT(row, 0);
    EXPECT_LE(list->viewport()->height(), kListRows * row);
    EXPECT_GE(list->viewport()->height(), (kListRows - 1) * row);
    EXPECT_GE(list->window()->geometry().top(), genres->mapToGlobal(QPoint(0, genres->height())).y() - 1)
        << "drops down under its box";
    const QPalette skinColours = window.palette();
    for (const QPalette::ColorRole role :
         {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText})
        EXPECT_EQ(list->palette().color(role), skinColours.color(role)) << role;
    EXPECT_EQ(skinColours.color(QPalette::Highlight), QColor(0x1f, 0x8f, 0x7a)) << "the skin's teal";
    genres->hidePopup();
}

// The entries' menu: asked for by the keyboard (the Menu key) on the
// selected entry, or by a right click on an entry, which it chooses; each
// action acts on the chosen entries; away from the entries nothing opens.
TEST(ListWindow, TheEntriesMenuActsOnTheChosenEntries)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ListViewControl& lv = window.lv();
    lv.AddItem({"a.mp3", "00:00:01", "01-01-2026", "/music/a.mp3"});
    lv.AddItem({"b.wav", "00:00:02", "01-01-2026", "/music/b.wav"});
    QTableWidget& table = window.ListView();
    QMenu& menu = window.EntryMenu();
    QStringList actions;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            actions << action->text();
    EXPECT_EQ(actions, QStringList({"&Play", "Show in &folder", "&Copy the path", "&Remove from the list"}));

    const auto ask = [](QWidget* to, QContextMenuEvent::Reason reason, const QPoint& at) {
        QContextMenuEvent event(reason, at, to->mapToGlobal(at));
        QApplication::sendEvent(to, &event);
    };
    // A right click below the entries, with nothing chosen: no menu.
    ask(table.viewport(), QContextMenuEvent::Mouse, QPoint(5, table.viewport()->height() - 2));
    EXPECT_FALSE(menu.isVisible());

    // The keyboard (the Menu key, as the window system sends it to the
    // focused list): on the current entry, the selection as it is.
    table.setFocus();
    table.selectRow(1);
    ask(&table, QContextMenuEvent::Keyboard, QPoint());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(lv.Selected(1) && !lv.Selected(0));
    menu.hide();

    // A right click on the first entry chooses it; copy the path.
    const QRect first = table.visualRect(table.model()->index(0, 0));
    ask(table.viewport(), QContextMenuEvent::Mouse, first.center());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(lv.Selected(0) && !lv.Selected(1));
    menu.hide();
    menu.actions()[2]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "/music/a.mp3");

    QSignalSpy play(&window, &Tfm_list::PlayChosen);
    QSignalSpy folder(&window, &Tfm_list::FolderChosen);
    QSignalSpy remove(&window, &Tfm_list::RemoveChosen);
    menu.actions()[0]->trigger();
    menu.actions()[1]->trigger();
    menu.actions()[4]->trigger();
    EXPECT_EQ(play.count(), 1);
    EXPECT_EQ(folder.count(), 1);
    EXPECT_EQ(remove.count(), 1);
}

} // namespace
