// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// One INI file held as its raw lines, so that a change rewrites only the line
// it touches and every other byte (comments, unknown keys, odd encodings,
// CRLF line ends, a BOM) comes back unchanged.
class IniDocument {
public:
    static IniDocument Parse(const QByteArray& data);
    QByteArray Serialize() const;

    // The first value of key in the first section of that name that has it.
    std::optional<QString> Value(const QString& section, const QString& key) const;
    // Replaces the first occurrence, or adds the key to the first section of
    // that name, or appends the section.
    void SetValue(const QString& section, const QString& key, const QString& value);

    // How values are written to and read from a line: plain when that is
    // lossless, otherwise quoted with backslash escapes (line breaks, blanks
    // at either end, surrounding quotes).
    static QByteArray EncodeValue(const QString& value);
    static QString DecodeValue(const QByteArray& raw);

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\n", "\r\n" or empty for a last line without one
    };
    enum class Kind { Other, Section, Key };
    struct Parsed {
        Kind kind = Kind::Other;
        QByteArray name;  // section or key name, trimmed
        QByteArray value; // key value, trimmed
    };
    static Parsed Classify(const QByteArray& text);
    static bool SameName(const QByteArray& a, const QString& b);
    QByteArray LineEnd() const;

    QByteArray m_bom;
    std::vector<Line> m_lines;
};
