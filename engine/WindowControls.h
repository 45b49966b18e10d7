#pragma once

#include <QString>

// Standard controls of the program's windows, as the logic reads and writes
// them; the windows in ui/ implement them over Qt widgets. Setting a value
// from the logic does not raise the control's change handler.

class ComboControl {
public:
    virtual ~ComboControl() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const QString& text) = 0;
    virtual int Count() const = 0;
    virtual QString Item(int index) const = 0;
    // -1 when nothing is selected.
    virtual int ItemIndex() const = 0;
    // An index outside 0..Count()-1 selects nothing.
    virtual void SetItemIndex(int index) = 0;
};

class TrackBarControl {
public:
    virtual ~TrackBarControl() = default;
    virtual int Position() const = 0;
    virtual void SetPosition(int position) = 0;
};
