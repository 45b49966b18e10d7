// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <functional>

// The application object. Any error that an event handler, a component's
// event or a skin click lets escape is caught here, at the edge of Qt's event
// delivery, and handed to the program's one error hook; the program goes on.
class VorelApplication : public QApplication {
    Q_OBJECT
public:
    using ExceptionHook = std::function<void(QObject* sender, const QString& message)>;

    VorelApplication(int& argc, char** argv);
    void SetExceptionHook(ExceptionHook hook) { m_hook = std::move(hook); }

    bool notify(QObject* receiver, QEvent* event) override;

private:
    ExceptionHook m_hook;
};
