// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

void ComboBoxControl::Clear()
{
    const QSignalBlocker block(m_box);
    m_box.clear();
}

void ComboBoxControl::AddItem(const QString& text)
{
    // QComboBox makes row 0 current when the first row goes in. Resetting the index only at a
    // count of 1 clears that one automatic choice: after "A" the index is reset to -1, and after
    // "B" it stays -1.
    const QSignalBlocker block(m_box);
    m_box.addItem(text);
    // A new list starts with no row chosen, as a platform list does.
    if (m_box.count() == 1)
        m_box.setCurrentIndex(-1);
}

int ComboBoxControl::Count() const
{
    return m_box.count();
}

QString ComboBoxControl::Item(int index) const
{
    return m_box.itemText(index);
}

// For an editable box the typed text wins over the stored index. MatchFixedString compares without
// case, so typing "stereo" finds a row "Stereo", and text that names no row gives -1.
int ComboBoxControl::ItemIndex() const
{
    if (m_box.isEditable())
        return m_box.findText(m_box.currentText(), Qt::MatchFixedString);
    return m_box.currentIndex();
}

void ComboBoxControl::SetItemIndex(int index)
{
    // Any index out of range, such as 5 in a three-row list or -2, becomes -1. An editable box
    // then also drops its typed text; otherwise ItemIndex would still find the row that the old
    // text names.
    const QSignalBlocker block(m_box);
    m_box.setCurrentIndex(index >= 0 && index < m_box.count() ? index : -1);
    if (m_box.isEditable() && m_box.currentIndex() < 0)
        m_box.setEditText(QString());
}

void ComboBoxControl::SetEnabled(bool enabled)
{
    m_box.setEnabled(enabled);
}

bool ComboBoxControl::IsEnabled() const
{
    return m_box.isEnabled();
}

int SliderControl::Position() const
{
    return m_slider.value();
}

void SliderControl::SetPosition(int position)
{
    const QSignalBlocker block(m_slider);
    m_slider.setValue(position);
}

bool ButtonCheckControl::Checked() const
{
    return m_button.isChecked();
}

void ButtonCheckControl::SetChecked(bool checked)
{
    const QSignalBlocker block(m_button);
    // An exclusive radio button refuses to be unchecked on its own.
    const bool exclusive = m_button.autoExclusive();
    if (!checked && exclusive)
        m_button.setAutoExclusive(false);
    m_button.setChecked(checked);
    m_button.setAutoExclusive(exclusive);
}

void ButtonCheckControl::SetEnabled(bool enabled)
{
    m_button.setEnabled(enabled);
}

bool ButtonCheckControl::IsEnabled() const
{
    return m_button.isEnabled();
}

void QualityField::SetStepsEnabled(bool enabled)
{
    // The repaint makes the arrows redraw from stepEnabled, so they show as greyed out or live
    // straight away.
    m_stepsEnabled = enabled;
    update();
}

void QualityField::stepBy(int steps)
{
    // Arrow buttons, arrow keys and the wheel all step through stepBy. Typed text does not, so it
    // still reaches the value.
    if (m_stepsEnabled)
        QSpinBox::stepBy(steps);
}

QAbstractSpinBox::StepEnabled QualityField::stepEnabled() const
{
    return m_stepsEnabled ? QSpinBox::stepEnabled() : StepNone;
}

void UpDownSpinControl::SetRange(int minimum, int maximum)
{
    const QSignalBlocker block(m_field);
    m_field.setRange(minimum, maximum);
}

int UpDownSpinControl::Position() const
{
    return m_field.value();
}

void UpDownSpinControl::SetPosition(int position)
{
    const QSignalBlocker block(m_field);
    m_field.setValue(position);
}

// Only the stepping is switched, never the widget; IsEnabled likewise reports the steps flag.
void UpDownSpinControl::SetEnabled(bool enabled)
{
    m_field.SetStepsEnabled(enabled);
}

bool UpDownSpinControl::IsEnabled() const
{
    return m_field.StepsEnabled();
}

void WidgetEnabledControl::SetEnabled(bool enabled)
{
    m_widget.setEnabled(enabled);
}

bool WidgetEnabledControl::IsEnabled() const
{
    return m_widget.isEnabled();
}

QString LabelTextControl::Text() const
{
    return m_label.text();
}

void LabelTextControl::SetText(const QString& text)
{
    m_label.setText(text);
}

QString LineEditTextControl::Text() const
{
    return m_edit.text();
}

void LineEditTextControl::SetText(const QString& text)
{
    const QSignalBlocker block(m_edit);
    m_edit.setText(text);
    // The cursor goes back to the start, so a long path shows its beginning rather than its end.
    m_edit.setCursorPosition(0);
}

QDateTime DateTimeEditControl::DateTime() const
{
    return m_edit.dateTime();
}

void DateTimeEditControl::SetDateTime(const QDateTime& value)
{
    const QSignalBlocker block(m_edit);
    m_edit.setDateTime(value);
}

void DateTimeEditControl::SetEnabled(bool enabled)
{
    m_edit.setEnabled(enabled);
}

bool DateTimeEditControl::IsEnabled() const
{
    return m_edit.isEnabled();
}
