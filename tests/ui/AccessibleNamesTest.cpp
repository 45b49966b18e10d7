// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt controls inside the skinned windows as a screen reader names them:
// every control the keyboard reaches on every settings page, in the tag
// window, the list window and the folder chooser carries its label's text
// (or, without a label, a name that says what it is), and a combo box,
// which Qt on Linux names by its current row, is labelled by its label.
#include "ui/AccessibleNames.h"
#include "engine/skin/SkinAccessible.h"
#include "engine/skin/SkinSurface.h"
#include "tests/support/SkinPlacement.h"
#include "tests/ui/SettingsWindowRig.h"
#include "ui/Tfm_id3.h"
#include "ui/Tfm_list.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <map>

namespace {

using Names = std::map<QString, QString>; // object name -> name a reader says

// The controls of `root` that can take the focus while `window` shows: by
// Tab, or (a radio button not checked, which Qt keeps out of the Tab
// chain) by the arrow keys or a click.
std::vector<QWidget*> Focusable(QWidget& root, QWidget& window)
{
    std::vector<QWidget*> found;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // A combo box's own line edit hands its focus to the box. The skin's
        // surface stands for the skin's objects, whose names the skin gives
        // (SkinAccessibleTest).
        if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(&window) && !widget->focusProxy()
            && !qobject_cast<SkinSurface*>(widget))
            found.push_back(widget);
    }
    return found;
}

// What a screen reader says the control is called. Qt on Linux names a
// combo box by its current row and gives its label as the labelled-by
// relation, which the readers speak: both must say it.
QString SpokenName(QWidget& control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&control);
    if (!accessible)
        return {};
    if (accessible->role() != QAccessible::ComboBox)
        return accessible->text(QAccessible::Name);
    const auto labels = accessible->relations(QAccessible::Label);
    if (labels.isEmpty() || labels.front().first->text(QAccessible::Name).isEmpty())
        return QStringLiteral("(no label)");
    return control.accessibleName();
}

void ExpectNames(QWidget& root, QWidget& window, const Names& expected)
{
    Names found;
    for (QWidget* control : Focusable(root, window)) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_FALSE(control->objectName().isEmpty()) << control->metaObject()->className();
        found[control->objectName()] = SpokenName(*control);
    }
    EXPECT_EQ(found, expected);
}

} // namespace

TEST(AccessibleNames, LabelsLoseTheirColonsAmpersandsAndPadding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bitrate:  ", "Bitrate"},
        {"Frequency:   ", "Frequency"},
        {"&Title:", "Title"},
        {"      Enable VBR(Variable Bit Rate)", "Enable VBR(Variable Bit Rate)"},
        {"Recording Device ", "Recording Device"},
        {"Recorder", "Recorder"},
    };
    for (const auto& [label, name] : cases)
        EXPECT_EQ(NameFromLabel(label), name) << label;
}

