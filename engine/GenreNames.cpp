// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GenreNames.h"

#include <iterator>

namespace {

constexpr const char* kNames[] = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop", // 0
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap", // 8
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks", // 16
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance", // 24
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise", // 32
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop", // 40
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic", // 47
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40", // 53
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native US",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave", // 61
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro", // 69
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Folk-Rock",
    "National Folk",
    "Swing", // 77
    "Fast Fusion",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock", // 84
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus", // 92
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata", // 98
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango", // 106
    "Samba",
    "Folklore",
    "Ballad",
    "Power Ballad",
    "Rhythmic Soul",
    "Freestyle",
    "Duet",
    "Punk Rock", // 114
    "Drum Solo",
    "A capella",
    "Euro-House",
    "Dance Hall",
    "Goa",
    "Drum & Bass",
    "Club-House", // 122
    "Hardcore",
    "Terror",
    "Indie",
    "BritPop",
    "Negerpunk",
    "Polsk Punk",
    "Beat", // 129
    "Christian Gangsta Rap",
    "Heavy Metal",
    "Black Metal",
    "Crossover",
    "Contemporary C", // 136
    "Christian Rock",
    "Merengue",
    "Salsa",
    "Thrash Metal",
    "Anime",
    "JPop",
    "SynthPop", // 141
};
// Keeps the table and kCount the same length, so Name's bounds check matches All().
static_assert(std::size(kNames) == GenreNames::kCount);

} // namespace

namespace GenreNames {

const QStringList& All()
{
    // Built on the first call only; later calls return the same list.
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : kNames)
            list << QString::fromLatin1(name);
        return list;
    }();
    return names;
}

QString Name(int index)
{
    // Negative indices and indices at or past kCount give an empty string.
    return index >= 0 && index < kCount ? All().at(index) : QString();
}

QString Resolve(const QString& text)
{
    // Decimal digits only, after at most one minus: " 17" or "+17" are
    // texts, not genre numbers.
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    if (digits.isEmpty())
        return text;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return text;
    }
    // With a minus, a run of zeros such as "-0" or "-00" stays as typed, and any other negative
    // number, such as "-5", resolves to an empty string.
    if (negative)
        return digits.count(QLatin1Char('0')) == digits.size() ? text : QString();
    // More than three digits are kept as text before toInt, so "0017" stays "0017" while "017"
    // resolves like "17".
    if (digits.size() > 3)
        return text;
    const int index = digits.toInt();
    // "17" gives index 17, "Rock"; a number past the table, such as "999", is kept as text.
    return index < kCount ? Name(index) : text;
}

} // namespace GenreNames
