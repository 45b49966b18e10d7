// SPDX-License-Identifier: GPL-3.0-or-later
// The rows that tie the settings dialog's controls to their keys: each key
// and each control bound once, each list and spinner matching its key, and
// every stored value shown and saved back through them unchanged.
#include "settings/ControlRows.h"
#include "tests/settings/SettingsDialogRig.h"

#include <functional>
#include <limits>
#include <set>
#include <utility>

namespace {

using KeyName = std::pair<QString, QString>;

KeyName NameOf(SettingKey key)
{
    return {QString::fromLatin1(key.section).toLower(), QString::fromLatin1(key.key).toLower()};
}

// The keys a settings file holds, as "[section]" and "key=" lines name them.
std::set<KeyName> KeysIn(const QByteArray& ini)
{
    std::set<KeyName> found;
    QString section;
    for (const QString& line : QString::fromUtf8(ini).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('[')))
            section = line.mid(1, line.indexOf(QLatin1Char(']')) - 1).toLower();
        else
            found.insert({section, line.left(line.indexOf(QLatin1Char('='))).toLower()});
    }
    return found;
}

// The keys the dialog stores by rules of their own, outside the rows.
const SettingKey kOwnRuleKeys[] = {keys::OutputDir, keys::ScheduleFormat, keys::ScheduleDate, keys::ScheduleBeginTime,
                                   keys::ScheduleEndTime};

void ChangeEveryHotKey(SettingsDialog& dialog)
{
    dialog.ComboBox1Change();
    dialog.ComboBox2Change();
    dialog.ComboBox3Change();
    dialog.ComboBox4Change();
    dialog.ComboBox5Change();
}

TEST(ControlRows, BindEachKeyAndEachControlOnce)
{
    std::set<KeyName> rowKeys;
    std::vector<ControlSlot> controls;
    for (const ControlRow& row : ControlRows()) {
        EXPECT_TRUE(rowKeys.insert(NameOf(row.key)).second) << row.key.section << "/" << row.key.key;
        // A row shows its setting through one control or through a rule.
        EXPECT_EQ(std::holds_alternative<std::monostate>(row.control), row.rule != nullptr) << row.key.key;
        if (std::holds_alternative<std::monostate>(row.control))
            continue;
        EXPECT_EQ(std::count(controls.begin(), controls.end(), row.control), 0) << row.key.key;
        controls.push_back(row.control);
    }
    for (SettingKey own : kOwnRuleKeys)
        EXPECT_EQ(rowKeys.count(NameOf(own)), 0u) << own.key;

    // What "ok" and the hot keys write, from an empty store, is exactly the
    // rows' keys and the keys with rules of their own.
    SettingsDialogRig rig;
    rig.StartUp();
    rig.setWindow.widget.show();
    rig.Click("ok");
    ChangeEveryHotKey(rig.Dialog());
    std::set<KeyName> expected = rowKeys;
    for (SettingKey own : kOwnRuleKeys)
        expected.insert(NameOf(own));
    EXPECT_EQ(KeysIn(rig.dir.Read("troviRecord.ini")), expected);
}

// A list holds one row per value of its key, and a spinner spans its key's
// range: a list or spinner paired with another key's table shows here.
TEST(ControlRows, ListsAndSpinnersMatchTheirKeys)
{
    SettingsDialogRig rig;
    rig.Dialog();
    SetControls& c = rig.setWindow.Controls();
    for (const ControlRow& row : ControlRows()) {
        if (const auto* list = std::get_if<Bound<ComboControl> SetControls::*>(&row.control)) {
            // A hot key's range starts at -1, "no key", which is no row.
            EXPECT_EQ((c.**list).Count(), row.range.maximum + 1) << row.key.key;
            EXPECT_GE(row.range.minimum, -1) << row.key.key;
            EXPECT_LE(row.range.minimum, 0) << row.key.key;
        } else if (const auto* number = std::get_if<Bound<UpDownControl> SetControls::*>(&row.control)) {
            UpDownControl& spinner = c.**number;
            spinner.SetPosition(std::numeric_limits<int>::max());
            EXPECT_EQ(spinner.Position(), row.range.maximum) << row.key.key;
            spinner.SetPosition(std::numeric_limits<int>::min());
            EXPECT_EQ(spinner.Position(), row.range.minimum) << row.key.key;
        }
    }
}

// Every row's key stored at a value of its range is shown and saved back
// as it was: by "ok", and for a hot key by its change.
TEST(ControlRows, StoredValuesComeBackUnchanged)
{
    const struct {
        const char* what;
        std::function<int(const ControlRow&)> value;
    } cases[] = {
        {"the lowest", [](const ControlRow& row) { return row.range.minimum; }},
        {"the highest", [](const ControlRow& row) { return row.range.maximum; }},
        {"the defaults", [](const ControlRow& row) { return row.shown; }},
        {"one above the lowest", [](const ControlRow& row) { return row.range.minimum + 1; }},
    };
    for (const auto& c : cases) {
        SettingsDialogRig rig;
        {
            SettingsIni store(rig.settingsPath());
            for (const ControlRow& row : ControlRows())
                row.Save(store, c.value(row));
        }
        const SettingsIni store(rig.settingsPath());
        std::vector<QString> before;
        for (const ControlRow& row : ControlRows())
            before.push_back(store.LoadText(row.key, QStringLiteral("missing")));

        rig.StartUp();
        rig.setWindow.widget.show();
        rig.Click("ok");
        ChangeEveryHotKey(rig.Dialog());
        EXPECT_FALSE(rig.setWindow.widget.isVisible()) << c.what << ": ok refused";
        std::size_t i = 0;
        for (const ControlRow& row : ControlRows())
            EXPECT_EQ(store.LoadText(row.key, QStringLiteral("missing")), before[i++])
                << c.what << ": " << row.key.section << "/" << row.key.key;
    }
}
} // namespace
