// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Standard controls of the program's windows, as the logic reads and writes
// them; the windows in ui/ implement them over Qt widgets. Setting a value
// from the logic does not raise the control's change handler.

// A control the user may be allowed to use, or not.
class EnabledControl {
public:
    virtual ~EnabledControl() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
};

class ComboControl : public EnabledControl {
public:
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

// A check box or a radio button. Checking a radio button unchecks the others
// of its group.
class CheckControl : public EnabledControl {
public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

// The up-down spinner of a number field: its position is the field's value,
// kept within the spinner's range.
class UpDownControl : public EnabledControl {
public:
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual int Position() const = 0;
    // A position outside the range becomes the nearer end of it.
    virtual void SetPosition(int position) = 0;
};

// A label or a text field; a multi-line field joins its lines with "\n".
class TextControl {
public:
    virtual ~TextControl() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

// A date picker or a time picker; both hold a whole date and time.
class DateTimeControl : public EnabledControl {
public:
    virtual QDateTime DateTime() const = 0;
    virtual void SetDateTime(const QDateTime& value) = 0;
};

// A list in report style: rows of column texts, each row selectable on its
// own. Rows are numbered from 0 in list order.
class ListViewControl {
public:
    virtual ~ListViewControl() = default;
    virtual int Count() const = 0;
    // Appends a row; columns beyond the texts given stay empty.
    virtual void AddItem(const QStringList& texts) = 0;
    virtual QString Text(int row, int column) const = 0;
    virtual bool Selected(int row) const = 0;
    virtual void SetSelected(int row, bool selected) = 0;
    // Removes a row; the rows after it move up by one.
    virtual void Delete(int row) = 0;
    virtual void Clear() = 0;
};
