// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/FileErrors.h"

#include "engine/OperationError.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace FileErrors {

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

void Fail(const QString& action, const QString& path, const QString& cause)
{
    // For example Fail("Cannot open", "/a/b.wav", "the file is empty") throws "Cannot open
    // /a/b.wav: the file is empty".
    throw OperationError(QStringLiteral("%1 %2: %3").arg(action, path, cause));
}

void CheckReadablePath(const QString& path)
{
    const QFileInfo info(path);
    // The empty path is checked first, since its message has no file name to show.
    if (path.isEmpty())
        throw OperationError(QStringLiteral("Cannot open the file: no file name was given"));
    if (!info.exists())
        Fail(QStringLiteral("Cannot open"), path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        Fail(QStringLiteral("Cannot open"), path, QStringLiteral("it is a folder, not an audio file"));
    // EACCES is used as the cause to get the system's own permission-denied text.
    if (!info.isReadable())
        Fail(QStringLiteral("Cannot open"), path, ErrnoText(EACCES));
    // The size is checked last, so only an existing, readable entry that is not a folder is
    // measured.
    if (info.size() == 0)
        Fail(QStringLiteral("Cannot open"), path, QStringLiteral("the file is empty"));
}

} // namespace FileErrors
