// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse input on skinned windows, sent with QTest on the offscreen platform:
// the events carry the object under the mouse, hidden objects get none,
// sliders and windows can be dragged, "min" and "close" act by themselves,
// and buttons look different under the mouse and when held.
#include "engine/OperationError.h"
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TSkinSliderObject.h"
#include "tests/skin/SkinEventLog.h"
#include "tests/skin/SkinTestSupport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QTest>
#include <QToolTip>

using namespace skintest;

namespace {

// Counts calls to closeEvent and accepts each, so a close still hides the window while the tests
// can see that the skin's "close" went through Qt's close path.
class CloseCounter : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->accept();
    }
};

// Skins itself when shown, as the program's windows do.
class SelfSkinningWindow : public QWidget {
public:
    // Keeps a reference, so the skin must outlive this window.
    explicit SelfSkinningWindow(TSkin& skin) : m_skin(skin) {}

protected:
    // Attaches and applies the definition on every show, including a show after a close, which is
    // what the attach test uses to show that a second attach does no harm.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        m_skin.AttachWindow(this);
        m_skin.ApplyWindowDefinition(this, "MyID3");
    }

private:
    TSkin& m_skin;
};

// Member order matters: m_log connects to m_skin in its initialiser, so it is declared after it,
// and it is destroyed first, before the window and the skin.
class SkinEvents : public ::testing::Test {
protected:
    void Open(const QString& definition) { ShowSkinned(m_skin, m_window, definition); }
    SkinObjectRef Object(const QString& name) { return Child(m_skin, &m_window, name); }
    // Looks the skin layer up by object name; it returns null until Open has skinned the window.
    QWidget* Surface() { return m_window.findChild<QWidget*>("vorelSkinSurface"); }
    // The point is in the surface's own coordinates, with no keyboard modifiers.
    void ClickAt(const QPoint& at) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, at); }

    TSkin m_skin;
    CloseCounter m_window;
    EventLog m_log{m_skin};
};

} // namespace

TEST_F(SkinEvents, ClicksReportTheObjectInEveryWindow)
{
    // Every named object in each of the four windows must report exactly one down, one up and one
    // click when clicked at its centre.
    const std::vector<std::pair<QString, QStringList>> windows{
        {"mp3recorder",
         {"recorder", "pause", "recordpause", "recordstop", "stop", "add", "play", "list", "relist", "set", "tag",
          "web", "help", "back", "next", "spb1", "spb2"}},
        {"recorderlist", {"list_add", "del", "clear", "relist"}},
        {"options", {"ok", "cancel", "default", "help"}},
        {"MyID3", {"id3ok", "id3cancel"}},
    };
    // Open is called again on the same fixture window for each definition, so one window is
    // reskinned three times in this loop.
    for (const auto& [definition, names] : windows) {
        SCOPED_TRACE(definition.toStdString());
        Open(definition);
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            const SkinObjectRef object = Object(name);
            ASSERT_TRUE(object);
            // The two sound switch images share a place; one is shown at a time.
            if (name == "spb1" || name == "spb2") {
                QueryView<SkinControlView>(Object("spb1"))->SetVisible(name == "spb1");
                QueryView<SkinControlView>(Object("spb2"))->SetVisible(name == "spb2");
            }
            // Cleared before each click so the counts below cover this click alone.
            m_log.Clear();
            const QPoint at = Centre(object);
            ClickAt(at);
            const auto downs = m_log.Of("down");
            const auto ups = m_log.Of("up");
            const auto clicks = m_log.Of("click");
            ASSERT_EQ(downs.size(), 1u);
            ASSERT_EQ(ups.size(), 1u);
            ASSERT_EQ(clicks.size(), 1u);
            EXPECT_EQ(downs[0].source, name);
            EXPECT_EQ(downs[0].button, Qt::LeftButton);
            // The reported position equals the surface point that was sent, so down events use
            // surface coordinates.
            EXPECT_EQ(downs[0].at, at);
            // The sender is the top-level window, not the surface widget that received the mouse.
            EXPECT_EQ(downs[0].sender, &m_window);
            EXPECT_EQ(ups[0].source, name);
            EXPECT_EQ(clicks[0].source, name);
            // The click comes after the release, as users expect.
            EXPECT_EQ(m_log.Events().back().kind, "click");
        }
    }
    // None of the listed objects may close the window, not even "help" or "back".
    EXPECT_EQ(m_window.closes, 0);
}

