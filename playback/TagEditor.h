// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ITagWindow;
class SettingsIni;

// The logic of the tag window fm_id3: it edits the tag texts (section
// "info") that every recording gets when it is finished.
class TagEditor {
public:
    TagEditor(SettingsIni& settings, ITagWindow& window);

    // Shown: the genre list is filled and the fields read the store again,
    // so edits that were cancelled are gone.
    void FormShow();
    // "id3ok": save title, artist, album, genre (the selected row, -1 for
    // none) and comment, in that order, then close.
    void Button1Click();
    // "id3cancel": close without saving.
    void Button2Click();

private:
    SettingsIni& m_settings;
    ITagWindow& m_window;
};
