// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/skin/SkinDocument.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTextLayout>
#include <map>
#include <memory>
#include <optional>

class QPainter;
class SkinSurface;

// A named object of a skinned window: a region, picture or text, and the base
// of buttons and sliders. Every object has the control and text views (a
// picture keeps a text it does not draw). State changes repaint the object's
// area at once; Redraw repaints it again. GUI thread only. The object keeps
// its skin document alive; once its window is detached or re-skinned it
// keeps its state but draws nowhere.
class TSkinObject : public ISkinObject, public SkinControlView, public SkinTextView {
public:
    TSkinObject(std::shared_ptr<const SkinDocument> document, const SkinObjectDef& def, SkinSurface* surface);

    QString Name() const override { return m_def.name; }
    SkinObjectRef FindChild(const QString&) const override { return {}; }

    SkinRect GetBounds() const override;
    void SetBounds(const SkinRect& bounds) override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    void Redraw() override;

    QString GetText() const override { return m_text; }
    void SetText(const QString& text) override;

    const SkinObjectDef& Def() const { return m_def; }
    // What the pointer's help shows. A picture's text, once set, stands for
    // its tooltip: a badge whose meaning changes (when a schedule next
    // begins) says what it means now, to the eye and to a screen reader.
    QString Tooltip() const;
    // Current bounds in window coordinates.
    QRect Rect() const { return m_bounds; }
    // Buttons and sliders: they take clicks and never drag the window.
    virtual bool IsInteractive() const { return false; }
    void SetHovered(bool hovered);
    void SetPressed(bool pressed);
    bool IsPressed() const { return m_pressed; }
    virtual void Paint(QPainter& painter) const;

protected:
    void Invalidate(const QRect& area) const;
    // Where the object is, as it appears or goes or moves.
    void InvalidatePlace() const;
    void DrawImage(QPainter& painter, const QString& id, const QRectF& target) const;
    void DrawText(QPainter& painter, const QRect& area) const;

    std::shared_ptr<const SkinDocument> m_document;
    const SkinObjectDef& m_def; // lives in m_document
    QPointer<SkinSurface> m_surface;
    QRect m_bounds;
    bool m_visible;
    QString m_text;
    bool m_hovered = false;
    bool m_pressed = false;

private:
    // Each image this object drew, rendered once at the size and pixel ratio
    // it was last drawn at: a moving knob or a turning time text repaints
    // several times a second, and rendering the vectors each time cost more
    // than the rest of the repaint.
    mutable std::map<QString, QPixmap> m_rendered;
    mutable std::optional<QFont> m_font;
    // The text as last laid out: shaping it again on every repaint cost more
    // than drawing it, and the display repaints texts that did not change.
    struct LaidOut {
        QString text;
        QSize size;
        QFont font; // as the painter holds it, with the device's resolution
        std::optional<QTextLayout> shown;
        QPointF offset; // of the aligned text within its area
    };
    mutable LaidOut m_laidOut;
};
