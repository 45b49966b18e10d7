// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tags/TagLibInformation2.h"

#include "engine/AudioContainer.h"
#include "engine/GenreNames.h"
#include "engine/OperationError.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/asffile.h>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <cerrno>
#include <cstring>

namespace {

// Every message names the file, e.g. "Cannot write tags to a.mp3: the file does not exist"; being
// [[noreturn]], Fail also lets each switch case below end without a break.
[[noreturn]] void Fail(const QString& path, const QString& cause)
{
    throw OperationError(QStringLiteral("Cannot write tags to %1: %2").arg(path, cause));
}

// TagLib takes any bytes for an MP3 and would prepend a tag to junk; a file
// whose audio it cannot describe is refused instead.
bool HasAudio(const TagLib::File& file)
{
    // The positive sample rate shows that TagLib could parse audio frames; audioProperties() is
    // tested for null before it is dereferenced.
    return file.isValid() && file.audioProperties() && file.audioProperties()->sampleRate() > 0;
}

TagLib::String ToTagLib(const QString& text)
{
    // Passing through UTF-8 keeps characters outside Latin-1 in the tag.
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

} // namespace

void TagLibInformation2::SetInfo(const QString& property, const QString& text)
{
    // Comparing in lower case makes "infoTitle", "InfoTitle" and "INFOTITLE" equal, and lets
    // "infoGenreS" match "infogenres".
    const QString name = property.toLower();
    if (name == QLatin1String("infotitle"))
        m_title = text;
    else if (name == QLatin1String("infoartist"))
        m_artist = text;
    else if (name == QLatin1String("infoalbum"))
        m_album = text;
    else if (name == QLatin1String("infocomments"))
        m_comment = text;
    else if (name == QLatin1String("infogenres"))
        m_genre = text;
    else if (name == QLatin1String("infotrack")) {
        bool number = false;
        const unsigned track = text.toUInt(&number);
        // toUInt reports failure on an empty text, so empty passes and clears the track, "7"
        // stores 7, and "0", "-1" or "x" throw, leaving the earlier track staged.
        if (!text.isEmpty() && (!number || track == 0))
            throw OperationError(QStringLiteral("A track number is a whole number from 1, not \"%1\"").arg(text));
        m_track = number ? track : 0;
    } else
        throw OperationError(QStringLiteral("Unknown tag property \"%1\"").arg(property));
}

void TagLibInformation2::WriteTags(const QString& path)
{
    const QFileInfo info(path);
    // Checks run in order: name, existence, folder, container; a Raw file returns before the
    // writability check, so even a read-only Raw file succeeds without change.
    if (path.isEmpty())
        throw OperationError(QStringLiteral("Cannot write tags: no file name was given"));
    if (!info.exists())
        Fail(path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        Fail(path, QStringLiteral("it is a folder, not an audio file"));
    const AudioContainer container = DetectAudioContainer(path);
    if (container == AudioContainer::Raw)
        return; // headerless: any bytes added would be played as audio
    if (!info.isWritable())
        Fail(path, QString::fromLocal8Bit(std::strerror(EACCES)));

    // Every text is written, empty ones too, so a cleared staged text overwrites the file's value;
    // the track is set only when staged, so a file's existing track number is kept when m_track is
    // 0.
    const auto fill = [this](TagLib::Tag* tag) {
        tag->setTitle(ToTagLib(m_title));
        tag->setArtist(ToTagLib(m_artist));
        tag->setAlbum(ToTagLib(m_album));
        tag->setComment(ToTagLib(m_comment));
        tag->setGenre(ToTagLib(GenreNames::Resolve(m_genre)));
        if (m_track > 0)
            tag->setTrack(m_track);
    };
    // encodeName gives the path in the file system's 8-bit encoding, which is what TagLib's
    // char-pointer constructors open.
    const QByteArray name = QFile::encodeName(path);
    const QString invalid = QStringLiteral("it is not a valid %1 file");
    const QString saveFailed = QStringLiteral("the file could not be updated");
    switch (container) {
    case AudioContainer::Mp3: {
        TagLib::MPEG::File file(name.constData());
        if (!HasAudio(file))
            Fail(path, invalid.arg(QStringLiteral("MP3")));
        // The true argument makes TagLib create an ID3v2 tag when the file has none.
        fill(file.ID3v2Tag(true));
        // ID3v2.3 is what most players and other systems read.
        if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v3,
                       TagLib::File::DoNotDuplicate))
            Fail(path, saveFailed);
        return;
    }
    case AudioContainer::Wav: {
        TagLib::RIFF::WAV::File file(name.constData());
        if (!HasAudio(file))
            Fail(path, invalid.arg(QStringLiteral("WAV")));
        // Both the ID3 chunk and the RIFF INFO chunk get the same values, and AllTags saves both.
        fill(file.ID3v2Tag());
        fill(file.InfoTag());
        if (!file.save(TagLib::RIFF::WAV::File::AllTags, TagLib::File::StripNone, TagLib::ID3v2::v3))
            Fail(path, saveFailed);
        return;
    }
    // RF64 is refused before the file is opened.
    case AudioContainer::Rf64: Fail(path, QStringLiteral("a WAV file over 4 GiB (RF64) cannot hold tags"));
    case AudioContainer::Ogg: {
        TagLib::Ogg::Vorbis::File file(name.constData());
        if (!HasAudio(file))
            Fail(path, invalid.arg(QStringLiteral("OGG Vorbis")));
        fill(file.tag());
        if (!file.save())
            Fail(path, saveFailed);
        return;
    }
    case AudioContainer::Asf: {
        TagLib::ASF::File file(name.constData());
        if (!HasAudio(file))
            Fail(path, invalid.arg(QStringLiteral("WMA")));
        fill(file.tag());
        if (!file.save())
            Fail(path, saveFailed);
        return;
    }
    // Unknown reaches the final Fail; Raw already returned above, so only Unknown gets there.
    case AudioContainer::Unknown:
    case AudioContainer::Raw: break;
    }
    Fail(path, QStringLiteral("it is not an MP3, WAV, WMA or OGG file"));
}
