// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <sys/stat.h>

// What already holds a recording's name, looked at without following a
// link, and what may be done about it: a plain file that can be written,
// or a link, may be replaced once the user agrees; anything else is
// refused before it is opened (a pipe would block the program for good).
class NameInUse {
public:
    enum class Kind { Nothing, File, ReadOnlyFile, Link, Folder, Pipe, Device, Socket };

    static NameInUse At(const QString& path);

    Kind What() const { return m_kind; }
    bool Taken() const { return m_kind != Kind::Nothing; }
    // A message saying why nothing may be recorded under the name; empty
    // when it may be replaced.
    QString Refusal() const;
    // The overwrite question for a name that may be replaced.
    QString Question() const;
    // Removes the name (the link itself, never what it points to), so that
    // the recording can be created in its place. Throws OperationError.
    void Remove() const;

    // Whether this is what was at the name when it was looked at before:
    // the same kind of thing, the same file, unchanged.
    bool Same(const NameInUse& before) const;

private:
    QString m_path;
    Kind m_kind = Kind::Nothing;
    struct stat m_info {};
    QString m_linkTarget;
};

// The first of "name (2).ext", "name (3).ext"... under which nothing is.
QString NextFreeName(const QString& path);
