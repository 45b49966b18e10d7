// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog and the chooser as real windows: what the controls do
// with the user's input, how the windows stand, and the title picture.
#include "tests/ui/SettingsWindowRig.h"

#include "ui/JpegImage.h"

#include <QFile>

namespace {

TEST(JpegImage, DecodesTheTitlePictureAndRefusesDamage)
{
    QFile file(QStringLiteral(":/vorel/ui/images/title-strip.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QImage picture = DecodeJpeg(data);
    EXPECT_EQ(picture.size(), QSize(442, 70));
    for (const QByteArray& damaged : {QByteArray(), data.left(40), QByteArray("not a picture"), data.left(data.size() / 2)})
        EXPECT_TRUE(DecodeJpeg(damaged).isNull());
}

} // namespace
