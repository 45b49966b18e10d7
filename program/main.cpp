// The program entry: no arguments are read; the settings live in
// "troviRecord.ini" and the skin beside the executable.
#include "program/RecorderProgram.h"
#include "app/VorelApplication.h"

#include <QDir>

int main(int argc, char** argv)
{
    VorelApplication app(argc, argv);
    const QString skinFile = QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("ro3zav.skn");
    RecorderProgram program(QStringLiteral("troviRecord.ini"), skinFile);
    program.Install(app);
    program.Show();
    return app.exec();
}
