// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: no arguments are read; the settings live in
// "troviRecord.ini". The skin is looked for beside the executable (a build
// tree, or a copy of one's own) and then in the installed data folder, found
// from the executable's place so that an unpacked or moved install works too.
#include "app/VorelApplication.h"
#include "program/RecorderProgram.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSkinFileName = QStringLiteral("ro3zav.skn");

QString FindSkinFile()
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QString besideProgram = programDir.filePath(kSkinFileName);
    const QString installed = programDir.filePath(QStringLiteral(VOREL_DATA_DIR_FROM_BIN "/") + kSkinFileName);
    for (const QString& candidate : {besideProgram, installed})
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    // Neither is there: the skin engine reports this path and goes on with
    // its built-in copy.
    return QDir::cleanPath(installed);
}

// On native Wayland a program cannot place its windows: the list could not
// dock under the main window nor a dialog centre on it. In a Wayland session
// with XWayland this process therefore runs on X11 (Qt's xcb platform),
// unless the user chose a platform with Qt's own QT_QPA_PLATFORM. Returns
// whether it chose.
bool PreferXWayland()
{
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    // Native Wayland stays the fallback when the X server cannot be reached.
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool choseXWayland = PreferXWayland();
    VorelApplication app(argc, argv);
    // Qt has read it; a browser or player started from here picks its own.
    if (choseXWayland)
        qunsetenv("QT_QPA_PLATFORM");
    // Lets the desktop match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorel-recorder"));
    RecorderProgram program(QStringLiteral("troviRecord.ini"), FindSkinFile());
    program.Install(app);
    program.Show();
    return app.exec();
}
