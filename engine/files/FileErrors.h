// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// User-facing error texts: each names the file and says what went wrong,
// e.g. "Cannot create /x/y.mp3: Permission denied".
namespace FileErrors {

// The system's text for an errno value ("No space left on device").
QString ErrnoText(int error);

// Throws OperationError("<action> <path>: <cause>").
[[noreturn]] void Fail(const QString& action, const QString& path, const QString& cause);

// Checks that an existing path can be opened as an audio file at all and
// throws the matching message when not (missing, a folder, empty, unreadable).
void CheckReadablePath(const QString& path);

} // namespace FileErrors
