// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard in the tag and list windows, skinned by the real engine with
// the default skin, with key events through the window as the platform
// delivers them (offscreen): Tab keeps the windows' own controls in their
// order and reaches the skin's keys after them, round and back; keys typed
// into a field stay the field's; Space presses a focused skin key.
#include "engine/skin/SkinSurface.h"
#include "tests/skin/SkinEventLog.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SkinPlacement.h"
#include "ui/DialogKeys.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using skintest::EventLog;

namespace {

// A window of the program's, attached and skinned as the program does it,
// shown and active.
template <class Window>
class SkinnedWindowKeys : public ::testing::Test {
protected:
    void Open(const char* definition)
    {
        m_window = std::make_unique<Window>(PlacementIn(m_skin, definition));
        m_skin.AttachWindow(m_window.get());
        m_skin.ApplyWindowDefinition(m_window.get(), QString::fromLatin1(definition));
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_surface = m_window->template findChild<SkinSurface*>("vorelSkinSurface");
        ASSERT_TRUE(m_surface);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_window->windowHandle(), key, modifiers);
    }
    // Where the keyboard is: a control by its name, or a skin key as
    // "skin:name".
    QString Focus() const
    {
        QWidget* widget = QApplication::focusWidget();
        if (!widget)
            return "nothing";
        if (widget != m_surface)
            return widget->objectName();
        const auto object = m_surface->FocusedObject();
        return "skin:" + (object ? object->Name() : QString());
    }
    QStringList Walk(int steps, Qt::KeyboardModifiers modifiers = {})
    {
        QStringList stops;
        for (int i = 0; i < steps; ++i) {
            Key(Qt::Key_Tab, modifiers);
            stops << Focus();
        }
        return stops;
    }
    // The way round from where the keyboard is now, forwards, then back.
    void ExpectRound(const QStringList& round)
    {
        QStringList forwards = round.mid(1);
        forwards << round.front();
        EXPECT_EQ(Walk(static_cast<int>(forwards.size())), forwards);
        QStringList backwards = round;
        std::reverse(backwards.begin(), backwards.end());
        EXPECT_EQ(Walk(static_cast<int>(backwards.size()), Qt::ShiftModifier), backwards);
    }

    TSkin m_skin;
    std::unique_ptr<Window> m_window;
    SkinSurface* m_surface = nullptr;
    EventLog m_log{m_skin};
};

using TagWindowKeys = SkinnedWindowKeys<Tfm_id3>;
using ListWindowKeys = SkinnedWindowKeys<Tfm_list>;

} // namespace

TEST_F(TagWindowKeys, TabGoesThroughTheFieldsInTheirOrderThenTheSkinsKeys)
{
    Open("MyID3");
    EXPECT_EQ(Focus(), "edt_title") << "the window opens on its first field";
    // As the fields stand, top to bottom.
    ExpectRound({"edt_title", "edt_arist", "edt_album", "cb_g", "edt_com", "skin:min", "skin:close", "skin:id3ok",
                 "skin:id3cancel"});
    EXPECT_TRUE(m_log.Events().empty());
}

TEST_F(TagWindowKeys, KeysInTheFieldsStayTheirsAndSpacePressesAFocusedKey)
{
    Open("MyID3");
    // Space types into the title, Enter in the comment breaks its line.
    Key(Qt::Key_Space);
    EXPECT_EQ(m_window->findChild<QLineEdit*>("edt_title")->text(), " ");
    Key(Qt::Key_Return);
    EXPECT_EQ(Focus(), "edt_title");
    Walk(4);
    ASSERT_EQ(Focus(), "edt_com");
    Key(Qt::Key_X);
    Key(Qt::Key_Return);
    Key(Qt::Key_Y);
    EXPECT_EQ(m_window->findChild<QPlainTextEdit*>("edt_com")->toPlainText(), "x\ny");
    EXPECT_EQ(Focus(), "edt_com");
    EXPECT_TRUE(m_log.Events().empty()) << "no key of the skin pressed";

    Walk(3);
    ASSERT_EQ(Focus(), "skin:id3ok");
    Key(Qt::Key_Space);
    ASSERT_EQ(m_log.Of("click").size(), 1u);
    EXPECT_EQ(m_log.Of("click")[0].source, "id3ok");
    EXPECT_EQ(m_log.Of("click")[0].sender, m_window.get());
}

// Enter confirms and Escape cancels the window from wherever a control left
// the key alone; Enter in the comment is its own, and a focused skin key
// takes Enter as its press.
TEST_F(TagWindowKeys, EnterConfirmsAndEscapeCancelsWhereNoControlTakesThem)
{
    Open("MyID3");
    QStringList asked;
    QObject::connect(&m_window->Keys(), &DialogKeys::Confirm, [&] { asked << "confirm"; });
    QObject::connect(&m_window->Keys(), &DialogKeys::Cancel, [&] { asked << "cancel"; });
    struct Case {
        int tabs; // from the title
        Qt::Key key;
        const char* focus;
        QStringList asked;
        const char* comment; // what the comment holds after
    } const cases[] = {
        {0, Qt::Key_Return, "edt_title", {"confirm"}, ""}, {0, Qt::Key_Enter, "edt_title", {"confirm"}, ""},
        {2, Qt::Key_Escape, "edt_album", {"cancel"}, ""},  {3, Qt::Key_Return, "cb_g", {"confirm"}, ""},
        {3, Qt::Key_Escape, "cb_g", {"cancel"}, ""},       {4, Qt::Key_Return, "edt_com", {}, "\n"},
        {4, Qt::Key_Escape, "edt_com", {"cancel"}, ""},    {7, Qt::Key_Return, "skin:id3ok", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        m_window->findChild<QPlainTextEdit*>("edt_com")->clear();
        m_window->findChild<QLineEdit*>("edt_title")->setFocus(Qt::TabFocusReason);
        Walk(c.tabs);
        ASSERT_EQ(Focus(), c.focus);
        asked.clear();
        m_log.Clear();
        Key(c.key);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(m_window->findChild<QPlainTextEdit*>("edt_com")->toPlainText(), QString::fromLatin1(c.comment));
    }
    ASSERT_EQ(m_log.Of("click").size(), 1u) << "Enter pressed the focused key, and only that";
    EXPECT_EQ(m_log.Of("click")[0].source, "id3ok");
}

TEST_F(ListWindowKeys, TabGoesFromTheListToTheSkinsKeysAndRound)
{
    Open("recorderlist");
    for (const char* name : {"a", "b", "c"})
        m_window->lv().AddItem({name, "00:00:01", "", QStringLiteral("/m/%1.wav").arg(name)});
    EXPECT_EQ(Focus(), "lv");
    ExpectRound({"lv", "skin:min", "skin:close", "skin:list_add", "skin:del", "skin:clear", "skin:relist"});
    // The arrows still move through the entries.
    m_window->lv().SetSelected(0, true);
    Key(Qt::Key_Down);
    EXPECT_TRUE(m_window->lv().Selected(1));
}
