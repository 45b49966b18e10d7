// SPDX-License-Identifier: GPL-3.0-or-later
// [hot] global against a desktop of the test's: which keys are taken as the
// settings change, what a key another program holds makes the user read,
// and what the hot key page says.
#include "app/GlobalHotKeys.h"
#include "engine/GlobalKeys.h"
#include "settings/SettingsIni.h"
#include "tests/support/CallLog.h"
#include "tests/support/Fakes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Takes any key but those another program holds; remembers what it holds.
class DesktopKeys : public GlobalKeys {
public:
    bool offered = true;
    QList<int> heldElsewhere;
    QList<int> taken;
    QStringList descriptions;
    int takes = 0;

    bool Offered() const override { return offered; }
    QString Note() const override { return offered ? QStringLiteral("Taken here.") : NoneOffered(); }
    QList<int> Take(const QList<GlobalKey>& keys) override
    {
        ++takes;
        taken.clear();
        descriptions.clear();
        QList<int> held;
        for (const GlobalKey& key : keys) {
            (heldElsewhere.contains(key.index) ? held : taken) << key.index;
            descriptions << key.description;
        }
        return held;
    }
};

// A settings file, the message boxes, the desktop's keys and the hot keys
// over them.
struct Rig {
    explicit Rig(const QByteArray& settingsFile) : settings(dir.Write("troviRecord.ini", settingsFile)) {}
    TempDir dir;
    SettingsIni settings;
    CallLog log;
    fake::Dialogs dialogs{log};
    DesktopKeys keys;
    GlobalHotKeys global{settings, dialogs, keys};
};

struct Case {
    const char* what;
    QByteArray settings;
    QList<int> heldElsewhere;
    QList<int> taken;
    QStringList messages;
};

TEST(GlobalHotKeys, TakesTheKeysTheSettingsNameAndSaysOnceWhatIsHeld)
{
    const QString f9Held =
        QStringLiteral("The hot key F9 is held by another program, so it works only while the recorder has the focus.");
    const std::vector<Case> cases = {
        {"off by default", "", {}, {}, {}},
        {"on: the five keys", "[hot]\nglobal=1\n", {}, {6, 7, 8, 9, 5}, {}},
        {"on with keys picked", "[hot]\nglobal=1\nrec=0\nplay=11\npause=4\nstop=5\nmark=2\n", {}, {0, 11, 4, 5, 2}, {}},
        {"a typed key that named none", "[hot]\nglobal=1\nplay=-1\n", {}, {6, 8, 9, 5}, {}},
        {"a key held twice is taken once", "[hot]\nglobal=1\nmark=9\n", {}, {6, 7, 8, 9}, {}},
        {"one held elsewhere", "[hot]\nglobal=1\n", {8}, {6, 7, 9, 5}, {f9Held}},
        {"off again gives every key back", "[hot]\nglobal=0\n", {8}, {}, {}},
    };
    for (const Case& c : cases) {
        Rig rig(c.settings);
        rig.keys.heldElsewhere = c.heldElsewhere;
        rig.global.Apply();
        EXPECT_EQ(rig.keys.taken, c.taken) << c.what;
        EXPECT_EQ(rig.dialogs.messages, c.messages) << c.what;
        // Applied again (the settings saved once more): nothing said twice.
        rig.global.Apply();
        EXPECT_EQ(rig.keys.taken, c.taken) << c.what;
        EXPECT_EQ(rig.dialogs.messages, c.messages) << c.what;
    }
}

TEST(GlobalHotKeys, EachKeyIsDescribedByWhatItDoes)
{
    Rig rig("[hot]\nglobal=1\nplay=-1\n");
    rig.global.Apply();
    EXPECT_EQ(rig.keys.descriptions,
              (QStringList{"Vorel MP3 Recorder: Record", "Vorel MP3 Recorder: Pause", "Vorel MP3 Recorder: Stop",
                           "Vorel MP3 Recorder: Marker"}));
}

TEST(GlobalHotKeys, ADesktopWithoutKeysIsAskedForNoneAndThePageSaysWhy)
{
    Rig rig("[hot]\nglobal=1\n");
    GlobalHotKeys& global = rig.global;
    DesktopKeys& keys = rig.keys;
    EXPECT_TRUE(global.Offered());
    EXPECT_EQ(global.Note(), QStringLiteral("Taken here."));

    keys.offered = false;
    EXPECT_FALSE(global.Offered());
    EXPECT_EQ(global.Note(), GlobalKeys::NoneOffered());
    global.Apply();
    EXPECT_EQ(keys.takes, 1) << "told to take nothing";
    EXPECT_TRUE(keys.taken.isEmpty());
    EXPECT_TRUE(rig.dialogs.messages.isEmpty());
}

} // namespace
