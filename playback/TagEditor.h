#pragma once

class SettingsIni;
struct MainWindowState;

// The logic of the tag window fm_id3: it edits the tag texts (section
// "info") that every recording gets when it is finished.
class TagEditor {
public:
    TagEditor(MainWindowState& state, SettingsIni& settings);

    // Shown: the fields read the store again.
    void FormShow();
    // "id3ok": save the fields, then close.
    void Button1Click();
    // "id3cancel": close without saving.
    void Button2Click();

private:
    MainWindowState& m_state;
    SettingsIni& m_settings;
};
