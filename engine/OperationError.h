// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program: every failing component call, store
// write or skin load throws it, and the application-wide hook shows message().
class OperationError : public std::runtime_error {
public:
    explicit OperationError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A file was to be created under a name that something else took first
// (another program, or another recording of this one). Nothing was opened.
class NameTakenError : public OperationError {
public:
    explicit NameTakenError(const QString& path)
        : OperationError(QStringLiteral("Cannot create %1: something else is already there").arg(path)), m_path(path)
    {
    }
    const QString& path() const noexcept { return m_path; }

private:
    QString m_path;
};
