// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard on skinned windows, with key events through the window as the
// platform delivers them (offscreen): Tab and Shift+Tab walk the buttons and
// sliders in the skin's order and reading order, skipping hidden ones; Space
// and Enter press the focused button exactly as a click does; the arrows
// move the focused slider and let go as the mouse does; other keys pass on;
// and the focus mark shows only once the keyboard is used.
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkinSliderObject.h"
#include "tests/skin/SkinEventLog.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WidgetImage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace skintest;

namespace {

// The mark's colour in a window whose skin gives no highlight.
const QColor kTeal(0x1f, 0x8f, 0x7a);

// Counts the key presses that reach a widget, i.e. that nothing below took.
class KeyCounter : public QObject {
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A key with modifiers comes after their own presses.
        static const QList<int> kModifiers{Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        if (event->type() == QEvent::KeyPress && !kModifiers.contains(static_cast<QKeyEvent*>(event)->key()))
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// The region the surface is asked to paint: the screen shows stale pixels
// wherever a change does not reach (a grab paints everything anew).
class PaintLog : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

class SkinKeyboard : public ::testing::Test {
protected:
    // The window as the program has it: the skin, and on the main window the
    // two level bars, which must never take the focus.
    void Open(const QString& definition)
    {
        m_skin.AttachWindow(&m_window);
        m_skin.ApplyWindowDefinition(&m_window, definition);
        m_left.setGeometry(47, 190, 370, 3);
        m_right.setGeometry(47, 206, 370, 3);
        m_window.move(100, 100);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_surface = m_window.findChild<SkinSurface*>("vorelSkinSurface");
        ASSERT_TRUE(m_surface);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_window.windowHandle(), key, modifiers);
    }
    // The focused object's name; "" for none, or where the focus is when it
    // is not on the skin at all.
    QString Focused() const
    {
        if (QApplication::focusWidget() != m_surface)
            return "not on the skin: "
                + (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString("nothing"));
        const auto object = m_surface->FocusedObject();
        return object ? object->Name() : QString();
    }
    QStringList Walk(int steps, Qt::KeyboardModifiers modifiers = {})
    {
        QStringList names;
        for (int i = 0; i < steps; ++i) {
            Key(Qt::Key_Tab, modifiers);
            names << Focused();
        }
        return names;
    }
    void TabTo(const QString& name)
    {
        for (int i = 0; i < 40 && Focused() != name; ++i)
            Key(Qt::Key_Tab);
        ASSERT_EQ(Focused(), name);
    }
    std::shared_ptr<TSkinObject> Object(const QString& name)
    {
        return std::dynamic_pointer_cast<TSkinObject>(Child(m_skin, &m_window, name));
    }
    void SetVisible(const QString& name, bool visible) { Object(name)->SetVisible(visible); }

    TSkin m_skin;
    QWidget m_window;
    TNCTAmpBar2 m_left{&m_window};
    TNCTAmpBar2 m_right{&m_window};
    SkinSurface* m_surface = nullptr;
    EventLog m_log{m_skin};
};

// The default skin's main window: its recording keys first (the skin gives
// them their order), then every other button and slider row by row.
const QStringList kMainWindowOrder{"recorder", "recordpause", "recordstop", "mark", "add",   "list",     "tag",
                                   "set",      "web",         "help",       "min",  "close", "play_bar", "back",
                                   "play",     "pause",       "stop",       "next", "spb2",  "spb",      "relist"};

} // namespace

TEST_F(SkinKeyboard, TabWalksTheMainWindowsButtonsAndSlidersAndGoesRound)
{
    Open("mp3recorder");
    // Opened, the surface has the keyboard (the level bars never do) but no
    // object yet.
    EXPECT_EQ(Focused(), "");
    QStringList round = kMainWindowOrder;
    round << kMainWindowOrder.front();
    EXPECT_EQ(Walk(static_cast<int>(round.size())), round);

    QStringList back = kMainWindowOrder;
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(Walk(static_cast<int>(back.size()), Qt::ShiftModifier), back) << "Shift+Tab goes back and round";
    // What an X server sends for Shift+Tab.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), kMainWindowOrder.back());
    EXPECT_EQ(m_surface->TabOrder().size(), kMainWindowOrder.size());
    EXPECT_TRUE(m_log.Events().empty()) << "moving the focus presses nothing";
}

TEST_F(SkinKeyboard, HiddenObjectsAreSkippedAndAHiddenFocusStepsOnFromItsPlace)
{
    Open("mp3recorder");
    // At rest the program hides the seek bar and shows one sound switch.
    SetVisible("play_bar", false);
    SetVisible("spb2", false);
    SetVisible("spb1", true);
    QStringList expected = kMainWindowOrder;
    expected.removeAll("play_bar");
    expected.replace(expected.indexOf("spb2"), "spb1");
    EXPECT_EQ(Walk(static_cast<int>(expected.size())), expected);
    QStringList order;
    for (const auto& object : m_surface->TabOrder())
        order << object->Name();
    EXPECT_EQ(order, expected);

    // The focused key goes: nothing has the focus, and Tab and Shift+Tab
    // step on from where it was.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        const char* lands;
    };
    for (const Case& c : {Case{{}, "pause"}, Case{Qt::ShiftModifier, "back"}}) {
        SetVisible("play", true);
        TabTo("play");
        SetVisible("play", false);
        EXPECT_EQ(Focused(), "");
        Key(Qt::Key_Tab, c.modifiers);
        EXPECT_EQ(Focused(), c.lands);
    }
}

