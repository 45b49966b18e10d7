// SPDX-License-Identifier: GPL-3.0-or-later
// The list and tag windows' reports of being shown and hidden, as the main
// window's logic takes them: the open flags follow every report; a show by
// the program skins and places the window, one by the window system keeps
// its place and what the user typed.
#include "settings/SettingsIni.h"
#include "tests/support/MainWindowFixture.h"

#include <QScreen>
#include <QSignalSpy>
#include <functional>

namespace {

class WindowReportsTest : public MainWindowFixture {
protected:
    void SetUp() override { Main().FormShow(); }
};

TEST_F(WindowReportsTest, ShowingTheWindowsSkinsThemAndPlacesThem)
{
    mainWidget.setGeometry(200, 100, 453, 260);
    // The skin's size, with room to centre it on the test's screen.
    tagWindow.widget.resize(259, 275);
    Main().Settings().SaveText(keys::InfoTitle, "From the store");
    log.Clear();
    skin->Click("tag");
    EXPECT_TRUE(Main().State().TagWindowOpen);
    EXPECT_EQ(log.With("Skin1.ApplyWindowDefinition"), QStringList{"Skin1.ApplyWindowDefinition(\"MyID3\")"});
    EXPECT_EQ(tagWindow.title.text, "From the store");
    EXPECT_LE((tagWindow.widget.geometry().center() - mainWidget.frameGeometry().center()).manhattanLength(), 2);

    log.Clear();
    skin->Click("list");
    EXPECT_TRUE(Main().State().ListWindowOpen);
    EXPECT_EQ(log.With("Skin1.ApplyWindowDefinition"), QStringList{"Skin1.ApplyWindowDefinition(\"recorderlist\")"});
    const QRect main = mainWidget.frameGeometry();
    EXPECT_EQ(listWidget.pos(), QPoint(main.left(), main.top() + main.height() - 3));
}

// With the main window at the top of the screen the tag window moves down
// into it, still centred across; the list docks exactly, wherever that is.
TEST_F(WindowReportsTest, TheTagWindowStaysOnTheScreenTheListDocksExactly)
{
    const QRect screen = mainWidget.screen()->availableGeometry();
    mainWidget.setGeometry(screen.left() + 200, screen.top(), 453, 260);
    tagWindow.widget.resize(259, 275);
    skin->Click("tag");
    const QRect tag = tagWindow.widget.frameGeometry();
    EXPECT_EQ(tag.top(), screen.top());
    EXPECT_EQ(tag.center().x(), mainWidget.frameGeometry().center().x());

    mainWidget.move(screen.left() + 200, screen.bottom() - 100);
    skin->Click("list");
    const QRect main = mainWidget.frameGeometry();
    EXPECT_EQ(listWidget.pos(), QPoint(main.left(), main.top() + main.height() - 3));
    EXPECT_GT(listWidget.frameGeometry().bottom(), screen.bottom()) << "the list is not moved in";
}

TEST_F(WindowReportsTest, ARestoreFromTheTaskBarKeepsThePlaceAndWhatWasTyped)
{
    mainWidget.setGeometry(200, 100, 453, 260);
    skin->Click("tag");
    skin->Click("list");
    tagWindow.title.text = "Typed, not saved";
    tagWindow.widget.move(7, 9);
    listWidget.move(11, 13);

    // Minimised: the window system hides both windows.
    emit tagWindow.widget.Hidden();
    emit listWindow.widget.Hidden();
    EXPECT_FALSE(Main().State().TagWindowOpen);
    EXPECT_FALSE(Main().State().ListWindowOpen);

    // Restored: shown by the window system, not by the program.
    log.Clear();
    emit tagWindow.widget.Shown(true);
    emit listWindow.widget.Shown(true);
    EXPECT_TRUE(Main().State().TagWindowOpen);
    EXPECT_TRUE(Main().State().ListWindowOpen);
    EXPECT_TRUE(log.Entries().isEmpty()) << log.Entries().join("; ").toStdString();
    EXPECT_EQ(tagWindow.title.text, "Typed, not saved");
    EXPECT_EQ(tagWindow.widget.pos(), QPoint(7, 9));
    EXPECT_EQ(listWidget.pos(), QPoint(11, 13));

    // Closed by the user: the flags follow, and the next show is the
    // program's again.
    tagWindow.widget.close();
    listWidget.close();
    EXPECT_FALSE(Main().State().TagWindowOpen);
    EXPECT_FALSE(Main().State().ListWindowOpen);
    skin->Click("tag");
    EXPECT_EQ(tagWindow.title.text, "unknown title");
}

} // namespace

// The list goes with the minimised main window and comes back docked when
// it is restored; the list's open flag and the settings file stay as they
// were, so the "list" toggle goes on working.
TEST_F(WindowReportsTest, TheListGoesAndComesBackWithTheMainWindow)
{
    mainWidget.setGeometry(200, 100, 453, 260);
    skin->Click("list");
    ASSERT_TRUE(listWidget.isVisible());
    listWidget.move(11, 13);
    Main().Settings().SaveText(keys::InfoTitle, "Stored");
    const QByteArray settings = dir.Read("troviRecord.ini");

    Main().MainWindowMinimised(true);
    EXPECT_FALSE(listWidget.isVisible());
    EXPECT_TRUE(Main().State().ListWindowOpen);

    log.Clear();
    Main().MainWindowMinimised(false);
    EXPECT_TRUE(listWidget.isVisible());
    EXPECT_TRUE(Main().State().ListWindowOpen);
    EXPECT_EQ(log.With("Skin1.ApplyWindowDefinition"), QStringList{"Skin1.ApplyWindowDefinition(\"recorderlist\")"});
    const QRect main = mainWidget.frameGeometry();
    EXPECT_EQ(listWidget.pos(), QPoint(main.left(), main.top() + main.height() - 3));
    EXPECT_EQ(dir.Read("troviRecord.ini"), settings);

    skin->Click("list");
    EXPECT_FALSE(listWidget.isVisible());
    EXPECT_FALSE(Main().State().ListWindowOpen);
}

// A list that is not open when the main window is minimised, or is closed
// while it is, stays closed when the main window is restored.
TEST_F(WindowReportsTest, AListTheUserClosedStaysClosedOnRestore)
{
    using Step = std::function<void(MainWindowRig&)>;
    const Step nothing = [](MainWindowRig&) {};
    const Step toggle = [](MainWindowRig& rig) { rig.skin->Click("list"); };
    struct Case {
        const char* what;
        Step beforeMinimising;
        Step whileMinimised;
    } const cases[] = {
        {"never opened", nothing, nothing},
        {"opened and closed again",
         [](MainWindowRig& rig) {
             rig.skin->Click("list");
             rig.skin->Click("list");
         },
         nothing},
        {"minimised on its own",
         [](MainWindowRig& rig) {
             rig.skin->Click("list");
             rig.listWidget.showMinimized();
         },
         nothing},
        {"closed by its toggle while the main window was minimised", toggle, toggle},
    };
    for (const Case& c : cases) {
        listWidget.setWindowState(Qt::WindowNoState);
        listWidget.hide();
        c.beforeMinimising(*this);
        Main().MainWindowMinimised(true);
        c.whileMinimised(*this);
        QSignalSpy shown(&listWindow.widget, &fake::ReportingWidget::Shown);
        Main().MainWindowMinimised(false);
        EXPECT_FALSE(Main().State().ListWindowOpen) << c.what;
        EXPECT_EQ(shown.count(), 0) << c.what << ": shown again";
    }
}
