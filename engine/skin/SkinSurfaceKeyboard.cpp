// SPDX-License-Identifier: GPL-3.0-or-later
// The skin surface's keyboard: the focus among its objects, the keys that
// press and move them, the focus mark, and the presses and slider values
// the keyboard and assistive clients give, run as the mouse runs them.
#include "engine/skin/SkinSurface.h"

#include "engine/skin/ReadingOrder.h"
#include "engine/skin/SkinAccessible.h"
#include "engine/skin/TSkinSliderObject.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// The mark's colour where the window's palette gives no highlight: the
// default skin's.
const QColor kFocusMarkColour(0x1f, 0x8f, 0x7a);

} // namespace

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

bool SkinSurface::TakesUserAction(const std::shared_ptr<TSkinObject>& object) const
{
    if (!object || !m_windowObject || !object->IsVisible() || m_slider || !m_pressed.expired() || m_pressedBackground)
        return false;
    // A closed or hidden window's keys are not there to press, and while a
    // modal box waits for its answer only the box takes presses.
    const QWidget* shown = window();
    const QWidget* modal = QApplication::activeModalWidget();
    if (!shown->isVisible() || (modal && modal != shown))
        return false;
    const auto& children = m_windowObject->Children();
    return std::find(children.begin(), children.end(), object) != children.end();
}

void SkinSurface::SetStatusText(const QString& text)
{
    if (text == m_statusText)
        return;
    const QString old = std::exchange(m_statusText, text);
    SkinAccessible::StatusChanged(this, old);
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
    objects = InReadingOrder(std::move(objects));
    // Those the skin gives an index come first, lowest first; the rest keep
    // their reading order.
    std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) {
        const int x = a->Def().tabIndex, y = b->Def().tabIndex;
        return std::make_tuple(x > 0 ? 0 : 1, x) < std::make_tuple(y > 0 ? 0 : 1, y);
    });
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
