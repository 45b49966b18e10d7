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

} // namespace

int main(int argc, char** argv)
{
    VorelApplication app(argc, argv);
    // Lets the desktop match the windows with the installed desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorel-recorder"));
    RecorderProgram program(QStringLiteral("troviRecord.ini"), FindSkinFile());
    program.Install(app);
    program.Show();
    return app.exec();
}
