// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AudioContainer.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>

AudioContainer DetectAudioContainer(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A ".raw" suffix in any case wins without opening the file, so such a file is never checked
    // for a signature.
    if (suffix == QLatin1String("raw"))
        return AudioContainer::Raw;
    QFile file(path);
    QByteArray head;
    // When the file can't be opened, head stays empty, every signature check fails and only the
    // mp3 suffixes below can still choose a type.
    if (file.open(QIODevice::ReadOnly))
        head = file.read(16);
    const auto startsWith = [&head](const char* magic, qsizetype size) {
        return head.size() >= size && std::memcmp(head.constData(), magic, static_cast<size_t>(size)) == 0;
    };
    static const char kAsfGuid[] = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C";
    // Only the four bytes are checked, so any RIFF file counts as Wav.
    if (startsWith("RIFF", 4))
        return AudioContainer::Wav;
    if (startsWith("RF64", 4) || startsWith("BW64", 4))
        return AudioContainer::Rf64;
    if (startsWith("OggS", 4))
        return AudioContainer::Ogg;
    if (startsWith(kAsfGuid, 16))
        return AudioContainer::Asf;
    // First byte 0xFF and the top three bits of the second set, as in FF FB.
    const bool frameSync = head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF
        && (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0;
    if (startsWith("ID3", 3) || frameSync || suffix == QLatin1String("mp3") || suffix == QLatin1String("mp2")
        || suffix == QLatin1String("mpga"))
        return AudioContainer::Mp3;
    return AudioContainer::Unknown;
}
