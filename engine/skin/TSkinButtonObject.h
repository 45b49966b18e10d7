// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkinObject.h"

// A push button: a face per state (normal, under the mouse, held down), an
// optional icon and label. Its clicks are commands.
class TSkinButtonObject : public TSkinObject, public SkinButtonView {
public:
    using TSkinObject::TSkinObject;
    bool IsInteractive() const override { return true; }
    void Paint(QPainter& painter) const override;
};
