// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DialogLists.h"

#include "engine/WmaProfileTable.h"
#include "settings/ValueTables.h"

namespace {

// Each table value fills %1 of the format through QString::arg, in table order, which keeps row i
// tied to table value i.
template <class Table>
QStringList Rows(const Table& table, const char* format)
{
    QStringList rows;
    for (const auto& value : table)
        rows << QString::fromLatin1(format).arg(value);
    return rows;
}

// Each entry is a C string read as Latin-1, one row per entry, in table order.
template <class Table>
QStringList Names(const Table& table)
{
    QStringList rows;
    for (const char* name : table)
        rows << QString::fromLatin1(name);
    return rows;
}

} // namespace

QStringList FrequencyRows()
{
    return Rows(FrequencyTable, "%1 Hz");
}

// The list is copied and only row 0 is rewritten, so FrequencyTable must not be empty.
QStringList WavFrequencyRows()
{
    QStringList rows = FrequencyRows();
    rows[0] = QStringLiteral("%1Hz").arg(FrequencyTable[0]);
    return rows;
}

QStringList BitrateRows()
{
    return Rows(BitrateTable, "%1 Kbps");
}

QStringList ChannelRows()
{
    return Names(ChannelNames);
}

QStringList WavBitsRows()
{
    return Rows(WavBitsTable, "%1 bps");
}

QStringList RawBitsRows()
{
    // Row 2 is indexed directly, so RawBitsTable needs at least three entries.
    QStringList rows = Rows(RawBitsTable, "%1 BPS");
    rows[2] += QLatin1Char(' ');
    return rows;
}

QStringList RawFormatRows()
{
    return Names(RawFormatNames);
}

QStringList OutputFormatRows()
{
    return Names(OutputFormatNames);
}

QStringList WmaProfileRows()
{
    QStringList rows;
    for (const WmaProfile& profile : kWmaProfiles)
        rows << QString::fromLatin1(profile.name);
    return rows;
}

// There are kHotKeyCount rows, and row i is HotKeyName(i), so a stored index names the same key in
// both directions.
QStringList HotKeyRows()
{
    QStringList rows;
    for (int i = 0; i < kHotKeyCount; ++i)
        rows << HotKeyName(i);
    return rows;
}

QStringList TriggerActionRows()
{
    // Row order is the action's index: 0 pauses the file, 1 starts a new file, 2 stops.
    return {QStringLiteral("Pause the file"), QStringLiteral("New file"), QStringLiteral("Stop")};
}
