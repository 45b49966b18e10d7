// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsPages.h"

#include <vector>

class QWidget;

// The settings dialog's pages as data: each page a column of group boxes,
// each group its entries top to bottom, each entry naming its control by
// object name. The texts are the pages' own, blanks included.

// One entry of a group.
struct PageEntry {
    enum Kind {
        Labelled, // a label, then its control
        Wide,     // a control across the group
        Note,     // a small note line
        Grow,     // in a line group: a control taking the spare width
    };
    Kind kind;
    const char* text;    // the label or the note
    const char* control; // the control's object name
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
    const char* check = nullptr; // CheckCaption: the check box's object name
    Spacing spacing = Normal;
};

struct PageLayout {
    SetPage page;
    const char* name; // the panel's object name
    std::vector<PageGroup> groups;
};

// Every page but "About", whose picture and link are built by hand.
const std::vector<PageLayout>& SettingsPageLayouts();

// Lays out a page panel from its description; the controls are found by
// name among `controls`' children and moved into the page.
void BuildPage(const PageLayout& layout, QWidget& panel, const QWidget& controls);
