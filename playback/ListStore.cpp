// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/ListStore.h"

#include "engine/OperationError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <array>

namespace {

// Keeps the recordings list as one JSON object: a kind text, a version number and an array of
// entries, each an object keyed by the four column names. Load reads it and returns rows with a
// path. A file it cannot open is reported and left alone, while one that fails the size, parse,
// kind or version checks is renamed aside by SetAside. When that rename fails, Load sets
// m_damagedInPlace, and Save throws instead of writing while that flag is set. Save replaces the
// whole file through QSaveFile.
const QString kKind = QStringLiteral("vorel-recorder recordings list");
constexpr int kVersion = 1;
// In ListColumn order, so index i here is column i of a row; Load's texts.last() is therefore the
// path.
const std::array<QString, 4> kColumns{QStringLiteral("name"), QStringLiteral("time"), QStringLiteral("date"),
                                      QStringLiteral("path")};
// Far more than any list a person keeps; a bigger file is not one of ours.
constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;

} // namespace

ListStore::ListStore(QString path) : m_path(std::move(path)) {}

QString ListStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/vorel-recorder/recordings.json");
}

ListStore::Loaded ListStore::Load() const
{
    Loaded loaded;
    const QFileInfo info(m_path);
    // No path, or no file yet: an empty list with no problem, and m_damagedInPlace is left as it
    // was.
    if (m_path.isEmpty() || !info.exists())
        return loaded;
    QString why;
    // A folder or an oversized file goes the damaged route below and is renamed aside.
    if (!info.isFile() || info.size() > kMaxBytes) {
        why = QStringLiteral("it is not a list file");
    } else if (QFile file(m_path); !file.open(QIODevice::ReadOnly)) {
        // Unreadable is not damaged: it is left where it is.
        loaded.problem = QStringLiteral("The recordings list %1 cannot be read (%2); the list starts empty.")
                             .arg(m_path, file.errorString());
        return loaded;
    } else {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A document whose top is not an object gives an empty root, so it fails the kind check.
        const QJsonObject root = document.object();
        if (error.error != QJsonParseError::NoError)
            why = error.errorString();
        else if (root.value(QStringLiteral("kind")).toString() != kKind
                 || root.value(QStringLiteral("version")).toInt() != kVersion)
            why = QStringLiteral("it is not a list of this program's");
        else {
            for (const QJsonValue& value : root.value(QStringLiteral("entries")).toArray()) {
                const QJsonObject entry = value.toObject();
                QStringList texts;
                // A missing or non-text key reads as an empty text.
                for (const QString& column : kColumns)
                    texts << entry.value(column).toString();
                // A row without a path cannot be played or located, so it is dropped.
                if (!texts.last().isEmpty())
                    loaded.entries.push_back(texts);
            }
            return loaded;
        }
    }
    const QString aside = SetAside();
    // Set on every damaged load: a later damaged load that moves its file aside clears it again.
    m_damagedInPlace = aside.isEmpty();
    loaded.problem = aside.isEmpty()
        ? QStringLiteral("The recordings list %1 is damaged (%2); the list starts empty, and the "
                         "file is left as it is.")
              .arg(m_path, why)
        : QStringLiteral("The recordings list %1 is damaged (%2); it is kept as %3, and the list "
                         "starts empty.")
              .arg(m_path, why, aside);
    return loaded;
}

// Moves the damaged file to a free name beside it; empty when it cannot.
// Until it has moved, nothing is saved over it.
QString ListStore::SetAside() const
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // At most 99 names are tried: the first has no number, the rest end in -2 to -99, since two
    // damaged files can share a stamp to the second.
    for (int number = 1; number < 100; ++number) {
        const QString aside = number == 1 ? QStringLiteral("%1.damaged-%2").arg(m_path, stamp)
                                          : QStringLiteral("%1.damaged-%2-%3").arg(m_path, stamp).arg(number);
        if (QFileInfo::exists(aside))
            continue;
        // A failed rename gives up at once rather than trying the next free name.
        return QFile::rename(m_path, aside) ? aside : QString();
    }
    return {};
}

void ListStore::Save(const std::vector<QStringList>& entries) const
{
    if (m_path.isEmpty())
        return;
    // Saving now would replace the damaged file that could not be renamed aside.
    if (m_damagedInPlace)
        throw OperationError(QStringLiteral("The recordings list %1 is damaged and could not be set aside; the "
                                            "list's changes are not kept, so that nothing is written over it.")
                                 .arg(m_path));
    QJsonArray array;
    for (const QStringList& texts : entries) {
        QJsonObject entry;
        for (size_t i = 0; i < kColumns.size(); ++i)
            entry.insert(kColumns[i], texts.value(static_cast<qsizetype>(i)));
        array.append(entry);
    }
    const QJsonObject root{
        {QStringLiteral("kind"), kKind}, {QStringLiteral("version"), kVersion}, {QStringLiteral("entries"), array}};
    // The data folder may not exist on a first run; if it cannot be made, the open below fails and
    // reports it.
    QDir().mkpath(QFileInfo(m_path).path());
    QSaveFile file(m_path);
    // QSaveFile writes a temporary file and renames it over the list only on commit, so a failed
    // write leaves the old list whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 || !file.commit())
        throw OperationError(
            QStringLiteral("The recordings list cannot be kept in %1: %2").arg(m_path, file.errorString()));
}
