// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/skin/SkinDocument.h"
#include "engine/skin/TSkinWindowObject.h"
#include "engine/skin/WindowDrag.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

class TSkinObject;
class TSkinSliderObject;

// The engine's widget inside a skinned window: it fills the window, lies
// below the window's own child widgets, paints the window definition and
// turns mouse input into the engine's events. Presses on the background or
// on passive objects drag the window; "min" and "close" act by themselves.
// Owned by the window (Qt parent); GUI thread only.
class SkinSurface : public QWidget {
    Q_OBJECT
public:
    explicit SkinSurface(QWidget* window);

    // Builds fresh objects from a definition; earlier objects go dark.
    void Apply(std::shared_ptr<const SkinDocument> document, const SkinWindowDef& definition);
    bool IsApplied() const { return m_windowObject != nullptr; }
    std::shared_ptr<TSkinWindowObject> WindowObject() const { return m_windowObject; }
    // Where window drags go; tests stand in for a compositor with this.
    void SetWindowSystem(WindowDrag::WindowSystem system) { m_drag.SetWindowSystem(std::move(system)); }

    // What the keyboard or an assistive client does to an object runs exactly
    // what the mouse runs, so the program's refusals and commands stay in one
    // place. PressObject is a left press and release on the object (its
    // click). SetSliderValue moves the knob to value (clamped) and lets go
    // there, as a mouse release at that place does. Both do nothing while the
    // mouse holds a press, or for an object hidden or of another skin.
    void PressObject(const std::shared_ptr<TSkinObject>& object);
    void SetSliderValue(const std::shared_ptr<TSkinSliderObject>& slider, int value);

    // The object the keyboard acts on, if any: an object of this surface's
    // current skin, visible. Setting another object, or none, reports it.
    std::shared_ptr<TSkinObject> FocusedObject() const;
    void SetFocusedObject(const std::shared_ptr<TSkinObject>& object);

signals:
    void Click(SkinObjectRef source);
    void MouseDown(SkinObjectRef source, Qt::MouseButton button, int x, int y);
    void MouseUp(SkinObjectRef source, Qt::MouseButton button, int x, int y);
    void MouseMove(SkinObjectRef source, int x, int y);
    // The keyboard's object changed (see FocusedObject).
    void FocusedObjectChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    SkinObjectRef SourceFor(const std::shared_ptr<TSkinObject>& object) const;
    void SetHover(const std::shared_ptr<TSkinObject>& object);
    void EngineAction(const QString& name);
    bool TakesUserAction(const std::shared_ptr<TSkinObject>& object) const;
    const QPixmap& Background(qreal ratio);

    QPointer<QWidget> m_window;
    std::shared_ptr<const SkinDocument> m_document;
    const SkinWindowDef* m_definition = nullptr;
    std::shared_ptr<TSkinWindowObject> m_windowObject;

    std::weak_ptr<TSkinObject> m_hover;
    std::weak_ptr<TSkinObject> m_focused;
    std::weak_ptr<TSkinObject> m_pressed;
    std::shared_ptr<TSkinSliderObject> m_slider; // being dragged
    bool m_pressedBackground = false;
    WindowDrag m_drag;
    QPixmap m_background; // rendered at the target's pixel ratio, redone when it changes
    qreal m_backgroundRatio = 0;
    QSize m_backgroundSize;
    QColor m_backgroundColor;
};
