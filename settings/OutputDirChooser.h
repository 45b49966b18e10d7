// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QString>

class IDirWindow;

// The logic of the output directory chooser fm_dir. The window lives for
// the whole run, so its tree keeps what was expanded and selected; the
// result of the last "Ok" or "Cancel" is kept too (a close box sets none).
class OutputDirChooser {
public:
    explicit OutputDirChooser(IDirWindow& window);

    // Places the window with its top-left corner 300 pixels up and left of
    // the settings dialog's bottom-right corner and shows it modally.
    void Execute(const QRect& settingsDialog);

    // "Ok": the selected folder (empty with none selected), then close.
    void btn_okClick();
    // "Cancel": no folder, then close.
    void btn_cancelClick();

    // The chooser's result; empty at the start of the run.
    const QString& ChosenDirectory() const { return m_chosenDirectory; }

private:
    IDirWindow& m_window;
    QString m_chosenDirectory;
};
