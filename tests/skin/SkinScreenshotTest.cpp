// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every window definition of the default skin, with the program's
// own list and tag windows, to PNG files under the build directory
// (screenshots/), at 1x and 2x, so a person can look at the product's face:
// at rest, recording, playing, under the mouse and with the keyboard's focus.
// The settings dialog, the real one, is shot by tests/ui.
#include "engine/GenreNames.h"
#include "engine/WmaProfileTable.h"
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkinWindowObject.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/SkinPlacement.h"
#include "tests/support/WidgetImage.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace skintest;

namespace {

void SetText(TSkin& skin, QWidget* window, const QString& name, const QString& text)
{
    QueryView<SkinTextView>(Child(skin, window, name))->SetText(text);
}

void SetVisible(TSkin& skin, QWidget* window, const QStringList& names, bool visible)
{
    for (const QString& name : names)
        QueryView<SkinControlView>(Child(skin, window, name))->SetVisible(visible);
}

// Writes the picture, drawn at 1x and 2x, and checks the files are real
// pictures.
void ShootPicture(const std::function<QImage(int ratio)>& draw, const QString& name)
{
    const QString directory = QStringLiteral(VOREL_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(directory));
    for (const int ratio : {1, 2}) {
        const QImage image = draw(ratio);
        const QString path = QStringLiteral("%1/%2@%3x.png").arg(directory, name).arg(ratio);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        QImage back(path);
        ASSERT_EQ(back.size(), image.size());
        QSet<QRgb> colours;
        for (int y = 0; y < back.height(); y += 3) {
            for (int x = 0; x < back.width(); x += 3)
                colours.insert(back.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 200) << path.toStdString() << " looks blank";
    }
}

void Shoot(QWidget& window, const QString& name)
{
    ShootPicture([&window](int ratio) { return RenderedAt(window, ratio); }, name);
}

struct MainWindow {
    explicit MainWindow(TSkin& skin) : skin(skin), left(&window), right(&window)
    {
        skin.AttachWindow(&window);
        skin.ApplyWindowDefinition(&window, "mp3recorder");
        left.setGeometry(47, 190, 370, 3);
        right.setGeometry(47, 206, 370, 3);
        // Start-up state: display hidden, seek bar hidden, sound on.
        SetVisible(skin, &window, {"s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2", "play_bar", "spb1"},
                   false);
        left.SetVisible(false);
        right.SetVisible(false);
        QueryView<SkinSliderView>(Child(skin, &window, "spb"))->SetPosition(47000);
    }
    TSkin& skin;
    QWidget window;
    TNCTAmpBar2 left;
    TNCTAmpBar2 right;
};

} // namespace

TEST(Screenshots, MainWindowIdle)
{
    TSkin skin;
    MainWindow main(skin);
    Shoot(main.window, "mp3recorder-idle");
}

TEST(Screenshots, MainWindowRecording)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_time", "00:12:34");
    SetText(skin, &main.window, "s_sizeson", "1523 KB");
    SetText(skin, &main.window, "s_filename", "12-12--16;20;05.mp3");
    SetText(skin, &main.window, "s_mono", "Stereo 128K 44100HZ");
    SetVisible(skin, &main.window, {"s_time", "s_sizeson", "s_filename", "s_mono", "rec_lamp"}, true);
    // Both bars fell from a louder moment still marked; the right one had
    // clipped.
    qint64 now = 0;
    for (TNCTAmpBar2* bar : {&main.left, &main.right})
        bar->SetClock([&now] { return now; });
    main.left.SetValue(19500);
    main.right.SetValue(32767);
    main.right.SetClipLit(true);
    now = 600;
    main.left.SetValue(6800);
    main.right.SetValue(11500);
    main.left.SetVisible(true);
    main.right.SetVisible(true);
    ASSERT_GT(main.left.PeakMarkX(), main.left.LitWidth()) << "the held peaks show apart from the levels";
    ASSERT_GT(main.right.PeakMarkX(), main.right.LitWidth());
    Shoot(main.window, "mp3recorder-recording");

    // A marker just made: its badge beside the running time.
    SetText(skin, &main.window, "rec_marker", "MARKER 12");
    SetVisible(skin, &main.window, {"rec_marker"}, true);
    Shoot(main.window, "mp3recorder-marked");
    SetVisible(skin, &main.window, {"rec_marker"}, false);