// A made-up window: the skin's own order first, then rows top to bottom.
TEST(SkinKeyboardOrder, SkinsOrderFirstThenReadingOrderWithKeysOfDifferentHeightsInOneRow)
{
    const QByteArray text = R"(<skin name="order">
  <window name="mp3recorder" width="220" height="120">
    <region name="bar" bounds="0,0,220,20"/>
    <button name="big" bounds="100,38,30,30"/>
    <button name="left" bounds="10,40,20,20"/>
    <text name="caption" bounds="40,40,50,20" text="not for the keyboard"/>
    <button name="right" bounds="150,42,20,20"/>
    <slider name="slider" bounds="10,80,100,12"/>
    <button name="hidden" bounds="120,80,20,20" visible="false"/>
    <button name="second" bounds="170,90,20,20" tab-index="7"/>
    <button name="first" bounds="0,100,10,10" tab-index="3"/>
  </window>
  <window name="recorderlist" width="50" height="50"/>
  <window name="options" width="50" height="50"/>
  <window name="MyID3" width="50" height="50"/>
</skin>
)";
    QTemporaryDir dir;
    TSkin skin;
    skin.LoadSkin(WriteFile(dir, "order.skn", text));
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    const auto* surface = window.findChild<SkinSurface*>("vorelSkinSurface");
    ASSERT_TRUE(surface);
    QStringList order;
    for (const auto& object : surface->TabOrder())
        order << object->Name();
    // "big" stands higher than "left" but in its row: by the tops alone it
    // would come first.
    EXPECT_EQ(order, QStringList({"first", "second", "left", "big", "right", "slider"}));
}

TEST_F(SkinKeyboard, SpaceAndEnterPressTheFocusedButtonAsAClickDoes)
{
    Open("mp3recorder");
    QTest::mouseClick(m_surface, Qt::LeftButton, {}, Centre(Object("play")));
    std::vector<Event> click = m_log.Events();
    std::erase_if(click, [](const Event& event) { return event.kind == u"move"; });
    ASSERT_EQ(click.size(), 3u);
    TabTo("play");
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        m_log.Clear();
        Key(key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ASSERT_EQ(m_log.Events().size(), click.size());
        for (std::size_t i = 0; i < click.size(); ++i) {
            EXPECT_EQ(m_log.Events()[i].kind, click[i].kind);
            EXPECT_EQ(m_log.Events()[i].source, "play");
            EXPECT_EQ(m_log.Events()[i].sender, &m_window);
            EXPECT_EQ(m_log.Events()[i].button, click[i].button);
        }
    }
    // A held key presses once.
    m_log.Clear();
    QTest::keyPress(m_window.windowHandle(), Qt::Key_Space);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
    QApplication::sendEvent(m_surface, &repeat);
    QTest::keyRelease(m_window.windowHandle(), Qt::Key_Space);
    EXPECT_EQ(m_log.Of("click").size(), 1u);
    // The engine's own objects act too.
    TabTo("min");
    Key(Qt::Key_Space);
    EXPECT_TRUE(m_window.isMinimized());
}

