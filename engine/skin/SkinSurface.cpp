// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinSurface.h"

#include "engine/skin/SkinAccessible.h"
#include "engine/skin/TSkinButtonObject.h"
#include "engine/skin/TSkinSliderObject.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <algorithm>

// The surface starts at the window's full size. The event filter installed below keeps that size
// in step with later resizes of the window.
SkinSurface::SkinSurface(QWidget* window) : QWidget(window), m_window(window)
{
    SkinAccessible::Install();
    setObjectName(QStringLiteral("vorelSkinSurface"));
    // Without tracking, move events would come only while a button is held, and hover and
    // MouseMove need every move.
    setMouseTracking(true);
    setGeometry(window->rect());
    // It paints every pixel itself, its window's colour where the skin has
    // none, so Qt need not fill the window first on each repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the objects; a click does not take the focus from a field
    // of the window.
    setFocusPolicy(Qt::TabFocus);
    // Lowering it keeps the window's own child widgets above the skin, so they stay visible and
    // take their clicks first.
    lower();
    window->installEventFilter(this);
}

// Every piece of press, hover, slider and drag state that points at the old objects is cleared
// below, so no interaction carries over into the new skin. The definition is kept only by address,
// so it must stay alive while this surface paints.
void SkinSurface::Apply(std::shared_ptr<const SkinDocument> document, const SkinWindowDef& definition)
{
    m_document = std::move(document);
    m_definition = &definition;
    std::vector<std::shared_ptr<TSkinObject>> children;
    children.reserve(definition.objects.size());
    for (const SkinObjectDef& def : definition.objects) {
        // Buttons and sliders get their own classes; every other kind of object becomes a plain
        // TSkinObject.
        switch (def.kind) {
        case SkinObjectKind::Button:
            children.push_back(std::make_shared<TSkinButtonObject>(m_document, def, this));
            break;
        case SkinObjectKind::Slider:
            children.push_back(std::make_shared<TSkinSliderObject>(m_document, def, this));
            break;
        default: children.push_back(std::make_shared<TSkinObject>(m_document, def, this)); break;
        }
    }
    m_windowObject = std::make_shared<TSkinWindowObject>(definition.name, m_window, std::move(children));
    m_hover.reset();
    // Read before the reset, so FocusedObjectChanged is emitted only when a focused object is
    // actually dropped.
    const bool hadFocus = !m_focused.expired();
    m_focused.reset();
    m_pressed.reset();
    m_pressedBackground = false;
    m_slider.reset();
    m_drag.End();
    m_background = {};
    // No real pixel ratio is 0, so the next Background call is certain to render again even if
    // size and colour still match.
    m_backgroundRatio = 0;
    setGeometry(m_window->rect());
    lower();
    unsetCursor();
    update();
    if (hadFocus)
        emit FocusedObjectChanged();
    SkinAccessible::ObjectsRebuilt(this);
}

bool SkinSurface::eventFilter(QObject* watched, QEvent* event)
{
    // The base call's result is returned, so the resize still reaches the window.
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
}

bool SkinSurface::event(QEvent* event)
{
    // Returning true consumes every tooltip request. Over the background, or over an object
    // without a tooltip, any tip already showing is hidden. Passing the object's rect makes the
    // tip go away once the pointer leaves that object.
    if (event->type() == QEvent::ToolTip && m_windowObject) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto object = m_windowObject->ObjectAt(help->pos());
        if (object && !object->Tooltip().isEmpty())
            QToolTip::showText(help->globalPos(), object->Tooltip(), this, object->Rect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

const QPixmap& SkinSurface::Background(qreal ratio)
{
    // Keyed by what it was made for: at fractional ratios the bitmap's own
    // size does not divide back to the widget's.
    const QColor color = palette().color(QPalette::Window);
    // For example, at ratio 1.5 a 101x51 widget gets a bitmap of (151.5, 76.5) rounded to 152x77.
    // 152 / 1.5 is about 101.33, so size and ratio are kept apart.
    if (m_backgroundRatio != ratio || m_backgroundSize != size() || m_backgroundColor != color) {
        m_backgroundRatio = ratio;
        m_backgroundSize = size();
        m_backgroundColor = color;
        QSvgRenderer* renderer = m_definition ? m_document->Image(m_definition->background) : nullptr;
        // With no definition, or no image under the background's name, the cached bitmap is null,
        // and paintEvent falls back to filling with the palette colour.
        if (!renderer) {
            m_background = {};
            return m_background;
        }
        // Rendered from vectors at the device's own resolution, so it stays
        // sharp at any scale; cached because the display texts repaint on
        // every timer tick.
        m_background = QPixmap((QSizeF(size()) * ratio).toSize());
        m_background.setDevicePixelRatio(ratio);
        // The window colour goes in first so that transparent parts of the image show it. This
        // keeps the bitmap opaque, as WA_OpaquePaintEvent requires.
        m_background.fill(color);
        QPainter painter(&m_background);
        painter.setRenderHint(QPainter::Antialiasing);
        // The target is given in logical units; the pixmap's device ratio scales the drawing up to
        // its full pixel count.
        renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(size())));
    }
    return m_background;
}

void SkinSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (!m_windowObject) {
        painter.fillRect(event->rect(), palette().window());
        return;
    }
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRegion(event->region());
    // The target's own ratio: a screen, or an image rendered at any scale.
    const QPaintDevice* target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    // When the widget is rendered into an image at 2x, the background is drawn at 2 rather than at
    // the screen's ratio.
    const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
    if (const QPixmap& background = Background(ratio); !background.isNull())
        painter.drawPixmap(0, 0, background);
    else
        painter.fillRect(event->rect(), palette().window());
    // Objects are painted in Children order, so later ones lie on top. Each rect is widened by a
    // pixel on every side so that an antialiased edge touching the dirty region is redrawn too.
    for (const auto& object : m_windowObject->Children()) {
        if (object->IsVisible() && event->region().intersects(object->Rect().adjusted(-1, -1, 1, 1)))
            object->Paint(painter);
    }
    // The mark is painted last, above every object.
    if (const auto marked = MarkedObject()) {
        const int reach = kFocusMarkReach;
        if (event->region().intersects(marked->Rect().adjusted(-reach, -reach, reach, reach)))
            PaintFocusMark(painter, *marked);
    }
}

SkinObjectRef SkinSurface::SourceFor(const std::shared_ptr<TSkinObject>& object) const
{
    // A null object stands for the window itself, so events off every object still name a source.
    return object ? SkinObjectRef(object) : SkinObjectRef(m_windowObject);
}

void SkinSurface::SetHover(const std::shared_ptr<TSkinObject>& object)
{
    const auto previous = m_hover.lock();
    // Returning early for the same object means SetHovered is not called again on each move within
    // it.
    if (previous == object)
        return;
    if (previous)
        previous->SetHovered(false);
    m_hover = object;
    if (object)
        object->SetHovered(true);
    if (object && object->IsInteractive())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SkinSurface::mousePressEvent(QMouseEvent* event)
{
    if (!m_windowObject)
        return QWidget::mousePressEvent(event);
    // The focus mark is for keyboard users only.
    SetKeyboardInUse(false);
    const QPoint pos = event->position().toPoint();
    const auto object = m_windowObject->ObjectAt(pos);
    if (event->button() == Qt::LeftButton) {
        // The background flag lets a release on the background count as a click on the window.
        m_pressed = object;
        m_pressedBackground = !object;
        SetHover(object);
        if (object)
            object->SetPressed(true);
        // The slider's knob jumps to the pressed place, and the following moves go to the slider.
        // Any other left press drags the window when it lands on the background or on an object
        // whose definition has drag set.
        if (auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(object)) {
            m_slider = slider;
            slider->SetPosition(slider->PositionAt(pos));
        } else if ((!object || object->Def().drag) && m_window) {
            m_drag.Begin(m_window, event->globalPosition().toPoint());
        }
    }
    emit MouseDown(SourceFor(object), event->button(), pos.x(), pos.y());
}

void SkinSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_windowObject)
        return QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    // While a slider is held, every move is reported from the slider wherever the pointer is, and
    // hover stays unchanged.
    if (m_slider) {
        m_slider->SetPosition(m_slider->PositionAt(pos));
        emit MouseMove(m_slider, pos.x(), pos.y());
        return;
    }
    if (m_drag.IsActive() && (event->buttons() & Qt::LeftButton)
        && m_drag.Follow(event->globalPosition().toPoint()) == WindowDrag::Step::HandedToCompositor) {
        // The compositor holds the pointer now and the release may never
        // come here: the press ends without a click.
        if (const auto pressed = m_pressed.lock())
            pressed->SetPressed(false);
        m_pressed.reset();
        m_pressedBackground = false;
    }
    const auto object = m_windowObject->ObjectAt(pos);
    SetHover(object);
    emit MouseMove(SourceFor(object), pos.x(), pos.y());
}

void SkinSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_windowObject)
        return QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const auto object = m_windowObject->ObjectAt(pos);
    SkinObjectRef source = SourceFor(object);
    bool clicked = false;
    if (event->button() == Qt::LeftButton) {
        const auto pressed = m_pressed.lock();
        if (m_slider) {
            m_slider->SetPosition(m_slider->PositionAt(pos));
            source = m_slider;
        }
        // A click needs the release over the same object that was pressed, or a background press
        // released over the background. For example, pressing button A and releasing over button B
        // gives MouseUp from B but no Click.
        clicked = pressed ? pressed == object : (m_pressedBackground && !object);
        if (pressed)
            pressed->SetPressed(false);
        m_pressed.reset();
        m_pressedBackground = false;
        m_slider.reset();
        m_drag.End();
        SetHover(object);
    }
    // A handler may close or re-skin the window: nothing of this may be
    // touched once it is gone.
    const QPointer<SkinSurface> alive(this);
    emit MouseUp(source, event->button(), pos.x(), pos.y());
    // The Click handler may destroy the surface as well, hence the second check below.
    if (!clicked || !alive)
        return;
    emit Click(SourceFor(object));
    if (alive && object)
        EngineAction(object->Name());
}

void SkinSurface::leaveEvent(QEvent* event)
{
    // Clears the hover state and resets the pointing cursor once the pointer leaves.
    SetHover(nullptr);
    QWidget::leaveEvent(event);
}

void SkinSurface::EngineAction(const QString& name)
{
    // m_window is a QPointer, so this stops once the window has been deleted.
    if (!m_window)
        return;
    if (name == u"min")
        m_window->showMinimized();
    else if (name == u"close")
        m_window->close();
}