// The down names the object under the press and the up names the object under the release; because
// the two differ, no click is reported.
TEST_F(SkinEvents, PressAndReleaseOnDifferentObjectsIsNoClick)
{
    Open("mp3recorder");
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Centre(Object("play")));
    QTest::mouseMove(Surface(), Centre(Object("stop")));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Centre(Object("stop")));
    ASSERT_EQ(m_log.Of("up").size(), 1u);
    EXPECT_EQ(m_log.Of("down")[0].source, "play");
    EXPECT_EQ(m_log.Of("up")[0].source, "stop");
    EXPECT_TRUE(m_log.Of("click").empty());
    // The moves follow the mouse as well, so the last one names the object it ended on.
    ASSERT_FALSE(m_log.Of("move").empty());
    EXPECT_EQ(m_log.Of("move").back().source, "stop");
}

// The double-click event must be counted as the second press, so two full clicks on "next" are
// expected.
TEST_F(SkinEvents, AQuickDoubleClickIsTwoClicks)
{
    Open("mp3recorder");
    // What a widget receives: press, release, double-click (for the second
    // press), release.
    const QPoint at = Centre(Object("next"));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(Surface(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, at);
    const auto clicks = m_log.Of("click");
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].source, "next");
    EXPECT_EQ(clicks[1].source, "next");
}

// Only the left button makes clicks; other buttons give a down and an up that carry the button
// used.
TEST_F(SkinEvents, RightButtonGivesDownAndUpButNoClick)
{
    Open("mp3recorder");
    QTest::mouseClick(Surface(), Qt::RightButton, {}, Centre(Object("play")));
    ASSERT_EQ(m_log.Of("down").size(), 1u);
    EXPECT_EQ(m_log.Of("down")[0].button, Qt::RightButton);
    EXPECT_EQ(m_log.Of("up")[0].button, Qt::RightButton);
    EXPECT_TRUE(m_log.Of("click").empty());
}

// With "play" hidden, a click at its centre falls on the background and every event names the
// window object; its pixel also changes because the button is no longer drawn.
TEST_F(SkinEvents, HiddenObjectsGetNoEventsAndAreNotDrawn)
{
    Open("mp3recorder");
    const SkinObjectRef play = Object("play");
    const QPoint at = Centre(play);
    const QImage shown = m_window.grab().toImage();
    QueryView<SkinControlView>(play)->SetVisible(false);
    EXPECT_FALSE(QueryView<SkinControlView>(play)->IsVisible());
    ClickAt(at);
    for (const Event& event : m_log.Events()) {
        EXPECT_EQ(event.source, "mp3recorder") << event.kind.toStdString();
    }
    EXPECT_EQ(m_log.Of("click").size(), 1u) << "a click on the background reports the window object";
    const QImage hidden = m_window.grab().toImage();
    EXPECT_NE(shown.pixel(at), hidden.pixel(at));

    // Shown again, the same point reports "play" and draws exactly as before.
    QueryView<SkinControlView>(play)->SetVisible(true);
    m_log.Clear();
    ClickAt(at);
    ASSERT_EQ(m_log.Of("click").size(), 1u);
    EXPECT_EQ(m_log.Of("click")[0].source, "play");
    EXPECT_EQ(m_window.grab().toImage().pixel(at), shown.pixel(at));
}

