// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// An output file written straight to the operating system (no user-space
// buffer), so that what Write returned from survives a killed process.
// Errors throw OperationError naming the file and the system's cause.
class PosixOutputFile {
public:
    // Creates path, which must not exist yet (see CreateExclusively).
    explicit PosixOutputFile(const QString& path);
    ~PosixOutputFile();
    PosixOutputFile(const PosixOutputFile&) = delete;
    PosixOutputFile& operator=(const PosixOutputFile&) = delete;

    void Write(const void* data, qint64 size);
    // Overwrites bytes at an offset without moving the append position.
    void WriteAt(qint64 offset, const void* data, qint64 size);
    // Closes; reports a failing close (delayed write errors).
    void Close();
    const QString& Path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
};
