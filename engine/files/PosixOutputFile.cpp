// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/PosixOutputFile.h"

#include "engine/files/ExclusiveCreate.h"
#include "engine/files/FileErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

PosixOutputFile::PosixOutputFile(const QString& path) : m_path(path)
{
    m_fd = FileErrors::CreateExclusively(path, O_WRONLY);
}

PosixOutputFile::~PosixOutputFile()
{
    // A negative descriptor means Close already ran or nothing was opened, so nothing is closed
    // twice.
    if (m_fd >= 0)
        ::close(m_fd);
}

void PosixOutputFile::Write(const void* data, qint64 size)
{
    const char* bytes = static_cast<const char*>(data);
    // write may take fewer bytes than asked for; the loop resumes after them and retries a call
    // that was interrupted.
    while (size > 0) {
        const ssize_t done = ::write(m_fd, bytes, static_cast<size_t>(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            FileErrors::Fail(QStringLiteral("Cannot write"), m_path, FileErrors::ErrnoText(errno));
        }
        bytes += done;
        size -= done;
    }
}

void PosixOutputFile::WriteAt(qint64 offset, const void* data, qint64 size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // pwrite uses its own offset and leaves the append position used by Write untouched; the
        // offset advances with each partial write.
        const ssize_t done = ::pwrite(m_fd, bytes, static_cast<size_t>(size), offset);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            FileErrors::Fail(QStringLiteral("Cannot write"), m_path, FileErrors::ErrnoText(errno));
        }
        bytes += done;
        size -= done;
        offset += done;
    }
}

void PosixOutputFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // m_fd is cleared before close, so a throw below leaves the destructor nothing to close again.
    m_fd = -1;
    // EINTR from close is not reported as a failure.
    if (::close(fd) != 0 && errno != EINTR)
        FileErrors::Fail(QStringLiteral("Cannot finish"), m_path, FileErrors::ErrnoText(errno));
}
