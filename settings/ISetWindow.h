// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SetControls.h"
#include "settings/SettingsPages.h"

#include <QRect>

class QWidget;

// The settings dialog fm_set as its logic sees it: the window, its page
// navigation and its controls. The window in ui/ implements it and reports
// every event (its show and close, the controls' changes) to the dialog's
// handlers; tests use an in-memory one.
class ISetWindow {
public:
    virtual ~ISetWindow() = default;
    // The window itself: shown and closed on command, skinned while shown.
    virtual QWidget* Handle() = 0;
    // Closes the window as its close box would; also when it is hidden.
    virtual void Close() = 0;
    // Where the window stands on the screen, frame included.
    virtual QRect FrameGeometry() const = 0;

    // Navigation: the tree tv (nodes as in SetNodes) and the page panels.
    virtual void ExpandOutputFormat() = 0;
    // -1 when no node is selected.
    virtual int SelectedNode() const = 0;
    virtual void SelectNode(int node) = 0;
    // Shows that panel and hides every other.
    virtual void ShowPanel(SetPage page) = 0;

    virtual SetControls& Controls() = 0;
};
