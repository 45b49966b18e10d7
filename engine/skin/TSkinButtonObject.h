// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkinObject.h"

#include <optional>

// A push button: a face per state (normal, under the mouse, held down), an
// optional icon and label. Its clicks are commands.
class TSkinButtonObject : public TSkinObject, public SkinButtonView {
public:
    using TSkinObject::TSkinObject;
    bool IsInteractive() const override { return true; }
    void Paint(QPainter& painter) const override;

    void SetChecked(bool checked) override;
    void SetStateDescription(const QString& text) override;
    // Nothing for a key that was never set checked or not.
    std::optional<bool> Checked() const { return m_checked; }
    const QString& StateDescription() const { return m_stateDescription; }

private:
    std::optional<bool> m_checked;
    QString m_stateDescription;
};
