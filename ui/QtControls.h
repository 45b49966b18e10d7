#pragma once

#include "engine/WindowControls.h"

class QComboBox;
class QSlider;

// The logic's control interfaces over Qt widgets. Values set by the program
// do not raise the widgets' change signals, so handlers run only for the
// user's own changes.

class ComboBoxControl : public ComboControl {
public:
    explicit ComboBoxControl(QComboBox& box) : m_box(box) {}
    void Clear() override;
    void AddItem(const QString& text) override;
    int Count() const override;
    QString Item(int index) const override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;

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
