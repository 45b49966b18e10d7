// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class ListViewControl;

// The recordings list kept across runs: one file (JSON) in the user's data
// folder, written whole and atomically after each change, so a crash or a
// second copy of the program never leaves half a list. Each entry keeps its
// four texts as the list shows them ("Name:", "Time", "Date", "path").
class ListStore {
public:
    // An empty path keeps nothing.
    explicit ListStore(QString path = {});

    // $XDG_DATA_HOME/vorel-recorder/recordings.json.
    static QString DefaultPath();

    struct Loaded {
        std::vector<QStringList> entries;
        // Why the kept list could not be used, for the user; empty when it
        // could (or there was none).
        QString problem;
    };
    // The kept entries. A file that is not a list of this program's
    // (damaged, foreign, too big) is moved aside under a name of its own,
    // never overwritten, and the list starts empty with the problem said.
    Loaded Load() const;
    // Writes the entries; throws OperationError saying why it cannot.
    void Save(const std::vector<QStringList>& entries) const;

    const QString& Path() const { return m_path; }

private:
    QString SetAside() const;

    QString m_path;
    // A damaged file that could not be moved aside: never written over.
    mutable bool m_damagedInPlace = false;
};
