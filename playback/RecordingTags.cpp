#include "playback/RecordingTags.h"

#include "settings/SettingsIni.h"
#include "engine/TAudioInformation2.h"

void WriteRecordingTags(SettingsIni& settings, TAudioInformation2& information, const QString& path)
{
    const QString info = QStringLiteral("info");
    const QString album = settings.LoadText(info, QStringLiteral("album"), QStringLiteral("unknown album"));
    const QString artist = settings.LoadText(info, QStringLiteral("arist"), QStringLiteral("unknown artist"));
    const QString comment = settings.LoadText(info, QStringLiteral("comment"), QString());
    const QString title = settings.LoadText(info, QStringLiteral("title"), QStringLiteral("unknown title"));
    const QString genre = settings.LoadText(info, QStringLiteral("genre"), QStringLiteral("Other"));
    information.SetInfo(QStringLiteral("infoAlbum"), album);
    information.SetInfo(QStringLiteral("infoArtist"), artist);
    information.SetInfo(QStringLiteral("infoComments"), comment);
    information.SetInfo(QStringLiteral("infoTitle"), title);
    information.SetInfo(QStringLiteral("infoGenreS"), genre);
    information.WriteTags(path);
}
