// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>

// The output directory chooser fm_dir as its logic sees it: a folder tree
// with "Ok" and "Cancel". The window in ui/ implements it; tests use an
// in-memory one.
class IDirWindow {
public:
    virtual ~IDirWindow() = default;
    // Puts the window's top-left corner there (screen pixels).
    virtual void MoveTo(const QPoint& topLeft) = 0;
    // Shows the window modally and returns when it has closed.
    virtual void ShowModal() = 0;
    // The selected folder's path; empty when no folder is selected.
    virtual QString SelectedPath() const = 0;
    // Closes the window, which ends ShowModal.
    virtual void Close() = 0;
};
