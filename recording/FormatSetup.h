// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ValueTables.h"

#include <QString>
#include <functional>

class IDialogs;
class SettingsIni;
class TAudioFile2;
class TAudioFile2LameEnc;

// Turns the stored options of one output format into calls on the writer
// (and the MP3 settings), and tells the format's description (what "s_mono"
// shows) once it is set up.
// Returns false when the codec refuses the MP3 or OGG choice; the message
// has then been shown and nothing may be created.
struct FormatSetup {
    SettingsIni& settings;
    TAudioFile2& writer;
    TAudioFile2LameEnc& mp3;
    IDialogs& dialogs;
    std::function<void(const QString&)> describe;

    // customName: the user names the file (it changes the OGG default).
    bool Configure(OutputFormat format, bool customName);

private:
    bool ConfigureMp3();
    void ConfigureWav();
    void ConfigureWma();
    bool ConfigureOgg(bool customName);
    void ConfigureRaw();
    void ShowFormat(const QString& text);
};
