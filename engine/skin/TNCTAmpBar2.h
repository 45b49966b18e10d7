// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/INCTAmpBar2.h"

#include <QColor>
#include <QTimer>
#include <QWidget>

// A level bar: a dark track lit from the left in segments, green through
// amber to red as the value nears the top of its range. Its set-up (range,
// colours, segment size) is made once by the window that owns it; the
// display code then only sets Value and visibility. Repaints only when the
// lit length changes. While an assistive client listens, a change of the
// value is announced to it at once and then at most every
// SkinAccessible::kLevelAnnounceMs, the last value always among them: the
// level changes with every block of sound, faster than anyone listens.
// GUI thread only.
class TNCTAmpBar2 : public QWidget, public INCTAmpBar2 {
    Q_OBJECT
public:
    struct Style {
        int minimum = 0;
        int maximum = 32767; // the capture component's peak scale
        QColor track{0x12, 0x1a, 0x1c};
        QColor low{0x3d, 0xdc, 0x84};
        QColor mid{0xf5, 0xc2, 0x42};
        QColor high{0xff, 0x4d, 0x4d};
        double midFrom = 0.70;  // fraction of the range where amber begins
        double highFrom = 0.90; // and red
        int segment = 3;        // lit pixels per segment
        int gap = 1;            // dark pixels between segments
    };

    explicit TNCTAmpBar2(QWidget* parent = nullptr);
    TNCTAmpBar2(const Style& style, QWidget* parent);

    void SetStyle(const Style& style);
    const Style& GetStyle() const { return m_style; }

    // Any integer; drawn clamped to the range.
    void SetValue(int value) override;
    int Value() const override { return m_value; }
    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return isVisible(); }

    // Lit pixels for the current value and width.
    int LitWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void AnnounceValue();

    Style m_style;
    int m_value = 0;
    int m_drawnWidth = -1;
    QTimer m_announceQuiet; // runs while announcing again would be too soon
    bool m_announceOwed = false;
};
