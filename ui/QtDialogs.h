// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/Dialogs.h"

#include <QFont>

class QWidget;

// Modal message boxes and file dialogs over Qt, centred on the main window
// (or the program's window the user acts in) and above all of the program's
// windows, its stay-on-top ones included. A message box is at least as wide
// as its caption needs on the title bar.
class QtDialogs : public IDialogs {
public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}
    void ShowInformation(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    QString GetSaveFileName(const QString& filter, const QString& folder) override;
    QStringList GetOpenFileNames(const QString& filter, const QString& folder) override;
    void OpenUrl(const QString& url) override;
    void OpenFolder(const QString& folder) override;

    // "MP3 files (*.mp3)|*.mp3|" -> "MP3 files (*.mp3)"; pairs of description
    // and patterns become Qt's "Description (*.a *.b);;..." filter.
    static QString ToQtFilter(const QString& filter);

    // The window system draws the caption, in a font of its own, beside the
    // window's icon and buttons: a box is given room for it in a bold font a
    // quarter larger than the program's, and kTitleBarRoom pixels more.
    // Qt's own allowance (50 pixels) had a narrow box's caption cut to
    // "Vorel M… ecorder".
    static constexpr int kTitleBarRoom = 120;
    static QFont TitleBarFont();
    static int TitleWidth(const QString& title);

private:
    QWidget* m_parent;
};
