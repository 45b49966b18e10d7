// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the program says about itself: the About page, the web and help
// commands, the application object. The version comes from the build (the
// one version in CMakeLists.txt).
inline const QString kProductName = QStringLiteral("Vorel MP3 Recorder");
inline const QString kProductVersion = QStringLiteral(VOREL_VERSION);
inline const QString kProductDescription = QStringLiteral("Recorder to mp3, wav, wma, raw and ogg ");
inline const QString kWebPage = QStringLiteral("https://vorel-recorder.org/");