    // Paused: the title lamp goes out and the paused picture shows; the
    // texts and the level bars stay as they were.
    SetVisible(skin, &main.window, {"rec_lamp"}, false);
    SetVisible(skin, &main.window, {"rec_paused"}, true);
    Shoot(main.window, "mp3recorder-paused");
}

// Armed to record by sound and waiting: the armed badge, the live level
// bars, and the file name's place saying so; no lamp, no size.
TEST(Screenshots, MainWindowArmed)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_time", "00:00:00");
    SetText(skin, &main.window, "s_filename", "Armed: waiting for sound");
    SetText(skin, &main.window, "s_mono", "Stereo 128K 44100HZ");
    SetVisible(skin, &main.window, {"s_time", "s_sizeson", "s_filename", "s_mono", "rec_armed"}, true);
    main.left.SetValue(410);
    main.right.SetValue(380);
    main.left.SetVisible(true);
    main.right.SetVisible(true);
    Shoot(main.window, "mp3recorder-armed");
}

// Listening to the input while idle: the listening badge, the live level
// bars and the file name's place saying that nothing is recorded; no time,
// no format, no size.
TEST(Screenshots, MainWindowListening)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_filename", "Listening to the input: nothing is recorded");
    SetVisible(skin, &main.window, {"s_filename", "rec_listening"}, true);
    main.left.SetValue(6100);
    main.right.SetValue(5400);
    main.left.SetVisible(true);
    main.right.SetVisible(true);
    Shoot(main.window, "mp3recorder-listening");
}

// Stopped: only the file's place shows, naming where the recording went.
TEST(Screenshots, MainWindowSaved)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_filename", "Saved: 14-12--08:00:00.mp3");
    SetVisible(skin, &main.window, {"s_filename"}, true);
    Shoot(main.window, "mp3recorder-saved");
}

// A schedule set, and a recording with a duration limit running: the
// schedule's badge at the right, the stop time beside the state badges.
TEST(Screenshots, MainWindowScheduledAndLimited)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_time", "00:12:41");
    SetText(skin, &main.window, "s_sizeson", "11894 KB");
    SetText(skin, &main.window, "s_filename", "14-12--08:00:00.mp3");
    SetText(skin, &main.window, "s_mono", "Stereo 128K 44100HZ");
    SetText(skin, &main.window, "s_stopat", "Stops at 09:00:00");
    SetText(skin, &main.window, "rec_scheduled", "Scheduled: the next recording begins Tue 15 Dec 08:00:00");
    SetVisible(skin, &main.window,
               {"s_time", "s_sizeson", "s_filename", "s_mono", "rec_lamp", "s_stopat", "rec_scheduled"}, true);
    main.left.SetValue(12000);
    main.right.SetValue(10500);
    main.left.SetVisible(true);
    main.right.SetVisible(true);
    Shoot(main.window, "mp3recorder-scheduled");
}

// The longest format text there is, a WMA one, whole.
TEST(Screenshots, MainWindowRecordingWma)
{
    TSkin skin;
    MainWindow main(skin);
    QString longest;
    for (const WmaProfile& profile : kWmaProfiles)
        longest = std::max(longest, QString::fromLatin1(profile.name),
                           [](const QString& a, const QString& b) { return a.size() < b.size(); });
    SetText(skin, &main.window, "s_time", "01:02:03");
    SetText(skin, &main.window, "s_sizeson", "58190 KB");
    SetText(skin, &main.window, "s_filename", "12-12--21;45;10.WMA");
    SetText(skin, &main.window, "s_mono", longest);
    SetVisible(skin, &main.window, {"s_time", "s_sizeson", "s_filename", "s_mono", "rec_lamp"}, true);
    main.left.SetValue(12500);
    main.right.SetValue(14000);
    main.left.SetVisible(true);
    main.right.SetVisible(true);
    Shoot(main.window, "mp3recorder-recording-wma");
}

