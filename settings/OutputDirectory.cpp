// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/OutputDirectory.h"

#include <QDir>
#include <QStandardPaths>

QString DefaultOutputDirectory()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    // An empty music location falls back to home; toNativeSeparators then gives the path in the
    // platform's separator form.
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir::toNativeSeparators(base + QStringLiteral("/Di Varidave"));
}
