// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/skin/TSkin.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <vector>

// Every event a skin engine reports, in order, for the skin tests.
namespace skintest {

// One reported event; the constructor's lambdas set kind to "click", "down", "up" or "move", so
// comparing kind against one of these four strings is how Of filters.
struct Event {
    QString kind; // click, down, up, move
    QString source;
    // The sender as the signal delivered it; the log only stores the pointer and never
    // dereferences or owns it.
    QObject* sender;
    Qt::MouseButton button;
    QPoint at;
};

// Records every event the engine reports.
class EventLog {
public:
    // Each connection uses m_context as its context object, so Qt drops all four when this log is
    // destroyed and the lambdas, which capture this, cannot run on a dead log.
    explicit EventLog(TSkin& skin)
    {
        // The click signal carries no button or position, so a click is recorded as the left
        // button at the default point (0,0).
        QObject::connect(&skin, &ISkin::OnClick, &m_context, [this](QObject* sender, SkinObjectRef source) {
            m_events.push_back({"click", source->Name(), sender, Qt::LeftButton, {}});
        });
        QObject::connect(&skin, &ISkin::OnMouseDown, &m_context,
                         [this](QObject* sender, SkinObjectRef source, Qt::MouseButton button, int x, int y) {
                             m_events.push_back({"down", source->Name(), sender, button, {x, y}});
                         });
        QObject::connect(&skin, &ISkin::OnMouseUp, &m_context,
                         [this](QObject* sender, SkinObjectRef source, Qt::MouseButton button, int x, int y) {
                             m_events.push_back({"up", source->Name(), sender, button, {x, y}});
                         });
        QObject::connect(&skin, &ISkin::OnMouseMove, &m_context,
                         [this](QObject* sender, SkinObjectRef source, int x, int y) {
                             m_events.push_back({"move", source->Name(), sender, Qt::NoButton, {x, y}});
                         });
    }
    void Clear() { m_events.clear(); }
    const std::vector<Event>& Events() const { return m_events; }
    // Returns copies of the events of one kind in the order they arrived; an unknown kind gives an
    // empty vector.
    std::vector<Event> Of(const QString& kind) const
    {
        std::vector<Event> found;
        for (const Event& event : m_events) {
            if (event.kind == kind)
                found.push_back(event);
        }
        return found;
    }

private:
    // Exists only as the connections' context; as a QObject it also makes EventLog non-copyable.
    QObject m_context;
    std::vector<Event> m_events;
};

} // namespace skintest
