// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/WavCueChunks.h"

#include "engine/MarkerLabel.h"
#include "engine/files/FileErrors.h"

#include <QFileDevice>
#include <QtEndian>

#include <limits>

namespace {

constexpr quint32 kNoSize = 0xFFFFFFFFu; // RF64's placeholder for a 64-bit size
constexpr qint64 kChunkHeader = 8;

struct Layout {
    bool rf64 = false;
    qint64 ds64 = -1; // where RF64's sizes are, -1 without them
    qint64 end = 0;   // just past the last whole chunk, padding included
};

[[noreturn]] void Fail(const QFileDevice& file, const QString& cause)
{
    FileErrors::Fail(QStringLiteral("Cannot write the markers into"), file.fileName(), cause);
}

QByteArray ReadAt(QFileDevice& file, qint64 offset, qint64 size)
{
    if (!file.seek(offset))
        return {};
    return file.read(size);
}

void WriteAt(QFileDevice& file, qint64 offset, const QByteArray& bytes)
{
    if (!file.seek(offset) || file.write(bytes) != bytes.size() || !file.flush())
        Fail(file, file.errorString());
}

quint32 Le32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Walks the chunks from the first one after "WAVE" to the file's end. A
// chunk that runs past it (a killed writer's) is refused: what comes after
// it would be written over sound.
Layout Walk(QFileDevice& file)
{
    const QByteArray head = ReadAt(file, 0, 12);
    Layout layout;
    if (head.size() < 12 || head.mid(8, 4) != "WAVE" || (head.left(4) != "RIFF" && head.left(4) != "RF64"))
        Fail(file, QStringLiteral("it is not a WAV file"));
    layout.rf64 = head.left(4) == "RF64";
    const qint64 length = file.size();
    qint64 dataSize64 = -1;
    qint64 at = 12;
    while (at + kChunkHeader <= length) {
        const QByteArray header = ReadAt(file, at, kChunkHeader);
        if (header.size() < kChunkHeader)
            break;
        qint64 size = Le32(header, 4);
        const QByteArray id = header.left(4);
        if (layout.rf64 && id == "ds64") {
            layout.ds64 = at + kChunkHeader;
            const QByteArray sizes = ReadAt(file, layout.ds64, 16);
            if (sizes.size() == 16)
                dataSize64 = qFromLittleEndian<qint64>(sizes.constData() + 8);
        }
        if (id == "data" && size == kNoSize && dataSize64 >= 0)
            size = dataSize64;
        const qint64 next = at + kChunkHeader + size + (size & 1);
        // The pad byte of a last odd chunk may be missing: it is added.
        if (at + kChunkHeader + size > length)
            Fail(file, QStringLiteral("its chunks run past its end"));
        at = next;
        layout.end = next;
    }
    if (layout.end == 0)
        Fail(file, QStringLiteral("it holds no sound"));
    if (layout.rf64 && layout.ds64 < 0)
        Fail(file, QStringLiteral("its RF64 header has no sizes"));
    return layout;
}

} // namespace

bool WavCueChunks::Append(QFileDevice& file, const std::vector<qint64>& frames)
{
    std::vector<quint32> points;
    for (const qint64 frame : frames) {
        if (frame >= 0 && frame <= std::numeric_limits<quint32>::max())
            points.push_back(static_cast<quint32>(frame));
    }
    if (points.empty())
        return false;
    const Layout layout = Walk(file);

    QByteArray chunks;
    chunks.append("cue ");
    Put32(chunks, static_cast<quint32>(4 + 24 * points.size()));
    Put32(chunks, static_cast<quint32>(points.size()));
    for (std::size_t i = 0; i < points.size(); ++i) {
        Put32(chunks, static_cast<quint32>(i + 1)); // the point's id, which its label names
        Put32(chunks, points[i]);                   // its place in play order: the same with no playlist
        chunks.append("data");
        Put32(chunks, 0); // the data chunk's start and block: 0 for PCM in one data chunk
        Put32(chunks, 0);
        Put32(chunks, points[i]);
    }
    QByteArray labels("adtl");
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QByteArray text = MarkerLabel(static_cast<int>(i + 1)).toUtf8() + '\0';
        labels.append("labl");
        Put32(labels, static_cast<quint32>(4 + text.size()));
        Put32(labels, static_cast<quint32>(i + 1));
        labels.append(text);
        if (text.size() % 2 != 0)
            labels.append('\0');
    }
    chunks.append("LIST");
    Put32(chunks, static_cast<quint32>(labels.size()));
    chunks.append(labels);

    const qint64 newEnd = layout.end + chunks.size();
    if (!layout.rf64 && newEnd - 8 > std::numeric_limits<quint32>::max())
        return false;
    // An odd last chunk whose pad byte the writer left out gets it first.
    const qint64 length = file.size();
    if (length < layout.end)
        WriteAt(file, length, QByteArray(layout.end - length, '\0'));
    WriteAt(file, layout.end, chunks);
    if (!file.resize(newEnd))
        Fail(file, file.errorString());
    // RF64 keeps its sizes in ds64, 64 bits wide; a plain WAV at byte 4.
    char size[8];
    qToLittleEndian(static_cast<quint64>(newEnd - 8), size);
    WriteAt(file, layout.rf64 ? layout.ds64 : 4, QByteArray(size, layout.rf64 ? 8 : 4));
    return true;
}
