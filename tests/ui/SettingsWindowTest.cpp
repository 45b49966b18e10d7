// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog and the chooser as real windows: what the controls do
// with the user's input, how the windows stand, their texts, and the title
// picture.
#include "tests/ui/SettingsWindowRig.h"

#include "engine/skin/SkinSurface.h"
#include "settings/ControlRows.h"
#include "settings/ProductInfo.h"
#include "tests/support/QtPrinters.h"
#include "ui/DialogKeys.h"
#include "ui/JpegImage.h"
#include "ui/QtControls.h"
#include "ui/SettingsPageLayouts.h"
#include "ui/SkinnedListPopups.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Every page's texts (labels, group captions, buttons) in reading order,
// blanks included; the "About" page's link is read as its text.
struct PageTexts {
    // The page whose panel, looked up through window.Panel, is searched for the texts.
    SetPage page;
    // The texts spelled exactly as shown, leading and trailing blanks kept: the presence test only
    // looks each one up, while the reading-order test compares the whole list in this order.
    QStringList texts;
};
// Ten entries, one per page, in the order of the tree's nodes; the reading-order test adds the
// About page's link text to the last entry before comparing.
const PageTexts kPageTexts[] = {
    {SetPage::pl_out, {"Output Name:", "Date + Time", "Custom Name", "Output Format:", "Output Directory:", "..."}},
    {SetPage::pl_mp3,
     {"General Options", "Frequency:  ", "Bitrate:  ", "Channet:  ", "Quality:  ", "8Kbps - poor quality, small file, ",
      "320Kbps  - good quality, big file", "      Enable VBR(Variable Bit Rate)", "VBR Bitrate:  ", "VBR Quality:  "}},
    {SetPage::pl_ogg,
     {"General Options  ",
      "Frequency:  ", "Channet:  ", "Min Bitrate:  ", "Max Bitrate:  ", "8Kbps - poor quality, small file, ",
      "350Kbps  - good quality, big file", "VBR (Variable Bit Rate) ", "Enable Quality", "VBR Quality:  "}},
    {SetPage::pl_wav,
     {"Mode", "CD quality WAV format .", "Best suited WAV format", "Custom format", "General Options",
      "Frequency:", "Bit Per Sample:", "Channel:"}},
    {SetPage::pl_raw,
     {"WMA Settings", "RAW Settings", "Format:   ", "Frequency:   ", "Channel:   ", "Bit Per Sample:   "}},
    {SetPage::pl_mixer,
     {"Recording Device ", "Recording Volume", "Please low the volume as possible. The",
      "lower the volume, the better the quality. "}},
    {SetPage::pl_sched,
     {"Schedule Date", "Disabled schedule", "Every Day", "Special Day", "Schedule Time", "Begin time:", "End time:"}},
    {SetPage::pl_auto,
     {"      Record when sound starts",
      "Level (dBFS):  ",
      "Hold (s):  ",
      "Pre-roll (s):  ",
      "When it ends:  ",
      "Record arms: nothing is written until sound reaches the level.",
      "      Listen to the input while idle",
      "Pre-record (s):  ",
      "The bars show the input; Record keeps the pre-record.",
      "Stop by itself",
      "After (s):  ",
      "At size (MB):  ",
      "0 for no limit. Pauses do not count.",
      "Split into files",
      "Split every (s):  ",
      "Split at (MB):  ",
      "On the clock",
      "At each marker",
      "0 for no split. On the clock, every 30 min splits at :00 and :30. At each marker, the marker key starts the "
      "next file, numbered as a track. No sound is lost between the files.",
      "Desktop",
      "Notify the desktop",
      "Recordings that start or end by themselves, and failures."}},
    {SetPage::pl_ht, {"Recorder", "Play", "Pause", "Stop", "Marker", "Everywhere", "Work in every application"}},
    {SetPage::pl_about, {"Vorel MP3 Recorder", "Version: 1.1.2", "Recorder to mp3, wav, wma, raw and ogg "}},
};

// Each test gets a fresh rig, so every test starts with the skin loaded, the dialog wired to its
// windows and an empty store in a new temporary directory.
class SettingsWindowTest : public ::testing::Test, public SettingsWindowRig {
protected:
    // Looks a child of the settings window up by object name at any depth; when none is found it
    // records a non-fatal failure carrying the name and returns null.
    template <class W>
    W* Child(const char* name)
    {
        W* child = window.findChild<W*>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }
    // Types into an editable list and commits with Enter.
    void Type(QComboBox* box, const char* text)
    {
        // Clearing first makes the typed text replace the current row's text instead of being
        // appended to it.
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QLatin1String(text));
        // Return is the commit; the hot key lists act only on it, while the channel lists also act
        // on plain typing.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
};