TEST_F(SkinKeyboard, OtherKeysPassOnAndPressNothing)
{
    Open("mp3recorder");
    KeyCounter reached;
    m_window.installEventFilter(&reached);
    // No object focused yet: Space is not the skin's.
    Key(Qt::Key_Space);
    EXPECT_EQ(reached.keys, QList<int>{Qt::Key_Space});
    struct Case {
        const char* focused;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } const cases[] = {
        {"recorder", Qt::Key_F7, {}},
        {"recorder", Qt::Key_F10, {}},
        {"recorder", Qt::Key_Escape, {}},
        {"recorder", Qt::Key_Space, Qt::ControlModifier},
        {"recorder", Qt::Key_Return, Qt::AltModifier},
        {"recorder", Qt::Key_Left, {}},
        {"recorder", Qt::Key_A, {}},
        {"spb", Qt::Key_Space, {}},
        {"spb", Qt::Key_Return, {}},
        {"spb", Qt::Key_Left, Qt::ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused) + " " + QKeySequence(c.key | c.modifiers).toString().toStdString());
        TabTo(c.focused);
        const int position = QueryView<SkinSliderView>(Child(m_skin, &m_window, "spb"))->GetPosition();
        reached.keys.clear();
        m_log.Clear();
        Key(c.key, c.modifiers);
        EXPECT_TRUE(m_log.Events().empty());
        EXPECT_EQ(reached.keys, QList<int>{c.key}) << "the window gets the key";
        EXPECT_EQ(QueryView<SkinSliderView>(Child(m_skin, &m_window, "spb"))->GetPosition(), position);
        EXPECT_EQ(Focused(), c.focused);
    }
}

