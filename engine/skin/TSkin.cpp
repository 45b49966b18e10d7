// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/TSkin.h"

#include "engine/OperationError.h"
#include "engine/SkinWindowNames.h"
#include "engine/skin/SkinFileParser.h"
#include "engine/skin/SkinSurface.h"

#include <QWidget>

// Each skin load is checked against these four window definitions.
const QStringList TSkin::kRequiredWindows{QString(kMainWindowSkin), QString(kListWindowSkin),
                                          QString(kSettingsWindowSkin), QString(kTagWindowSkin)};
const QString TSkin::kBuiltInSkin = QStringLiteral(":/vorel/skins/ro3zav.skn");

TSkin::TSkin(QObject* parent) : ISkin(parent)
{
    m_document = SkinFileParser::Load(kBuiltInSkin, kRequiredWindows);
}

TSkin::~TSkin()
{
    // The surfaces belong to their windows; they just stop reporting here
    // (their connections die with this object) and keep their last look.
    for (auto& [window, attachment] : m_windows)
        window->disconnect(this);
}

void TSkin::LoadSkin(const QString& path)
{
    // If parsing fails, the built-in skin is loaded before the error is rethrown with a note, so
    // m_document is never left holding the failed file.
    try {
        m_document = SkinFileParser::Load(path, kRequiredWindows);
    } catch (const OperationError& error) {
        m_document = SkinFileParser::Load(kBuiltInSkin, kRequiredWindows);
        throw OperationError(error.message() + QStringLiteral(" The built-in default skin is used instead."));
    }
    // The skin is used; what was cut is said once.
    const QStringList& cut = m_document->cutObjects;
    // These objects are reported only after m_document already holds the new skin, so the skin
    // stays active even though an error is thrown. With seven cut objects, the message names five
    // of them and adds " and 2 more".
    if (!cut.isEmpty()) {
        constexpr int kNamed = 5;
        QString names = cut.mid(0, kNamed).join(QStringLiteral(", "));
        if (cut.size() > kNamed)
            names += QStringLiteral(" and %1 more").arg(cut.size() - kNamed);
        throw OperationError(QStringLiteral("The skin file \"%1\" has objects reaching outside their window; they are "
                                            "cut at its edge: %2.")
                                 .arg(path, names));
    }
}

void TSkin::AttachWindow(QWidget* window)
{
    if (!window)
        throw OperationError(QStringLiteral("The skin cannot be attached to a missing window."));
    // A second attach of the same window returns early, without a new surface or duplicate
    // connections.
    if (m_windows.count(window))
        return;
    // Registered before the flags change: showing the window again below
    // runs its show handler, which may attach and apply at once.
    auto* surface = new SkinSurface(window); // owned by the window
    // The QPointer clears itself if the window deletes the surface, which Surface() then reports
    // as not attached.
    m_windows[window] = Attachment{surface};
    // Each forwarding lambda adds the window as the sender argument of the engine's signals.
    connect(surface, &SkinSurface::Click, this, [this, window](SkinObjectRef source) { emit OnClick(window, source); });
    connect(surface, &SkinSurface::MouseDown, this,
            [this, window](SkinObjectRef source, Qt::MouseButton button, int x, int y) {
                emit OnMouseDown(window, source, button, x, y);
            });
    connect(surface, &SkinSurface::MouseUp, this,
            [this, window](SkinObjectRef source, Qt::MouseButton button, int x, int y) {
                emit OnMouseUp(window, source, button, x, y);
            });
    connect(surface, &SkinSurface::MouseMove, this,
            [this, window](SkinObjectRef source, int x, int y) { emit OnMouseMove(window, source, x, y); });
    // The entry is dropped when the window dies, so the map never keeps a dangling key.
    connect(window, &QObject::destroyed, this, [this, window] { m_windows.erase(window); });
    surface->show();
    if (!(window->windowFlags() & Qt::FramelessWindowHint)) {
        // Changing flags hides a shown window; show it again as it was.
        const bool shown = window->isVisible();
        window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
        if (shown)
            window->show();
    }
}

SkinSurface* TSkin::Surface(QWidget* window, const char* operation) const
{
    const auto found = m_windows.find(window);
    // A cleared QPointer counts as not attached, the same as a missing entry.
    if (found == m_windows.end() || !found->second.surface)
        throw OperationError(
            QStringLiteral("The skin engine cannot %1: the window \"%2\" is not attached to the skin.")
                .arg(QString::fromLatin1(operation), window ? window->windowTitle() : QStringLiteral("(none)")));
    return found->second.surface;
}

const SkinWindowDef& TSkin::Definition(const QString& name) const
{
    const SkinWindowDef* definition = m_document->Window(name);
    if (!definition)
        throw OperationError(
            QStringLiteral("The skin \"%1\" has no window definition \"%2\".").arg(m_document->origin, name));
    return *definition;
}

void TSkin::ApplyWindowDefinition(QWidget* window, const QString& definition)
{
    SkinSurface* surface = Surface(window, "apply a window definition");
    const SkinWindowDef& def = Definition(definition);
    window->setFixedSize(def.size);
    if (def.palette)
        window->setPalette(*def.palette);
    // The document is handed over as a shared pointer, so objects built from it keep that skin's
    // data alive even after LoadSkin replaces m_document.
    surface->Apply(m_document, def);
}

void TSkin::DetachWindow(QWidget* window)
{
    SkinSurface* surface = Surface(window, "detach a window");
    // The window's destroyed connection is dropped along with the entry. deleteLater defers
    // deleting the surface to the event loop, so a detach called from within one of its own
    // signals does not delete it underneath itself.
    m_windows.erase(window);
    window->disconnect(this);
    surface->hide();
    surface->deleteLater();
}

SkinObjectRef TSkin::WindowObject(QWidget* window)
{
    SkinSurface* surface = Surface(window, "give the window object");
    // A surface is attached before any definition is applied, so having a surface does not yet
    // mean it has a window object.
    if (!surface->IsApplied())
        throw OperationError(QStringLiteral(
            "The skin engine cannot give the window object: no window definition is applied to it yet."));
    return surface->WindowObject();
}

QRect TSkin::ClientArea(const QString& definition) const
{
    return Definition(definition).clientArea;
}

QSize TSkin::WindowSize(const QString& definition) const
{
    return Definition(definition).size;
}

QString TSkin::SkinOrigin() const
{
    return m_document->origin;
}