// Each slider maps its width onto 0..maximum: the left edge gives 0 and the centre about half,
// e.g. play_bar expects 4910 with a tolerance of 9820/50 = 196.
TEST_F(SkinEvents, SlidersFollowTheMouseWithinTheirRange)
{
    Open("mp3recorder");
    struct Case {
        QString name;
        int maximum;
    };
    for (const Case& slider : {Case{"play_bar", 9820}, Case{"spb", 65535}}) {
        SCOPED_TRACE(slider.name.toStdString());
        const SkinObjectRef object = Object(slider.name);
        const auto position = QueryView<SkinSliderView>(object);
        const QRect bounds = Rect(object);
        const int y = bounds.center().y();
        m_log.Clear();
        // A press on the left edge already moves the knob to 0.
        QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(bounds.left(), y));
        EXPECT_EQ(position->GetPosition(), 0);
        QTest::mouseMove(Surface(), QPoint(bounds.center().x(), y));
        EXPECT_NEAR(position->GetPosition(), slider.maximum / 2, slider.maximum / 50);
        // Far outside the window, beyond the end: the slider stops at max
        // and the release still reports the slider.
        QTest::mouseMove(Surface(), QPoint(bounds.right() + 300, y + 80));
        EXPECT_EQ(position->GetPosition(), slider.maximum);
        // While the press is held the slider keeps the mouse even far outside the window, clamping
        // to 0 on the left.
        QTest::mouseMove(Surface(), QPoint(bounds.left() - 300, y));
        EXPECT_EQ(position->GetPosition(), 0);
        // The release point, not the last move, sets the final value: released past the right end
        // it jumps back to maximum.
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(bounds.right() + 300, y + 80));
        EXPECT_EQ(position->GetPosition(), slider.maximum);
        ASSERT_EQ(m_log.Of("down").size(), 1u);
        EXPECT_EQ(m_log.Of("down")[0].source, slider.name);
        ASSERT_EQ(m_log.Of("up").size(), 1u);
        EXPECT_EQ(m_log.Of("up")[0].source, slider.name);
        for (const Event& move : m_log.Of("move")) {
            EXPECT_EQ(move.source, slider.name);
        }
        EXPECT_TRUE(m_log.Of("click").empty()) << "released outside the slider";
    }
    // The expected position (100,100) is where Open leaves the fixture window; any move of the
    // window here would fail this check.
    EXPECT_EQ(m_window.pos(), QPoint(100, 100)) << "dragging a slider never moves the window";
}

// A drag on the bar or on the bare background moves the window by the mouse's offset; a drag that
// starts on a button does not.
TEST_F(SkinEvents, DraggingTheBarOrBackgroundMovesTheWindow)
{
    Open("mp3recorder");
    const QPoint start = m_window.pos();
    const QPoint onBar(120, 12);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, onBar);
    QTest::mouseMove(Surface(), onBar + QPoint(50, 30));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, onBar + QPoint(50, 30));
    // The window moves by the same (50,30) that the mouse moved.
    EXPECT_EQ(m_window.pos(), start + QPoint(50, 30));
    ASSERT_FALSE(m_log.Of("down").empty());
    EXPECT_EQ(m_log.Of("down")[0].source, "bar");

    m_log.Clear();
    const QPoint onBackground(3, 150); // the frame left of the display
    QTest::mousePress(Surface(), Qt::LeftButton, {}, onBackground);
    QTest::mouseMove(Surface(), onBackground + QPoint(-20, 10));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, onBackground + QPoint(-20, 10));
    // Offsets add up: (50,30) + (-20,10) = (30,40) from the start.
    EXPECT_EQ(m_window.pos(), start + QPoint(30, 40));
    EXPECT_EQ(m_log.Of("down")[0].source, "mp3recorder");

    // A press on a button does not drag.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Centre(Object("play")));
    QTest::mouseMove(Surface(), Centre(Object("play")) + QPoint(30, 0));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Centre(Object("play")) + QPoint(30, 0));
    // Unchanged since the background drag, so pressing on a button and moving moved nothing.
    EXPECT_EQ(m_window.pos(), start + QPoint(30, 40));
}

// "min" and "close" act without any handler in the test: one minimises the window, the other calls
// its close path once, and both still report their click.
TEST_F(SkinEvents, MinMinimisesAndCloseRunsTheWindowsClosePath)
{
    Open("mp3recorder");
    ClickAt(Centre(Object("min")));
    EXPECT_TRUE(m_window.isMinimized());
    EXPECT_EQ(m_log.Of("click").back().source, "min");
    // The window must be shown and exposed again, or the next click would go to a minimised
    // surface.
    m_window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    ClickAt(Centre(Object("close")));
    EXPECT_EQ(m_window.closes, 1);
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(m_log.Of("click").back().source, "close");
}

