// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging skinned windows with the window system stood in for: the drag
// is handed to the window manager (or compositor) once, which moves the
// window from there on; the window follows the pointer by itself only when
// the window system refuses.
#include "engine/skin/SkinSurface.h"
#include "tests/skin/SkinTestSupport.h"

#include <QTest>
#include <QWindow>

using namespace skintest;

namespace {

// Answers for the window system and notes every move asked of it.
struct FakeCompositor {
    bool accepts = true;
    std::vector<QWindow*> moves;

    WindowDrag::WindowSystem System()
    {
        return {[this](QWindow* window) {
            moves.push_back(window);
            return accepts;
        }};
    }
};

class WindowDragTest : public ::testing::Test {
protected:
    void Open(const QString& definition, bool accepts)
    {
        m_compositor.accepts = accepts;
        m_skin.AttachWindow(&m_window);
        m_skin.ApplyWindowDefinition(&m_window, definition);
        m_window.move(100, 100);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        Surface()->SetWindowSystem(m_compositor.System());
    }
    void SetUp() override
    {
        QObject::connect(&m_skin, &ISkin::OnClick, &m_window, [this] { ++m_clicks; });
    }
    SkinSurface* Surface() { return m_window.findChild<SkinSurface*>("vorelSkinSurface"); }

    // The centre of the named object, or for "" a point of the bare
    // background.
    QPoint PointOn(const QString& name)
    {
        if (!name.isEmpty())
            return Centre(Child(m_skin, &m_window, name));
        const auto window = Surface()->WindowObject();
        for (int y = 0; y < m_window.height(); y += 2)
            for (int x = 0; x < m_window.width(); x += 2)
                if (!window->ObjectAt({x, y}))
                    return {x, y};
        ADD_FAILURE() << "no bare background in " << window->Name().toStdString();
        return {};
    }

    // Press, two moves and the release, as a hand drags: the pointer's
    // screen positions, wherever the window has gone meanwhile.
    void Drag(const QPoint& from, const QPoint& by)
    {
        const QPoint start = Surface()->mapToGlobal(from);
        QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Surface(), Surface()->mapFromGlobal(start + by / 2));
        QTest::mouseMove(Surface(), Surface()->mapFromGlobal(start + by));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Surface()->mapFromGlobal(start + by));
    }

    TSkin m_skin;
    QWidget m_window;
    FakeCompositor m_compositor;
    int m_clicks = 0;
};

struct DragCase {
    const char* definition;
    const char* where; // an object's name; "" for the bare background
    bool windowSystemAccepts;
};

} // namespace

TEST_F(WindowDragTest, EveryWindowIsMovedByTheWindowSystemOrElseByItself)
{
    const DragCase cases[] = {
        {"mp3recorder", "bar", true},
        {"mp3recorder", "", true},
        {"recorderlist", "bar", true},
        {"recorderlist", "", true},
        {"options", "bar", true},
        {"MyID3", "bar", true},
        // A window system that refuses (no window manager, or one without
        // that move) leaves the window to follow by itself.
        {"mp3recorder", "bar", false},
        {"mp3recorder", "", false},
        {"recorderlist", "bar", false},
    };
    // Small enough that the pointer stays on the bar when the window stays.
    const QPoint by(40, 8);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " at \"" + c.where
                     + "\", accepted: " + (c.windowSystemAccepts ? "yes" : "no"));
        Open(c.definition, c.windowSystemAccepts);
        m_compositor.moves.clear();
        m_clicks = 0;
        const QPoint start = m_window.pos();
        const QPoint from = PointOn(c.where);
        Drag(from, by);

        // Once, for the dragged window, however long the drag.
        ASSERT_EQ(m_compositor.moves.size(), 1u);
        EXPECT_EQ(m_compositor.moves[0], m_window.windowHandle());
        // Accepted, the window catches up with the first step only; the
        // window system moves it from there.
        EXPECT_EQ(m_window.pos(), c.windowSystemAccepts ? start + by / 2 : start + by);
        // The window system took the press over: its release is no click.
        if (c.windowSystemAccepts) {
            EXPECT_EQ(m_clicks, 0);
        }
    }
}

TEST_F(WindowDragTest, ButtonsAndSlidersNeverMoveTheWindow)
{
    Open("mp3recorder", true);
    const QPoint start = m_window.pos();
    for (const char* name : {"play", "play_bar", "spb"}) {
        SCOPED_TRACE(name);
        Drag(PointOn(name), QPoint(30, 4));
        EXPECT_TRUE(m_compositor.moves.empty());
        EXPECT_EQ(m_window.pos(), start);
    }
    // A click on the bar, with no move, stays a click and asks nothing.
    m_clicks = 0;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, PointOn("bar"));
    EXPECT_TRUE(m_compositor.moves.empty());
    EXPECT_EQ(m_clicks, 1);
}