TEST(Screenshots, MainWindowPlaying)
{
    TSkin skin;
    MainWindow main(skin);
    SetText(skin, &main.window, "s_time", "00:01:07");
    SetText(skin, &main.window, "s_sizeson", "4210 KB");
    SetText(skin, &main.window, "s_filename",
            "Field recording - the river at dawn, second take with the new microphone.ogg");
    SetText(skin, &main.window, "s_mono", "Stereo 192K 48000HZ");
    SetVisible(skin, &main.window, {"s_time", "s_sizeson", "s_filename", "s_mono", "pb1", "pb2", "play_bar"}, true);
    SetVisible(skin, &main.window, {"spb2"}, false);
    SetVisible(skin, &main.window, {"spb1"}, true);
    const int position = 3600;
    QueryView<SkinSliderView>(Child(skin, &main.window, "play_bar"))->SetPosition(position);
    const auto pb2 = QueryView<SkinControlView>(Child(skin, &main.window, "pb2"));
    SkinRect progress = pb2->GetBounds();
    progress.right = progress.left + (position * 436 + 5000) / 10000;
    pb2->SetBounds(progress);
    pb2->Redraw();
    Shoot(main.window, "mp3recorder-playing");

    // Paused: the paused badge shows; the position stays.
    SetVisible(skin, &main.window, {"play_paused"}, true);
    Shoot(main.window, "mp3recorder-playback-paused");
}

TEST(Screenshots, MainWindowUnderTheMouse)
{
    TSkin skin;
    MainWindow main(skin);
    main.window.move(100, 100);
    main.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main.window));
    QWidget* surface = main.window.findChild<QWidget*>("vorelSkinSurface");
    // The volume knob held down, then the mouse resting on the record key.
    const QRect volume = Rect(Child(skin, &main.window, "spb"));
    QTest::mousePress(surface, Qt::LeftButton, {}, volume.center());
    Shoot(main.window, "mp3recorder-volume-held");
    QTest::mouseRelease(surface, Qt::LeftButton, {}, volume.center());
    QTest::mouseMove(surface, Centre(Child(skin, &main.window, "recorder")));
    Shoot(main.window, "mp3recorder-hover-record");
}

TEST(Screenshots, MainWindowKeyboardFocus)
{
    TSkin skin;
    MainWindow main(skin);
    main.window.move(100, 100);
    main.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main.window));
    const auto* surface = main.window.findChild<SkinSurface*>("vorelSkinSurface");
    ASSERT_TRUE(surface);
    const auto focused = [surface] { return surface->FocusedObject() ? surface->FocusedObject()->Name() : QString(); };
    // The first Tab lands on the record key; two steps back from there, past
    // the drawer handle, on the volume.
    QTest::keyClick(main.window.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(focused(), "recorder");
    Shoot(main.window, "mp3recorder-focus-record");
    QTest::keyClick(main.window.windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(main.window.windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), "spb");
    Shoot(main.window, "mp3recorder-focus-volume");
}

TEST(Screenshots, RecordingsList)
{
    TSkin skin;
    Tfm_list window(PlacementIn(skin, "recorderlist"));
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "recorderlist");
    Shoot(window, "recorderlist-empty");
    ListViewControl& lv = window.lv();
    const QStringList rows[] = {
        {"12-12--16;20;05.mp3", "00:12:34", "12/12/26", "/home/ann/Music/Di Varidave/12-12--16;20;05.mp3"},
        {"12-12--17;02;41.OGG", "00:03:10", "12/12/26", "/home/ann/Music/Di Varidave/12-12--17;02;41.OGG"},
        {"interview.wav", "01:02:03", "01-12-2026", "/home/ann/interview.wav"},
        {"lecture.wma", "00:45:00", "28-11-2026", "/home/ann/lecture.wma"},
        {"birdsong.raw", "00:00:59", "", "/home/ann/field/birdsong.raw"},
        {"12-12--18;30;00.mp3", "00:00:42", "12/12/26", "/home/ann/Music/Di Varidave/12-12--18;30;00.mp3"},
        {"rehearsal.ogg", "00:27:18", "05-12-2026", "/home/ann/rehearsal.ogg"},
        {"voice memo.wav", "00:01:15", "07-12-2026", "/home/ann/voice memo.wav"},
    };
    for (const QStringList& row : rows)
        lv.AddItem(row);
    lv.SetSelected(1, true);
    lv.SetSelected(3, true);
    Shoot(window, "recorderlist");
}