// The title picture comes from the program's Qt resources; each damaged input must give a null
// image, not a partial one.
TEST(JpegImage, DecodesTheTitlePictureAndRefusesDamage)
{
    QFile file(QStringLiteral(":/vorel/ui/images/title-strip.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QImage picture = DecodeJpeg(data);
    // The decoded size is checked, so a picture that decodes to the wrong size fails here.
    EXPECT_EQ(picture.size(), QSize(442, 70));
    // Inputs: empty, the first 40 bytes, plain text, and the first half of the real file.
    for (const QByteArray& damaged :
         {QByteArray(), data.left(40), QByteArray("not a picture"), data.left(data.size() / 2)})
        EXPECT_TRUE(DecodeJpeg(damaged).isNull());
}

TEST_F(SettingsWindowTest, StandsSkinnedOnTopAndCentredOnTheMainWindow)
{
    // The main window is shown first so that centring works from a real frame geometry.
    main.show();
    ShowDialog();
    // The window takes exactly the size that the skin's "options" definition gives.
    EXPECT_EQ(window.size(), skin.WindowSize("options"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // The centres may differ by at most one pixel in total, which allows for rounding when a size
    // difference is odd.
    EXPECT_LE((window.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 1);
    // The rig's flag, handed to the dialog as a collaborator, must read true while the window is
    // up and false once it is closed.
    EXPECT_TRUE(windowOpen);
    // The tree and the pages fill the skin's client area.
    QWidget* client = Child<QWidget>("client");
    // The client area widget takes the skin's rectangle for "options" exactly.
    EXPECT_EQ(client->geometry(), skin.ClientArea("options"));
    // The MP3 panel stands for all pages: its width is the fixed page width, it ends inside the
    // client area and it does not overlap the tree.
    const QRect panel = window.Panel(SetPage::pl_mp3)->geometry();
    EXPECT_EQ(panel.width(), SettingsWindow::kPageWidth);
    EXPECT_LE(panel.bottom(), client->height());
    EXPECT_FALSE(panel.intersects(Child<QTreeWidget>("tv")->geometry()));
    // Every page's contents fit it.
    for (const SetNode& node : SetNodes) {
        QWidget* page = window.Panel(node.page);
        EXPECT_LE(page->layout()->minimumSize().height(), page->height()) << node.text;
        EXPECT_LE(page->layout()->minimumSize().width(), page->width()) << node.text;
    }

    // Closing must hide the window and clear the rig's flag.
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(windowOpen);
}

// Near an edge of the screen the dialog moves in, title strip and all, and
// stays centred along the edge.
TEST_F(SettingsWindowTest, OpensInsideTheScreenWhenTheMainWindowIsNearAnEdge)
{
    // The available geometry leaves out the desktop's panels, so "inside the screen" means the
    // usable area.
    const QRect screen = main.screen()->availableGeometry();
    // centredAcross and centredDown say along which axis the dialog's centre must still equal the
    // main window's centre after placement.
    struct Case {
        const char* what;
        QPoint mainAt;
        bool centredAcross, centredDown;
    } const cases[] = {
        {"at the top", {screen.left() + 200, screen.top()}, true, false},
        {"at the bottom", {screen.left() + 200, screen.bottom() + 1 - main.height()}, true, false},
        {"half off the right", {screen.right() - main.width() / 2, screen.top() + 150}, false, true},
        {"half off the left", {screen.left() - main.width() / 2, screen.top() + 150}, false, true},
    };
    // The main window stays shown; each case only moves it.
    main.show();
    for (const Case& c : cases) {
        // For "half off the right", the main window's left edge is half its width before the
        // screen's right edge, so half of it lies off screen; the dialog moves left into the
        // screen but keeps its vertical centre.
        main.move(c.mainAt);
        ShowDialog();
        const QRect frame = window.frameGeometry();
        const QPoint centre = main.frameGeometry().center();
        // The whole frame must lie inside the usable area.
        EXPECT_TRUE(screen.contains(frame)) << c.what;
        EXPECT_EQ(frame.center().x() == centre.x(), c.centredAcross) << c.what;
        EXPECT_EQ(frame.center().y() == centre.y(), c.centredDown) << c.what;
        // Closing before the next case makes each ShowDialog place the window again.
        window.close();
    }
}

// Checks presence only; the order and any extra texts are left to the reading-order test.
TEST_F(SettingsWindowTest, PagesCarryTheirTextsExactly)
{
    ShowDialog();
    // Labels, group captions and buttons are gathered for each page; a text counts as found if any
    // of them carries it exactly.
    for (const auto& p : kPageTexts) {
        QStringList found;
        for (QLabel* label : window.Panel(p.page)->findChildren<QLabel*>())
            found << label->text();
        for (QGroupBox* group : window.Panel(p.page)->findChildren<QGroupBox*>())
            found << group->title();
        for (QAbstractButton* button : window.Panel(p.page)->findChildren<QAbstractButton*>())
            found << button->text();
        for (const QString& text : p.texts)
            EXPECT_TRUE(found.contains(text)) << int(p.page) << ": \"" << text.toStdString() << "\"";
    }
    // The title strip has a fixed size.
    EXPECT_EQ(window.findChild<QWidget*>("title_strip")->size(), QSize(221, 35));
    // Before any node is chosen the title is the first node's.
    EXPECT_EQ(window.Controls().lb_name.Text(), "Output Format");
    // The page title is bold at a pixel size of 12, not a point size, so it does not change with
    // screen resolution.
    const QFont title = window.findChild<QLabel*>("lb_name")->font();
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(title.pixelSize(), 12);
    // The pages' background and the tree's base share one colour.
    EXPECT_EQ(window.findChild<QWidget*>("pl_out")->palette().color(QPalette::Window), QColor(238, 237, 246));
    EXPECT_EQ(window.findChild<QTreeWidget*>("tv")->palette().color(QPalette::Base), QColor(238, 237, 246));

    // "Visit our web" opens the one web address.
    QLabel* web = Child<QLabel>("lbl_web");
    EXPECT_TRUE(web->text().contains("Visit our web"));
    emit web->linkActivated(kWebPage);
    // Opening the page shows no message; exactly one OpenUrl call is logged, with that address.
    EXPECT_EQ(dialogs.messages.size(), 0);
    EXPECT_EQ(log.With("Dialogs.OpenUrl"), QStringList{"Dialogs.OpenUrl(\"" + kWebPage + "\")"});
}

// Every text a page shows, in reading order (top to bottom, then left to
// right), compared whole: a text added, lost, moved or with a blank more or
// less fails. Rich text counts by what it reads.
TEST_F(SettingsWindowTest, EveryPageShowsExactlyItsTextsInReadingOrder)
{
    // The window is shown so that the layouts place the widgets whose positions are compared.
    ShowDialog();
    for (const auto& p : kPageTexts) {
        // A panel that was never shown has no placed children until its layout runs, hence
        // ShowPanel and activate before positions are read.
        QWidget* panel = window.Panel(p.page);
        window.ShowPanel(p.page);
        panel->layout()->activate();
        struct Found {
            QPoint at;
            QString text;
        };
        std::vector<Found> found;
        // Empty texts are skipped, so blank labels and buttons without text do not count; a text
        // of blanks alone is not empty and does count.
        auto add = [&](QWidget* widget, const QString& text) {
            if (!text.isEmpty())
                found.push_back({widget->mapTo(panel, QPoint(0, 0)), text});
        };
        // Rich text is read as plain text, so the About page's link counts by the words it shows.
        for (QLabel* label : panel->findChildren<QLabel*>())
            add(label,
                label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                    : label->text());
        for (QGroupBox* group : panel->findChildren<QGroupBox*>())
            add(group, group->title());
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            add(button, button->text());
        // Sorted by top, then by left; the stable sort keeps the gathering order (labels, groups,
        // buttons) for widgets at the very same point. Example: a label at (300, 40) comes before
        // a button at (10, 60).
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
        });
        QStringList texts;
        for (const Found& f : found)
            texts << f.text;
        QStringList expected = p.texts;
        // The About page's link is not in the table, so it is appended here as the last text read.
        if (p.page == SetPage::pl_about)
            expected << "Visit our web";
        // The whole lists must be equal, so an extra, missing, moved or differently spaced text
        // fails.
        EXPECT_EQ(texts, expected) << panel->objectName().toStdString();
    }

    // The tree's nodes and the titles over their pages.
    QStringList nodes;
    // The iterator walks the tree depth-first, so the four format nodes under "Output Format" come
    // right after it.
    for (QTreeWidgetItemIterator it(Child<QTreeWidget>("tv")); *it; ++it)
        nodes << (*it)->text(0);
    EXPECT_EQ(nodes,
              QStringList({"Output Format", "MP3", "OGG", "WAV", "WMA/RAW", "Recording Source", "Schedule",
                           "Auto Recording", "Hot Key", "About"}));
    QStringList titles;
    // ShowPage takes the node's index, in the order listed above, and sets the title over the
    // page.
    for (int node = 0; node < static_cast<int>(SetNodes.size()); ++node) {
        dialog->ShowPage(node);
        titles << window.Controls().lb_name.Text();
    }
    EXPECT_EQ(
        titles,
        QStringList({"Output Format", "MP3 Settings", "OGG Settings", "WAV Settings", "RAW and WMA Format",
                     "Recording Source", "Schedule Settings", "Automatic Recording", "Hot Key Settings", "About"}));

    // The rows of the lists as the window holds them.
    auto rows = [this](const char* name) {
        QStringList items;
        QComboBox* box = Child<QComboBox>(name);
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    };
    // The bitrate rows shared by several lists.
    const QStringList bitrates{"8 Kbps",   "16 Kbps",  "24 Kbps",  "32 Kbps",  "40 Kbps",  "48 Kbps",
                               "56 Kbps",  "64 Kbps",  "80 Kbps",  "96 Kbps",  "112 Kbps", "128 Kbps",
                               "160 Kbps", "192 Kbps", "224 Kbps", "256 Kbps", "320 Kbps"};
    // The frequency rows shared by several lists.
    const QStringList frequencies{"6000 Hz",  "8000 Hz",  "11025 Hz", "12000 Hz", "16000 Hz",
                                  "22050 Hz", "24000 Hz", "32000 Hz", "44100 Hz", "48000 Hz"};
    // Rows compared whole, blanks and letter case included, so lists that spell alike values
    // differently keep their own spelling.
    const struct {
        const char* list;
        QStringList rows;
    } lists[] = {
        {"cb_format",
         {"MP3 File (*.mp3)", "WAV File (*.wav)", "WMA File (*.WMA)", "OGG File (*.ogg)", "RAW File (*.RAW)"}},
        {"cb_mp3_frequency", frequencies},
        {"cb_wav_frequency",
         {"6000Hz", "8000 Hz", "11025 Hz", "12000 Hz", "16000 Hz", "22050 Hz", "24000 Hz", "32000 Hz", "44100 Hz",
          "48000 Hz"}},
        {"cb_ogg_maxbit", bitrates},
        {"cb_mp3_channel", {"Mono", "Stereo"}},
        {"cb_wav_bit", {"2 bps", "3 bps", "4 bps", "5 bps", "8 bps", "16 bps", "32 bps"}},
        {"cb_rawb", {"2 BPS", "3 BPS", "4 BPS ", "5 BPS", "8 BPS", "16 BPS", "24 BPS", "32 BPS"}},
        {"cb_rawformat", {"PCM ", "ALAW", "ULAW", "GSM ", "IMA_ADPCM  ", "MS_ADPCM "}},
        {"ComboBox3", {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"}},
    };
    // The list's name is reported on failure.
    for (const auto& l : lists)
        EXPECT_EQ(rows(l.list), l.rows) << l.list;
    // The WMA list is long, so only its row count and three rows are compared.
    const QStringList wma = rows("cb_wma");
    ASSERT_EQ(wma.size(), 47);
    EXPECT_EQ(wma[5], " 44KHz, 320Kbps, Stereo, CBR");
    EXPECT_EQ(wma[37], " 8KHz,  5Kbps, Mono, CBR");
    EXPECT_EQ(wma[38], " 48KHz, Stereo, VBR Quality 98");
}

TEST_F(SettingsWindowTest, ThePageChangesOnAClickNotOnTheKeyboard)
{
    ShowDialog();
    QTreeWidget* tv = Child<QTreeWidget>("tv");
    // Maps a node index to its tree item: 0 is the first top-level item, 1 to 4 are its children,
    // and 5 onwards are the later top-level items. Example: node 3 gives child 2 of the first item
    // (WAV); node 9 gives top-level item 5 (About).
    auto click = [tv](int node) {
        QTreeWidgetItem* item = tv->topLevelItem(0);
        if (node > 0 && node < 5)
            item = item->child(node - 1);
        else if (node >= 5)
            item = tv->topLevelItem(node - 4);
        // The click lands in the middle of the item's row in the viewport, as a user's would.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, tv->visualItemRect(item).center());
    };
    click(3);
    EXPECT_TRUE(window.Panel(SetPage::pl_wav)->isVisible());
    EXPECT_FALSE(window.Panel(SetPage::pl_out)->isVisible());
    EXPECT_EQ(window.Controls().lb_name.Text(), "WAV Settings");
    tv->setFocus();
    // Down moves the current node to 4, but the WAV page stays: moving with the keyboard does not
    // change the page.
    QTest::keyClick(tv, Qt::Key_Down);
    EXPECT_EQ(window.SelectedNode(), 4);
    EXPECT_TRUE(window.Panel(SetPage::pl_wav)->isVisible());
    // A click on the last node shows its page and its title.
    click(9);
    EXPECT_TRUE(window.Panel(SetPage::pl_about)->isVisible());
    EXPECT_EQ(window.Controls().lb_name.Text(), "About");
}

TEST_F(SettingsWindowTest, EnterOrSpaceOnANodeShowsItsPageAsAClickDoesAndTheArrowsDoNot)
{
    ShowDialog();
    // Waiting until the window is active makes the key events below reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTreeWidget* tv = Child<QTreeWidget>("tv");
    tv->setFocus();
    // Starting state: node 0 current and its page shown.
    ASSERT_EQ(window.SelectedNode(), 0);
    ASSERT_TRUE(window.Panel(SetPage::pl_out)->isVisible());
    // Each step presses one key; node is the current node and shown the node whose page is up
    // afterwards.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int node;  // current afterwards
        int shown; // whose page shows afterwards
    } const steps[] = {
        {Qt::Key_Down, {}, 1, 0},   {Qt::Key_Return, {}, 1, 1}, {Qt::Key_Down, {}, 2, 1},
        {Qt::Key_Space, {}, 2, 2},  {Qt::Key_Down, {}, 3, 2},   {Qt::Key_Enter, Qt::KeypadModifier, 3, 3},
        {Qt::Key_Up, {}, 2, 3},     {Qt::Key_End, {}, 9, 3},    {Qt::Key_Space, Qt::ControlModifier, 9, 3},
        {Qt::Key_Return, {}, 9, 9},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        // Keys go to the window's handle, so they reach the tree through normal focus routing.
        QTest::keyClick(window.windowHandle(), step.key, step.modifiers);
        EXPECT_EQ(window.SelectedNode(), step.node);
        // shown indexes the node table, and the expected title is that node's title.
        const SetNode& shown = SetNodes[static_cast<std::size_t>(step.shown)];
        EXPECT_TRUE(window.Panel(shown.page)->isVisible());
        EXPECT_EQ(window.Controls().lb_name.Text(), shown.title);
        // Focus must stay on the tree after every key, showing pages included.
        EXPECT_EQ(QApplication::focusWidget(), tv);
    }
}

// Enter confirms and Escape cancels the dialog from a control that leaves
// the key alone (a field, a list, a check box); Enter on a page node shows
// its page instead. The tree shows that it has the focus.
TEST_F(SettingsWindowTest, EnterConfirmsAndEscapeCancelsWhereNoControlTakesThem)
{
    // The window must be active for the keys to reach the focused control.
    ShowDialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList asked;
    // The test records the two requests in the order they are emitted.
    QObject::connect(&window.Keys(), &DialogKeys::Confirm, [&] { asked << "confirm"; });
    QObject::connect(&window.Keys(), &DialogKeys::Cancel, [&] { asked << "cancel"; });
    // page is the node to show, control the object name that takes the focus, key the key pressed,
    // and asked the requests expected, in order.
    struct Case {
        int page;
        const char* control;
        Qt::Key key;
        QStringList asked;
    } const cases[] = {
        {0, "ed_dir", Qt::Key_Return, {"confirm"}},
        {0, "ed_dir", Qt::Key_Escape, {"cancel"}},
        {0, "cb_format", Qt::Key_Enter, {"confirm"}},
        {1, "cb_mp3_bitrate", Qt::Key_Escape, {"cancel"}},
        {1, "cb_vbr", Qt::Key_Return, {"confirm"}},
        {0, "tv", Qt::Key_Escape, {"cancel"}},
        {0, "tv", Qt::Key_Return, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + QKeySequence(c.key).toString().toStdString());
        // Selecting the node and running its click handler shows the page, so the control is
        // visible and can take the focus.
        window.SelectNode(c.page);
        dialog->tvClick();
        QWidget* control = Child<QWidget>(c.control);
        // Tab focus is used as if the user tabbed there.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), control);
        // Cleared so each case sees only its own requests.
        asked.clear();
        QTest::keyClick(window.windowHandle(), c.key);
        EXPECT_EQ(asked, c.asked);
        // The window must still be shown after each key.
        EXPECT_TRUE(window.isVisible()) << "the keys only ask; the program's commands close";
    }
}

TEST_F(SettingsWindowTest, TabReachesTheSkinsKeysAfterTheControlsAndGoesRound)
{
    ShowDialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The skin's own keys live inside this one surface widget; which key has the focus there is
    // reported by the surface, not by Qt's focus widget.
    const auto* surface = window.findChild<SkinSurface*>("vorelSkinSurface");
    ASSERT_TRUE(surface);
    Child<QTreeWidget>("tv")->setFocus();
    // Names the focus stop: the focused widget's object name, "nothing" when no widget has it, or
    // "skin:" plus the focused skin object's name when the surface has it.
    const auto focus = [surface] {
        QWidget* widget = QApplication::focusWidget();
        if (widget != surface)
            return widget ? widget->objectName() : QString("nothing");
        return "skin:" + (surface->FocusedObject() ? surface->FocusedObject()->Name() : QString());
    };
    // Presses Tab until the focus comes back to the tree; 80 presses at most, so a cycle that
    // never returns still ends, with a last stop that is not "tv".
    const auto round = [&](Qt::KeyboardModifiers modifiers) {
        QStringList stops;
        for (int i = 0; i < 80 && (stops.isEmpty() || stops.back() != "tv"); ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab, modifiers);
            stops << focus();
        }
        return stops;
    };
    const QStringList forwards = round({});
    // The forward round must come back to the tree; the list of stops shows on failure.
    ASSERT_EQ(forwards.back(), "tv") << forwards.join(", ").toStdString();
    // The skin's keys come in one run, in reading order, between the last
    // control and the first.
    const QStringList keys{"skin:min", "skin:close", "skin:default", "skin:help", "skin:ok", "skin:cancel"};
    // The skin's six keys must appear as one unbroken run, in this order, and there must be no
    // other skin stops.
    const qsizetype first = forwards.indexOf(keys.front());
    ASSERT_GE(first, 0) << forwards.join(", ").toStdString();
    EXPECT_EQ(forwards.mid(first, keys.size()), keys);
    EXPECT_EQ(forwards.filter("skin:").size(), keys.size());
    // Shift+Tab goes the same way back.
    QStringList backwards = round(Qt::ShiftModifier);
    // Expected backward round: reverse the forward stops, drop the leading "tv" and end with "tv".
    // Example: forwards a, b, tv gives backwards b, a, tv.
    QStringList expected = forwards;
    std::reverse(expected.begin(), expected.end());
    expected.removeFirst();
    expected << "tv";
    EXPECT_EQ(backwards, expected);
}

TEST_F(SettingsWindowTest, TypedTextInAListSelectsTheRowItNamesOrNone)
{
    ShowDialog();
    // The recording hot key's list.
    QComboBox* rec = Child<QComboBox>("ComboBox1");
    // "f5" names "F5" despite the case, selects row 4 and stores 4; the default of -9 tells a
    // missing key apart from a stored one.
    Type(rec, "f5");
    EXPECT_EQ(rec->currentIndex(), 4);
    EXPECT_EQ(rec->currentText(), "F5");
    EXPECT_EQ(settings.LoadInt("hot", "rec", -9), 4);

    // "Ctrl" names no row: no row is selected, the typed text stays, no row is added and -1 is
    // stored.
    Type(rec, "Ctrl");
    EXPECT_EQ(window.Controls().ComboBox1.ItemIndex(), -1);
    EXPECT_EQ(rec->currentText(), "Ctrl");
    EXPECT_EQ(rec->count(), 12);
    EXPECT_EQ(settings.LoadInt("hot", "rec", -9), -1);

    // Typed text that names the key another field holds is refused there.
    Type(rec, "F8");
    EXPECT_EQ(settings.LoadInt("hot", "rec", -9), -1);
    EXPECT_EQ(window.Controls().ComboBox1.ItemIndex(), -1);

    // The channel lists read typed text at once, commit or not.
    QComboBox* channel = Child<QComboBox>("cb_mp3_channel");
    // Only typing, no Return: "mono" selects row 0 at once.
    channel->lineEdit()->clear();
    QTest::keyClicks(channel->lineEdit(), "mono");
    EXPECT_EQ(window.Controls().cb_mp3_channel.ItemIndex(), 0);
    // "quad" names no row: the index is -1 and no row is added.
    Type(channel, "quad");
    EXPECT_EQ(window.Controls().cb_mp3_channel.ItemIndex(), -1);
    EXPECT_EQ(channel->count(), 2);
}

// Times typed as people type them: after a click, which selects the part
// under it, or after select-all, which starts at the first part.
TEST_F(SettingsWindowTest, TypedTimesAreTaken)
{
    // Node 6 is the Schedule page; the radio button's handler runs as a click would, before the
    // time is edited.
    ShowDialog();
    dialog->ShowPage(6);
    dialog->RadioButton2Click();
    auto* begin = Child<QDateTimeEdit>("Begintime");
    // A fixed format fixes where the parts stand: hours at 0, minutes at 3 and seconds at 6.
    begin->setDisplayFormat("HH:mm:ss");
    begin->setTime(QTime(12, 34, 56));
    // The mouse clicks go to the field's inner line edit, the widget that holds the text.
    QLineEdit* edit = begin->findChild<QLineEdit*>();
    ASSERT_TRUE(edit);
    const QFontMetrics metrics(edit->font());
    // The middle of a part: the width of the text before it and half of it.
    auto partAt = [&](int first) {
        const QString text = edit->text();
        return QPoint(2 + metrics.horizontalAdvance(text.left(first))
                          + metrics.horizontalAdvance(text.mid(first, 2)) / 2,
                      edit->height() / 2);
    };
    const struct {
        const char* what;
        std::function<void()> before;
        const char* typed;
        QTime expected;
    } cases[] = {
        {"a click on the hours", [&] { QTest::mouseClick(edit, Qt::LeftButton, {}, partAt(0)); }, "083000",
         QTime(8, 30, 0)},
        {"a click on the minutes", [&] { QTest::mouseClick(edit, Qt::LeftButton, {}, partAt(3)); }, "1507",
         QTime(12, 15, 7)},
        {"select-all", [&] { QTest::keyClick(begin, Qt::Key_A, Qt::ControlModifier); }, "174510", QTime(17, 45, 10)},
        {"select-all, with the separators", [&] { QTest::keyClick(begin, Qt::Key_A, Qt::ControlModifier); }, "09:05:01",
         QTime(9, 5, 1)},
    };
    for (const auto& c : cases) {
        // Each case starts from the same time and a focused field.
        begin->setTime(QTime(12, 34, 56));
        begin->setFocus();
        c.before();
        QTest::keyClicks(begin, QLatin1String(c.typed));
        EXPECT_EQ(begin->time(), c.expected) << c.what;
        // The dialog's logic must read the typed time at once, without a commit.
        EXPECT_EQ(dialog->ScheduleBegin().time(), c.expected) << c.what;
    }
    // Backspace still edits.
    begin->setTime(QTime(12, 34, 56));
    // Backspace on the selected hours, then "07", must give hour 7.
    QTest::mouseClick(edit, Qt::LeftButton, {}, partAt(0));
    QTest::keyClick(begin, Qt::Key_Backspace);
    QTest::keyClicks(begin, "07");
    EXPECT_EQ(begin->time().hour(), 7);
}

// Whether the dialog control a page row names drives the widget the row
// made: a change through the control shows on the widget.
bool DrivesWidget(SetControls& controls, const ControlSlot& slot, QWidget& widget)
{
    // The slot holds a member pointer of one kind; get_if tries the text kind, and .* applies the
    // pointer to the controls.
    if (auto* text = std::get_if<Bound<TextControl> SetControls::*>(&slot)) {
        (controls.**text).SetText(QStringLiteral("/a/folder"));
        auto* edit = qobject_cast<QLineEdit*>(&widget);
        auto* label = qobject_cast<QLabel*>(&widget);
        return (edit && edit->text() == QStringLiteral("/a/folder"))
            || (label && label->text() == QStringLiteral("/a/folder"));
    }
    // A track bar's position must reach the slider it drives.
    if (auto* bar = std::get_if<Bound<TrackBarControl> SetControls::*>(&slot)) {
        (controls.**bar).SetPosition(1234);
        auto* slider = qobject_cast<QSlider*>(&widget);
        return slider && slider->value() == 1234;
    }
    // Every other kind needs an enable facet; without one the row counts as not driving its
    // widget.
    EnabledControl* enabled = EnabledOf(controls, slot);
    if (!enabled)
        return false;
    // A spinner disables its steps alone; the others the whole widget.
    const auto widgetEnabled = [&widget] {
        auto* field = qobject_cast<QualityField*>(&widget);
        return field ? field->StepsEnabled() : widget.isEnabled();
    };
    // Turned off and on again, the widget must follow both ways, which also leaves it enabled
    // afterwards.
    enabled->SetEnabled(false);
    const bool followedOff = !widgetEnabled();
    enabled->SetEnabled(true);
    return followedOff && widgetEnabled();
}

// Every page row makes one widget in its own page, driven by the control
// it names; every control the settings rows tie to a key is laid out on
// exactly one page.
TEST_F(SettingsWindowTest, EveryPageRowMakesItsControlAndEveryKeyedControlIsLaidOutOnce)
{
    // Slots laid out so far, to catch a control laid out by two rows.
    std::vector<ControlSlot> laidOut;
    for (const PageLayout& layout : SettingsPageLayouts()) {
        std::vector<const PageControl*> controls;
        for (const PageGroup& group : layout.groups) {
            // A group makes a check box exactly when it has a check caption.
            EXPECT_EQ(static_cast<bool>(group.check.make), group.kind == PageGroup::CheckCaption) << layout.name;
            if (group.check.make)
                controls.push_back(&group.check);
            for (const PageEntry& entry : group.entries) {
                // Every entry except a note makes a control.
                EXPECT_EQ(static_cast<bool>(entry.control.make), entry.kind != PageEntry::Note) << layout.name;
                if (entry.control.make)
                    controls.push_back(&entry.control);
            }
        }
        for (const PageControl* control : controls) {
            // Exactly one widget may carry the name, so names are unique across all pages.
            const auto found = window.findChildren<QWidget*>(QLatin1String(control->name));
            ASSERT_EQ(found.size(), 1) << control->name;
            // The widget must sit inside its own page's panel.
            EXPECT_TRUE(window.Panel(layout.page)->isAncestorOf(found.front())) << control->name;
            // A row without a slot makes a widget no control drives; only where it stands is
            // checked.
            if (std::holds_alternative<std::monostate>(control->slot))
                continue;
            EXPECT_TRUE(DrivesWidget(window.Controls(), control->slot, *found.front())) << control->name;
            // A slot seen before fails here, so no control is laid out twice.
            EXPECT_EQ(std::count(laidOut.begin(), laidOut.end(), control->slot), 0) << control->name;
            laidOut.push_back(control->slot);
        }
    }
    // Every settings row tied to a control must find that control laid out exactly once.
    for (const ControlRow& row : ControlRows()) {
        if (!std::holds_alternative<std::monostate>(row.control)) {
            EXPECT_EQ(std::count(laidOut.begin(), laidOut.end(), row.control), 1) << row.key.key;
        }
    }
    // The controls outside the pages' rows: the title and the OGG quality's
    // field as a whole.
    window.Controls().lb_name.SetText(QStringLiteral("A title"));
    EXPECT_EQ(Child<QLabel>("lb_name")->text(), QStringLiteral("A title"));
    window.Controls().edt_ogg_quality.SetEnabled(false);
    EXPECT_FALSE(Child<QWidget>("edt_ogg_quality")->isEnabled());
}

TEST_F(SettingsWindowTest, ControlsAsTheLogicSetsThem)
{
    ShowDialog();
    // A group of radio buttons can have none checked.
    EXPECT_TRUE(window.Controls().rb_cdquality.Checked());
    // Qt will not uncheck the checked button of an auto-exclusive group through setChecked(false),
    // yet the control's SetChecked(false) must leave none of the three checked.
    window.Controls().rb_cdquality.SetChecked(false);
    EXPECT_FALSE(window.Controls().rb_cdquality.Checked() || window.Controls().rb_bestsuited.Checked()
                 || window.Controls().rb_custom.Checked());
    window.Controls().rb_custom.SetChecked(true);
    EXPECT_TRUE(window.Controls().rb_custom.Checked());
    // The buttons must stay auto-exclusive afterwards, so the user's clicks still pick one.
    EXPECT_TRUE(Child<QRadioButton>("rb_custom")->autoExclusive());

    // The VBR quality's spinner is off with VBR, its field still takes typing.
    auto* vbrQuality = Child<QualityField>("edt_mp3_vbr");
    // With VBR off the spinner's steps are off while the field still takes the focus and typing.
    EXPECT_FALSE(window.Controls().ud_mp3_vbr.IsEnabled());
    EXPECT_TRUE(vbrQuality->isEnabled());
    vbrQuality->setFocus();
    QTest::keyClick(vbrQuality, Qt::Key_A, Qt::ControlModifier);
    // Typed "4" after select-all sets position 4, while Up changes nothing as long as the steps
    // are off.
    QTest::keyClicks(vbrQuality, "4");
    EXPECT_EQ(window.Controls().ud_mp3_vbr.Position(), 4);
    QTest::keyClick(vbrQuality, Qt::Key_Up);
    EXPECT_EQ(window.Controls().ud_mp3_vbr.Position(), 4);
    window.Controls().cb_vbr.SetChecked(true);
    // VBR checked and its handler run turn the steps on, so Up now moves 4 to 5.
    dialog->cb_vbrClick();
    QTest::keyClick(vbrQuality, Qt::Key_Up);
    EXPECT_EQ(window.Controls().ud_mp3_vbr.Position(), 5);
    // Positions are clamped: 42 reads back as 9.
    window.Controls().ud_mp3_vbr.SetPosition(42);
    EXPECT_EQ(window.Controls().ud_mp3_vbr.Position(), 9);

    // A click on "Enable Quality" runs its rule.
    QTest::mouseClick(Child<QCheckBox>("cb_ogg_quality"), Qt::LeftButton);
    EXPECT_FALSE(window.Controls().cb_ogg_quality.Checked());
    EXPECT_TRUE(window.Controls().cb_ogg_minbit.IsEnabled());
    EXPECT_FALSE(window.Controls().edt_ogg_quality.IsEnabled());
}

// On every page the labelled controls of all its groups start at one left
// edge, a label's last letter stands at least 8 pixels from its control,
// and every page's title ends before the title strip's picture begins.
TEST_F(SettingsWindowTest, PagesAlignTheirControlsAndTitlesClearThePicture)
{
    // The window is shown so the layouts place the widgets.
    ShowDialog();
    for (const PageLayout& layout : SettingsPageLayouts()) {
        QWidget* panel = window.Panel(layout.page);
        // Each page is shown and every nested layout activated, so positions read are final.
        window.ShowPanel(layout.page);
        panel->layout()->activate();
        for (QLayout* inner : panel->findChildren<QLayout*>())
            inner->activate();
        std::vector<int> lefts;
        for (const PageGroup& group : layout.groups) {
            for (const PageEntry& entry : group.entries) {
                // Only labelled entries have a label to measure.
                if (entry.kind != PageEntry::Labelled)
                    continue;
                QWidget* control = Child<QWidget>(entry.control.name);
                // The label is found through its buddy, the control it names.
                const auto labels = panel->findChildren<QLabel*>();
                const auto label =
                    std::find_if(labels.begin(), labels.end(), [control](QLabel* l) { return l->buddy() == control; });
                ASSERT_NE(label, labels.end()) << entry.control.name;
                const int left = control->mapTo(panel, QPoint(0, 0)).x();
                // Where the label's last letter ends: the label's left edge plus the width of its
                // text with blanks trimmed, as the texts carry trailing blanks.
                const qreal letters = (*label)->mapTo(panel, QPoint(0, 0)).x()
                    + QFontMetricsF((*label)->font()).horizontalAdvance(QString::fromLatin1(entry.text).trimmed());
                // The gap from the last letter to the control must be at least 8 pixels.
                EXPECT_GE(left - letters, 8) << layout.name << ": " << entry.text;
                lefts.push_back(left);
            }
        }
        // Equal smallest and largest left edges mean all labelled controls of the page start at
        // one x.
        if (!lefts.empty()) {
            EXPECT_EQ(*std::min_element(lefts.begin(), lefts.end()), *std::max_element(lefts.begin(), lefts.end()))
                << layout.name;
        }
    }

    auto* title = Child<QLabel>("lb_name");
    // The title label must end at or before the picture's left edge.
    EXPECT_LE(title->geometry().right(), SettingsWindow::kTitlePictureLeft);
    for (const SetNode& node : SetNodes) {
        const qreal width = QFontMetricsF(title->font()).horizontalAdvance(QString::fromLatin1(node.title));
        // contentsRect().right() is inclusive, so right + 1 is the end; each node's title must
        // fit. Example: left 4 and right 199 fit a title up to 196 pixels wide.
        EXPECT_LE(title->contentsRect().left() + width, title->contentsRect().right() + 1) << node.title;
    }
}

// Every list of the dialog drops down under its box, at most twelve rows
// high, in the skin's colours.
TEST_F(SettingsWindowTest, EveryListDropsDownTwelveRowsHighInTheSkinsColours)
{
    ShowDialog();
    const QList<QComboBox*> boxes = window.findChildren<QComboBox*>();
    // At least 20 lists, so most of the dialog's lists are covered.
    ASSERT_GE(boxes.size(), 20);
    for (QComboBox* box : boxes) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        // With this style hint off, the list drops down under its box rather than opening over the
        // current row.
        EXPECT_FALSE(box->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, box))
            << box->objectName().toStdString();
        EXPECT_EQ(box->maxVisibleItems(), kListRows) << box->objectName().toStdString();
    }
    // Node 4 is the WMA/RAW page; showing it makes its list able to drop down.
    window.SelectNode(4);
    dialog->tvClick();
    QComboBox* wma = Child<QComboBox>("cb_wma");
    // More than 40 rows, so the list must scroll rather than grow.
    ASSERT_GT(wma->count(), 40);
    wma->showPopup();
    QAbstractItemView* list = wma->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    // The visible part holds no more than kListRows rows.
    EXPECT_LE(list->viewport()->height(), kListRows * list->sizeHintForRow(0));
    // The dropped list takes the window's colours for base, text and highlight.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text, QPalette::Highlight})
        EXPECT_EQ(list->palette().color(role), window.palette().color(role)) << role;
    wma->hidePopup();
}

TEST_F(SettingsWindowTest, TheChooserOpensAtHomeAndKeepsItsPlace)
{
    // The store holds a folder and the dialog loads it before the window is shown.
    settings.SaveText("output", "dir", "/srv/takes");
    dialog->LoadSettings();
    ShowDialog();
    auto* ok = dirWindow.findChild<QPushButton*>("btn_ok");
    auto* cancel = dirWindow.findChild<QPushButton*>("btn_cancel");
    ASSERT_TRUE(ok && cancel);
    QString shownAt;
    // The checks right after click() rely on it returning only once the chooser is closed, so the
    // timer acts while the chooser is up: it reads the shown folder and presses ok.
    QTimer::singleShot(300, &dirWindow, [&] {
        shownAt = dirWindow.SelectedPath();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    Child<QPushButton>("Button2")->click();
    // The chooser opens at the home folder, and ok puts it into the field in native separators.
    EXPECT_EQ(shownAt, QDir::toNativeSeparators(QDir::homePath()));
    EXPECT_EQ(window.Controls().ed_dir.Text(), QDir::toNativeSeparators(QDir::homePath()));
    EXPECT_EQ(dirWindow.windowTitle(), "Output Directory");
    const QRect set = window.frameGeometry();
    // The chooser stands 300 pixels in from the dialog's bottom-right corner. Example: a frame at
    // (100, 100) sized 500 by 400 gives (300, 200).
    EXPECT_EQ(dirWindow.pos(), QPoint(set.left() + set.width() - 300, set.top() + set.height() - 300));
    // A folder chosen reaches the store only through "ok".
    EXPECT_EQ(settings.LoadText("output", "dir", ""), "/srv/takes");

    // Another folder, then Cancel: the field stays; the tree keeps it.
    const QModelIndex root = dirWindow.Model()->index(QDir::rootPath());
    // The root is chosen, then Cancel: the field must keep the home folder.
    QTimer::singleShot(300, &dirWindow, [&] {
        dirWindow.Tree()->setCurrentIndex(root);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    Child<QPushButton>("Button2")->click();
    EXPECT_EQ(window.Controls().ed_dir.Text(), QDir::toNativeSeparators(QDir::homePath()));
    // The third open must show the root kept from the cancelled choice; the chooser is closed
    // without ok or cancel.
    QTimer::singleShot(300, &dirWindow, [&] {
        shownAt = dirWindow.SelectedPath();
        dirWindow.close();
    });
    Child<QPushButton>("Button2")->click();
    EXPECT_EQ(shownAt, QDir::rootPath());
    // Closing without ok leaves the field as it was.
    EXPECT_EQ(window.Controls().ed_dir.Text(), QDir::toNativeSeparators(QDir::homePath()));
}

TEST(OutputDirectoryChooser, StaysInsideTheScreenNearItsEdges)
{
    // The chooser is placed against the primary screen's usable area.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    DirWindow chooser;
    struct Case {
        const char* what;
        QPoint asked, expected;
    };
    // The size read before moving is used for the clamped positions.
    const QSize size = chooser.size();
    for (const Case& c : {
             // Room there: the asked point is kept. Off the bottom right: clamped so the chooser's
             // corner meets the screen's; bottomRight is inclusive, hence the + (1, 1). Example: a
             // 1920 by 1080 screen at (0, 0) and a 400 by 300 chooser give (1520, 780). Off the
             // top left: clamped to the screen's corner.
             Case{"room there", screen.topLeft() + QPoint(10, 20), screen.topLeft() + QPoint(10, 20)},
             Case{"off the bottom right", screen.bottomRight() - QPoint(100, 50),
                  screen.bottomRight() + QPoint(1, 1) - QPoint(size.width(), size.height())},
             Case{"off the top left", screen.topLeft() - QPoint(40, 30), screen.topLeft()},
         }) {
        SCOPED_TRACE(c.what);
        chooser.MoveTo(c.asked);
        EXPECT_EQ(chooser.pos(), c.expected);
    }
}

// However deep the selected folder lies, the chooser opens showing it: also
// while the folders above it are still being read in, and again at the next
// show after the user scrolled away and chose another one.
TEST(OutputDirectoryChooser, OpensShowingItsSelectedFolder)
{
    // A home four levels down, each level with thirty folders sorted before
    // the one on the way.
    const QTemporaryDir top;
    // way lists the folders from the root down to the temporary folder: each parent is inserted at
    // index 1, behind the root. Example: /tmp/x gives /, /tmp, /tmp/x.
    QStringList way{QDir::rootPath()};
    for (QDir up(top.path()); !up.isRoot(); up.cdUp())
        way.insert(1, up.absolutePath());
    QString home = top.path();
    // Each level gets folders a00 to a29, which sort before "z", then the way goes into z; after
    // four levels home is four z levels below the temporary folder.
    for (int level = 0; level < 4; ++level) {
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE(QDir(home).mkpath(QStringLiteral("a%1").arg(i, 2, 10, QLatin1Char('0'))));
        home += QStringLiteral("/z");
        way << home;
    }
    // The deepest z is made on its own, as no level below it made it.
    ASSERT_TRUE(QDir().mkpath(home));
    // HOME is kept and then set, so the chooser's home folder is the deep one; it is put back at
    // the end.
    const QByteArray userHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));

    DirWindow chooser;
    QTreeView& tree = *chooser.Tree();
    // Records every folder the model reports as read in; the path is each signal's first argument.
    QSignalSpy loaded(chooser.Model(), &QFileSystemModel::directoryLoaded);
    // The current row is in view when its rectangle is not empty and lies wholly inside the
    // viewport.
    const auto selectedInView = [&] {
        const QRect row = tree.visualRect(tree.currentIndex());
        return !row.isEmpty() && tree.viewport()->rect().contains(row);
    };
    // Shows the chooser and waits up to 20 seconds until every folder on the way has been reported
    // read in, then 300 ms more for the model to sort.
    const auto showAndSettle = [&] {
        chooser.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
        // Every folder on the way read in; the model sorts what it read on
        // its next turns.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QStringList seen;
                for (const QList<QVariant>& signal : loaded)
                    seen << signal.front().toString();
                return std::all_of(way.begin(), way.end(), [&](const QString& path) { return seen.contains(path); });
            },
            20000));
        QTest::qWait(300);
    };

    showAndSettle();
    // The first show selects home and shows its row.
    EXPECT_EQ(chooser.SelectedPath(), QDir::toNativeSeparators(home));
    EXPECT_TRUE(selectedInView()) << "row " << tree.visualRect(tree.currentIndex()).top() << " of "
                                  << tree.viewport()->height();

    // Another folder, far from home; the tree scrolled back to its top.
    const QString other = top.path() + QStringLiteral("/z/a29");
    // Chosen, closed and scrolled to the top, so its row is out of view before the next show; the
    // assert makes sure of that.
    tree.setCurrentIndex(chooser.Model()->index(other));
    chooser.close();
    tree.scrollToTop();
    ASSERT_FALSE(selectedInView());
    // The next show must select that folder and bring its row back into view.
    showAndSettle();
    EXPECT_EQ(chooser.SelectedPath(), QDir::toNativeSeparators(other));
    EXPECT_TRUE(selectedInView());
    chooser.close();

    // Puts the user's HOME back for the tests that follow.
    qputenv("HOME", userHome);
}

} // namespace
