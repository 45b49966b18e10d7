// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsPages.h"
#include "ui/PageControls.h"

#include <map>
#include <vector>

class QWidget;

// The settings dialog's pages as data: each page a column of group boxes,
// each group its entries top to bottom, each entry naming the control it
// creates and lays out. The texts are the pages' own, blanks included.

// One entry of a group.
struct PageEntry {
    enum Kind {
        Labelled, // a label, then its control
        Wide,     // a control across the group
        Note,     // a small note line
        Grow,     // in a line group: a control taking the spare width
    };
    Kind kind;
    const char* text;      // the label or the note
    PageControl control{}; // none for a note
};

struct PageGroup {
    enum Kind {
        Rows,         // entries one under the other
        Line,         // entries side by side
        CheckCaption, // rows under a caption that carries a check box
    };
    enum Spacing { Normal, Roomy, Tight };
    Kind kind;
    const char* title; // nullptr: a group without a caption
    std::vector<PageEntry> entries;
    PageControl check{}; // CheckCaption: the check box
    Spacing spacing = Normal;
};

struct PageLayout {
    SetPage page;
    const char* name; // the panel's object name
    std::vector<PageGroup> groups;
    // Taller than its place at 2x: the page scrolls.
    bool scrolls = false;
};

// Every page but "About", whose picture and link are built by hand.
const std::vector<PageLayout>& SettingsPageLayouts();

// The widgets the pages' controls made, by the layout row that made each.
using PageWidgets = std::map<const PageControl*, QWidget*>;

// Makes every control of every page in `parent`, page by page in layout
// order (which is the keyboard's order), binding each to its member of
// `controls`.
PageWidgets MakePageControls(QWidget& parent, SetControls& controls);

// Lays out a page panel from its description, moving its controls into it.
void BuildPage(const PageLayout& layout, QWidget& panel, const PageWidgets& widgets);
