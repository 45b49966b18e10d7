// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinSurface.h"

#include "engine/skin/SkinAccessible.h"
#include "engine/skin/TSkinButtonObject.h"
#include "engine/skin/TSkinSliderObject.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <tuple>

namespace {

// The mark's colour where the window's palette gives no highlight: the
// default skin's.
const QColor kFocusMarkColour(0x1f, 0x8f, 0x7a);

} // namespace

SkinSurface::SkinSurface(QWidget* window) : QWidget(window), m_window(window)
{
    SkinAccessible::Install();
    setObjectName(QStringLiteral("vorelSkinSurface"));
    setMouseTracking(true);
    setGeometry(window->rect());
    // It paints every pixel itself, its window's colour where the skin has
    // none, so Qt need not fill the window first on each repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab reaches the objects; a click does not take the focus from a field
    // of the window.
    setFocusPolicy(Qt::TabFocus);
    lower();
    window->installEventFilter(this);
}

void SkinSurface::Apply(std::shared_ptr<const SkinDocument> document, const SkinWindowDef& definition)
{
    m_document = std::move(document);
    m_definition = &definition;
    std::vector<std::shared_ptr<TSkinObject>> children;
    children.reserve(definition.objects.size());
    for (const SkinObjectDef& def : definition.objects) {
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
    const bool hadFocus = !m_focused.expired();
    m_focused.reset();
    m_pressed.reset();
    m_pressedBackground = false;
    m_slider.reset();
    m_drag.End();
    m_background = {};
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
    if (watched == m_window && event->type() == QEvent::Resize)
        setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
}

bool SkinSurface::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_windowObject) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto object = m_windowObject->ObjectAt(help->pos());
        if (object && !object->Def().tooltip.isEmpty())
            QToolTip::showText(help->globalPos(), object->Def().tooltip, this, object->Rect());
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
    if (m_backgroundRatio != ratio || m_backgroundSize != size() || m_backgroundColor != color) {
        m_backgroundRatio = ratio;
        m_backgroundSize = size();
        m_backgroundColor = color;
        QSvgRenderer* renderer = m_definition ? m_document->Image(m_definition->background) : nullptr;
        if (!renderer) {
            m_background = {};
            return m_background;
        }
        // Rendered from vectors at the device's own resolution, so it stays
        // sharp at any scale; cached because the display texts repaint on
        // every timer tick.
        m_background = QPixmap((QSizeF(size()) * ratio).toSize());
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(color);
        QPainter painter(&m_background);
        painter.setRenderHint(QPainter::Antialiasing);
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
    const qreal ratio = target ? target->devicePixelRatioF() : devicePixelRatioF();
    if (const QPixmap& background = Background(ratio); !background.isNull())
        painter.drawPixmap(0, 0, background);
    else
        painter.fillRect(event->rect(), palette().window());
    for (const auto& object : m_windowObject->Children()) {
        if (object->IsVisible() && event->region().intersects(object->Rect().adjusted(-1, -1, 1, 1)))
            object->Paint(painter);
    }
    if (const auto marked = MarkedObject()) {
        const int reach = kFocusMarkReach;
        if (event->region().intersects(marked->Rect().adjusted(-reach, -reach, reach, reach)))
            PaintFocusMark(painter, *marked);
    }
}

