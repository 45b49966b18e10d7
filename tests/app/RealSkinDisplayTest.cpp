// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the main window display and its keyboard against the real skin
// engine, the default skin and real level bars (audio components stay fakes
// here).
#include "app/CommandDispatch.h"
#include "app/HotKeyFilter.h"
#include "app/Tfm_main.h"
#include "engine/WmaProfileTable.h"
#include "engine/skin/SkinFileParser.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkin.h"
#include "mainwindow/DisplayTexts.h"
#include "settings/ISetWindow.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TempDir.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QTextLayout>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class RealSkinDisplay : public ::testing::Test {
protected:
    RealSkinDisplay() : bar1(&fm_main), bar2(&fm_main), dialogs(log)
    {
        bar1.setGeometry(47, 190, 370, 3);
        bar2.setGeometry(47, 206, 370, 3);
        Components c;
        auto record = std::make_unique<fake::AudioRecord>(log);
        record->deviceNames = {"Card"};
        record->lineNames = {{"Line"}};
        record->activeLines = {1};
        c.AudioRecord1 = std::move(record);
        c.AudioFileWrite = std::make_unique<fake::AudioFile>(log, "AudioFileWrite");
        c.AudioFilepaly = std::make_unique<fake::AudioFile>(log, "AudioFilepaly");
        c.AudioFileProbe = std::make_unique<fake::AudioFile>(log, "AudioFileProbe");
        c.AudioFile2LameEnc = std::make_unique<fake::LameEnc>(log);
        auto player = std::make_unique<fake::AudioPlayer>(log);
        player->mute = true;
        player->volume = 30000;
        c.AudioPlayer21 = std::move(player);
        c.AudioInformation21 = std::make_unique<fake::AudioInformation>(log);
        c.Skin1 = std::make_unique<TSkin>();
        // Recordings go into the test's folder, not the default one in the
        // user's home.
        dir.Write("troviRecord.ini", "[output]\ndir=" + dir.Path("out").toUtf8() + "\n");
        main = std::make_unique<Tfm_main>(
            std::move(c), Windows{&fm_main, &fm_list, &set, &fm_id3, &dirWindow, &bar1, &bar2, &dialogs},
            dir.Path("troviRecord.ini"), QStringLiteral(VOREL_SKIN_FILE));
    }
    SkinObjectRef Object(const char* name)
    {
        return main->OwnComponents().Skin1->WindowObject(&fm_main)->FindChild(name);
    }
    template <class View>
    std::shared_ptr<View> ViewOf(const char* name)
    {
        return QueryView<View>(Object(name));
    }

    TempDir dir;
    CallLog log;
    // As the composition root builds it: the skin engine gives its size.
    MainWindow fm_main{TSkin().WindowSize("mp3recorder")};
    FakeListWindow fm_list;
    FakeTagWindow fm_id3;
    FakeSetWindow set;
    FakeDirWindow dirWindow;
    TNCTAmpBar2 bar1, bar2;
    fake::Dialogs dialogs;
    std::unique_ptr<Tfm_main> main;
};

TEST_F(RealSkinDisplay, StartupSkinsTheMainWindowAndSetsItsDisplay)
{
    fm_main.show();
    main->FormShow();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join("; ").toStdString();
    EXPECT_EQ(fm_main.size(), QSize(453, 260));
    EXPECT_TRUE(fm_main.windowFlags() & Qt::FramelessWindowHint);

    for (QLatin1StringView name : kMainObjectNames)
        EXPECT_TRUE(Object(name.data())) << name.data();
    // Muted player: "spb1" shown, "spb2" hidden; volume slider at its volume.
    EXPECT_TRUE(ViewOf<SkinControlView>("spb1")->IsVisible());
    EXPECT_FALSE(ViewOf<SkinControlView>("spb2")->IsVisible());
    EXPECT_EQ(ViewOf<SkinSliderView>("spb")->GetPosition(), 30000);
    EXPECT_FALSE(ViewOf<SkinControlView>("play_bar")->IsVisible());
    EXPECT_FALSE(ViewOf<SkinControlView>("s_time")->IsVisible());
    EXPECT_FALSE(bar1.isVisible());

    // The progress image: full scale is 428 pixels from its left edge.
    const SkinRect origin = main->State().ProgressRect;
    EXPECT_EQ(ViewOf<SkinControlView>("pb2")->GetBounds().right, origin.left);
    main->Display().SetPlayProgress(9820);
    EXPECT_EQ(ViewOf<SkinControlView>("pb2")->GetBounds().right, origin.left + 428);

    // Recording shows the texts and the level bars.
    main->State().IsRecording = true;
    main->Display().ShowInfoDisplay(true);
    main->Display().SetText(MainObject::s_time, "01:00:00");
    EXPECT_TRUE(ViewOf<SkinControlView>("s_time")->IsVisible());
    EXPECT_EQ(ViewOf<SkinTextView>("s_time")->GetText(), "01:00:00");
    EXPECT_TRUE(bar1.isVisible() && bar2.isVisible());
    EXPECT_FALSE(ViewOf<SkinControlView>("pb1")->IsVisible());
}

