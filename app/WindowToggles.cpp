// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowToggles.h"

#include "mainwindow/MainWindowState.h"
#include "settings/ISetWindow.h"

#include <QWidget>

namespace {

// Flips a window using the flag the caller passes: an open window is closed and a closed one is
// shown. The flag is read here but never written, so it changes only when the window itself
// reports being shown or closed.
void Toggle(QWidget* window, bool open)
{
    // A window that was never wired in (null) is skipped.
    if (!window)
        return;
    if (open)
        window->close();
    else
        window->show();
}

} // namespace

WindowToggles::WindowToggles(MainWindowState& state, QWidget* listWindow, ISetWindow* settingsWindow,
                             QWidget* tagWindow)
    : m_state(state), m_listWindow(listWindow), m_settingsWindow(settingsWindow), m_tagWindow(tagWindow)
{
}

void WindowToggles::ToggleListWindow()
{
    Toggle(m_listWindow, m_state.ListWindowOpen);
}

void WindowToggles::ToggleSettingsWindow()
{
    // The settings dialog is reached through its Handle(), which may itself be null; Toggle skips
    // that case.
    if (m_settingsWindow)
        Toggle(m_settingsWindow->Handle(), m_state.SettingsWindowOpen);
}

void WindowToggles::CloseSettingsWindow()
{
    // Unlike the toggle, this only ever closes, whatever the flag says.
    if (m_settingsWindow && m_settingsWindow->Handle())
        m_settingsWindow->Handle()->close();
}

void WindowToggles::ToggleTagWindow()
{
    Toggle(m_tagWindow, m_state.TagWindowOpen);
}
