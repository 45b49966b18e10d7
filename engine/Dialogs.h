// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The platform's modal dialogs as the logic uses them. Each runs a nested
// event loop, so component events and clicks go on while it is open.
// Filters use the "Description|*.a;*.b|Other|*.c" form.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    // An information box with one OK button.
    virtual void ShowInformation(const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    // Empty when cancelled. Each opens in `folder` (the output folder, where
    // a recording is looked for and best named), or where the platform
    // would when it is empty or gone.
    virtual QString GetSaveFileName(const QString& filter, const QString& folder) = 0;
    virtual QStringList GetOpenFileNames(const QString& filter, const QString& folder) = 0;
    // Opens a web page in the default browser.
    virtual void OpenUrl(const QString& url) = 0;
    // Shows a folder in the desktop's file manager; says so plainly when
    // none can be started.
    virtual void OpenFolder(const QString& folder) = 0;
};
