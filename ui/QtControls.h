// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

#include <QSpinBox>

class QAbstractButton;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QSlider;

// The logic's control interfaces over Qt widgets. Values set by the program
// do not raise the widgets' change signals, so handlers run only for the
// user's own changes.

// An editable list counts its typed text: the row whose text it is (case
// aside), else no row; typed text never becomes a row of its own.
class ComboBoxControl : public ComboControl {
public:
    explicit ComboBoxControl(QComboBox& box) : m_box(box) {}
    void Clear() override;
    void AddItem(const QString& text) override;
    int Count() const override;
    QString Item(int index) const override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

private:
    QComboBox& m_box;
};

class SliderControl : public TrackBarControl {
public:
    explicit SliderControl(QSlider& slider) : m_slider(slider) {}
    int Position() const override;
    void SetPosition(int position) override;

private:
    QSlider& m_slider;
};

// A check box or a radio button; a radio button can be unchecked too, so
// that a group may have none checked.
class ButtonCheckControl : public CheckControl {
public:
    explicit ButtonCheckControl(QAbstractButton& button) : m_button(button) {}
    bool Checked() const override;
    void SetChecked(bool checked) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

private:
    QAbstractButton& m_button;
};

// A number field with its up-down spinner. The spinner can be disabled on
// its own: the arrows then do nothing while the field still takes typing.
class QualityField : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;
    void SetStepsEnabled(bool enabled);
    bool StepsEnabled() const { return m_stepsEnabled; }
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;

private:
    bool m_stepsEnabled = true;
};

// The spinner of a QualityField (ud_...).
class UpDownSpinControl : public UpDownControl {
public:
    explicit UpDownSpinControl(QualityField& field) : m_field(field) {}
    void SetRange(int minimum, int maximum) override;
    int Position() const override;
    void SetPosition(int position) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

private:
    QualityField& m_field;
};

// Any widget, for its enabled state alone (the edit field edt_...).
class WidgetEnabledControl : public EnabledControl {
public:
    explicit WidgetEnabledControl(QWidget& widget) : m_widget(widget) {}
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

private:
    QWidget& m_widget;
};

class LabelTextControl : public TextControl {
public:
    explicit LabelTextControl(QLabel& label) : m_label(label) {}
    QString Text() const override;
    void SetText(const QString& text) override;

private:
    QLabel& m_label;
};

class LineEditTextControl : public TextControl {
public:
    explicit LineEditTextControl(QLineEdit& edit) : m_edit(edit) {}
    QString Text() const override;
    void SetText(const QString& text) override;

private:
    QLineEdit& m_edit;
};

class DateTimeEditControl : public DateTimeControl {
public:
    explicit DateTimeEditControl(QDateTimeEdit& edit) : m_edit(edit) {}
    QDateTime DateTime() const override;
    void SetDateTime(const QDateTime& value) override;
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override;

private:
    QDateTimeEdit& m_edit;
};
