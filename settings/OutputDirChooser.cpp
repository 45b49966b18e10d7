// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OutputDirChooser.h"

#include "settings/IDirWindow.h"

namespace {

constexpr int kOffsetFromDialogCorner = 300;

} // namespace

OutputDirChooser::OutputDirChooser(IDirWindow& window) : m_window(window) {}

void OutputDirChooser::Execute(const QRect& settingsDialog)
{
    // For example, a dialog at left 100 and width 600 puts the window's left edge at 100 + 600 -
    // 300 = 400.
    m_window.MoveTo(QPoint(settingsDialog.left() + settingsDialog.width() - kOffsetFromDialogCorner,
                           settingsDialog.top() + settingsDialog.height() - kOffsetFromDialogCorner));
    // ShowModal returns only after Close, so ChosenDirectory is read after Execute returns.
    m_window.ShowModal();
}

void OutputDirChooser::btn_okClick()
{
    // The path is stored before Close, which ends the modal loop, so the result is already set
    // when Execute returns.
    m_chosenDirectory = m_window.SelectedPath();
    m_window.Close();
}

void OutputDirChooser::btn_cancelClick()
{
    // Cancel clears any folder from an earlier "Ok".
    m_chosenDirectory.clear();
    m_window.Close();
}
