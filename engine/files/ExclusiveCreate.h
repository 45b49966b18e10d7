// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace FileErrors {

// Creates path as a new, empty file and returns its descriptor (close on
// exec), opened with accessFlags (O_WRONLY or O_RDWR). Whatever is already
// at path (a file, a link, even one pointing nowhere, a pipe) is left alone:
// that throws NameTakenError, other failures OperationError with the
// system's reason. Two programs creating one name never both succeed.
int CreateExclusively(const QString& path, int accessFlags);

} // namespace FileErrors