void SkinSurface::PaintFocusMark(QPainter& painter, const TSkinObject& object) const
{
    const std::optional<QPalette>& palette = m_definition->palette;
    const QColor colour = palette && palette->isBrushSet(QPalette::Active, QPalette::Highlight)
        ? palette->color(QPalette::Active, QPalette::Highlight)
        : kFocusMarkColour;
    // Two pixels wide just outside the bounds, on whole pixels so that it is
    // crisp at 1x and 2x, with its corners rounded like the skin's faces.
    const QRectF ring = QRectF(object.Rect()).adjusted(-1, -1, 1, 1);
    const qreal radius = std::min({4.0, ring.width() / 2, ring.height() / 2});
    painter.save();
    painter.setPen(QPen(colour, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(ring, radius, radius);
    painter.restore();
}

SkinObjectRef SkinSurface::SourceFor(const std::shared_ptr<TSkinObject>& object) const
{
    return object ? SkinObjectRef(object) : SkinObjectRef(m_windowObject);
}

void SkinSurface::SetHover(const std::shared_ptr<TSkinObject>& object)
{
    const auto previous = m_hover.lock();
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
        m_pressed = object;
        m_pressedBackground = !object;
        SetHover(object);
        if (object)
            object->SetPressed(true);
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
    if (!clicked || !alive)
        return;
    emit Click(SourceFor(object));
    if (alive && object)
        EngineAction(object->Name());
}

bool SkinSurface::TakesUserAction(const std::shared_ptr<TSkinObject>& object) const
{
    if (!object || !m_windowObject || !object->IsVisible() || m_slider || !m_pressed.expired() || m_pressedBackground)
        return false;
    const auto& children = m_windowObject->Children();
    return std::find(children.begin(), children.end(), object) != children.end();
}

void SkinSurface::PressObject(const std::shared_ptr<TSkinObject>& object)
{
    if (!TakesUserAction(object))
        return;
    const QPoint pos = object->Rect().center();
    const QPointer<SkinSurface> alive(this);
    emit MouseDown(object, Qt::LeftButton, pos.x(), pos.y());
    if (!alive)
        return;
    emit MouseUp(object, Qt::LeftButton, pos.x(), pos.y());
    if (!alive)
        return;
    emit Click(object);
    if (alive)
        EngineAction(object->Name());
}

void SkinSurface::SetSliderValue(const std::shared_ptr<TSkinSliderObject>& slider, int value)
{
    if (!TakesUserAction(slider))
        return;
    const QPointer<SkinSurface> alive(this);
    QPoint pos = slider->KnobRect().center();
    emit MouseDown(slider, Qt::LeftButton, pos.x(), pos.y());
    if (!alive)
        return;
    slider->SetPosition(value);
    pos = slider->KnobRect().center();
    emit MouseUp(slider, Qt::LeftButton, pos.x(), pos.y());
}

std::shared_ptr<TSkinObject> SkinSurface::FocusedObject() const
{
    auto object = m_focused.lock();
    return object && object->IsVisible() ? object : nullptr;
}

void SkinSurface::SetFocusedObject(const std::shared_ptr<TSkinObject>& object)
{
    const auto previous = m_focused.lock();
    const bool belongs = object && m_windowObject
        && std::find(m_windowObject->Children().begin(), m_windowObject->Children().end(), object)
            != m_windowObject->Children().end();
    const auto next = belongs ? object : nullptr;
    if (previous == next)
        return;
    RepaintMark(previous);
    m_focused = next;
    RepaintMark(next);
    emit FocusedObjectChanged();
}

std::vector<std::shared_ptr<TSkinObject>> SkinSurface::KeyboardObjects() const
{
    std::vector<std::shared_ptr<TSkinObject>> objects;
    if (!m_windowObject)
        return objects;
    for (const auto& object : m_windowObject->Children()) {
        if (object->IsInteractive())
            objects.push_back(object);
    }
    // Rows: the topmost object left starts one, and every object whose
    // middle lies within that object's height joins it, so that a bigger key
    // standing a little higher than its neighbours reads among them.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const auto& a, const auto& b) { return a->Rect().top() < b->Rect().top(); });
    std::map<const TSkinObject*, int> row;
    int rowBottom = 0;
    int rows = 0;
    for (const auto& object : objects) {
        const QRect r = object->Rect();
        if (rows == 0 || r.center().y() > rowBottom) {
            ++rows;
            rowBottom = r.bottom();
        }
        row[object.get()] = rows;
    }
    const auto key = [&row](const std::shared_ptr<TSkinObject>& object) {
        const int index = object->Def().tabIndex;
        // Those the skin gives an index come first, lowest first.
        return std::make_tuple(index > 0 ? 0 : 1, index, row.at(object.get()), object->Rect().left());
    };
    std::stable_sort(objects.begin(), objects.end(), [&key](const auto& a, const auto& b) { return key(a) < key(b); });
    return objects;
}

std::vector<std::shared_ptr<TSkinObject>> SkinSurface::TabOrder() const
{
    std::vector<std::shared_ptr<TSkinObject>> objects = KeyboardObjects();
    std::erase_if(objects, [](const auto& object) { return !object->IsVisible(); });
    return objects;
}

std::shared_ptr<TSkinObject> SkinSurface::Neighbour(bool next) const
{
    const auto objects = KeyboardObjects();
    const auto current = std::find(objects.begin(), objects.end(), m_focused.lock());
    const auto visible = [](const auto& object) { return object->IsVisible(); };
    if (next) {
        const auto from = current == objects.end() ? objects.begin() : current + 1;
        const auto found = std::find_if(from, objects.end(), visible);
        return found == objects.end() ? nullptr : *found;
    }
    const auto before = std::make_reverse_iterator(current);
    const auto found = std::find_if(before, objects.rend(), visible);
    return found == objects.rend() ? nullptr : *found;
}

bool SkinSurface::focusNextPrevChild(bool next)
{
    if (!hasFocus())
        return QWidget::focusNextPrevChild(next);
    SetKeyboardInUse(true);
    if (const auto object = Neighbour(next)) {
        SetFocusedObject(object);
        return true;
    }
    // Past the last object the window's next control takes the focus (and
    // our focus-out lets go of the object); with none, round again.
    if (QWidget::focusNextPrevChild(next) && !hasFocus())
        return true;
    const auto objects = TabOrder();
    SetFocusedObject(objects.empty() ? nullptr : next ? objects.front() : objects.back());
    return true;
}

// Not QWidget's: it repaints the whole window, where only the mark changes.
void SkinSurface::focusInEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        SetKeyboardInUse(true);
        const auto objects = TabOrder();
        if (!objects.empty())
            SetFocusedObject(event->reason() == Qt::TabFocusReason ? objects.front() : objects.back());
    }
    // Back from another window, the object keeps the focus it had.
    RepaintMark(FocusedObject());
}

