// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

class QWidget;

// The recordings list window fm_list as its logic sees it. The window in
// ui/ implements it; tests use an in-memory one.
class IListWindow {
public:
    virtual ~IListWindow() = default;
    virtual QWidget* Handle() = 0;
    // The entries: columns "Name:", "Time", "Date", "path" (ListColumn).
    virtual ListViewControl& lv() = 0;
};
