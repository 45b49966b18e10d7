// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/DisplayTexts.h"

#include "engine/WmaProfileTable.h"
#include "settings/ValueTables.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <limits>

namespace {

// Examples: 5 gives "05", 123 gives "123" with nothing cut, and -5 gives "-05".
QString TwoDigits(qint64 value)
{
    // "%.2d": at least two digits; a negative value keeps its sign in front.
    return value < 0 ? QStringLiteral("-%1").arg(-value, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString TimeText(qint64 milliseconds)
{
    // Integer division drops the leftover milliseconds, and minutes come from what the hours
    // leave, so they stay 0..59 for a non-negative input. Example: 3,725,999 ms gives 3725 s,
    // which is 1 h, 2 min and 5 s, shown as "01:02:05".
    const qint64 s = milliseconds / 1000;
    const qint64 hours = s / 3600;
    const qint64 minutes = (s - 3600 * hours) / 60;
    const qint64 seconds = s % 60;
    return TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(seconds);
}

QString MarkerBadgeText(int number)
{
    return QStringLiteral("MARKER %1").arg(number);
}

QString DisplayFileName(const QString& path)
{
    return QFileInfo(path).fileName().replace(QLatin1Char(';'), QLatin1Char(':'));
}

QString SavedText(const QString& path)
{
    return QStringLiteral("Saved: ") + DisplayFileName(path);
}

QString SizeText(qint64 bytes)
{
    return QString::number(bytes / 1024) + QStringLiteral(" KB");
}

QString PlayingFormatText(int channels, qint64 bitsPerSecond, int sampleRateHz)
{
    const qint64 shown = std::clamp<qint64>(bitsPerSecond, 0, std::numeric_limits<int>::max());
    return ChannelName(channels) + QLatin1Char(' ') + QString::number(shown / 1000) + QStringLiteral("K ")
        + QString::number(sampleRateHz) + QStringLiteral("HZ");
}

QString WmaFormatText(int row)
{
    QString text = QString::fromLatin1(kWmaProfiles[static_cast<std::size_t>(row)].name);
    if (row < kFirstWmaQualityRow)
        text.remove(QStringLiteral("bps"));
    return text;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product is taken in 64 bits, so any two ints multiply without overflow before the
    // division.
    const qint64 product = static_cast<qint64>(a) * b;
    // C++ division truncates toward zero, so the step below does the rounding. Examples: 5*1/2
    // gives 2 remainder 1, and 2*1 >= 2, so the result is 3. -5*1/2 gives -2 remainder -1, and the
    // signs differ, so the result is -3. 5000*436/10000 is exact at 218.
    qint64 quotient = product / c;
    const qint64 remainder = product % c;
    // Round half away from zero: compare twice the remainder with the divisor.
    if (remainder != 0 && 2 * (remainder < 0 ? -remainder : remainder) >= (c < 0 ? -static_cast<qint64>(c) : c))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(quotient);
}

QString NextBeginText(const QDateTime& next)
{
    // The date's day and month names follow the system locale, while the time uses a fixed 24-hour
    // "HH:mm:ss" format.
    const QLocale locale = QLocale::system();
    return QStringLiteral("Scheduled: the next recording begins %1 %2")
        .arg(locale.toString(next.date(), QStringLiteral("ddd d MMM")),
             next.time().toString(QStringLiteral("HH:mm:ss")));
}

QString StopsAtText(const QDateTime& at)
{
    // Only the time of day is shown; the date is left out.
    return QStringLiteral("Stops at %1").arg(at.time().toString(QStringLiteral("HH:mm:ss")));
}