TEST(AccessibleNames, EveryControlOfEverySettingsPageCarriesItsLabel)
{
    SettingsWindowRig rig;
    rig.ShowDialog();
    const std::map<SetPage, Names> pages{
        {SetPage::pl_out,
         {{"rb_time", "Date + Time"},
          {"rb_cust", "Custom Name"},
          {"cb_format", "Output Format"},
          {"ed_dir", "Output Directory"},
          {"Button2", "Choose the output directory"}}},
        {SetPage::pl_mp3,
         {{"cb_mp3_frequency", "Frequency"},
          {"cb_mp3_bitrate", "Bitrate"},
          {"cb_mp3_channel", "Channet"},
          {"edt_mp3_quality", "Quality"},
          {"cb_vbr", "Enable VBR(Variable Bit Rate)"},
          {"cb_mp3_vbr", "VBR Bitrate"},
          {"edt_mp3_vbr", "VBR Quality"}}},
        {SetPage::pl_ogg,
         {{"cb_ogg_fre", "Frequency"},
          {"cb_ogg_channel", "Channet"},
          {"cb_ogg_minbit", "Min Bitrate"},
          {"cb_ogg_maxbit", "Max Bitrate"},
          {"cb_ogg_quality", "Enable Quality"},
          {"edt_ogg_quality", "VBR Quality"}}},
        {SetPage::pl_wav,
         {{"rb_cdquality", "CD quality WAV format ."},
          {"rb_bestsuited", "Best suited WAV format"},
          {"rb_custom", "Custom format"},
          {"cb_wav_frequency", "Frequency"},
          {"cb_wav_bit", "Bit Per Sample"},
          {"cb_wav_channel", "Channel"}}},
        {SetPage::pl_raw,
         {{"cb_wma", "WMA Settings"},
          {"cb_rawformat", "Format"},
          {"cb_rawf", "Frequency"},
          {"cb_rawc", "Channel"},
          {"cb_rawb", "Bit Per Sample"}}},
        {SetPage::pl_mixer, {{"cb_rd", "Recording Device"}, {"cb_rdson", "Input Line"}, {"tb_rd", "Recording Volume"}}},
        {SetPage::pl_sched,
         {{"RadioButton1", "Disabled schedule"},
          {"RadioButton2", "Every Day"},
          {"RadioButton3", "Special Day"},
          {"date_time", "Schedule Date"},
          {"Begintime", "Begin time"},
          {"endtime", "End time"}}},
        {SetPage::pl_auto,
         {{"cb_trigger", "Record when sound starts"},
          {"edt_trigger_level", "Level (dBFS)"},
          {"edt_trigger_hold", "Hold (s)"},
          {"edt_trigger_preroll", "Pre-roll (s)"},
          {"cb_trigger_action", "When it ends"},
          {"cb_monitor", "Listen to the input while idle"},
          {"edt_monitor_preroll", "Pre-record (s)"},
          {"edt_limit_duration", "After (s)"},
          {"edt_limit_size", "At size (MB)"},
          {"edt_split", "Split every (s)"},
          {"edt_split_size", "Split at (MB)"},
          {"cb_split_clock", "On the clock"},
          {"cb_marker_split", "At each marker"},
          {"cb_notify", "Notify the desktop"}}},
        {SetPage::pl_ht,
         {{"ComboBox1", "Recorder"},
          {"ComboBox2", "Play"},
          {"ComboBox3", "Pause"},
          {"ComboBox4", "Stop"},
          {"ComboBox5", "Marker"},
          {"cb_hot_global", "Work in every application"}}},
        {SetPage::pl_about, {}},
    };
    for (const auto& [page, names] : pages) {
        SCOPED_TRACE(int(page));
        rig.window.ShowPanel(page);
        ExpectNames(*rig.window.Panel(page), rig.window, names);
    }
    // Beside the pages: the tree that picks them. The window is called what
    // it is.
    auto* tree = rig.window.findChild<QTreeWidget*>("tv");
    ASSERT_TRUE(tree);
    EXPECT_EQ(SpokenName(*tree), "Settings pages");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&rig.window)->text(QAccessible::Name), "Settings");
}

TEST(AccessibleNames, TagListAndFolderWindowsNameTheirControls)
{
    TSkin skin;
    Tfm_id3 tags(PlacementIn(skin, "MyID3"));
    tags.show();
    ExpectNames(tags, tags,
                {{"edt_title", "Title"},
                 {"edt_arist", "Artist"},
                 {"edt_album", "Album"},
                 {"edt_com", "Comments"},
                 {"cb_g", "Genre"}});
    // Each field's label is still its buddy, as readers and mnemonics use it.
    for (QLabel* label : tags.findChildren<QLabel*>()) {
        ASSERT_TRUE(label->buddy()) << label->text().toStdString();
        EXPECT_EQ(label->buddy()->accessibleName(), NameFromLabel(label->text()));
    }

    Tfm_list list(PlacementIn(skin, "recorderlist"));
    list.show();
    ExpectNames(list, list, {{"lv", "Recordings"}});

    DirWindow folders;
    folders.show();
    ExpectNames(folders, folders, {{"ShellTreeView1", "Folders"}, {"btn_ok", "Ok"}, {"btn_cancel", "Cancel"}});
}

// The settings and the tag window are dialogs to a reader, each called as
// its title strip reads; the list is a window.
TEST(AccessibleNames, DialogsAreDialogsCalledByTheirTitles)
{
    SkinAccessible::Install();
    TSkin skin;
    SettingsWindowRig rig;
    Tfm_id3 tags(PlacementIn(skin, "MyID3"));
    Tfm_list list(PlacementIn(skin, "recorderlist"));
    struct Case {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
    } const cases[] = {
        {&rig.window, QAccessible::Dialog, "Settings"},
        {&tags, QAccessible::Dialog, "Tags for new recordings"},
        {&list, QAccessible::Window, "Recordings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(c.window);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->role(), c.role);
        EXPECT_EQ(window->text(QAccessible::Name), c.name);
    }
}
