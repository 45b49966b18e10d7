// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/NameInUse.h"

#include "engine/OperationError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Kind = NameInUse::Kind;

// Root may write anything, but a file nobody may write was made read-only
// on purpose: it is not overwritten for root either.
bool MayWrite(const QByteArray& path, const struct stat& info)
{
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // faccessat with AT_EACCESS checks write access for the effective user and group ids, as
    // opening the file would; an effective root user skips the check, since any write bit already
    // passed above.
    return ::geteuid() == 0 || ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

Kind KindOf(const QByteArray& path, const struct stat& info)
{
    // The mode comes from lstat, so a link is classed as Link and never by its target. Only
    // regular files are checked for write access, and any type not listed here falls to Device.
    switch (info.st_mode & S_IFMT) {
    case S_IFREG: return MayWrite(path, info) ? Kind::File : Kind::ReadOnlyFile;
    case S_IFLNK: return Kind::Link;
    case S_IFDIR: return Kind::Folder;
    case S_IFIFO: return Kind::Pipe;
    case S_IFSOCK: return Kind::Socket;
    default: return Kind::Device;
    }
}

// Empty for File, ReadOnlyFile, Link and Nothing; Refusal takes an empty answer to mean that the
// name is not refused for its kind.
QString WhatItIs(Kind kind)
{
    switch (kind) {
    case Kind::Folder: return QStringLiteral("a folder");
    case Kind::Pipe: return QStringLiteral("a named pipe");
    case Kind::Socket: return QStringLiteral("a socket");
    case Kind::Device: return QStringLiteral("a device");
    default: return {};
    }
}

} // namespace

// When lstat fails, the kind stays Nothing, so Taken() is false and the name counts as free.
NameInUse NameInUse::At(const QString& path)
{
    NameInUse found;
    found.m_path = path;
    const QByteArray encoded = QFile::encodeName(path);
    if (::lstat(encoded.constData(), &found.m_info) != 0)
        return found;
    found.m_kind = KindOf(encoded, found.m_info);
    // The target is kept so that Question can name it and Same can notice a link pointed elsewhere
    // between two looks.
    if (found.m_kind == Kind::Link)
        found.m_linkTarget = QFileInfo(path).symLinkTarget();
    return found;
}

// ReadOnlyFile has its own message. File, Link and Nothing get an empty result, which leaves the
// caller free to ask Question.
QString NameInUse::Refusal() const
{
    const QString name = QFileInfo(m_path).fileName();
    if (m_kind == Kind::ReadOnlyFile)
        return QStringLiteral("%1 is read-only, so it was not overwritten. Please choose another name, "
                              "or make the file writable first.")
            .arg(name);
    const QString what = WhatItIs(m_kind);
    if (what.isEmpty())
        return {};
    return QStringLiteral("Cannot record into %1: it is %2, not a file. Please choose another name.").arg(name, what);
}

QString NameInUse::Question() const
{
    const QString name = QFileInfo(m_path).fileName();
    if (m_kind == Kind::Link)
        return QStringLiteral("%1 is a link to %2. Replace the link with the new recording? "
                              "The file it points to stays as it is.")
            .arg(name, m_linkTarget.isEmpty() ? QStringLiteral("a file that does not exist") : m_linkTarget);
    return name + QStringLiteral("File has existed. Overwrite?");
}

void NameInUse::Remove() const
{
    // ENOENT passes, since a name already gone leaves the place free. unlink removes a link
    // itself, never its target.
    if (::unlink(QFile::encodeName(m_path).constData()) != 0 && errno != ENOENT)
        throw OperationError(
            QStringLiteral("Cannot replace %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno))));
}

// The device and inode identify the file, and its size and nanosecond modification time show
// whether it was written in between; a changed link target also counts as different.
bool NameInUse::Same(const NameInUse& before) const
{
    const struct stat& a = m_info;
    const struct stat& b = before.m_info;
    return m_kind == before.m_kind && a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
        && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec
        && m_linkTarget == before.m_linkTarget;
}

// For "/rec/take.mp3" the stem is "/rec/take", so it tries "/rec/take (2).mp3", then "(3)" and so
// on; for "/rec/take" it tries "/rec/take (2)". The loop has no upper bound and ends at the first
// name where lstat finds nothing.
QString NextFreeName(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The extra 1 drops the dot before the suffix.
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    for (int number = 2;; ++number) {
        const QString candidate = suffix.isEmpty() ? QStringLiteral("%1 (%2)").arg(stem).arg(number)
                                                   : QStringLiteral("%1 (%2).%3").arg(stem).arg(number).arg(suffix);
        if (!NameInUse::At(candidate).Taken())
            return candidate;
    }
}
