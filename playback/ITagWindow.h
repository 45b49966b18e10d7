// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

class QWidget;

// The tag window's controls as its logic reads and writes them.
struct TagControls {
    TextControl& edt_title;
    TextControl& edt_arist;
    TextControl& edt_album;
    // Multi-line: its lines joined with "\n".
    TextControl& edt_com;
    // The genres, row = genre number; no typing.
    ComboControl& cb_g;
};

// The tag window fm_id3 as its logic sees it. The window in ui/ implements
// it and reports its show and hide; tests use an in-memory one.
class ITagWindow {
public:
    virtual ~ITagWindow() = default;
    virtual QWidget* Handle() = 0;
    virtual TagControls& Controls() = 0;
    // Hides the window (its close query follows).
    virtual void Close() = 0;
};
