// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry: the arguments Qt leaves are files to add to the list
// and play (a file manager's "Open with"); the settings live in
// "troviRecord.ini". The skin is looked for beside the executable (a build
// tree, or a copy of one's own) and then in the installed data folder, found
// from the executable's place so that an unpacked or moved install works too.
#include "app/VorelApplication.h"
#include "playback/ListStore.h"
#include "program/RecorderProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QUrl>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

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

// The files named on the command line, as paths or file: addresses; an
// option the program does not know is passed over.
QStringList FilesToOpen(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(u'-'))
            continue;
        const QUrl url(argument);
        files << QFileInfo(url.isLocalFile() ? url.toLocalFile() : argument).absoluteFilePath();
    }
    return files;
}

// The write end of the pipe that carries a quit signal into the event loop.
int g_quitSignalPipe = -1;

void OnQuitSignal(int)
{
    // Only async-signal-safe work here: the event loop does the rest.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_quitSignalPipe, &byte, 1);
}

// SIGTERM (a logout, a service manager) and SIGINT or SIGHUP (a terminal)
// close the main window as its close button does, so that an open recording
// or playback is finished and the program ends normally. A second signal
// ends the program at once.
class CloseOnQuitSignals {
public:
    explicit CloseOnQuitSignals(QWidget& mainWindow)
    {
        if (::pipe2(m_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        g_quitSignalPipe = m_pipe[1];
        m_notifier = std::make_unique<QSocketNotifier>(m_pipe[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &mainWindow, [this, &mainWindow] {
            m_notifier->setEnabled(false);
            mainWindow.close();
        });
        struct sigaction action = {};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        for (const int signal : kSignals)
            ::sigaction(signal, &action, nullptr);
    }
    ~CloseOnQuitSignals()
    {
        if (!m_notifier)
            return;
        for (const int signal : kSignals)
            std::signal(signal, SIG_DFL);
        m_notifier.reset();
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    CloseOnQuitSignals(const CloseOnQuitSignals&) = delete;
    CloseOnQuitSignals& operator=(const CloseOnQuitSignals&) = delete;

private:
    static constexpr std::array kSignals{SIGTERM, SIGINT, SIGHUP};
    std::array<int, 2> m_pipe{-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
};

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
    RecorderProgram program(QStringLiteral("troviRecord.ini"), FindSkinFile(), nullptr, ListStore::DefaultPath());
    program.Install(app);
    const CloseOnQuitSignals closeOnQuitSignals(program.MainWindowWidget());
    program.OpenAtStart(FilesToOpen(QCoreApplication::arguments()));
    program.Show();
    return app.exec();
}
