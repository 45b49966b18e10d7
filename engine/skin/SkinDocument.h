// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QSvgRenderer;

// The parsed content of a skin file: named SVG images and window definitions.
// Immutable once parsed; windows skinned from it share it through a
// shared_ptr, so a later LoadSkin never pulls images from under a window.

enum class SkinObjectKind { Region, Picture, Text, Button, Slider };

struct SkinFontDef {
    QStringList families{QStringLiteral("DejaVu Sans")};
    int pixelSize = 12;
    int weight = QFont::Normal;
    bool italic = false;
    double letterSpacing = 0; // extra pixels between letters
};

// The font a text object is drawn in: its families (the first found wins),
// pixel size, weight, slant and letter spacing.
QFont SkinFont(const SkinFontDef& def);

struct SkinObjectDef {
    SkinObjectKind kind = SkinObjectKind::Region;
    QString name;
    QRect bounds;
    bool visible = true;
    bool drag = false; // a press here moves the window
    QString tooltip;
    QString accessibleName; // what screen readers call it; empty: its label or tooltip
    int line = 0;           // where it stands in the file, for messages

    // Images are ids into SkinDocument::images; empty = none.
    QString image;        // region/picture/text: drawn into bounds; button: face
    QString hoverImage;   // button face under the mouse
    QString pressedImage; // button face while held down
    QString icon;         // button: drawn centred over the face
    QSize iconSize;
    bool clip = false; // picture: drawn over its file bounds, clipped to the current ones

    // Text of a text object, label of a button.
    QString text;
    SkinFontDef font;
    QColor color{Qt::white};
    Qt::Alignment align = Qt::AlignCenter;

    // Slider.
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    Qt::Orientation orientation = Qt::Horizontal;
    QString track;     // drawn into bounds
    QString fill;      // drawn into bounds, clipped to the part before the knob
    QString knob;      // drawn at the knob's place
    QString knobHover; // knob under the mouse or dragged
    QSize knobSize{12, 12};

    // Button and slider: its place in the keyboard's order; 0 = none given,
    // reading order.
    int tabIndex = 0;
};

struct SkinWindowDef {
    QString name;
    QSize size;
    QRect clientArea; // where the window's own Qt controls sit
    QString background;
    std::optional<QPalette> palette;    // given to the window's Qt controls
    std::vector<SkinObjectDef> objects; // in drawing order, bottom first
};

struct SkinDocument {
    QString name;
    QString origin; // file path or resource the document came from
    std::map<QString, std::shared_ptr<QSvgRenderer>> images;
    std::map<QString, SkinWindowDef> windows;
    // Objects that reached outside their window ("window/object"), cut at
    // its edge when read.
    QStringList cutObjects;

    QSvgRenderer* Image(const QString& id) const;
    const SkinWindowDef* Window(const QString& name) const;
};
