// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/RecordingTags.h"

#include "engine/TAudioInformation2.h"
#include "settings/SettingsIni.h"

void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path)
{
    auto used = [&](const auto& setting) { return settings.LoadText(setting, QString::fromLatin1(setting.used)); };
    const QString album = used(keys::InfoAlbum);
    const QString artist = used(keys::InfoArtist);
    const QString comment = used(keys::InfoComment);
    const QString title = used(keys::InfoTitle);
    const QString genre = used(keys::InfoGenre);
    information.SetInfo(QStringLiteral("infoAlbum"), album);
    information.SetInfo(QStringLiteral("infoArtist"), artist);
    information.SetInfo(QStringLiteral("infoComments"), comment);
    information.SetInfo(QStringLiteral("infoTitle"), title);
    information.SetInfo(QStringLiteral("infoGenreS"), genre);
    information.WriteTags(path);
}
