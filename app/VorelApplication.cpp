// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VorelApplication.h"

#include "engine/OperationError.h"
#include "settings/ProductInfo.h"

#include <QMessageBox>

namespace {

// Before the platform plugin loads. Under X, Qt hands each repaint to the
// server in shared memory and, before painting over a place the server may
// still be reading, waits for a round trip through its event thread: two
// more wake-ups for every small repaint of a moving bar or meter, several
// times a second. Through the socket the few kilobytes of such a repaint
// cost less. A user's own setting wins.
int& BeforePlatform(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

} // namespace

VorelApplication::VorelApplication(int& argc, char** argv) : QApplication(BeforePlatform(argc), argv)
{
    setApplicationName(QStringLiteral("vorel-recorder"));
    setApplicationDisplayName(kProductName);
    setApplicationVersion(kProductVersion);
}

bool VorelApplication::notify(QObject* receiver, QEvent* event)
{
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const OperationError& error) {
        message = error.message();
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    if (m_hook)
        m_hook(receiver, message);
    else
        QMessageBox::information(nullptr, applicationDisplayName(), message);
    return false;
}
