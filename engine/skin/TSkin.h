// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/ISkin.h"
#include "engine/skin/SkinDocument.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <map>
#include <memory>

class SkinSurface;

// The skin engine. It starts with the built-in default skin (the same
// "ro3zav.skn" that ships beside the program), so every window can be skinned
// even when the skin file on disk is missing or damaged.
//
// Event arguments: sender is the skinned window (a QWidget) the mouse acted
// in; x and y are in that window's client coordinates; Source is the object
// under the mouse, or the window object when no visible object is there.
// While a slider is dragged every move and the release report the slider.
// OnClick follows OnMouseUp when the left button went down and up on the
// same object. GUI thread only; the engine never owns the windows.
class TSkin : public ISkin {
    Q_OBJECT
public:
    // The window definitions this program needs; a skin file lacking one is
    // damaged.
    static const QStringList kRequiredWindows;
    // The built-in skin, compiled in as a Qt resource.
    static const QString kBuiltInSkin;

    explicit TSkin(QObject* parent = nullptr);
    ~TSkin() override;

    // Loads the file. On any fault the built-in default skin becomes the
    // active skin and then OperationError is thrown, naming the file and the
    // fault (line and column where there is one). Windows skinned earlier
    // keep their look until their definition is applied again.
    void LoadSkin(const QString& path) override;
    // Makes the window frameless and ready for a definition. Attaching an
    // attached window changes nothing.
    void AttachWindow(QWidget* window) override;
    // Throws when the window is not attached or the active skin has no such
    // definition. Sizes the window to the definition (fixed size), gives its
    // Qt controls the definition's palette, builds new objects (references
    // from an earlier apply stay valid but no longer draw) and repaints.
    void ApplyWindowDefinition(QWidget* window, const QString& definition) override;
    // Removes the skin and its events from the window; the window stays
    // frameless (it is normally closing) until it is attached again. Throws
    // when the window is not attached.
    void DetachWindow(QWidget* window) override;
    // The object standing for the window's applied definition; throws when
    // the window is not attached or has no definition applied yet.
    SkinObjectRef WindowObject(QWidget* window) override;

    // Where a definition's window puts its own Qt controls (client
    // coordinates), and the window's size in pixels. Both throw
    // OperationError for an unknown definition.
    QRect ClientArea(const QString& definition) const;
    QSize WindowSize(const QString& definition) const;
    // The file or resource the active skin came from.
    QString SkinOrigin() const;

private:
    struct Attachment {
        QPointer<SkinSurface> surface;
    };
    const SkinWindowDef& Definition(const QString& name) const;
    SkinSurface* Surface(QWidget* window, const char* operation) const;

    std::shared_ptr<const SkinDocument> m_document;
    std::map<QWidget*, Attachment> m_windows;
};
