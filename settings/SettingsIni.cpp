// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsIni.h"

#include "engine/OperationError.h"
#include "settings/IniDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QDate kDayZero(1899, 12, 30);

// A name containing a slash is used as given, so "a/b.ini" stays relative to the working
// directory. Only a bare name is placed in the config folder.
QString ResolvePath(const QString& fileName)
{
    if (fileName.contains(QLatin1Char('/')))
        return fileName;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config + QStringLiteral("/vorel-recorder/") + fileName;
}

// A settings file is a few kilobytes; anything past this is not one, and
// reading it again for every key would freeze the program.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Looks at the file without opening it: a named pipe would block the open,
// a device would never end.
bool IsReadableSize(const QFileInfo& info)
{
    return info.isFile() && info.size() <= kMaxFileBytes;
}

// An unreadable, oversized or missing file gives an empty buffer, which parses as a document with
// no values, so each reader falls back to its default.
QByteArray ReadAll(const QString& path)
{
    if (!IsReadableSize(QFileInfo(path)))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is capped too, in case the file grew after its size was checked.
    return file.read(kMaxFileBytes);
}

// The first of "name.damaged", "name.damaged.2"... that is free.
QString DamagedName(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged");
    QString name = base;
    // exists() follows links, so a dangling link would look free; isSymLink keeps it from being
    // taken. Example: "settings.ini.damaged" exists, so "settings.ini.damaged.2" is tried next.
    for (int number = 2; QFileInfo(name).exists() || QFileInfo(name).isSymLink(); ++number)
        name = base + QLatin1Char('.') + QString::number(number);
    return name;
}

// Removes the zone token ("t") of a locale time format, outside quoted text.
QString WithoutZone(const QString& format)
{
    QString out;
    bool quoted = false;
    // A quote switches quoting on or off and is itself kept. Example: "HH:mm:ss t" becomes
    // "HH:mm:ss " and then "HH:mm:ss" after simplified().
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

} // namespace

SettingsIni::SettingsIni(const QString& fileName) : m_path(ResolvePath(fileName)) {}

QString SettingsIni::DateFormat(const QLocale& locale)
{
    // Example: "dd/MM/yy" becomes "dd/MM/yyyy". A format that already has "yyyy" is left as it is.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A two-digit year would read back in the wrong century.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString SettingsIni::TimeFormat(const QLocale& locale)
{
    // The long format is the one that carries seconds; only its zone is removed.
    return WithoutZone(locale.timeFormat(QLocale::LongFormat));
}

std::optional<QString> SettingsIni::ReadValue(const QString& section, const QString& key) const
{
    // The whole file is read and parsed again for each value. Nothing is kept between calls.
    return IniDocument::Parse(ReadAll(m_path)).Value(section, key);
}

QString SettingsIni::Unreadable() const
{
    const QFileInfo info(m_path);
    // A file that does not exist yet is not a fault: it is what a first start looks like.
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (!info.isFile())
        return QStringLiteral("it is not a file");
    if (info.size() > kMaxFileBytes)
        return QStringLiteral("it is damaged: %1 bytes, more than any settings file holds").arg(info.size());
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}

QString SettingsIni::DamageNotice() const
{
    const QString why = Unreadable();
    if (why.isEmpty())
        return {};
    QString notice =
        QStringLiteral("The settings file %1 cannot be read (%2); the defaults are used.").arg(m_path, why);
    // Only a file too big to be settings gets this note, because that is the only case WriteValue
    // moves aside.
    if (QFileInfo(m_path).isFile() && QFileInfo(m_path).size() > kMaxFileBytes)
        notice += QStringLiteral(" It is left as it is until the settings are next saved (OK in the settings "
                                 "window, or the next recording); it is then kept as %1.")
                      .arg(QFileInfo(DamagedName(m_path)).fileName());
    return notice;
}

void SettingsIni::WriteValue(const QString& section, const QString& key, const QString& value)
{
    QFileInfo info(m_path);
    // A damaged file too big to be settings is kept aside, not rewritten:
    // the settings saved now start a file of their own.
    if (info.isFile() && info.size() > kMaxFileBytes) {
        // After the rename, refresh() makes info see no file, so the write below starts from an
        // empty document.
        if (!QFile::rename(m_path, DamagedName(m_path)))
            throw OperationError(QStringLiteral("Unable to write to %1").arg(info.fileName()));
        info.refresh();
    }
    IniDocument doc = IniDocument::Parse(ReadAll(m_path));
    doc.SetValue(section, key, value);
    const QByteArray data = doc.Serialize();

    QSaveFile file(m_path);
    // A path that exists but is not a writable file is refused before anything is written.
    // QSaveFile replaces the file only in commit(), so an early failure leaves the old file
    // untouched.
    const bool written = QDir().mkpath(info.absolutePath()) && (!info.exists() || (info.isFile() && info.isWritable()))
        && file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!written)
        throw OperationError(QStringLiteral("Unable to write to %1").arg(info.fileName()));
}

