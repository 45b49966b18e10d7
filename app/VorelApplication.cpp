// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/VorelApplication.h"

#include "engine/OperationError.h"
#include "settings/ProductInfo.h"

#include <QMessageBox>

VorelApplication::VorelApplication(int& argc, char** argv) : QApplication(argc, argv)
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
