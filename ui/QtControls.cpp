#include "ui/QtControls.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>

void ComboBoxControl::Clear()
{
    const QSignalBlocker block(m_box);
    m_box.clear();
}

void ComboBoxControl::AddItem(const QString& text)
{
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

int ComboBoxControl::ItemIndex() const
{
    return m_box.currentIndex();
}

void ComboBoxControl::SetItemIndex(int index)
{
    const QSignalBlocker block(m_box);
    m_box.setCurrentIndex(index >= 0 && index < m_box.count() ? index : -1);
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
