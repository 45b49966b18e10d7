// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsKeys.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <algorithm>
#include <optional>

// The INI settings store. Nothing is cached: every Load reads the file and
// every Save rewrites it before returning, replacing it atomically (a crash
// never leaves half a file). Sections and keys match case-insensitively; the
// first value found wins; lines a write does not touch stay byte for byte.
// A file that is missing or unreadable gives every reader its default.
// Saves throw OperationError("Unable to write to <file name>") when refused.
// GUI thread only.
class SettingsIni {
public:
    // A bare name (no directory) lives in $XDG_CONFIG_HOME/vorel-recorder/
    // (~/.config/vorel-recorder/ by default); any other path is used as given.
    explicit SettingsIni(const QString& fileName);

    const QString& FilePath() const { return m_path; }

    // Why the file cannot serve as the settings (a folder, unreadable, or
    // too big to be settings at all, so damaged); empty when it can, or when
    // there is none yet. Every key then reads as its default, at once.
    QString Unreadable() const;
    // The same as a message for the user, saying that the defaults are used
    // and what becomes of a damaged file; empty when there is nothing to say.
    QString DamageNotice() const;

    // Cut to kMaxTextLength characters.
    QString LoadText(const QString& section, const QString& key, const QString& defaultText) const;
    void SaveText(const QString& section, const QString& key, const QString& text);

    // Decimal, or hexadecimal after "0x"/"0X" when longer than two characters;
    // anything else gives the default.
    int LoadInt(const QString& section, const QString& key, int defaultValue) const;
    void SaveInt(const QString& section, const QString& key, int value);

    // Stored as "1"/"0"; any non-zero integer reads as true.
    bool LoadFlag(const QString& section, const QString& key, bool defaultValue) const;
    void SaveFlag(const QString& section, const QString& key, bool value);

    // The locale's short date (with a four-digit year, so it reads back
    // unchanged). A date read back has the time 00:00.
    QDateTime LoadDate(const QString& section, const QString& key, const QDateTime& defaultValue) const;
    void SaveDate(const QString& section, const QString& key, const QDateTime& value);

    // The locale's time of day with seconds and without a zone. A time read
    // back carries the day 30 December 1899 (day 0 of the date-time count).
    QDateTime LoadTime(const QString& section, const QString& key, const QDateTime& defaultValue) const;
    void SaveTime(const QString& section, const QString& key, const QDateTime& value);

    // The same, addressed by one of the named keys of SettingsKeys.h.
    QString LoadText(SettingKey k, const QString& defaultText) const { return LoadText(S(k), K(k), defaultText); }
    void SaveText(SettingKey k, const QString& text) { SaveText(S(k), K(k), text); }
    int LoadInt(SettingKey k, int defaultValue) const { return LoadInt(S(k), K(k), defaultValue); }
    void SaveInt(SettingKey k, int value) { SaveInt(S(k), K(k), value); }
    // A number setting as it is used: its default when missing or
    // unreadable, brought into its range otherwise.
    int LoadInRange(const IntSetting& setting) const
    {
        return std::clamp(LoadInt(setting, setting.used), setting.range.minimum, setting.range.maximum);
    }
    bool LoadFlag(SettingKey k, bool defaultValue) const { return LoadFlag(S(k), K(k), defaultValue); }
    void SaveFlag(SettingKey k, bool value) { SaveFlag(S(k), K(k), value); }
    QDateTime LoadDate(SettingKey k, const QDateTime& defaultValue) const { return LoadDate(S(k), K(k), defaultValue); }
    void SaveDate(SettingKey k, const QDateTime& value) { SaveDate(S(k), K(k), value); }
    QDateTime LoadTime(SettingKey k, const QDateTime& defaultValue) const { return LoadTime(S(k), K(k), defaultValue); }
    void SaveTime(SettingKey k, const QDateTime& value) { SaveTime(S(k), K(k), value); }

    static constexpr int kMaxTextLength = 2047;

    // The date and time text formats of a locale (the system's when stored).
    static QString DateFormat(const QLocale& locale);
    static QString TimeFormat(const QLocale& locale);

private:
    static QString S(SettingKey k) { return QString::fromLatin1(k.section); }
    static QString K(SettingKey k) { return QString::fromLatin1(k.key); }
    std::optional<QString> ReadValue(const QString& section, const QString& key) const;
    void WriteValue(const QString& section, const QString& key, const QString& value);

    QString m_path;
};
