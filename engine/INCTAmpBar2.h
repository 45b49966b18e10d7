// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A level bar: draws its Value within the range it was set up with.
class INCTAmpBar2 {
public:
    virtual ~INCTAmpBar2() = default;
    virtual void SetValue(int value) = 0;
    virtual int Value() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
};
