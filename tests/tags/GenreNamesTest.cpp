// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GenreNames.h"

#include <gtest/gtest.h>

namespace {

TEST(GenreNames, HoldsTheListWithTheAgreedSpellings)
{
    // The list has 148 names, indexed 0 to 147. The rows pin spellings that are easy to get wrong,
    // such as "Jazz+Funk", "A capella" and "Contemporary C".
    ASSERT_EQ(GenreNames::All().size(), 148);
    const std::pair<int, const char*> rows[] = {
        {0, "Blues"},       {7, "Hip-Hop"},          {12, "Other"},     {14, "R&B"},         {17, "Rock"},
        {29, "Jazz+Funk"},  {62, "Pop/Funk"},        {64, "Native US"}, {78, "Rock & Roll"}, {79, "Hard Rock"},
        {123, "A capella"}, {140, "Contemporary C"}, {146, "JPop"},     {147, "SynthPop"},
    };
    for (const auto& [index, name] : rows)
        EXPECT_EQ(GenreNames::Name(index), QString::fromLatin1(name)) << index;
    QStringList names = GenreNames::All();
    // removeDuplicates returns how many entries it dropped, so 0 proves every name is distinct.
    EXPECT_EQ(names.removeDuplicates(), 0);
}

TEST(GenreNames, ResolvesDecimalNumbersOnlyAndNegativesToNothing)
{
    // Only bare decimal digits within 0 to 147 become names, with leading zeros allowed ("017"
    // gives Rock). Out-of-range, spaced or mixed text comes back as given. A minus sign followed
    // by digits gives an empty result, but "-0", "-" and "-1a" stay as typed.
    const std::pair<const char*, const char*> cases[] = {
        {"17", "Rock"},
        {"12", "Other"},
        {"0", "Blues"},
        {"147", "SynthPop"},
        {"017", "Rock"},
        {"148", "148"},
        {" 17", " 17"},
        {"17a", "17a"},
        {"Other", "Other"},
        {"Rock", "Rock"},
        {"", ""},
        {"1000", "1000"},
        // Negative: no genre chosen, so none is written.
        {"-1", ""},
        {"-2", ""},
        {"-147", ""},
        {"-0", "-0"},
        {"-", "-"},
        {"-1a", "-1a"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(GenreNames::Resolve(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
}

} // namespace
