// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <functional>

class QAccessibleEvent;
class SkinSurface;
class TSkinObject;

// The skinned windows as assistive tools (screen readers over AT-SPI) see
// them, through Qt's accessibility. A surface's accessible children are its
// skin objects in reading order: every object that takes clicks, and every
// other one the skin names for people; decoration (captions, ghost images,
// the title strip) stays out. Each has a role (push button, slider, label,
// graphic), a name, states (invisible while hidden, focusable, focused,
// pressed), a press action that runs exactly what a click runs, a value
// (sliders: settable, as a mouse release there), and a label's text. The
// level bars are progress bars (Qt has no level bar role) with their value
// and range.
//
// Changes are announced with Qt's accessibility events only while a client
// listens, so they cost nothing otherwise; a level bar announces its value
// at most every kLevelAnnounceMs. A surface with a status line has it as its
// last child, a status bar whose text is the status. A plain widget that is a window of its
// own (every skinned window) is a window to them, not the filler Qt makes
// of it, or a dialog when marked so (engine/DialogWindow.h). GUI thread only.
class SkinAccessible {
public:
    static constexpr int kLevelAnnounceMs = 250;

    // Lets Qt ask the engine for its widgets' interfaces. Once per process;
    // later calls do nothing.
    static void Install();
    // The names the program runs a command for on a click: an object of any
    // kind with such a name is a push button to clients. "min" and "close"
    // (the engine's own) always are.
    static void SetClickCommands(const QStringList& names);
    static bool IsClickable(const TSkinObject& object);
    // What a client calls the object: the skin's accessible name, else a
    // button's label, else its tooltip; empty for decoration.
    static QString NameOf(const TSkinObject& object);

    // Whether a client listens, and the way to it: Qt's accessibility
    // (QAccessible::isActive, QAccessible::updateAccessibility), or what is
    // given here in their place (an empty member leaves Qt's). Qt's
    // offscreen platform has no accessibility of its own, so tests stand
    // in for the client here.
    struct Client {
        std::function<bool()> listening;
        std::function<void(QAccessibleEvent& event)> receive;
    };
    static void SetClient(Client client);
    static bool IsListening();
    static void Announce(QAccessibleEvent& event);

    // What the objects tell listening clients; nothing while none listens,
    // nor for an object clients do not see.
    static void TextChanged(SkinSurface* surface, const TSkinObject& object, const QString& oldText);
    static void VisibilityChanged(SkinSurface* surface, const TSkinObject& object);
    static void ValueChanged(SkinSurface* surface, const TSkinObject& object);
    // A key's checked state or its state description changed.
    static void StateChanged(SkinSurface* surface, const TSkinObject& object, QAccessible::State changed);
    static void DescriptionChanged(SkinSurface* surface, const TSkinObject& object);
    // The surface's status line (SkinSurface::StatusText) changed from
    // oldText: a reader hears the new text.
    static void StatusChanged(SkinSurface* surface, const QString& oldText);
    // The surface's objects were built anew from a definition: clients read
    // its children again.
    static void ObjectsRebuilt(SkinSurface* surface);
};
