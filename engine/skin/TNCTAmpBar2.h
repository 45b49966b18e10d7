// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/INCTAmpBar2.h"
#include "engine/skin/LevelScale.h"
#include "engine/skin/PeakHold.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>

// A level bar: a dark track lit from the left in segments, laid out in dBFS
// (LevelScale), green through amber to red as the level nears full scale.
// The highest recent peak stays as a thin light mark for a moment
// (PeakHold), and the bar's right end holds a clip mark that the program
// lights. Its set-up (range, colours, segment size) is made once by the
// window that owns it; the display code then only sets Value, the clip mark
// and visibility. Repaints only when what it draws changes. While an
// assistive client listens, a change of the value is announced to it at once
// and then at most every SkinAccessible::kLevelAnnounceMs, the last value
// always among them: the level changes with every block of sound, faster
// than anyone listens. GUI thread only.
class TNCTAmpBar2 : public QWidget, public INCTAmpBar2 {
    Q_OBJECT
public:
    struct Style {
        int minimum = 0;                           // silence
        int maximum = INCTAmpBar2::kFullScalePeak; // full scale, 0 dBFS
        QColor track{0x12, 0x1a, 0x1c};
        QColor low{0x3d, 0xdc, 0x84};
        QColor mid{0xf5, 0xc2, 0x42};
        QColor high{0xff, 0x4d, 0x4d};
        QColor peak{0xdc, 0xff, 0xf0}; // the held peak's mark
        QColor clip{0xff, 0x24, 0x24};
        double floorDb = -60.0;   // the level at the bar's left edge
        double midFromDb = -18.0; // where amber begins
        double highFromDb = -6.0; // and red
        int segment = 3;          // lit pixels per segment
        int gap = 1;              // dark pixels between segments
        int holdMs = 1500;        // how long the highest peak stays marked
        int clipWidth = 6;        // the clip mark at the right end
        int clipGap = 2;          // dark pixels between the scale and it
    };

    explicit TNCTAmpBar2(QWidget* parent = nullptr);
    TNCTAmpBar2(const Style& style, QWidget* parent);

    void SetStyle(const Style& style);
    const Style& GetStyle() const { return m_style; }
    // The milliseconds of a steady clock that times the peak hold (a test
    // gives its own); an empty function restores the real one.
    void SetClock(std::function<qint64()> milliseconds);

    // Any integer; drawn clamped to the range.
    void SetValue(int value) override;
    int Value() const override { return m_value; }
    void SetVisible(bool visible) override { setVisible(visible); }
    bool IsVisible() const override { return isVisible(); }
    void SetClipLit(bool lit) override;
    bool ClipLit() const override { return m_clipLit; }

    // The scale over the bar's width less the clip mark.
    LevelScale Scale() const;
    // Lit pixels for the current value and width.
    int LitWidth() const;
    // The column of the held peak's mark, or -1 while it is at the floor.
    int PeakMarkX() const;
    QRect ClipMarkRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Drawn {
        int lit = -1;
        int mark = -1;
        bool clip = false;
        bool operator==(const Drawn&) const = default;
    };
    Drawn WhatToDraw() const;
    int PixelsFor(int value) const;
    void RedrawIfChanged();
    void AnnounceValue();

    Style m_style;
    int m_value = 0;
    bool m_clipLit = false;
    std::function<qint64()> m_clock;
    PeakHold m_hold;
    QTimer m_holdFall; // lets the mark fall when no level comes (a pause)
    Drawn m_drawn;
    bool m_drawnValid = false;
    QTimer m_announceQuiet; // runs while announcing again would be too soon
    bool m_announceOwed = false;
};
