// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

#include <memory>
#include <stdexcept>

// A control of a dialog as its logic holds it: it stands for the control a
// window binds to it (a widget's adapter, a test's fake) and passes every
// call on, so that a window can bind its controls one by one, by member,
// instead of naming them all in one constructor. Using a control no window
// bound is a programming error and throws.
template <class Control>
class Bound;

template <class Control>
class BoundBase : public Control {
public:
    // Binds a control that outlives this one.
    void Bind(Control& control)
    {
        m_owned.reset();
        m_to = &control;
    }
    // Binds a control and keeps it.
    void Own(std::unique_ptr<Control> control)
    {
        m_to = control.get();
        m_owned = std::move(control);
    }
    bool IsBound() const { return m_to != nullptr; }

protected:
    Control& To() const
    {
        if (!m_to)
            throw std::logic_error("a dialog control is used before its window bound it");
        return *m_to;
    }

private:
    Control* m_to = nullptr;
    std::unique_ptr<Control> m_owned;
};

// The enabled state, for the controls that have one.
template <class Control>
class BoundEnabled : public BoundBase<Control> {
public:
    void SetEnabled(bool enabled) override { this->To().SetEnabled(enabled); }
    bool IsEnabled() const override { return this->To().IsEnabled(); }
};

template <>
class Bound<EnabledControl> final : public BoundEnabled<EnabledControl> {
};

template <>
class Bound<ComboControl> final : public BoundEnabled<ComboControl> {
public:
    void Clear() override { To().Clear(); }
    void AddItem(const QString& text) override { To().AddItem(text); }
    int Count() const override { return To().Count(); }
    QString Item(int index) const override { return To().Item(index); }
    int ItemIndex() const override { return To().ItemIndex(); }
    void SetItemIndex(int index) override { To().SetItemIndex(index); }
};

template <>
class Bound<CheckControl> final : public BoundEnabled<CheckControl> {
public:
    bool Checked() const override { return To().Checked(); }
    void SetChecked(bool checked) override { To().SetChecked(checked); }
};

template <>
class Bound<UpDownControl> final : public BoundEnabled<UpDownControl> {
public:
    void SetRange(int minimum, int maximum) override { To().SetRange(minimum, maximum); }
    int Position() const override { return To().Position(); }
    void SetPosition(int position) override { To().SetPosition(position); }
};

template <>
class Bound<DateTimeControl> final : public BoundEnabled<DateTimeControl> {
public:
    QDateTime DateTime() const override { return To().DateTime(); }
    void SetDateTime(const QDateTime& value) override { To().SetDateTime(value); }
};

template <>
class Bound<TextControl> final : public BoundBase<TextControl> {
public:
    QString Text() const override { return To().Text(); }
    void SetText(const QString& text) override { To().SetText(text); }
};

template <>
class Bound<TrackBarControl> final : public BoundBase<TrackBarControl> {
public:
    int Position() const override { return To().Position(); }
    void SetPosition(int position) override { To().SetPosition(position); }
};
