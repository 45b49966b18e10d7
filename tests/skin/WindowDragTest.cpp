// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging skinned windows with the window system stood in for: where the
// program places its own windows (X11) a window follows the pointer itself,
// so that the list can dock in step; on native Wayland, where no client may
// place a window, the drag is handed to the compositor once, and the window
// follows by itself only when the compositor refuses.
#include "engine/skin/SkinSurface.h"
#include "tests/skin/SkinTestSupport.h"

#include <QTest>
#include <QWindow>

using namespace skintest;

namespace {

// Answers for the window system and notes every move asked of it.
struct FakeCompositor {
    QString platform;
    bool accepts = true;
    std::vector<QWindow*> moves;

    WindowDrag::WindowSystem System()
    {
        return {[this] { return platform; },
                [this](QWindow* window) {
                    moves.push_back(window);
                    return accepts;
                }};
    }
};

class WindowDragTest : public ::testing::Test {
protected:
    void Open(const QString& definition, const QString& platform, bool accepts)
    {
        m_compositor.platform = platform;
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
    const char* platform;
    bool compositorAccepts;
    bool asksCompositor;
    bool windowFollows;
};

} // namespace

TEST_F(WindowDragTest, EveryWindowIsDraggedByItselfOnX11AndByTheCompositorOnWayland)
{
    const DragCase cases[] = {
        {"mp3recorder", "bar", "xcb", true, false, true},
        {"mp3recorder", "", "xcb", true, false, true},
        {"recorderlist", "bar", "xcb", true, false, true},
        {"mp3recorder", "bar", "wayland", true, true, false},
        {"mp3recorder", "", "wayland", true, true, false},
        {"recorderlist", "bar", "wayland", true, true, false},
        {"recorderlist", "", "wayland", true, true, false},
        {"options", "bar", "wayland-egl", true, true, false},
        {"MyID3", "bar", "wayland", true, true, false},
        // A compositor that refuses leaves the window to follow by itself.
        {"mp3recorder", "bar", "wayland", false, true, true},
    };
    // Small enough that the pointer stays on the bar when the window stays.
    const QPoint by(40, 8);
    for (const DragCase& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " at \"" + c.where + "\" on " + c.platform);
        Open(c.definition, c.platform, c.compositorAccepts);
        m_compositor.moves.clear();
        m_clicks = 0;
        const QPoint start = m_window.pos();
        const QPoint from = PointOn(c.where);
        Drag(from, by);

        if (c.asksCompositor) {
            // Once, for the dragged window, however long the drag.
            ASSERT_EQ(m_compositor.moves.size(), 1u);
            EXPECT_EQ(m_compositor.moves[0], m_window.windowHandle());
        } else {
            EXPECT_TRUE(m_compositor.moves.empty());
        }
        EXPECT_EQ(m_window.pos(), c.windowFollows ? start + by : start);
        // The compositor took the press over: its release is no click.
        if (c.asksCompositor && c.compositorAccepts) {
            EXPECT_EQ(m_clicks, 0);
        }
    }
}

TEST_F(WindowDragTest, ButtonsAndSlidersNeverMoveTheWindowOnWayland)
{
    Open("mp3recorder", "wayland", true);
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
