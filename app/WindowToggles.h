// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ISetWindow;
class QWidget;
struct MainWindowState;

// Shows and closes the list window, the settings dialog and the tag window
// on command. Their *WindowOpen flags follow the windows being shown and
// closed (the list and tag windows report it to Tfm_main, the settings
// dialog watches its own), not these calls.
class WindowToggles {
public:
    WindowToggles(MainWindowState& state, QWidget* listWindow, ISetWindow* settingsWindow, QWidget* tagWindow);

    void ToggleListWindow();
    void ToggleSettingsWindow();
    void CloseSettingsWindow();
    void ToggleTagWindow();

private:
    MainWindowState& m_state;
    QWidget* m_listWindow;
    ISetWindow* m_settingsWindow;
    QWidget* m_tagWindow;
};
