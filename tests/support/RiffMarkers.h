// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain RIFF walk, written apart from the program's writer, for the tests
// that read markers back: every chunk of a WAV or RF64 file in order, the
// cue points' sample offsets and the labels of the adtl list.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <map>
#include <vector>

struct RiffMarkers {
    bool ok = false;
    QString error;
    QByteArray form;                // "RIFF" or "RF64"
    qint64 riffSize = -1;           // from the header, or ds64 for RF64
    std::vector<QByteArray> chunks; // ids in file order
    std::vector<qint64> offsets;    // cue points' sample offsets, in order
    std::map<quint32, QByteArray> labels;
    std::map<quint32, qint64> pointIds; // cue point id -> sample offset
};

// Little-endian numbers byte by byte, out of reach of any short read.
inline quint64 LittleEndianAt(const QByteArray& bytes, qsizetype at, int size)
{
    quint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | (at + i < bytes.size() ? static_cast<quint8>(bytes.at(at + i)) : quint8{0});
    return value;
}

inline RiffMarkers ReadRiffMarkers(const QString& path)
{
    RiffMarkers found;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        found.error = file.errorString();
        return found;
    }
    const auto u32 = [](const QByteArray& b, qsizetype at) { return static_cast<quint32>(LittleEndianAt(b, at, 4)); };
    const QByteArray head = file.read(12);
    if (head.size() < 12 || head.mid(8, 4) != "WAVE") {
        found.error = "not a WAVE file";
        return found;
    }
    found.form = head.left(4);
    found.riffSize = u32(head, 4);
    qint64 dataSize64 = -1;
    qint64 at = 12;
    const qint64 length = file.size();
    while (at + 8 <= length) {
        file.seek(at);
        const QByteArray header = file.read(8);
        const QByteArray id = header.left(4);
        qint64 size = u32(header, 4);
        found.chunks.push_back(id);
        if (id == "ds64") {
            const QByteArray ds64 = file.read(24);
            if (ds64.size() < 24) {
                found.error = "short ds64 chunk";
                return found;
            }
            found.riffSize = static_cast<qint64>(LittleEndianAt(ds64, 0, 8));
            dataSize64 = static_cast<qint64>(LittleEndianAt(ds64, 8, 8));
        } else if (id == "data" && size == 0xFFFFFFFF && found.form == "RF64") {
            size = dataSize64;
        } else if (id == "cue ") {
            const QByteArray cue = file.read(size);
            const quint32 count = u32(cue, 0);
            if (cue.size() < 4 + 24 * qint64(count)) {
                found.error = "short cue chunk";
                return found;
            }
            for (quint32 i = 0; i < count; ++i) {
                const qsizetype point = 4 + 24 * qsizetype(i);
                if (cue.mid(point + 8, 4) != "data") {
                    found.error = "a cue point outside the data chunk";
                    return found;
                }
                found.offsets.push_back(u32(cue, point + 20));
                found.pointIds[u32(cue, point)] = u32(cue, point + 20);
            }
        } else if (id == "LIST") {
            const QByteArray list = file.read(size);
            if (list.startsWith("adtl")) {
                for (qsizetype sub = 4; sub + 8 <= list.size();) {
                    const quint32 subSize = u32(list, sub + 4);
                    if (list.mid(sub, 4) == "labl" && subSize >= 4) {
                        QByteArray text = list.mid(sub + 12, subSize - 4);
                        text.truncate(text.indexOf('\0') < 0 ? text.size() : text.indexOf('\0'));
                        found.labels[u32(list, sub + 8)] = text;
                    }
                    sub += 8 + subSize + (subSize & 1);
                }
            }
        }
        if (at + 8 + size > length) {
            found.error = "chunk " + QString::fromLatin1(id) + " runs past the end of the file";
            return found;
        }
        at += 8 + size + (size & 1);
    }
    found.ok = true;
    return found;
}
