// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

// Bounds of a skin object in its window's client coordinates; right and
// bottom are exclusive, as the platform's rectangles are.
struct SkinRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const SkinRect&, const SkinRect&) = default;
};

// A named object of a skinned window. The views below are further interfaces
// of the same object, reached by QueryView (the engine's "interface query").
class ISkinObject {
public:
    virtual ~ISkinObject() = default;
    virtual QString Name() const = 0;
    // Empty when the window definition has no object of that name.
    virtual std::shared_ptr<ISkinObject> FindChild(const QString& name) const = 0;
};
using SkinObjectRef = std::shared_ptr<ISkinObject>;

class SkinControlView {
public:
    virtual ~SkinControlView() = default;
    virtual SkinRect GetBounds() const = 0;
    virtual void SetBounds(const SkinRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Redraw() = 0;
};

class SkinTextView {
public:
    virtual ~SkinTextView() = default;
    virtual QString GetText() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class SkinSliderView {
public:
    virtual ~SkinSliderView() = default;
    virtual int GetPosition() const = 0;
    virtual void SetPosition(int position) = 0;
};

class SkinButtonView {
public:
    virtual ~SkinButtonView() = default;
    // A key that stands for a state the program is in (the record key while
    // a recording is open): readers hear it checked or not, and hear it
    // change. A key never set is no checkable key.
    virtual void SetChecked(bool checked) = 0;
    // What readers hear of the key beyond its name while not empty (for
    // example "Paused"); empty gives its tooltip's description back.
    virtual void SetStateDescription(const QString& text) = 0;
};

// A skinned window's status line for readers: nothing of it shows, and a
// listening reader hears each new text as it is set; the same text again
// says nothing.
class SkinStatusView {
public:
    virtual ~SkinStatusView() = default;
    virtual void SetStatusText(const QString& text) = 0;
};

// The interface query: an empty pointer when the object has no such view.
template <class View>
std::shared_ptr<View> QueryView(const SkinObjectRef& object)
{
    return std::dynamic_pointer_cast<View>(object);
}

// The skin engine: loads a skin file and draws windows from its window
// definitions (engine/SkinWindowNames.h names those the program needs). Mouse
// events report the object under the mouse as Source. GUI thread only.
// LoadSkin, AttachWindow, ApplyWindowDefinition, DetachWindow and
// WindowObject throw OperationError on failure. A LoadSkin that fails (file
// missing or damaged) first makes the engine's built-in default skin active,
// then throws with a message naming the file and the fault, so the windows
// can still be skinned after the message is shown. Event senders are the
// skinned window the mouse acted in; x and y are in its client coordinates.
class ISkin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~ISkin() override = default;

    virtual void LoadSkin(const QString& path) = 0;
    virtual void AttachWindow(QWidget* window) = 0;
    virtual void ApplyWindowDefinition(QWidget* window, const QString& definition) = 0;
    virtual void DetachWindow(QWidget* window) = 0;
    virtual SkinObjectRef WindowObject(QWidget* window) = 0;

signals:
    void OnClick(QObject* sender, SkinObjectRef source);
    void OnMouseDown(QObject* sender, SkinObjectRef source, Qt::MouseButton button, int x, int y);
    void OnMouseUp(QObject* sender, SkinObjectRef source, Qt::MouseButton button, int x, int y);
    void OnMouseMove(QObject* sender, SkinObjectRef source, int x, int y);
};
