// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/ExclusiveCreate.h"

#include "engine/OperationError.h"
#include "engine/files/FileErrors.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>

namespace FileErrors {

int CreateExclusively(const QString& path, int accessFlags)
{
    // O_EXCL also refuses a symbolic link at the name without following it.
    const int fd = ::open(QFile::encodeName(path).constData(), accessFlags | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    const int error = errno;
    if (error == EEXIST)
        throw NameTakenError(path);
    Fail(QStringLiteral("Cannot create"), path, ErrnoText(error));
}

} // namespace FileErrors
