// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <set>

#include "engine/OperationError.h"

// One ordered log shared by all fakes of a test, so call orders across
// components can be checked: entries read "AudioRecord1.SetLine(2)".
class CallLog {
public:
    void Add(const QString& entry) { m_entries << entry; }
    const QStringList& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }
    // Entries that start with a prefix, e.g. "AudioRecord1." or "Skin1.".
    QStringList With(const QString& prefix) const
    {
        QStringList out;
        for (const QString& e : m_entries)
            if (e.startsWith(prefix))
                out << e;
        return out;
    }
    int IndexOf(const QString& entry) const { return static_cast<int>(m_entries.indexOf(entry)); }

    // A call whose entry starts with one of these throws a scripted error.
    std::set<QString> failing;
    void Check(const QString& entry) const
    {
        for (const QString& f : failing)
            if (entry.startsWith(f))
                throw OperationError(QStringLiteral("Scripted failure: ") + entry);
    }

private:
    QStringList m_entries;
};