QString SettingsIni::LoadText(const QString& section, const QString& key, const QString& defaultText) const
{
    QString text = ReadValue(section, key).value_or(defaultText);
    // Example: with a high surrogate at index 2046, the cut is made at 2046 characters, so a
    // surrogate pair is never split.
    if (text.size() > kMaxTextLength) {
        qsizetype cut = kMaxTextLength;
        if (text.at(cut - 1).isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

void SettingsIni::SaveText(const QString& section, const QString& key, const QString& text)
{
    WriteValue(section, key, text);
}

int SettingsIni::LoadInt(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = LoadText(section, key, QString());
    bool ok = false;
    int value = 0;
    // "0x" alone has no digits and takes the decimal path, where it fails and gives the default.
    if (text.size() > 2 && text.startsWith(QLatin1Char('0'))
        && (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X'))) {
        // Hexadecimal fills the 32 bits, so 0xFFFFFFFF is -1.
        const QStringView digits = QStringView(text).mid(2);
        const bool signOrBlank = digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'));
        // A sign after "0x" is refused by setting no bits and leaving ok false. Example:
        // "0xFFFFFFFF" gives 4294967295, which is cast to -1.
        const uint bits = signOrBlank ? 0 : digits.toUInt(&ok, 16);
        value = static_cast<int>(bits);
    } else {
        value = text.toInt(&ok, 10);
    }
    return ok ? value : defaultValue;
}

void SettingsIni::SaveInt(const QString& section, const QString& key, int value)
{
    WriteValue(section, key, QString::number(value));
}

bool SettingsIni::LoadFlag(const QString& section, const QString& key, bool defaultValue) const
{
    // The default goes in as 1 or 0, so a missing key gives back the default; a stored "2" reads
    // as true.
    return LoadInt(section, key, defaultValue ? 1 : 0) != 0;
}

void SettingsIni::SaveFlag(const QString& section, const QString& key, bool value)
{
    SaveText(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QDateTime SettingsIni::LoadDate(const QString& section, const QString& key, const QDateTime& defaultValue) const
{
    const QString text = LoadText(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // An empty or unparsable date gives the default. The system locale must be the same one that
    // wrote the date for it to read back.
    const QDate date = QLocale::system().toDate(text, DateFormat(QLocale::system()));
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : defaultValue;
}

void SettingsIni::SaveDate(const QString& section, const QString& key, const QDateTime& value)
{
    SaveText(section, key, QLocale::system().toString(value.date(), DateFormat(QLocale::system())));
}

QDateTime SettingsIni::LoadTime(const QString& section, const QString& key, const QDateTime& defaultValue) const
{
    const QString text = LoadText(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    const QTime time = QLocale::system().toTime(text, TimeFormat(QLocale::system()));
    // Only the time of day is parsed, and it is put on kDayZero.
    return time.isValid() ? QDateTime(kDayZero, time) : defaultValue;
}

void SettingsIni::SaveTime(const QString& section, const QString& key, const QDateTime& value)
{
    SaveText(section, key, QLocale::system().toString(value.time(), TimeFormat(QLocale::system())));
}
