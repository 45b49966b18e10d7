// The program entry and composition root: the one place that names the real
// components. It creates the five windows in order, wires the main window's
// logic to them and runs the event loop until the main window closes.
#include "CodecAudioFile2.h"
#include "HotKeyFilter.h"
#include "LameEncSettings.h"
#include "MainWindow.h"
#include "PlainWindows.h"
#include "PulseAudioPlayer2.h"
#include "PulseAudioRecord2.h"
#include "QtDialogs.h"
#include "SettingsDialog.h"
#include "SettingsWindow.h"
#include "TNCTAmpBar2.h"
#include "TSkin.h"
#include "TagLibInformation2.h"
#include "Tfm_main.h"
#include "VorelApplication.h"

#include <QDir>

int main(int argc, char** argv)
{
    VorelApplication app(argc, argv);
    // The main window closing ends the program, whatever else is open.
    app.setQuitOnLastWindowClosed(false);

    MainWindow fm_main;
    ListWindow fm_list;
    SettingsWindow fm_set;
    TagWindow fm_id3;
    DirWindow fm_dir;

    // The level bars sit on the main window under the skin's display.
    TNCTAmpBar2 NCTAmpBar1(&fm_main);
    TNCTAmpBar2 NCTAmpBar22(&fm_main);
    NCTAmpBar1.setGeometry(47, 190, 370, 3);
    NCTAmpBar22.setGeometry(47, 206, 370, 3);

    QtDialogs dialogs(&fm_main);

    Components components;
    components.AudioRecord1 = std::make_unique<PulseAudioRecord2>();
    components.AudioFileWrite = std::make_unique<CodecAudioFile2>();
    components.AudioFilepaly = std::make_unique<CodecAudioFile2>();
    components.AudioFile2LameEnc = std::make_unique<LameEncSettings>();
    components.AudioPlayer21 = std::make_unique<PulseAudioPlayer2>();
    components.AudioInformation21 = std::make_unique<TagLibInformation2>();
    components.Skin1 = std::make_unique<TSkin>();

    Windows windows;
    windows.fm_main = &fm_main;
    windows.fm_list = &fm_list;
    windows.fm_set = &fm_set;
    windows.fm_id3 = &fm_id3;
    windows.fm_dir = &fm_dir;
    windows.NCTAmpBar1 = &NCTAmpBar1;
    windows.NCTAmpBar22 = &NCTAmpBar22;
    windows.Dialogs = &dialogs;

    const QString skinFile = QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("ro3zav.skn");
    Tfm_main main(std::move(components), windows, QStringLiteral("troviRecord.ini"), skinFile);
    app.SetExceptionHook([&main](QObject* sender, const QString& message) {
        main.ApplicationEvents1Exception(sender, message);
    });
    HotKeyFilter hotKeys([&main](int keyIndex) { main.HotKey(keyIndex); });
    app.installEventFilter(&hotKeys);

    QObject::connect(&fm_main, &MainWindow::FirstShown, &main, &Tfm_main::FormShow);
    QObject::connect(&fm_main, &MainWindow::Closing, &main, [&main, &app] {
        main.FormClose();
        app.quit();
    });
    QObject::connect(&fm_set, &SettingsWindow::cb_rdChange, &main, [&main](int row) { main.SetDialog().cb_rdChange(row); });
    QObject::connect(&fm_set, &SettingsWindow::cb_rdsonChange, &main,
                     [&main](int row) { main.SetDialog().cb_rdsonChange(row); });
    QObject::connect(&fm_set, &SettingsWindow::tb_rdChange, &main,
                     [&main](int position) { main.SetDialog().tb_rdChange(position); });

    fm_main.show();
    return app.exec();
}
