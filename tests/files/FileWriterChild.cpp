// SPDX-License-Identifier: GPL-3.0-or-later
// A recording in a process of its own, for the tests that kill it or limit
// its file size. Usage:
//   file_writer_child PATH "SETUP" SECONDS kill        writes, reports, waits to be killed
//   file_writer_child PATH "SETUP" SECONDS fsize=BYTES writes until the limit stops it,
//                                                      reports the frames WriteBlock took
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    const QString path = args[1];
    const QString mode = args[4];
    QTextStream out(stdout);

    if (mode.startsWith(QLatin1String("fsize="))) {
        const rlim_t limit = mode.mid(6).toULongLong();
        const rlimit fsize{limit, limit};
        setrlimit(RLIMIT_FSIZE, &fsize);
        std::signal(SIGXFSZ, SIG_IGN); // writes past the limit then fail with EFBIG
    }

    CodecAudioFile2 file;
    FileTest::ApplyFormatSetup(file, args[2]);
    qint64 accepted = 0;
    try {
        file.CreateForWriting(path);
        if (mode == QLatin1String("kill")) {
            const qint64 frames = FileTest::WriteTone(file, args[3].toDouble());
            out << "written " << frames << Qt::endl;
            for (;;)
                pause();
        }
        FileTest::WriteTone(file, args[3].toDouble(), &accepted);
        out << "completed" << Qt::endl;
    } catch (const OperationError& error) {
        out << "error " << error.message() << Qt::endl;
    }
    out << "accepted " << accepted << Qt::endl;
    try {
        file.CloseFile();
        out << "closed" << Qt::endl;
    } catch (const OperationError& error) {
        out << "closeerror " << error.message() << Qt::endl;
    }
    return 0;
}
