// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// What the recordings list publishes, for any listener that must know which
// files it holds (a media-player service: what next and back can reach).
class ListObserver {
public:
    // The entries changed (added, removed, cleared, restored at start-up):
    // the path of each entry, in list order.
    virtual void EntriesChanged(const QStringList& /*paths*/) {}

protected:
    ListObserver() = default;
    ListObserver(const ListObserver&) = default;
    ListObserver& operator=(const ListObserver&) = default;
    ~ListObserver() = default;
};