TEST_F(RealSkinDisplay, ClicksOnTheSkinReachTheDispatcher)
{
    fm_main.show();
    main->FormShow();
    log.Clear();
    // "spb1" is the muted image (shown); clicking it turns the sound on.
    const SkinRect r = ViewOf<SkinControlView>("spb1")->GetBounds();
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QWidget* target = fm_main.childAt(centre);
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&fm_main, centre));
    EXPECT_EQ(log.With("AudioPlayer21.SetMute"), QStringList{"AudioPlayer21.SetMute(false)"});
    EXPECT_FALSE(ViewOf<SkinControlView>("spb1")->IsVisible());
    EXPECT_TRUE(ViewOf<SkinControlView>("spb2")->IsVisible());
}

TEST_F(RealSkinDisplay, TheKeyboardPressesTheFocusedSkinKeyAndTheHotKeysStillWork)
{
    // As the program hears its hot keys.
    HotKeyFilter hotKeys(
        [this](int key) { main->Dispatch().ApplicationEvents1Message(key, QDateTime::currentDateTime()); });
    qApp->installEventFilter(&hotKeys);
    fm_main.show();
    main->FormShow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fm_main));
    QWindow* window = fm_main.windowHandle();
    const auto captures = [this] { return log.With("AudioRecord1.StartCapture").size(); };
    const auto stops = [this] { return log.With("AudioRecord1.StopCapture").size(); };
    log.Clear();
    // No skin key has the focus yet: Space is nothing.
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_EQ(captures(), 0);
    // The first Tab reaches the record key: Space records, as its click does.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(main->State().IsRecording);
    EXPECT_EQ(captures(), 1);
    // The stop and record hot keys work on, whichever key has the focus.
    QTest::keyClick(window, Qt::Key_F10);
    EXPECT_FALSE(main->State().IsRecording);
    EXPECT_EQ(stops(), 1);
    QTest::keyClick(window, Qt::Key_F7);
    EXPECT_TRUE(main->State().IsRecording);
    EXPECT_EQ(captures(), 2);
    // Two Tabs on, the stop key: Enter stops.
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Tab);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(main->State().IsRecording);
    EXPECT_EQ(stops(), 2);
    qApp->removeEventFilter(&hotKeys);
}

TEST_F(RealSkinDisplay, ADamagedSkinFileIsReportedAndTheBuiltInSkinIsUsed)
{
    main.reset();
    Components c;
    c.AudioRecord1 = std::make_unique<fake::AudioRecord>(log);
    c.AudioFileWrite = std::make_unique<fake::AudioFile>(log, "AudioFileWrite");
    c.AudioFilepaly = std::make_unique<fake::AudioFile>(log, "AudioFilepaly");
    c.AudioFileProbe = std::make_unique<fake::AudioFile>(log, "AudioFileProbe");
    c.AudioFile2LameEnc = std::make_unique<fake::LameEnc>(log);
    c.AudioPlayer21 = std::make_unique<fake::AudioPlayer>(log);
    c.AudioInformation21 = std::make_unique<fake::AudioInformation>(log);
    c.Skin1 = std::make_unique<TSkin>();
    const QString damaged = dir.Write("ro3zav.skn", "<skin><window name=");
    main = std::make_unique<Tfm_main>(std::move(c),
                                      Windows{&fm_main, &fm_list, &set, &fm_id3, &dirWindow, &bar1, &bar2, &dialogs},
                                      dir.Path("troviRecord.ini"), damaged);
    fm_main.show();
    main->FormShow();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(damaged)) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(Object("recorder"));
    EXPECT_TRUE(Object("s_time"));
}

// Every WMA format text, exactly as a recording shows it, fits "s_mono"
// whole in the font the skin engine draws it in, at 1x and at 2x: the
// engine cuts a text wider than its object with an ellipsis. And "s_mono"
// lies over no other object of the main window.
TEST(DefaultSkin, TheFormatTextShowsEveryWmaFormatWhole)
{
    const auto skin = SkinFileParser::Load(QStringLiteral(VOREL_SKIN_FILE), TSkin::kRequiredWindows);
    const SkinWindowDef* main = skin->Window(QStringLiteral("mp3recorder"));
    ASSERT_TRUE(main);
    const auto format = std::find_if(main->objects.begin(), main->objects.end(),
                                     [](const SkinObjectDef& object) { return object.name == "s_mono"; });
    ASSERT_NE(format, main->objects.end());

    QString longest;
    for (int row = 0; row < static_cast<int>(kWmaProfiles.size()); ++row) {
        const QString text = WmaFormatText(row);
        if (text.size() > longest.size())
            longest = text;
        for (const qreal ratio : {1.0, 2.0}) {
            // Laid out as the engine lays it out, with the painter's font on
            // a picture of that ratio.
            QImage picture(QSize(1, 1) * ratio, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(ratio);
            QPainter painter(&picture);
            painter.setFont(SkinFont(format->font));
            QTextLayout layout(text, painter.font());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(0x01000000);
            layout.endLayout();
            EXPECT_LE(line.naturalTextWidth(), format->bounds.width())
                << '"' << text.toStdString() << "\" at " << ratio;
        }
    }
    // The quality rows are the longest: " 48KHz, Stereo, VBR Quality 98".
    EXPECT_EQ(longest, QStringLiteral(" 48KHz, Stereo, VBR Quality 98"));

    for (const SkinObjectDef& object : main->objects) {
        if (object.name != format->name) {
            EXPECT_FALSE(object.bounds.intersects(format->bounds)) << object.name.toStdString();
        }
    }
}

} // namespace
