/*
 * Builds the settings list window (fm_list), which stays on top of other windows, and the tag
 * editor window (fm_id3), each fixed at its client size.
 */
#include "ui/PlainWindows.h"

ListWindow::ListWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fm_list"));
    setWindowTitle(QStringLiteral("MP3 Recorder Settings"));
    setFixedSize(kClientSize);
}

TagWindow::TagWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("fm_id3"));
    setWindowTitle(QStringLiteral("ID3 EDIT"));
    setFixedSize(kClientSize);
}