void SkinSurface::focusOutEvent(QFocusEvent* event)
{
    // Another window or a popup takes the keyboard for a while; another
    // control of this window takes it over.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        SetFocusedObject(nullptr);
    RepaintMark(m_focused.lock());
}

void SkinSurface::keyPressEvent(QKeyEvent* event)
{
    const auto object = FocusedObject();
    if (!object)
        return QWidget::keyPressEvent(event);
    SetKeyboardInUse(true);
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(object);
    if (plain && slider && MoveSlider(slider, event->key()))
        return;
    const int key = event->key();
    if (plain && !slider && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // A held key presses once.
        if (!event->isAutoRepeat())
            PressFocused(object);
        return;
    }
    QWidget::keyPressEvent(event);
}

void SkinSurface::PressFocused(const std::shared_ptr<TSkinObject>& object)
{
    const QPointer<SkinSurface> alive(this);
    PressObject(object);
    if (!alive || object->IsVisible() || !m_windowObject)
        return;
    // The program shows a switch's other state at its place (sound on and
    // off): the focus stays there.
    for (const auto& other : m_windowObject->Children()) {
        if (other != object && other->IsInteractive() && other->IsVisible() && other->Rect() == object->Rect()) {
            SetFocusedObject(other);
            return;
        }
    }
}

bool SkinSurface::MoveSlider(const std::shared_ptr<TSkinSliderObject>& slider, int key)
{
    const SkinObjectDef& def = slider->Def();
    // Wide enough for any range a skin may give.
    const qint64 range = qint64(def.maximum) - def.minimum;
    const qint64 step = std::max<qint64>(1, range / 20);
    const qint64 page = std::max<qint64>(1, range / 5);
    const qint64 position = slider->GetPosition();
    qint64 value = position;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Up: value = position + step; break;
    case Qt::Key_Left:
    case Qt::Key_Down: value = position - step; break;
    case Qt::Key_PageUp: value = position + page; break;
    case Qt::Key_PageDown: value = position - page; break;
    case Qt::Key_Home: value = def.minimum; break;
    case Qt::Key_End: value = def.maximum; break;
    default: return false;
    }
    SetSliderValue(slider, int(std::clamp<qint64>(value, def.minimum, def.maximum)));
    return true;
}

void SkinSurface::SetKeyboardInUse(bool inUse)
{
    if (inUse == m_keyboardInUse)
        return;
    m_keyboardInUse = inUse;
    RepaintMark(m_focused.lock());
}

std::shared_ptr<TSkinObject> SkinSurface::MarkedObject() const
{
    return m_keyboardInUse && hasFocus() ? FocusedObject() : nullptr;
}

void SkinSurface::RepaintMark(const std::shared_ptr<TSkinObject>& object)
{
    if (object)
        update(object->Rect().adjusted(-kFocusMarkReach, -kFocusMarkReach, kFocusMarkReach, kFocusMarkReach));
}

void SkinSurface::leaveEvent(QEvent* event)
{
    SetHover(nullptr);
    QWidget::leaveEvent(event);
}

void SkinSurface::EngineAction(const QString& name)
{
    if (!m_window)
        return;
    if (name == u"min")
        m_window->showMinimized();
    else if (name == u"close")
        m_window->close();
}