// A point near the top centre of each button's face must change colour from normal to hover and
// from hover to pressed, then return to normal once the mouse is released away from it.
TEST_F(SkinEvents, ButtonsLookDifferentUnderTheMouseAndWhenHeld)
{
    Open("mp3recorder");
    for (const QString& name : {QString("play"), QString("recorder"), QString("close")}) {
        SCOPED_TRACE(name.toStdString());
        const QRect bounds = Rect(Object(name));
        // A point on the face, away from the icon.
        const QPoint probe(bounds.center().x(), bounds.top() + 3);
        const QPoint outside(3, 150);
        QTest::mouseMove(Surface(), outside);
        const QRgb normal = m_window.grab().toImage().pixel(probe);
        QTest::mouseMove(Surface(), bounds.center());
        const QRgb hover = m_window.grab().toImage().pixel(probe);
        QTest::mousePress(Surface(), Qt::LeftButton, {}, bounds.center());
        const QRgb pressed = m_window.grab().toImage().pixel(probe);
        // Released on the background at (3,150), so the button ends with the mouse neither over it
        // nor holding it.
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(3, 150));
        EXPECT_NE(normal, hover);
        EXPECT_NE(hover, pressed);
        EXPECT_EQ(m_window.grab().toImage().pixel(probe), normal) << "back to normal once the mouse left";
    }
}

// A tooltip request over "recorder" shows its text; a request over the background must leave no
// tooltip within 3 seconds.
TEST_F(SkinEvents, ButtonsExplainThemselvesInTooltips)
{
    Open("mp3recorder");
    const QPoint at = Centre(Object("recorder"));
    QHelpEvent help(QEvent::ToolTip, at, Surface()->mapToGlobal(at));
    QApplication::sendEvent(Surface(), &help);
    EXPECT_EQ(QToolTip::text(), "Record");
    QHelpEvent none(QEvent::ToolTip, QPoint(3, 150), Surface()->mapToGlobal(QPoint(3, 150)));
    QApplication::sendEvent(Surface(), &none);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000)) << "no tooltip over the background";
}

// The fill of pb2 shows only inside its current bounds: with zero width nothing shows, with 200
// wide it shows at +195 but not at +205, and at full width it reaches the right end.
TEST_F(SkinEvents, ProgressImageIsUncoveredAsItsBoundsGrow)
{
    Open("mp3recorder");
    // Hidden so that play_bar's knob does not cover the start of the fill where the first check
    // samples.
    QueryView<SkinControlView>(Object("play_bar"))->SetVisible(false); // its knob would cover the start
    const auto pb2 = QueryView<SkinControlView>(Object("pb2"));
    const SkinRect full = pb2->GetBounds();
    // The middle row of the bar, so the samples are not taken on its top or bottom edges.
    const int y = (full.top + full.bottom) / 2;
    const auto colourAt = [&](int x) { return QColor(m_window.grab().toImage().pixel(x, y)); };
    const auto isFill = [](const QColor& c) { return c.green() > 100; }; // the fill is a bright green
    SkinRect bounds = full;
    bounds.right = bounds.left; // position 0: nothing of the fill shows
    pb2->SetBounds(bounds);
    EXPECT_FALSE(isFill(colourAt(full.left + 2)));
    bounds.right = bounds.left + 200;
    pb2->SetBounds(bounds);
    EXPECT_TRUE(isFill(colourAt(full.left + 195)));
    EXPECT_FALSE(isFill(colourAt(full.left + 205)));
    pb2->SetBounds(full);
    EXPECT_TRUE(isFill(colourAt(full.right - 3)));
    // Setting the bounds back returns exactly the original rectangle.
    EXPECT_EQ(pb2->GetBounds(), full);
}

