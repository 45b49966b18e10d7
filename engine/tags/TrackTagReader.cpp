// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/tags/TrackTagReader.h"

#include <QFile>

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

QString FromTagLib(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true)).trimmed();
}

} // namespace

TrackTags ReadTrackTags(const QString& path)
{
    // The tags only: the audio's properties would cost a scan of the file.
    const TagLib::FileRef file(QFile::encodeName(path).constData(), false);
    if (file.isNull() || !file.tag())
        return {};
    const TagLib::Tag& tag = *file.tag();
    return {FromTagLib(tag.title()), FromTagLib(tag.artist()), FromTagLib(tag.album())};
}
