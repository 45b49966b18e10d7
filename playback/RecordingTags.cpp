// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/RecordingTags.h"

#include "engine/TAudioInformation2.h"
#include "settings/SettingsIni.h"

namespace {

// Reads a text setting and, when none is stored, falls back to the setting's `used` text, which is
// the text a recording gets. The tag window falls back to `shown` instead.
template <class Setting>
QString Stored(const SettingsIni& settings, const Setting& setting)
{
    return settings.LoadText(setting, QString::fromLatin1(setting.used));
}

} // namespace

void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path, int track)
{
    const TrackTags tags = StoredRecordingTags(settings);
    // Comment and genre are read here because `TrackTags` carries only title, artist and album.
    // The genre is read as text and written under "infoGenreS".
    const QString comment = Stored(settings, keys::InfoComment);
    const QString genre = Stored(settings, keys::InfoGenre);
    information.SetInfo(QStringLiteral("infoAlbum"), tags.album);
    information.SetInfo(QStringLiteral("infoArtist"), tags.artist);
    information.SetInfo(QStringLiteral("infoComments"), comment);
    information.SetInfo(QStringLiteral("infoTitle"), tags.title);
    information.SetInfo(QStringLiteral("infoGenreS"), genre);
    // A track of 0 or below writes an empty track; track 3 writes "3".
    information.SetInfo(QStringLiteral("infoTrack"), track > 0 ? QString::number(track) : QString());
    // Runs after every `SetInfo`, so the file gets all six values in one write.
    information.WriteTags(path);
}

TrackTags StoredRecordingTags(const SettingsIni& settings)
{
    return {Stored(settings, keys::InfoTitle), Stored(settings, keys::InfoArtist), Stored(settings, keys::InfoAlbum)};
}

TrackTags WithoutPlaceholders(TrackTags tags)
{
    // Drops only an exact match with the `used` text, so a title the user typed to read the same
    // as the placeholder is dropped too.
    const auto drop = [](QString& text, const TextSetting& placeholder) {
        if (text == QLatin1String(placeholder.used))
            text.clear();
    };
    drop(tags.title, keys::InfoTitle);
    drop(tags.artist, keys::InfoArtist);
    drop(tags.album, keys::InfoAlbum);
    return tags;
}
