// SPDX-License-Identifier: GPL-3.0-or-later
// The WMA rows: each name with the format it records in. (Every row's
// profile is encoded for real by the round-trip test.)
#include "engine/OperationError.h"
#include "engine/files/WmaProfiles.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(WmaProfileTable, ChosenRowsCarryTheirNamesAndFormats)
{
    const struct {
        int profile;
        const char* name;
        int rateHz, channels, kbps;
    } rows[] = {
        {1, " 48KHz, 192Kbps, Stereo, CBR", 48000, 2, 192},
        {10, " 44KHz, 128Kbps, Stereo, CBR", 44100, 2, 128},
        {16, " 44KHz, 48Kbps, Mono, CBR", 44100, 1, 48},
        {21, " 32KHz, 32Kbps, Stereo, CBR", 32000, 2, 32},
        {23, " 32KHz, 32Kbps, Stereo, CBR", 32000, 2, 32},
        // Below what wmav2 encodes: raised to 24 kbit/s.
        {26, " 22KHz, 20Kbps, Mono, CBR", 22050, 1, 24},
        {34, " 11KHz, 8Kbps, Mono, CBR", 11025, 1, 24},
        {35, " 8KHz,  12Kbps, Stereo, CBR", 8000, 2, 24},
        {38, " 8KHz,  5Kbps, Mono, CBR", 8000, 1, 24},
        {39, " 48KHz, Stereo, VBR Quality 98", 48000, 2, 256},
        {44, " 44KHz, Stereo, VBR Quality 50", 44100, 2, 128},
        {47, " 44KHz, Stereo, Lossless", 44100, 2, 440},
    };
    for (const auto& r : rows) {
        const WmaProfile& p = WmaProfiles::Get(r.profile);
        EXPECT_STREQ(p.name, r.name) << r.profile;
        EXPECT_EQ(p.rateHz, r.rateHz) << r.profile;
        EXPECT_EQ(p.channels, r.channels) << r.profile;
        EXPECT_EQ(p.kbps, r.kbps) << r.profile;
    }
    EXPECT_EQ(WmaProfiles::kCount, 47);
    EXPECT_THROW(WmaProfiles::Get(0), OperationError);
    EXPECT_THROW(WmaProfiles::Get(48), OperationError);
}

// What each row's name says (rate, channels, the bitrate of a CBR row)
// is what the row records in, so a row shifted against its name fails.
TEST(WmaProfileTable, EveryRowRecordsWhatItsNameSays)
{
    const QRegularExpression cbr(QStringLiteral(R"(^ (\d+)KHz, +(\d+)Kbps, (Stereo|Mono), CBR$)"));
    const QRegularExpression quality(QStringLiteral(R"(^ (\d+)KHz, (Stereo), (VBR Quality \d+|Lossless)$)"));
    auto rateOf = [](int khz) { return khz == 44 ? 44100 : khz == 22 ? 22050 : khz == 11 ? 11025 : khz * 1000; };
    for (int profile = 1; profile <= WmaProfiles::kCount; ++profile) {
        const WmaProfile& p = WmaProfiles::Get(profile);
        const QString name = QString::fromLatin1(p.name);
        QRegularExpressionMatch match = cbr.match(name);
        const bool constant = match.hasMatch();
        if (!constant)
            match = quality.match(name);
        ASSERT_TRUE(match.hasMatch()) << profile << ": " << p.name;
        EXPECT_EQ(p.rateHz, rateOf(match.captured(1).toInt())) << p.name;
        EXPECT_EQ(p.channels, match.captured(constant ? 3 : 2) == QLatin1String("Stereo") ? 2 : 1) << p.name;
        EXPECT_EQ(p.listedKbps, constant ? match.captured(2).toInt() : 0) << p.name;
        if (constant) {
            EXPECT_EQ(p.kbps, std::max(24, p.listedKbps)) << p.name;
        }
        EXPECT_EQ(constant, profile - 1 < kFirstWmaQualityRow) << p.name;
        // What wmav2 takes.
        EXPECT_LE(p.rateHz, 48000) << p.name;
        EXPECT_GE(p.kbps, 24) << p.name;
        EXPECT_LE(p.kbps, 440) << p.name;
    }
}

} // namespace
