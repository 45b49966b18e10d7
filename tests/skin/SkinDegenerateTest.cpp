// SPDX-License-Identifier: GPL-3.0-or-later
// Skins a careless or hostile author might write: objects of no height at or
// above the window's top edge, of no width, of the largest bounds the format
// allows, placed partly or wholly outside the window, with negative sizes or
// twice the same name, and icons of absurd size. Each must load (or be
// refused) with one message, show, be walked by Tab and by a screen reader,
// and cost no more memory than a window's worth.
#include "engine/OperationError.h"
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TSkinObject.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/HeapUsage.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

using namespace skintest;

namespace {

// A main window of the default size around the objects under test, a normal
// key beside them, and the three other windows a skin must have.
QByteArray SkinWith(const QByteArray& objects)
{
    return R"(<skin name="degenerate">
  <image id="face"><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#345"/></svg></image>
  <window name="mp3recorder" width="453" height="260">
    <button name="recorder" bounds="20,220,28,28" image="face"/>
)" + objects
        + R"(
  </window>
  <window name="recorderlist" width="50" height="50"/>
  <window name="options" width="50" height="50"/>
  <window name="MyID3" width="50" height="50"/>
</skin>
)";
}

struct Case {
    const char* what;
    QByteArray objects;
    // What loading says ("" for nothing); a refused skin leaves the
    // built-in one in use.
    const char* message;
    // Bounds after loading of the first object named here, as x,y,w,h.
    const char* object;
    QRect bounds;
};

const Case kCases[] = {
    {"no height at the top edge", R"(<button name="flat" bounds="10,0,40,0" image="face"/>)", "", "flat",
     QRect(10, 0, 40, 0)},
    {"no height above the top edge",
     R"(<button name="flat" bounds="10,-5,40,0" image="face"/><button name="flat2" bounds="0,0,0,0"/>)", "", "flat",
     QRect(10, -5, 40, 0)},
    {"no width", R"(<button name="thin" bounds="30,30,0,20" image="face"/>)", "", "thin", QRect(30, 30, 0, 20)},
    {"the largest bounds, several times",
     R"(<picture name="huge" bounds="0,0,32767,32767" image="face"/>
        <button name="huge2" bounds="-32767,-32767,32767,32767" image="face"/>
        <slider name="huge3" bounds="0,-32767,32767,32767" track="face" knob="face" knob-size="32766,32766"/>)",
     "cut at its edge: mp3recorder/huge, mp3recorder/huge2, mp3recorder/huge3.", "huge", QRect(0, 0, 453, 260)},
    {"partly outside, above and left", R"(<button name="corner" bounds="-20,-20,60,60" image="face"/>)",
     "cut at its edge: mp3recorder/corner.", "corner", QRect(0, 0, 40, 40)},
    {"an icon of the largest size",
     R"(<button name="icon" bounds="60,60,20,20" image="face" icon="face" icon-size="32767,32767"/>)", "", "icon",
     QRect(60, 60, 20, 20)},
    {"a negative size",
     R"(<button name="negative" bounds="10,10,-5,10"/>)",
     "has a negative width or height",
     nullptr,
     {}},
    {"two objects of one name",
     R"(<button name="twin" bounds="10,10,20,20"/><button name="twin" bounds="40,10,20,20"/>)",
     "has two objects named \"twin\"",
     nullptr,
     {}},
};

QRect Bounds(TSkin& skin, QWidget* window, const char* name)
{
    const auto object = std::dynamic_pointer_cast<TSkinObject>(Child(skin, window, QString::fromLatin1(name)));
    return object ? object->Def().bounds : QRect(-1, -1, -1, -1);
}

TEST(SkinDegenerate, LoadsShowsAndIsWalkedWithinBounds)
{
    QAccessible::setActive(true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        TSkin skin;
        QString message;
        try {
            skin.LoadSkin(WriteFile(dir, "degenerate.skn", SkinWith(c.objects)));
        } catch (const OperationError& error) {
            message = error.message();
        }
        if (*c.message) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        } else {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        }

        const std::size_t before = LiveHeapBytes();
        QWidget window;
        ShowSkinned(skin, window, "mp3recorder");
        if (c.object) {
            EXPECT_EQ(Bounds(skin, &window, c.object), c.bounds);
        }
        // Painted at twice the size, as on a screen of scale 2.
        QImage painted(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(2);
        window.render(&painted);
        EXPECT_LT(LiveHeapBytes() - std::min(before, LiveHeapBytes()), std::size_t{64} << 20);

        // Tab goes round the keys; each step ends.
        auto* surface = window.findChild<SkinSurface*>("vorelSkinSurface");
        ASSERT_TRUE(surface);
        QStringList focused;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab);
            const auto object = surface->FocusedObject();
            focused << (object ? object->Name() : QString());
        }
        EXPECT_TRUE(focused.contains("recorder")) << focused.join(',').toStdString();

        // A screen reader walks every child and reads its place.
        QAccessibleInterface* container = QAccessible::queryAccessibleInterface(surface);
        ASSERT_TRUE(container);
        for (int i = 0; i < container->childCount(); ++i) {
            QAccessibleInterface* child = container->child(i);
            ASSERT_TRUE(child);
            child->text(QAccessible::Name);
            // Where a reader points: on the window, never beyond it.
            const QRect place = child->rect();
            EXPECT_TRUE(place.isEmpty() || window.frameGeometry().contains(place))
                << i << " at " << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
        }
    }
    QAccessible::setActive(false);
}

} // namespace
