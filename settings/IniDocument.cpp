// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniDocument.h"

#include <QStringDecoder>

namespace {

// Parse sets these bytes aside when the data begins with them, and Serialize puts them back in
// front.
const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Values are UTF-8; a file written by another program in a legacy 8-bit
// encoding still reads as text rather than replacement characters.
QString DecodeText(const QByteArray& bytes)
{
    // The whole buffer is decoded in one call; a single invalid UTF-8 sequence makes the entire
    // text fall back to Latin-1, which maps every byte to a character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

} // namespace

// Lines are split on '\n' alone, and every byte ends up in a line's text or end, so Serialize
// gives back the input; for example, "a\r\nb" gives {"a", "\r\n"} and {"b", ""}, and empty data
// gives no lines.
IniDocument IniDocument::Parse(const QByteArray& data)
{
    IniDocument doc;
    QByteArray body = data;
    if (body.startsWith(kUtf8Bom)) {
        doc.m_bom = kUtf8Bom;
        body.remove(0, kUtf8Bom.size());
    }
    qsizetype start = 0;
    while (start < body.size()) {
        qsizetype newline = body.indexOf('\n', start);
        Line line;
        if (newline < 0) {
            line.text = body.mid(start);
            start = body.size();
        } else {
            line.text = body.mid(start, newline - start);
            line.end = "\n";
            start = newline + 1;
        }
        // A trailing '\r' moves into the line end only when a '\n' follows it, so a '\r' at the
        // very end of the data stays in the text.
        if (!line.end.isEmpty() && line.text.endsWith('\r')) {
            line.text.chop(1);
            line.end.prepend('\r');
        }
        doc.m_lines.push_back(std::move(line));
    }
    return doc;
}

QByteArray IniDocument::Serialize() const
{
    QByteArray out = m_bom;
    for (const Line& line : m_lines)
        out += line.text + line.end;
    return out;
}

// A key needs '=' after at least one character once trimmed, so "=x" is Other; a section name is
// the trimmed text between '[' and the first ']', so "[ Main ] x" names Main.
IniDocument::Parsed IniDocument::Classify(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    Parsed parsed;
    if (trimmed.startsWith('[')) {
        // Without its closing bracket the line opens no section, as the
        // profile functions read it: a damaged header must not hide the keys
        // below it from the section they belong to.
        const qsizetype close = trimmed.indexOf(']');
        if (close < 0)
            return parsed;
        parsed.kind = Kind::Section;
        parsed.name = trimmed.mid(1, close - 1).trimmed();
        return parsed;
    }
    if (trimmed.startsWith(';') || trimmed.startsWith('#'))
        return parsed;
    qsizetype equals = trimmed.indexOf('=');
    if (equals <= 0)
        return parsed;
    parsed.kind = Kind::Key;
    parsed.name = trimmed.left(equals).trimmed();
    parsed.value = trimmed.mid(equals + 1).trimmed();
    return parsed;
}

// Names compare without case, and `b` is trimmed to match Classify's already-trimmed `a`.
bool IniDocument::SameName(const QByteArray& a, const QString& b)
{
    return DecodeText(a).compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Each header resets inSection, so later sections with the same name are searched too; the first
// matching key in file order wins.
std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (const Line& line : m_lines) {
        const Parsed parsed = Classify(line.text);
        if (parsed.kind == Kind::Section)
            inSection = SameName(parsed.name, section);
        else if (inSection && parsed.kind == Kind::Key && SameName(parsed.name, key))
            return DecodeValue(parsed.value);
    }
    return std::nullopt;
}

// The first line end found is reused, so a CRLF file gets CRLF on new lines; a document with no
// line ends uses "\n".
QByteArray IniDocument::LineEnd() const
{
    for (const Line& line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    return "\n";
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    // The key is written exactly as passed, and only the value goes through EncodeValue.
    const QByteArray newText = key.toUtf8() + '=' + EncodeValue(value);
    bool inSection = false;
    bool inFirstSection = false;
    std::optional<std::size_t> firstSection;
    std::optional<std::size_t> lastKeyOfFirstSection;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed parsed = Classify(m_lines[i].text);
        if (parsed.kind == Kind::Section) {
            inSection = SameName(parsed.name, section);
            // Only the first header with this name records positions, so a later section with the
            // same name never moves the insertion point.
            inFirstSection = inSection && !firstSection;
            if (inFirstSection)
                firstSection = i;
        } else if (inSection && parsed.kind == Kind::Key) {
            if (SameName(parsed.name, key)) {
                m_lines[i].text = newText;
                return;
            }
            if (inFirstSection)
                lastKeyOfFirstSection = i;
        }
    }

    const QByteArray end = LineEnd();
    // Without this, a new line appended after an unterminated last line would join that line.
    if (!m_lines.empty() && m_lines.back().end.isEmpty())
        m_lines.back().end = end;
    if (firstSection) {
        // The new key goes after the last key of the first matching section, or right after its
        // header when it has no keys; for example, with the header at 3 and keys at 4 and 5, it is
        // inserted at 6.
        std::size_t at = lastKeyOfFirstSection.value_or(*firstSection) + 1;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), Line{newText, end});
        return;
    }
    // No section with that name exists, so both the header and the key are appended at the end.
    m_lines.push_back(Line{'[' + section.toUtf8() + ']', end});
    m_lines.push_back(Line{newText, end});
}

QByteArray IniDocument::EncodeValue(const QString& value)
{
    // For example, " a" becomes "\" a\"", while a value with a quote at only one end stays plain.
    const bool needsQuotes = value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
        || value != value.trimmed()
        || (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')));
    if (!needsQuotes)
        return value.toUtf8();
    QString escaped;
    escaped.reserve(value.size() + 2);
    escaped += QLatin1Char('"');
    for (QChar c : value) {
        // Backslashes are escaped only inside quoted values; a plain value keeps its backslashes
        // as they are.
        if (c == QLatin1Char('\\'))
            escaped += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QLatin1String("\\r");
        else
            escaped += c;
    }
    escaped += QLatin1Char('"');
    return escaped.toUtf8();
}

QString IniDocument::DecodeValue(const QByteArray& raw)
{
    const QString text = DecodeText(raw);
    // Only a value of at least two characters that starts and ends with a quote is unquoted;
    // anything else is returned as decoded.
    if (!(text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"'))))
        return text;
    // Quoted, as the profile functions read it: the quotes go; escapes made
    // by EncodeValue come back.
    QString out;
    const QString inner = text.mid(1, text.size() - 2);
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        QChar c = inner[i];
        // Only \\, \n and \r are unescaped; any other escape, or a lone final backslash, is kept
        // as written, so a quoted "a\nb" gives a, a line break, and b.
        if (c == QLatin1Char('\\') && i + 1 < inner.size()) {
            QChar next = inner[i + 1];
            if (next == QLatin1Char('\\') || next == QLatin1Char('n') || next == QLatin1Char('r')) {
                out += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('r') ? QChar('\r') : next;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
