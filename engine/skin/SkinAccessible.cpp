// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/SkinAccessible.h"

#include "engine/DialogWindow.h"
#include "engine/skin/ReadingOrder.h"
#include "engine/skin/SkinSurface.h"
#include "engine/skin/TNCTAmpBar2.h"
#include "engine/skin/TSkinButtonObject.h"
#include "engine/skin/TSkinSliderObject.h"
#include "engine/skin/TSkinWindowObject.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

QStringList& ClickCommands()
{
    static QStringList names;
    return names;
}

SkinAccessible::Client& TheClient()
{
    static SkinAccessible::Client client;
    return client;
}

QAccessible::Role RoleOf(const TSkinObject& object)
{
    if (object.Def().kind == SkinObjectKind::Slider)
        return QAccessible::Slider;
    if (SkinAccessible::IsClickable(object))
        return QAccessible::PushButton;
    if (object.Def().kind == SkinObjectKind::Text)
        return QAccessible::StaticText;
    return QAccessible::Graphic;
}

bool IsExposed(const TSkinObject& object)
{
    return object.Def().kind == SkinObjectKind::Slider || SkinAccessible::IsClickable(object)
        || !SkinAccessible::NameOf(object).isEmpty();
}

// A read-only text, as a label's or a status line's: its whole is all
// there is, with no selection, caret or attributes.
class ReadOnlyText : public QAccessibleTextInterface {
public:
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = WholeText();
        startOffset = std::clamp(startOffset, 0, int(whole.size()));
        endOffset = std::clamp(endOffset, startOffset, int(whole.size()));
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(WholeText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

protected:
    virtual QString WholeText() const = 0;
};

// A part of a surface a client sees, with no parts of its own: a skin
// object, or the status line.
class SurfacePart : public QAccessibleInterface {
public:
    explicit SurfacePart(SkinSurface* surface) : m_surface(surface) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_surface ? m_surface->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_surface ? QAccessible::queryAccessibleInterface(m_surface.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

protected:
    QPointer<SkinSurface> m_surface;
};

// One skin object as a client sees it. It stands for the object only while
// the object belongs to its surface's current skin; after the skin is
// applied again it is invalid, and the surface makes new ones.
class ObjectAccessible : public SurfacePart,
                         public QAccessibleActionInterface,
                         public QAccessibleValueInterface,
                         public ReadOnlyText {
public:
    ObjectAccessible(SkinSurface* surface, std::weak_ptr<TSkinWindowObject> window,
                     const std::shared_ptr<TSkinObject>& object)
        : SurfacePart(surface), m_window(std::move(window)), m_object(object), m_role(RoleOf(*object))
    {
    }

    bool isValid() const override { return Object() != nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        const auto object = Object();
        if (!object)
            return {};
        const QString name = SkinAccessible::NameOf(*object);
        switch (kind) {
        case QAccessible::Name: return name;
        case QAccessible::Description:
            if (const auto* key = dynamic_cast<const TSkinButtonObject*>(object.get());
                key && !key->StateDescription().isEmpty())
                return key->StateDescription();
            return object->Tooltip() != name ? object->Tooltip() : QString();
        case QAccessible::Value:
            if (m_role == QAccessible::StaticText)
                return object->GetText();
            if (const auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(object))
                return QString::number(slider->GetPosition());
            return {};
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        const auto object = Object();
        if (!object)
            return {};
        const QRect area = object->Rect();
        return QRect(m_surface->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override { return m_role; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const auto object = Object();
        if (!object) {
            state.invalid = true;
            return state;
        }
        state.invisible = !object->IsVisible() || !m_surface->isVisible();
        state.offscreen = state.invisible;
        state.focusable = object->IsInteractive();
        state.focused = state.focusable && m_surface->FocusedObject() == object;
        state.pressed = object->IsPressed();
        // A key that stands for a state is a toggle: checked, and held
        // down as such a key shows, while the state lasts.
        if (const auto* key = dynamic_cast<const TSkinButtonObject*>(object.get()); key && key->Checked()) {
            state.checkable = true;
            state.checked = *key->Checked();
            state.pressed = state.pressed || state.checked;
        }
        state.readOnly = m_role == QAccessible::StaticText;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ActionInterface:
            return m_role == QAccessible::PushButton ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
        case QAccessible::ValueInterface:
            return m_role == QAccessible::Slider ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
        case QAccessible::TextInterface:
            return m_role == QAccessible::StaticText ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
        default: return nullptr;
        }
    }

    // The press runs from the event loop, as a button's own animated click
    // does: the client's call returns at once, even when the click opens a
    // modal box, and nothing here is touched should the click re-skin the
    // window.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !m_surface)
            return;
        QMetaObject::invokeMethod(
            m_surface.data(),
            [surface = m_surface, object = m_object] {
                if (const auto pressed = object.lock(); pressed && surface)
                    surface->PressObject(pressed);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QVariant currentValue() const override
    {
        const auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(Object());
        return slider ? QVariant(slider->GetPosition()) : QVariant();
    }
    // As a mouse release at that place, from the event loop (see doAction).
    void setCurrentValue(const QVariant& value) override
    {
        const auto slider = std::dynamic_pointer_cast<TSkinSliderObject>(Object());
        bool ok = false;
        const double wanted = value.toDouble(&ok);
        if (!slider || !ok || std::isnan(wanted))
            return;
        const SkinObjectDef& def = slider->Def();
        const int position = int(std::lround(std::clamp(wanted, double(def.minimum), double(def.maximum))));
        QMetaObject::invokeMethod(
            m_surface.data(),
            [surface = m_surface, weak = std::weak_ptr<TSkinSliderObject>(slider), position] {
                if (const auto target = weak.lock(); target && surface)
                    surface->SetSliderValue(target, position);
            },
            Qt::QueuedConnection);
    }
    QVariant maximumValue() const override { return Def() ? QVariant(Def()->maximum) : QVariant(); }
    QVariant minimumValue() const override { return Def() ? QVariant(Def()->minimum) : QVariant(); }
    // A twentieth of the range, as the keyboard's arrow keys step.
    QVariant minimumStepSize() const override
    {
        return Def() ? QVariant(std::max(1, (Def()->maximum - Def()->minimum) / 20)) : QVariant();
    }

private:
    std::shared_ptr<TSkinObject> Object() const
    {
        const auto window = m_window.lock();
        if (!m_surface || !window || m_surface->WindowObject() != window)
            return nullptr;
        return m_object.lock();
    }
    const SkinObjectDef* Def() const
    {
        const auto object = Object();
        return object ? &object->Def() : nullptr;
    }
    // A label's text.
    QString WholeText() const override
    {
        const auto object = Object();
        return object ? object->GetText() : QString();
    }

    std::weak_ptr<TSkinWindowObject> m_window;
    std::weak_ptr<TSkinObject> m_object;
    QAccessible::Role m_role;
};

// A surface's status line: a status bar named "Status" whose text is the
// status, there while the status is not empty.
class StatusAccessible : public SurfacePart, public ReadOnlyText {
public:
    explicit StatusAccessible(SkinSurface* surface) : SurfacePart(surface) {}

    bool isValid() const override { return m_surface; }
    QString text(QAccessible::Text kind) const override
    {
        switch (kind) {
        case QAccessible::Name: return QStringLiteral("Status");
        case QAccessible::Value: return WholeText();
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        return m_surface ? QRect(m_surface->mapToGlobal(QPoint(0, 0)), m_surface->size()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_surface || !m_surface->isVisible() || m_surface->StatusText().isEmpty();
        state.readOnly = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

protected:
    QString WholeText() const override { return m_surface ? m_surface->StatusText() : QString(); }
};

class SurfaceWatcher;

// The engine's surface: a container whose children are its skin objects,
// and its status line last while it has one.
class SurfaceAccessible : public QAccessibleWidget {
public:
    explicit SurfaceAccessible(SkinSurface* surface);
    ~SurfaceAccessible() override;

    int childCount() const override
    {
        Sync();
        return int(m_ids.size()) + (HasStatus() ? 1 : 0);
    }
    QAccessibleInterface* child(int index) const override
    {
        Sync();
        if (index == int(m_ids.size()) && HasStatus())
            return StatusChild();
        return index >= 0 && index < int(m_ids.size()) ? QAccessible::accessibleInterface(m_ids[size_t(index)])
                                                       : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        Sync();
        for (size_t i = 0; i < m_ids.size(); ++i) {
            if (QAccessible::accessibleInterface(m_ids[i]) == child)
                return int(i);
        }
        if (HasStatus() && child == StatusChild())
            return int(m_ids.size());
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto window = Surface()->WindowObject();
        const auto object = window ? window->ObjectAt(Surface()->mapFromGlobal(QPoint(x, y))) : nullptr;
        return object ? ChildFor(*object) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const auto focused = Surface()->FocusedObject();
        QAccessibleInterface* child = focused ? ChildFor(*focused) : nullptr;
        return child ? child : QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* ChildFor(const TSkinObject& object) const
    {
        Sync();
        const auto found = std::find(m_objects.begin(), m_objects.end(), &object);
        return found == m_objects.end() ? nullptr
                                        : QAccessible::accessibleInterface(m_ids[size_t(found - m_objects.begin())]);
    }

    // Made once, when first asked for, and kept for the surface's life.
    QAccessibleInterface* StatusChild() const
    {
        if (!m_statusId)
            // Qt's registry owns what it is given.
            m_statusId = QAccessible::registerAccessibleInterface(new StatusAccessible(Surface()));
        return QAccessible::accessibleInterface(m_statusId);
    }

private:
    SkinSurface* Surface() const { return static_cast<SkinSurface*>(widget()); }
    bool HasStatus() const { return !Surface()->StatusText().isEmpty(); }

    // Children are made for the skin the surface shows, once; a new skin
    // drops them and makes its own.
    void Sync() const
    {
        const auto window = Surface()->WindowObject();
        if (window == m_builtFor.lock())
            return;
        DropChildren();
        m_builtFor = window;
        if (!window)
            return;
        std::vector<std::shared_ptr<TSkinObject>> exposed;
        for (const auto& object : window->Children()) {
            if (IsExposed(*object))
                exposed.push_back(object);
        }
        for (const auto& object : InReadingOrder(std::move(exposed))) {
            // Qt's registry owns what it is given and deletes it on request.
            m_ids.push_back(QAccessible::registerAccessibleInterface(new ObjectAccessible(Surface(), window, object)));
            m_objects.push_back(object.get());
        }
    }
    void DropChildren() const
    {
        for (const QAccessible::Id id : m_ids)
            QAccessible::deleteAccessibleInterface(id);
        m_ids.clear();
        m_objects.clear();
    }

    mutable std::weak_ptr<TSkinWindowObject> m_builtFor;
    mutable std::vector<QAccessible::Id> m_ids;        // in reading order
    mutable std::vector<const TSkinObject*> m_objects; // whom each id stands for
    mutable QAccessible::Id m_statusId = 0;
    std::unique_ptr<SurfaceWatcher> m_watcher;
};

SurfaceAccessible* SurfaceInterface(SkinSurface* surface)
{
    return surface ? dynamic_cast<SurfaceAccessible*>(QAccessible::queryAccessibleInterface(surface)) : nullptr;
}

// The object a listening client hears about, or null (no client, an object
// of an old skin, decoration).
QAccessibleInterface* ListenedChild(SkinSurface* surface, const TSkinObject& object)
{
    if (!surface || !SkinAccessible::IsListening())
        return nullptr;
    SurfaceAccessible* container = SurfaceInterface(surface);
    return container ? container->ChildFor(object) : nullptr;
}

// Tells a screen reader where the keyboard is: the surface's object, as it
// changes, and again once Qt has announced the surface itself taking the
// focus, so the reader ends on the object.
class SurfaceWatcher : public QObject {
public:
    explicit SurfaceWatcher(SkinSurface* surface) : m_surface(surface), m_watched(surface)
    {
        connect(surface, &SkinSurface::FocusedObjectChanged, this, [this] { AnnounceFocus(); });
        surface->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared by address: a surface being destroyed (no longer a
        // SkinSurface) still sends its focus-out here.
        if (event->type() == QEvent::FocusIn && watched == m_watched)
            QMetaObject::invokeMethod(
                this, [this] { AnnounceFocus(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    void AnnounceFocus() const
    {
        const auto focused = m_surface ? m_surface->FocusedObject() : nullptr;
        QAccessibleInterface* child = focused ? ListenedChild(m_surface, *focused) : nullptr;
        if (!child)
            return;
        QAccessibleEvent event(child, QAccessible::Focus);
        SkinAccessible::Announce(event);
    }

    QPointer<SkinSurface> m_surface;
    const QObject* m_watched;
};

SurfaceAccessible::SurfaceAccessible(SkinSurface* surface)
    : QAccessibleWidget(surface, QAccessible::Client), m_watcher(std::make_unique<SurfaceWatcher>(surface))
{
}

SurfaceAccessible::~SurfaceAccessible()
{
    DropChildren();
    if (m_statusId)
        QAccessible::deleteAccessibleInterface(m_statusId);
}

// A level bar: its value and range, read-only; the sound sets it. A lit
// clip mark is said in its description.
class LevelBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit LevelBarAccessible(TNCTAmpBar2* bar) : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(currentValue().toInt());
        if (kind == QAccessible::Description && Bar()->ClipLit()) {
            const QString own = QAccessibleWidget::text(kind);
            return own.isEmpty() ? QStringLiteral("Clipped") : own + QStringLiteral(", clipped");
        }
        return QAccessibleWidget::text(kind);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QVariant currentValue() const override
    {
        const TNCTAmpBar2::Style& style = Bar()->GetStyle();
        return std::clamp(Bar()->Value(), style.minimum, style.maximum);
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return Bar()->GetStyle().maximum; }
    QVariant minimumValue() const override { return Bar()->GetStyle().minimum; }
    QVariant minimumStepSize() const override { return 0; }

private:
    const TNCTAmpBar2* Bar() const { return static_cast<const TNCTAmpBar2*>(widget()); }
};

// A skinned window: a window, or a dialog when marked as one (asked each
// time, since a reader may have met the window before it was marked).
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
    QAccessible::Role role() const override
    {
        return widget()->property(kDialogWindowProperty).toBool() ? QAccessible::Dialog : QAccessible::Window;
    }
};

QAccessibleInterface* Factory(const QString& key, QObject* object)
{
    if (key == u"SkinSurface") {
        if (auto* surface = qobject_cast<SkinSurface*>(object))
            return new SurfaceAccessible(surface);
    } else if (key == u"TNCTAmpBar2") {
        if (auto* bar = qobject_cast<TNCTAmpBar2*>(object))
            return new LevelBarAccessible(bar);
    } else if (key == u"QWidget") {
        // Qt shows a plain widget as a filler even when it is a window of
        // its own, as the skinned windows are; readers announce a window
        // by its frame and title.
        auto* widget = qobject_cast<QWidget*>(object);
        if (widget && widget->isWindow() && widget->windowType() == Qt::Window)
            return new WindowAccessible(widget);
    }
    return nullptr;
}

} // namespace

void SkinAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void SkinAccessible::SetClient(Client client)
{
    TheClient() = std::move(client);
}

bool SkinAccessible::IsListening()
{
    const Client& client = TheClient();
    return client.listening ? client.listening() : QAccessible::isActive();
}

void SkinAccessible::Announce(QAccessibleEvent& event)
{
    const Client& client = TheClient();
    if (client.receive)
        client.receive(event);
    else
        QAccessible::updateAccessibility(&event);
}

void SkinAccessible::SetClickCommands(const QStringList& names)
{
    ClickCommands() = names;
}

bool SkinAccessible::IsClickable(const TSkinObject& object)
{
    if (object.Def().kind == SkinObjectKind::Slider)
        return false;
    const QString& name = object.Def().name;
    return object.IsInteractive() || name == u"min" || name == u"close" || ClickCommands().contains(name);
}

QString SkinAccessible::NameOf(const TSkinObject& object)
{
    const SkinObjectDef& def = object.Def();
    if (!def.accessibleName.isEmpty())
        return def.accessibleName;
    // A text object's text is what it shows, not what it is.
    if (def.kind == SkinObjectKind::Button && !object.GetText().isEmpty())
        return object.GetText();
    if (!object.Tooltip().isEmpty())
        return object.Tooltip();
    return IsClickable(object) ? def.name : QString();
}

void SkinAccessible::TextChanged(SkinSurface* surface, const TSkinObject& object, const QString& oldText)
{
    QAccessibleInterface* child = ListenedChild(surface, object);
    if (!child)
        return;
    if (child->role() == QAccessible::StaticText) {
        QAccessibleTextUpdateEvent event(child, 0, oldText, object.GetText());
        SkinAccessible::Announce(event);
    } else if ((object.Def().kind == SkinObjectKind::Button || object.Def().kind == SkinObjectKind::Picture)
               && object.Def().accessibleName.isEmpty()) {
        // A button is called by its label, a picture by its text.
        QAccessibleEvent event(child, QAccessible::NameChanged);
        SkinAccessible::Announce(event);
    }
}

void SkinAccessible::VisibilityChanged(SkinSurface* surface, const TSkinObject& object)
{
    QAccessibleInterface* child = ListenedChild(surface, object);
    if (!child)
        return;
    QAccessibleEvent shown(child, object.IsVisible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    SkinAccessible::Announce(shown);
    QAccessible::State changed;
    changed.invisible = true;
    QAccessibleStateChangeEvent state(child, changed);
    SkinAccessible::Announce(state);
}

void SkinAccessible::ValueChanged(SkinSurface* surface, const TSkinObject& object)
{
    QAccessibleInterface* child = ListenedChild(surface, object);
    if (!child || !child->valueInterface())
        return;
    QAccessibleValueChangeEvent event(child, child->valueInterface()->currentValue());
    SkinAccessible::Announce(event);
}

void SkinAccessible::StateChanged(SkinSurface* surface, const TSkinObject& object, QAccessible::State changed)
{
    if (QAccessibleInterface* child = ListenedChild(surface, object)) {
        QAccessibleStateChangeEvent event(child, changed);
        SkinAccessible::Announce(event);
    }
}

void SkinAccessible::DescriptionChanged(SkinSurface* surface, const TSkinObject& object)
{
    if (QAccessibleInterface* child = ListenedChild(surface, object)) {
        QAccessibleEvent event(child, QAccessible::DescriptionChanged);
        SkinAccessible::Announce(event);
    }
}

void SkinAccessible::StatusChanged(SkinSurface* surface, const QString& oldText)
{
    if (!surface || !IsListening())
        return;
    SurfaceAccessible* container = SurfaceInterface(surface);
    QAccessibleInterface* status = container ? container->StatusChild() : nullptr;
    if (!status)
        return;
    // A status line that appears is a new child to the reader first.
    if (oldText.isEmpty()) {
        QAccessibleEvent created(status, QAccessible::ObjectCreated);
        SkinAccessible::Announce(created);
    }
    QAccessibleTextUpdateEvent event(status, 0, oldText, surface->StatusText());
    SkinAccessible::Announce(event);
}

void SkinAccessible::ObjectsRebuilt(SkinSurface* surface)
{
    if (!surface || !IsListening())
        return;
    QAccessibleEvent event(surface, QAccessible::ObjectReorder);
    SkinAccessible::Announce(event);
}
