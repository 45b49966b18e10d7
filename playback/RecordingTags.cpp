// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/RecordingTags.h"

#include "engine/TAudioInformation2.h"
#include "settings/SettingsIni.h"

void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path)
{
    const QString album = settings.LoadText(keys::InfoAlbum, QStringLiteral("unknown album"));
    const QString artist = settings.LoadText(keys::InfoArtist, QStringLiteral("unknown artist"));
    const QString comment = settings.LoadText(keys::InfoComment, QString());
    const QString title = settings.LoadText(keys::InfoTitle, QStringLiteral("unknown title"));
    const QString genre = settings.LoadText(keys::InfoGenre, QStringLiteral("Other"));
    information.SetInfo(QStringLiteral("infoAlbum"), album);
    information.SetInfo(QStringLiteral("infoArtist"), artist);
    information.SetInfo(QStringLiteral("infoComments"), comment);
    information.SetInfo(QStringLiteral("infoTitle"), title);
    information.SetInfo(QStringLiteral("infoGenreS"), genre);
    information.WriteTags(path);
}