TEST_F(SkinKeyboard, ArrowsMoveTheFocusedSliderAndLetGoThereAsTheMouseDoes)
{
    Open("mp3recorder");
    std::vector<int> released; // the slider's value as each release is reported
    QObject context;
    QObject::connect(&m_skin, &ISkin::OnMouseUp, &context,
                     [&](QObject*, SkinObjectRef source, Qt::MouseButton, int, int) {
                         released.push_back(QueryView<SkinSliderView>(source)->GetPosition());
                     });
    struct Step {
        Qt::Key key;
        int expected;
    };
    struct Case {
        const char* slider;
        int start;
        std::vector<Step> steps;
    };
    // Steps of a twentieth of the range, pages of a fifth, clamped at the ends.
    const Case cases[] = {
        {"spb",
         65535,
         {{Qt::Key_Left, 62259},
          {Qt::Key_Down, 58983},
          {Qt::Key_Right, 62259},
          {Qt::Key_Up, 65535},
          {Qt::Key_Right, 65535},
          {Qt::Key_PageDown, 52428},
          {Qt::Key_Home, 0},
          {Qt::Key_Down, 0},
          {Qt::Key_PageUp, 13107},
          {Qt::Key_End, 65535}}},
        {"play_bar", 0, {{Qt::Key_Right, 491}, {Qt::Key_End, 9820}, {Qt::Key_Left, 9329}, {Qt::Key_Home, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        const auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(Object(c.slider));
        ASSERT_EQ(slider->GetPosition(), c.start);
        TabTo(c.slider);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.expected);
            m_log.Clear();
            released.clear();
            Key(step.key);
            EXPECT_EQ(slider->GetPosition(), step.expected);
            ASSERT_EQ(m_log.Events().size(), 2u);
            EXPECT_EQ(m_log.Events()[0].kind, "down");
            EXPECT_EQ(m_log.Events()[1].kind, "up");
            EXPECT_EQ(m_log.Events()[1].source, c.slider);
            EXPECT_EQ(m_log.Events()[1].button, Qt::LeftButton);
            EXPECT_EQ(m_log.Events()[1].at, slider->KnobRect().center()) << "let go on the knob";
            EXPECT_EQ(released, std::vector<int>{step.expected});
        }
    }
}

TEST_F(SkinKeyboard, ASwitchPressedAwayLeavesTheFocusOnTheOneShownInItsPlace)
{
    Open("mp3recorder");
    // The program shows the other sound switch on each click.
    QObject context;
    QObject::connect(&m_skin, &ISkin::OnClick, &context, [this](QObject*, SkinObjectRef source) {
        const bool on = source->Name() == u"spb1";
        if (on || source->Name() == u"spb2") {
            SetVisible("spb1", !on);
            SetVisible("spb2", on);
        }
    });
    TabTo("spb2");
    Key(Qt::Key_Space);
    EXPECT_EQ(Focused(), "spb1");
    Key(Qt::Key_Space);
    EXPECT_EQ(Focused(), "spb2");
    EXPECT_EQ(m_log.Of("click").size(), 2u);
}

TEST_F(SkinKeyboard, TheFocusMarkShowsOnlyOnceTheKeyboardIsUsed)
{
    Open("mp3recorder");
    const QRect r = Rect(Object("recorder"));
    // The two-pixel ring just outside the bounds, mid-side, and a point of
    // the key itself.
    const QList<QPoint> ring{{r.left() - 2, r.center().y()},   {r.left() - 1, r.center().y()},
                             {r.right() + 1, r.center().y()},  {r.right() + 2, r.center().y()},
                             {r.center().x(), r.top() - 2},    {r.center().x(), r.top() - 1},
                             {r.center().x(), r.bottom() + 1}, {r.center().x(), r.bottom() + 2}};
    const QPoint inside(r.center().x(), r.top() + 3);
    const QPoint background(3, 150);
    QTest::mouseMove(m_surface, background);
    const QImage plain = m_window.grab().toImage();
    const auto marked = [&ring](const QImage& image) {
        int teal = 0;
        for (const QPoint& p : ring)
            teal += QColor(image.pixel(p)) == kTeal ? 1 : 0;
        return teal;
    };
    const auto unmarked = [&ring, &plain](const QImage& image) {
        return std::all_of(ring.begin(), ring.end(), [&](const QPoint& p) { return image.pixel(p) == plain.pixel(p); });
    };
    ASSERT_EQ(marked(plain), 0);

    // Given the focus without the keyboard (an assistive client), and
    // clicked with the mouse: no mark.
    m_surface->SetFocusedObject(Object("recorder"));
    EXPECT_TRUE(unmarked(m_window.grab().toImage()));
    QTest::mouseClick(m_surface, Qt::LeftButton, {}, r.center());
    // Off the key again (a move to where the mouse already was is none).
    QTest::mouseMove(m_surface, r.center());
    QTest::mouseMove(m_surface, background);
    EXPECT_TRUE(unmarked(m_window.grab().toImage()));

    // A key: the mark, all round, and the key itself as it was.
    Key(Qt::Key_Shift);
    QImage shown = m_window.grab().toImage();
    EXPECT_EQ(marked(shown), ring.size());
    EXPECT_EQ(shown.pixel(inside), plain.pixel(inside));
    // A mouse press hides it until the next key; Tab shows it where it goes.
    QTest::mouseClick(m_surface, Qt::LeftButton, {}, background);
    EXPECT_TRUE(unmarked(m_window.grab().toImage()));
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "recordpause");
    shown = m_window.grab().toImage();
    EXPECT_TRUE(unmarked(shown)) << "the mark went with the focus";
    const QRect next = Rect(Object("recordpause"));
    EXPECT_EQ(QColor(shown.pixel(next.left() - 1, next.center().y())), kTeal);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    shown = m_window.grab().toImage();
    EXPECT_EQ(marked(shown), ring.size());

    // Crisp at 2x: each of its four device pixels across is the full colour.
    const QImage twice = RenderedAt(m_window, 2);
    for (int x = 2 * (r.left() - 2); x < 2 * r.left(); ++x)
        EXPECT_EQ(QColor(twice.pixel(x, 2 * r.center().y())), kTeal) << x;

    // Hidden and shown again, the key is drawn again with its mark; with no
    // object focused there is none. Each change repaints the whole ring.
    const QRect whole = r.adjusted(-2, -2, 2, 2);
    const auto repaints = [&](const std::function<void()>& change) {
        PaintLog log;
        m_surface->installEventFilter(&log);
        change();
        QTest::qWait(50);
        m_surface->removeEventFilter(&log);
        return (QRegion(whole) - log.painted).isEmpty();
    };
    EXPECT_TRUE(repaints([&] { SetVisible("recorder", false); }));
    EXPECT_TRUE(unmarked(m_window.grab().toImage()));
    EXPECT_TRUE(repaints([&] { SetVisible("recorder", true); }));
    EXPECT_EQ(marked(m_window.grab().toImage()), ring.size()) << "redrawn whole after a hide and show";
    EXPECT_TRUE(repaints([&] { m_surface->SetFocusedObject(nullptr); }));
    EXPECT_TRUE(unmarked(m_window.grab().toImage()));
    EXPECT_TRUE(repaints([&] { Key(Qt::Key_Tab); }));
    EXPECT_TRUE(repaints([&] { QTest::mouseClick(m_surface, Qt::LeftButton, {}, background); }));
}

TEST(SkinKeyboardMark, TakesTheWindowsHighlightColour)
{
    const QByteArray text = R"(<skin name="mark">
  <window name="mp3recorder" width="100" height="60">
    <palette highlight="#c03030"/>
    <button name="go" bounds="40,20,20,20"/>
  </window>
  <window name="recorderlist" width="50" height="50"/>
  <window name="options" width="50" height="50"/>
  <window name="MyID3" width="50" height="50"/>
</skin>
)";
    QTemporaryDir dir;
    TSkin skin;
    skin.LoadSkin(WriteFile(dir, "mark.skn", text));
    QWidget window;
    skin.AttachWindow(&window);
    skin.ApplyWindowDefinition(&window, "mp3recorder");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
    const auto* surface = window.findChild<SkinSurface*>("vorelSkinSurface");
    ASSERT_TRUE(surface->FocusedObject());
    EXPECT_EQ(QColor(window.grab().toImage().pixel(39, 30)), QColor(0xc0, 0x30, 0x30));
}
