// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

class QWidget;

// The tag window fm_id3 as its logic sees it. The window in ui/ implements
// it; tests use an in-memory one.
class ITagWindow {
public:
    virtual ~ITagWindow() = default;
    virtual QWidget* Handle() = 0;
    virtual TextControl& edt_title() = 0;
    virtual TextControl& edt_arist() = 0;
    virtual TextControl& edt_album() = 0;
    // Multi-line: its lines joined with "\n".
    virtual TextControl& edt_com() = 0;
    // The genres, row = genre number; no typing.
    virtual ComboControl& cb_g() = 0;
    // Hides the window (its close query follows).
    virtual void Close() = 0;
};