// The list docked under the main window covers the main window's last 3
// rows; the drawer pull's mark stays whole above them.
TEST(Screenshots, ListDockedUnderTheMainWindow)
{
    TSkin skin;
    MainWindow main(skin);
    Tfm_list list(PlacementIn(skin, "recorderlist"));
    skin.AttachWindow(&list);
    skin.ApplyWindowDefinition(&list, "recorderlist");
    list.lv().AddItem(
        {"12-12--16;20;05.mp3", "00:12:34", "12/12/26", "/home/ann/Music/Di Varidave/12-12--16;20;05.mp3"});
    main.window.move(100, 100);
    const QRect frame = main.window.frameGeometry();
    list.move(frame.left(), frame.top() + frame.height() - 3);
    ShootPicture([&](int ratio) { return DesktopImage({&main.window, &list}, ratio); }, "mp3recorder-with-list");

    // The mark is the pull's light part; the rest of the pull and the
    // window's bottom are dark.
    const QRect pull = Rect(Child(skin, &main.window, "relist"));
    for (const int ratio : {1, 2}) {
        const QImage image = RenderedAt(main.window, ratio);
        int above = 0;
        int covered = 0;
        for (int y = pull.top() * ratio; y < main.window.height() * ratio; ++y) {
            for (int x = pull.left() * ratio; x <= pull.right() * ratio; ++x) {
                if (qGray(image.pixel(x, y)) > 90)
                    ++(y < (main.window.height() - 3) * ratio ? above : covered);
            }
        }
        EXPECT_GT(above, 4 * ratio) << "the mark at " << ratio << "x";
        EXPECT_EQ(covered, 0) << "light pixels under the docked list at " << ratio << "x";
    }
}

TEST(Screenshots, TagWindow)
{
    TSkin skin;
    Tfm_id3 window(PlacementIn(skin, "MyID3"));
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "MyID3");
    for (const QString& name : GenreNames::All())
        window.Controls().cb_g.AddItem(name);
    window.Controls().cb_g.SetItemIndex(17);
    window.Controls().edt_title.SetText("Morning at the river");
    window.Controls().edt_arist.SetText("Ann Field");
    window.Controls().edt_album.SetText("Field recordings 2026");
    window.Controls().edt_com.SetText("Recorded with the new microphone,\nsecond take.");
    Shoot(window, "MyID3");

    // The genre list dropped down, with the window under it.
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* genres = window.findChild<QComboBox*>("cb_g");
    ASSERT_TRUE(genres);
    genres->showPopup();
    QWidget* list = genres->view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    ShootPicture([&](int ratio) { return DesktopImage({&window, list}, ratio); }, "MyID3-genre-list");
    genres->hidePopup();
}

// At 2x the skin is drawn from its vectors, not enlarged from a 1x bitmap:
// the edges of its drawings differ clearly from an enlarged 1x picture.
TEST(Screenshots, DoubleScaleIsDrawnNotEnlarged)
{
    TSkin skin;
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    const auto windowObject = std::dynamic_pointer_cast<TSkinWindowObject>(skin.WindowObject(&window));
    ASSERT_TRUE(windowObject);
    for (const auto& object : windowObject->Children())
        object->SetVisible(false); // the background alone
    QImage single(window.size(), QImage::Format_RGB32);
    window.render(&single);
    QImage twice(window.size() * 2, QImage::Format_RGB32);
    twice.setDevicePixelRatio(2);
    window.render(&twice);
    const QImage enlarged = single.scaled(twice.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    qint64 differing = 0;
    for (int y = 0; y < twice.height(); ++y) {
        for (int x = 0; x < twice.width(); ++x) {
            const QRgb a = twice.pixel(x, y);
            const QRgb b = enlarged.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48
                || std::abs(qBlue(a) - qBlue(b)) > 48)
                ++differing;
        }
    }
    const double fraction = double(differing) / (twice.width() * twice.height());
    std::printf("pixels differing from an enlarged 1x picture: %.3f %%\n", fraction * 100);
    EXPECT_GT(fraction, 0.0005) << "an enlarged 1x bitmap differs by 0 %, the drawn skin by about 0.2 %";
}
