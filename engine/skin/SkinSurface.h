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
#include <vector>

class TSkinObject;
class TSkinSliderObject;

// The engine's widget inside a skinned window: it fills the window, lies
// below the window's own child widgets, paints the window definition and
// turns mouse input into the engine's events. Presses on the background or
// on passive objects drag the window; "min" and "close" act by themselves.
// Owned by the window (Qt parent); GUI thread only.
//
// The keyboard reaches its buttons and sliders too. The surface comes after
// the window's own controls in the Tab chain; there Tab and Shift+Tab step
// through the objects (TabOrder) before handing on to the next control, or
// round again when the surface is the window's only one. Space or Enter
// presses the focused button, the arrows (and Page Up/Down, Home, End) move
// the focused slider; every other key passes on. A mark around the focused
// object shows once the keyboard is used, and hides at a mouse press.
class SkinSurface : public QWidget {
    Q_OBJECT
public:
    // How far the focus mark reaches beyond its object's bounds; an object
    // repaints that much around itself.
    static constexpr int kFocusMarkReach = 3;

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
    // The visible buttons and sliders in the order Tab visits them: those
    // the skin gives a tab index first, lowest first, then the rest in
    // reading order (rows top to bottom, each left to right).
    std::vector<std::shared_ptr<TSkinObject>> TabOrder() const;

    // The window's status line for readers (SkinStatusView); empty: none.
    // It outlives a new skin.
    const QString& StatusText() const { return m_statusText; }
    void SetStatusText(const QString& text);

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
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Every button and slider, hidden ones too, in Tab's order: a focused
    // object the program hid still has its place to step on from.
    std::vector<std::shared_ptr<TSkinObject>> KeyboardObjects() const;
    // The visible object after (or before) the focused one; null past the end.
    std::shared_ptr<TSkinObject> Neighbour(bool next) const;
    void PressFocused(const std::shared_ptr<TSkinObject>& object);
    bool MoveSlider(const std::shared_ptr<TSkinSliderObject>& slider, int key);
    void SetKeyboardInUse(bool inUse);
    std::shared_ptr<TSkinObject> MarkedObject() const;
    void RepaintMark(const std::shared_ptr<TSkinObject>& object);
    void PaintFocusMark(QPainter& painter, const TSkinObject& object) const;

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
    bool m_keyboardInUse = false; // since the last mouse press
    std::weak_ptr<TSkinObject> m_pressed;
    std::shared_ptr<TSkinSliderObject> m_slider; // being dragged
    bool m_pressedBackground = false;
    WindowDrag m_drag;
    QPixmap m_background; // rendered at the target's pixel ratio, redone when it changes
    qreal m_backgroundRatio = 0;
    QSize m_backgroundSize;
    QColor m_backgroundColor;
    QString m_statusText;
};
