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
