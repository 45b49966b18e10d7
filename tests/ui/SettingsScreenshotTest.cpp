// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every page of the settings dialog, the output directory chooser
// and the dialog beside the main window to PNG files (screenshots/ under the
// build directory) at 1x and 2x, for a person to look at.
#include "engine/GlobalKeys.h"
#include "tests/support/WidgetImage.h"
#include "tests/ui/SettingsWindowRig.h"

#include "settings/DeviceLists.h"

#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QSet>
#include <QTreeView>
#include <QTreeWidget>

namespace {

QString ScreenshotPath(const QString& name, int ratio)
{
    return QStringLiteral("%1/%2@%3x.png").arg(QStringLiteral(VOREL_SCREENSHOT_DIR), name).arg(ratio);
}

// Saves the picture and checks that it is a real one, not a blank.
void Save(const QImage& image, const QString& name, int ratio, int minimumColours = 200)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(VOREL_SCREENSHOT_DIR)));
    const QString path = ScreenshotPath(name, ratio);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    const QImage back(path);
    ASSERT_EQ(back.size(), image.size());
    QSet<QRgb> colours;
    for (int y = 0; y < back.height(); y += 3)
        for (int x = 0; x < back.width(); x += 3)
            colours.insert(back.pixel(x, y));
    EXPECT_GT(colours.size(), minimumColours) << path.toStdString() << " looks blank";
}

void Shoot(QWidget& window, const QString& name, int minimumColours = 200)
{
    for (const int ratio : {1, 2})
        Save(RenderedAt(window, ratio), name, ratio, minimumColours);
}

class SettingsScreenshots : public ::testing::Test, public SettingsWindowRig {
protected:
    void SetUp() override
    {
        FillDeviceList(capture, window.Controls().cb_rd);
        window.Controls().cb_rd.SetItemIndex(1);
        capture.SetDevice(1);
        capture.activeLines = {1, 1};
        FillLineList(capture, window.Controls().cb_rdson);
        window.Controls().tb_rd.SetPosition(41000);
        dir.Write("troviRecord.ini", "[output]\ndir=/home/ann/Music/Di Varidave\n[autorec]\nformat=1\n");
        dialog->LoadSettings();
        // The longer of the hot key page's notes, on a desktop without keys.
        dialog->SetGlobalKeysNote(GlobalKeys::NoneOffered(), false);
        ShowDialog();
    }
};

TEST_F(SettingsScreenshots, EveryPage)
{
    const char* const names[] = {"out", "mp3", "ogg", "wav", "raw", "mixer", "sched", "auto", "ht", "about"};
    for (int node = 0; node < static_cast<int>(SetNodes.size()); ++node) {
        window.SelectNode(node);
        dialog->tvClick();
        Shoot(window, QStringLiteral("options-%1").arg(QLatin1String(names[node])));
    }
}

// The automatic recording page scrolled to its last control, as the
// keyboard's focus or a screen reader takes it there.
TEST_F(SettingsScreenshots, AutomaticRecordingScrolledToItsEnd)
{
    window.SelectNode(7);
    dialog->tvClick();
    auto* last = window.findChild<QWidget*>(QStringLiteral("cb_notify"));
    ASSERT_TRUE(last);
    window.activateWindow();
    last->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(last->visibleRegion().isEmpty()) << "the focused control is scrolled into view";
    Shoot(window, QStringLiteral("options-auto-end"));
}

// The page tree with the keyboard's focus, moved on a node by the arrow
// from the page shown: where the focus is must show.
TEST_F(SettingsScreenshots, ThePageTreeWithTheFocus)
{
    window.SelectNode(1);
    dialog->tvClick();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("tv"));
    ASSERT_TRUE(tree);
    window.activateWindow();
    tree->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tree, Qt::Key_Down);
    QCoreApplication::processEvents();
    Shoot(window, QStringLiteral("options-tree-focus"));
}

// The dialog where the program puts it, centred over the main window, and
// beside it, to judge the two together.
TEST_F(SettingsScreenshots, WithTheMainWindow)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    window.SelectNode(1);
    dialog->tvClick();
    for (const int ratio : {1, 2})
        Save(DesktopImage({&main, &window}, ratio), QStringLiteral("options-over-main"), ratio);
    window.move(main.frameGeometry().right() + 16, main.frameGeometry().top());
    for (const int ratio : {1, 2})
        Save(DesktopImage({&main, &window}, ratio), QStringLiteral("options-beside-main"), ratio);
}

TEST_F(SettingsScreenshots, OutputDirectoryChooser)
{
    dirWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dirWindow));
    // The folders load in the background.
    QTest::qWait(500);
    // White folders and text: few colours.
    Shoot(dirWindow, QStringLiteral("fm_dir"), 20);
    dirWindow.close();
}

} // namespace