// A very long text may change pixels only inside its own bounds; the ASSERT stops at the first
// pixel outside them, and more than 100 changed pixels show that the text was drawn at all.
TEST_F(SkinEvents, TextsStayInsideTheirBounds)
{
    Open("mp3recorder");
    const SkinObjectRef name = Object("s_filename");
    const QRect bounds = Rect(name);
    const QImage before = m_window.grab().toImage();
    QueryView<SkinTextView>(name)->SetText(QString("a very long file name ").repeated(20) + ".mp3");
    const QImage after = m_window.grab().toImage();
    int changedInside = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            ASSERT_TRUE(bounds.contains(x, y)) << "text drawn at " << x << "," << y;
            ++changedInside;
        }
    }
    EXPECT_GT(changedInside, 100);
}

// A skinned window loses its frame and takes the size from its definition, 380x380 for "options".
TEST_F(SkinEvents, SkinnedWindowsAreFrameless)
{
    Open("options");
    EXPECT_TRUE(m_window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(m_window.size(), QSize(380, 380));
}

// The skin is never loaded here, so the built-in definitions apply; "MyID3" gives 259x275.
TEST(SkinAttach, AWindowCanSkinItselfWhileBeingShown)
{
    TSkin skin;
    SelfSkinningWindow window(skin);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.size(), QSize(259, 275));
    // Shown again after a close, it attaches again without harm.
    window.close();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window object is named after the definition that was applied.
    EXPECT_EQ(skin.WindowObject(&window)->Name(), "MyID3");
    // One skin layer only: a click is reported once.
    EXPECT_EQ(window.findChildren<QWidget*>("vorelSkinSurface").size(), 1);
    // Created after both shows, so the log holds only the click below.
    EventLog log(skin);
    QTest::mouseClick(window.findChild<QWidget*>("vorelSkinSurface"), Qt::LeftButton, {},
                      Centre(Child(skin, &window, "id3ok")));
    ASSERT_EQ(log.Of("click").size(), 1u);
    EXPECT_EQ(log.Of("click")[0].source, "id3ok");
}

// Re-applying builds new objects while the old reference stays usable, and after DetachWindow
// clicks on the window report nothing.
TEST(SkinAttach, DetachedAndReskinnedWindowsReportNoMore)
{
    TSkin skin;
    EventLog log(skin);
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "MyID3");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const SkinObjectRef oldOk = Child(skin, &window, "id3ok");
    const QPoint at = Centre(oldOk);

    // Re-applying builds new objects; the old reference stays safe to use.
    skin.ApplyWindowDefinition(&window, "MyID3");
    // These calls act on the replaced object only: the new "id3ok" must still be visible.
    QueryView<SkinControlView>(oldOk)->SetVisible(false);
    QueryView<SkinTextView>(oldOk)->SetText("stale");
    QueryView<SkinControlView>(oldOk)->Redraw();
    EXPECT_TRUE(QueryView<SkinControlView>(Child(skin, &window, "id3ok"))->IsVisible());

    skin.DetachWindow(&window);
    // Lets queued events run before the click is sent.
    QTest::qWait(0);
    QTest::mouseClick(&window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(log.Events().empty());
    // A window destroyed while attached is forgotten.
    {
        QWidget shortLived;
        skin.AttachWindow(&shortLived);
    }
    QWidget next;
    EXPECT_NO_THROW(skin.AttachWindow(&next));
}

// A reference taken from the skin keeps its object usable after the TSkin is destroyed: text can
// still be set, read back and painted.
TEST(SkinAttach, ObjectsOutliveTheirEngine)
{
    QWidget window;
    SkinObjectRef time;
    {
        TSkin skin;
        skin.AttachWindow(&window);
        skin.ApplyWindowDefinition(&window, "mp3recorder");
        time = Child(skin, &window, "s_time");
    }
    QueryView<SkinTextView>(time)->SetText("00:00:01");
    EXPECT_EQ(QueryView<SkinTextView>(time)->GetText(), "00:00:01");
    window.grab();
}

