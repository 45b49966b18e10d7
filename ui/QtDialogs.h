// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Dialogs.h"

class QWidget;

// Modal message boxes and file dialogs over Qt, centred on the main window
// (or the program's window the user acts in) and above all of the program's
// windows, its stay-on-top ones included.
class QtDialogs : public IDialogs {
public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}
    void ShowInformation(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    QString GetSaveFileName(const QString& filter) override;
    QStringList GetOpenFileNames(const QString& filter) override;
    void OpenUrl(const QString& url) override;

    // "MP3 files (*.mp3)|*.mp3|" -> "MP3 files (*.mp3)"; pairs of description
    // and patterns become Qt's "Description (*.a *.b);;..." filter.
    static QString ToQtFilter(const QString& filter);

private:
    QWidget* m_parent;
};