// PressObject gives the same down, up and click as a mouse click at the object's centre;
// SetSliderValue clamps to 0..65535 and gives a down and an up but no click.
TEST_F(SkinEvents, KeyboardAndAssistivePressesRunWhatTheMouseRuns)
{
    Open("mp3recorder");
    auto* surface = qobject_cast<SkinSurface*>(Surface());
    ASSERT_TRUE(surface);
    const auto object = [&](const QString& name) { return std::dynamic_pointer_cast<TSkinObject>(Object(name)); };

    // A press is the click's down, up and click, from the object's centre.
    surface->PressObject(object("play"));
    ASSERT_EQ(m_log.Events().size(), 3u);
    EXPECT_EQ(m_log.Events()[0].kind, "down");
    EXPECT_EQ(m_log.Events()[1].kind, "up");
    EXPECT_EQ(m_log.Events()[2].kind, "click");
    for (const Event& event : m_log.Events()) {
        EXPECT_EQ(event.source, "play");
        EXPECT_EQ(event.sender, &m_window);
    }
    EXPECT_EQ(m_log.Events()[0].at, Rect(Object("play")).center());

    // A slider is let go at the value, clamped to its range, with no click.
    for (const auto& [value, expected] : std::vector<std::pair<int, int>>{{40000, 40000}, {70000, 65535}, {-5, 0}}) {
        m_log.Clear();
        surface->SetSliderValue(std::dynamic_pointer_cast<TSkinSliderObject>(Object("spb")), value);
        EXPECT_EQ(QueryView<SkinSliderView>(Object("spb"))->GetPosition(), expected);
        ASSERT_EQ(m_log.Events().size(), 2u);
        EXPECT_EQ(m_log.Events()[0].kind, "down");
        EXPECT_EQ(m_log.Events()[1].kind, "up");
        EXPECT_EQ(m_log.Events()[1].source, "spb");
    }

    // Nothing for a hidden object, nor while the mouse holds a press.
    m_log.Clear();
    // A hidden object cannot be pressed this way.
    QueryView<SkinControlView>(Object("spb2"))->SetVisible(false);
    surface->PressObject(object("spb2"));
    EXPECT_TRUE(m_log.Events().empty());
    // While the mouse holds a press on "stop", neither kind of press reports anything; the log is
    // cleared after the mouse's own down.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Centre(Object("stop")));
    m_log.Clear();
    surface->PressObject(object("play"));
    surface->SetSliderValue(std::dynamic_pointer_cast<TSkinSliderObject>(Object("spb")), 100);
    EXPECT_TRUE(m_log.Events().empty());
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Centre(Object("stop")));

    // The engine's own objects act too.
    surface->PressObject(object("min"));
    EXPECT_TRUE(m_window.isMinimized());
}

// A press through the keyboard or a screen reader reaches only a shown window
// that no modal box stands in front of: a box waiting for its answer (the
// overwrite question) holds back every other window's keys, and a closed
// window's keys are not there to press.
TEST_F(SkinEvents, PressesWaitForAModalBoxAndSkipClosedWindows)
{
    // While a modal dialog is active, presses and slider values are ignored and the volume keeps
    // its value; once the dialog closes, a press reports down, up and click again.
    Open("mp3recorder");
    auto* surface = qobject_cast<SkinSurface*>(Surface());
    ASSERT_TRUE(surface);
    const auto play = std::dynamic_pointer_cast<TSkinObject>(Object("play"));
    const auto volume = std::dynamic_pointer_cast<TSkinSliderObject>(Object("spb"));
    const int volumeBefore = volume->GetPosition();

    QDialog box;
    box.setModal(true);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    m_log.Clear();
    surface->PressObject(play);
    surface->SetSliderValue(volume, volumeBefore / 2);
    EXPECT_TRUE(m_log.Events().empty());
    EXPECT_EQ(volume->GetPosition(), volumeBefore);
    box.close();
    surface->PressObject(play);
    EXPECT_EQ(m_log.Events().size(), 3u) << "answered, the box lets presses through again";

    // A hidden window takes no presses: even "min" neither reports nor minimises it.
    m_window.hide();
    m_log.Clear();
    surface->PressObject(std::dynamic_pointer_cast<TSkinObject>(Object("min")));
    surface->PressObject(play);
    EXPECT_TRUE(m_log.Events().empty());
    EXPECT_FALSE(m_window.isMinimized());
    EXPECT_FALSE(m_window.isVisible());
}
