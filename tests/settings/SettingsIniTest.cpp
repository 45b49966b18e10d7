// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsIni.h"
#include "engine/OperationError.h"
#include "settings/ValueTables.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One row of the integer table: the text written after "bitrate=", the default passed to LoadInt,
// and the value LoadInt must return for that text.
struct IntCase {
    const char* stored;
    int defaultValue;
    int expected;
};

// Each test gets a fresh TempDir. Store writes the given bytes as troviRecord.ini and opens a
// SettingsIni on that path. FileBytes reads the file back so tests can compare exact bytes after a
// write.
class SettingsIniTest : public ::testing::Test {
protected:
    // Store uses the path returned by m_dir.Write, so the SettingsIni is opened only after the
    // content is on disk.
    SettingsIni Store(const QByteArray& content) { return SettingsIni(m_dir.Write("troviRecord.ini", content)); }
    QByteArray FileBytes() const { return m_dir.Read("troviRecord.ini"); }

    TempDir m_dir;
};

TEST_F(SettingsIniTest, IntegerTextsReadAsTheProfileRulesSay)
{
    // Hex needs a 0x or 0X prefix and at least one digit. 0xFFFFFFFF reads as -1 because it sets
    // all 32 bits, while 0x100000000 needs a 33rd bit and falls back to the default. Decimal
    // 2147483648 is one past the int maximum, so it gives its default, 3. Surrounding spaces are
    // trimmed, but trailing letters, an empty value or a sign after 0x make the whole text fail.
    const IntCase cases[] = {
        {"11", 0, 11},         {"-1", 0, -1},         {"+7", 0, 7},   {"0x1F", 5, 31},
        {"0X1f", 5, 31},       {"0x1", 5, 1},         {"0x", 5, 5}, // two characters: decimal, fails
        {"0xZZ", 5, 5},        {"0xFFFFFFFF", 5, -1},               // fills 32 bits
        {"0x100000000", 5, 5},                                      // does not fit
        {"abc", 9, 9},         {"12abc", 9, 9},       {"", 9, 9},     {"2147483647", 0, 2147483647},
        {"2147483648", 3, 3},  {"  42  ", 0, 42},     {"0x-1", 4, 4},
    };
    // Each case writes a fresh file with a single [mp3] section, so no earlier case can leave a
    // value behind; the streamed text names the failing row.
    for (const IntCase& c : cases) {
        SettingsIni ini = Store(QByteArray("[mp3]\nbitrate=") + c.stored + "\n");
        EXPECT_EQ(ini.LoadInt("mp3", "bitrate", c.defaultValue), c.expected) << "stored: " << c.stored;
    }
}

TEST_F(SettingsIniTest, FlagsAreIntegersWithDefaultOneOrZero)
{
    // Flags follow the integer rules: any parsed nonzero value, including 2 and -1, is true, 0 is
    // false, and unparsable text gives the default.
    struct FlagCase {
        const char* stored;
        bool defaultValue;
        bool expected;
    } const cases[] = {
        {"abc", true, true}, {"abc", false, false}, {"0", true, false},
        {"2", false, true},  {"1", false, true},    {"-1", false, true},
    };
    for (const FlagCase& c : cases) {
        SettingsIni ini = Store(QByteArray("[mp3]\nenable vbr=") + c.stored + "\n");
        EXPECT_EQ(ini.LoadFlag("mp3", "enable vbr", c.defaultValue), c.expected) << c.stored;
    }
}

TEST_F(SettingsIniTest, MissingFileGivesEveryReaderItsDefaultAndFirstWriteCreatesIt)
{
    // The folders sub/dir do not exist yet. Each reader is tried with two different defaults where
    // it can be, to show the default is handed through rather than fixed.
    SettingsIni ini(m_dir.Path("sub/dir/troviRecord.ini"));
    EXPECT_EQ(ini.LoadInt("mp3", "vbr quality", 9), 9);
    EXPECT_EQ(ini.LoadInt("mp3", "vbr quality", 5), 5);
    EXPECT_FALSE(ini.LoadFlag("mp3", "enable vbr", false));
    EXPECT_TRUE(ini.LoadFlag("mp3", "enable vbr", true));
    EXPECT_EQ(ini.LoadText("info", "title", "unknown title"), "unknown title");
    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_EQ(ini.LoadDate("autorec", "date", now), now);
    EXPECT_EQ(ini.LoadTime("autorec", "begintime", now), now);

    // The first save creates both missing folders and a file holding only that section and key,
    // with \n line ends.
    ini.SaveInt("hot", "rec", 6);
    EXPECT_EQ(m_dir.Read("sub/dir/troviRecord.ini"), QByteArray("[hot]\nrec=6\n"));
}

TEST_F(SettingsIniTest, EveryKindRoundTripsThroughTheFile)
{
    // All saves go through one object; a second SettingsIni on the same path then shows the values
    // come from the file and not from memory in the first.
    SettingsIni ini(m_dir.Path("troviRecord.ini"));
    ini.SaveInt("output", "format", 3);
    ini.SaveInt("hot", "rec", -1);
    ini.SaveFlag("output", "name", true);
    ini.SaveFlag("mp3", "enable vbr", false);
    ini.SaveText("output", "dir", "/home/u/Music/Di Varidave");
    // CR, LF, backslash and double quotes must all come back as saved, so they cannot be written
    // into the line unchanged.
    ini.SaveText("info", "comment", "two\r\nlines\\ and \"quotes\"");
    // Leading and trailing spaces must survive, although spaces around an ordinary value are
    // trimmed on reading (see the "spaces around" case).
    ini.SaveText("info", "title", "  padded  ");
    ini.SaveText("info", "album", "\"quoted\"");
    ini.SaveText("info", "arist", QString::fromUtf8("Zoë ✓ 日本"));
    // An empty saved text reads back as empty, not as the default, so a key that is present but
    // empty counts as set.
    ini.SaveText("info", "empty", "");

    SettingsIni reread(m_dir.Path("troviRecord.ini"));
    EXPECT_EQ(reread.LoadInt("output", "format", 0), 3);
    EXPECT_EQ(reread.LoadInt("hot", "rec", 6), -1);
    EXPECT_TRUE(reread.LoadFlag("output", "name", false));
    EXPECT_FALSE(reread.LoadFlag("mp3", "enable vbr", true));
    EXPECT_EQ(reread.LoadText("output", "dir", ""), "/home/u/Music/Di Varidave");
    EXPECT_EQ(reread.LoadText("info", "comment", ""), "two\r\nlines\\ and \"quotes\"");
    EXPECT_EQ(reread.LoadText("info", "title", ""), "  padded  ");
    EXPECT_EQ(reread.LoadText("info", "album", ""), "\"quoted\"");
    EXPECT_EQ(reread.LoadText("info", "arist", ""), QString::fromUtf8("Zoë ✓ 日本"));
    EXPECT_EQ(reread.LoadText("info", "empty", "default"), "");
    // Flags are written as the digits 1 and 0.
    EXPECT_TRUE(FileBytes().contains("name=1\n"));
    EXPECT_TRUE(FileBytes().contains("enable vbr=0\n"));
    // A text with line breaks stays on one line of the file.
    EXPECT_EQ(FileBytes().count('\n'), 14); // 4 section lines, 10 keys
}

TEST_F(SettingsIniTest, DatesAndTimesReadBackUnchanged)
{
    SettingsIni ini(m_dir.Path("troviRecord.ini"));
    // A year past 2000 with nonzero seconds exercises both the century and the seconds in the
    // stored formats.
    const QDateTime value(QDate(2031, 2, 3), QTime(23, 5, 9));
    const QDateTime fallback(QDate(2000, 1, 1), QTime(1, 2, 3));
    ini.SaveDate("autorec", "date", value);
    ini.SaveTime("autorec", "begintime", value);
    // LoadDate keeps only the date, at midnight; LoadTime keeps only the time, on 1899-12-30. So
    // 2031-02-03 23:05:09 reads back as 2031-02-03 00:00:00 and as 1899-12-30 23:05:09.
    EXPECT_EQ(ini.LoadDate("autorec", "date", fallback), QDateTime(value.date(), QTime(0, 0)));
    EXPECT_EQ(ini.LoadTime("autorec", "begintime", fallback), QDateTime(QDate(1899, 12, 30), value.time()));
}

TEST(SettingsFormats, EveryLocalesFormatsKeepTheCenturyAndTheSeconds)
{
    const QDate date(2031, 2, 3);
    const QTime time(23, 5, 9);
    // The locales differ in field order, separators and script. For each one, a date and a time
    // written with DateFormat and TimeFormat must parse back equal, which fails if a format drops
    // the century or the seconds.
    for (const char* name : {"C", "en_US", "de_DE", "fr_FR", "ja_JP", "en_GB", "ar_EG", "ko_KR"}) {
        const QLocale locale(name);
        const QString dateFormat = SettingsIni::DateFormat(locale);
        const QString timeFormat = SettingsIni::TimeFormat(locale);
        EXPECT_EQ(locale.toDate(locale.toString(date, dateFormat), dateFormat), date) << name;
        EXPECT_EQ(locale.toTime(locale.toString(time, timeFormat), timeFormat), time) << name;
        EXPECT_FALSE(locale.toString(time, timeFormat).contains("UTC")) << name;
    }
}

TEST_F(SettingsIniTest, UnparsableDatesAndTimesGiveTheDefault)
{
    // Hour 25 and minutes 99 are out of range, and endtime is present but empty; all three must
    // give the fallback.
    SettingsIni ini = Store("[autorec]\ndate=not a date\nbegintime=25:99:99\nendtime=\n");
    const QDateTime fallback(QDate(2000, 1, 1), QTime(1, 2, 3));
    EXPECT_EQ(ini.LoadDate("autorec", "date", fallback), fallback);
    EXPECT_EQ(ini.LoadTime("autorec", "begintime", fallback), fallback);
    EXPECT_EQ(ini.LoadTime("autorec", "endtime", fallback), fallback);
}

TEST_F(SettingsIniTest, LongTextsAreCutTo2047Characters)
{
    // Store("") starts from an existing, empty file.
    SettingsIni ini = Store("");
    ini.SaveText("info", "comment", QString(5000, QLatin1Char('x')));
    // 5000 characters are saved and 2047 come back; the limit counts UTF-16 units, as
    // QString::size does.
    EXPECT_EQ(ini.LoadText("info", "comment", "").size(), 2047);
    // The cut never splits a character made of two UTF-16 units.
    ini.SaveText("info", "title", QString(2046, QLatin1Char('a')) + QString::fromUtf8("😀"));
    // 2046 units plus the emoji's two would be 2048. A cut at 2047 would leave half a surrogate
    // pair, so the whole emoji is dropped and 2046 units remain.
    EXPECT_EQ(ini.LoadText("info", "title", "").size(), 2046);
}

TEST_F(SettingsIniTest, NamesMatchCaseInsensitivelyAndAWriteReusesTheExistingKey)
{
    // Section and key differ in case from the query and have spaces around "=", yet the lookup
    // finds them.
    SettingsIni ini = Store("[MP3]\nVBR Bitrate = 12\n");
    EXPECT_EQ(ini.LoadInt("mp3", "vbr bitrate", 11), 12);
    ini.SaveInt("mp3", "vbr bitrate", 13);
    // The header keeps its own spelling, while the rewritten key line takes the caller's spelling
    // and loses the spaces around "=".
    EXPECT_EQ(FileBytes(), QByteArray("[MP3]\nvbr bitrate=13\n"));
}

TEST_F(SettingsIniTest, AWriteTouchesOnlyItsOwnLine)
{
    // The content starts with a UTF-8 byte-order mark and uses CRLF. It holds a comment, a blank
    // line, a line without "=", raw binary bytes and a second [output] section; a write must keep
    // all of it byte for byte.
    const QByteArray original = "\xEF\xBB\xBF; comment line\r\n"
                                "[output]\r\n"
                                "format=1\r\n"
                                "unknown=keep me\r\n"
                                "\r\n"
                                "[wav]\r\n"
                                "mode=2\r\n"
                                "garbage without equals\r\n"
                                "bin=\x01\x02\xFF\xFE\r\n"
                                "[output]\r\n"
                                "format=4\r\n";
    SettingsIni ini = Store(original);
    // Only the first [output] section's format line changes; format=4 in the later duplicate is
    // left as it is.
    ini.SaveInt("output", "format", 3);
    QByteArray expected = original;
    // "format=1\r\n" occurs once, so expected differs from original in that line alone.
    expected.replace("format=1\r\n", "format=3\r\n");
    EXPECT_EQ(FileBytes(), expected);

    // A new key joins the first section of that name, after its last key.
    ini.SaveText("output", "dir", "/tmp/x");
    // dir lands after unknown=keep me, the last key of the first [output], and before the blank
    // line, not in the second [output].
    expected.replace("unknown=keep me\r\n", "unknown=keep me\r\ndir=/tmp/x\r\n");
    EXPECT_EQ(FileBytes(), expected);

    // A new section goes at the end with the file's own line ends.
    ini.SaveInt("hot", "stop", 9);
    expected += "[hot]\r\nstop=9\r\n";
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(SettingsIniTest, DamagedFilesNeverCrashAndGiveFirstValueOrDefault)
{
    // A value of 9 means the key was not found. The binary case passes its length, 35, because the
    // literal holds NUL bytes. In that case the value comes from the clean second section. A line
    // of (1<<20)-32 bytes keeps the file at 1048561 bytes, under the megabyte limit, so it is
    // still parsed. A lone CR does not end a line, so that file is a single line and gives 9.
    struct DamageCase {
        const char* what;
        QByteArray content;
        int expected;
    } const cases[] = {
        {"duplicate keys", "[mp3]\nquality=3\nquality=4\n", 3},
        {"duplicate sections", "[mp3]\nother=1\n[mp3]\nquality=6\n[mp3]\nquality=7\n", 6},
        {"missing bracket opens no section", "[mp3\nquality=2\n", 9},
        {"a damaged header does not shadow the real one", "[mp3\nquality=2\n[mp3]\nquality=5\n", 5},
        {"keys under a damaged header stay in the section before", "[mp3]\nother=1\n[wav\nquality=3\n", 3},
        {"key before any section", "quality=1\n[mp3]\n", 9},
        {"no line end at all", "[mp3]\nquality=5", 5},
        {"carriage returns only", "[mp3]\rquality=5\r", 9},
        {"binary bytes", QByteArray("\x00\xFF[mp3]\n\x00quality=8\n[mp3]\nquality=1\n", 35), 1},
        {"bom and crlf", "\xEF\xBB\xBF[mp3]\r\nquality=4\r\n", 4},
        {"very long line, just short of what no settings file reaches",
         "[mp3]\n" + QByteArray((1 << 20) - 32, 'z') + "\nquality=3\n", 3},
        {"empty key name", "[mp3]\n=5\nquality=2\n", 2},
        {"spaces around", "  [ mp3 ]  \n  quality  =  7  \n", 7},
    };
    for (const DamageCase& c : cases) {
        SettingsIni ini = Store(c.content);
        EXPECT_EQ(ini.LoadInt("mp3", "quality", 9), c.expected) << c.what;
        // A write into another section must not change how the damaged content reads, which the
        // read after it checks.
        ini.SaveInt("hot", "rec", 3);
        EXPECT_EQ(ini.LoadInt("hot", "rec", 0), 3) << c.what;
        EXPECT_EQ(ini.LoadInt("mp3", "quality", 9), c.expected) << c.what << " after a write";
        // The file must still begin with the original content; only its last byte is left out of
        // the comparison, so a line end may be added or changed where the content ends.
        EXPECT_TRUE(FileBytes().startsWith(c.content.left(c.content.size() - 1))) << c.what;
    }
}

TEST_F(SettingsIniTest, RefusedWritesRaiseTheStoreMessageAndLeaveTheFileAlone)
{
    // Refusals that hold even for root: the settings path is a directory, or
    // a parent of it is a plain file.
    QDir(m_dir.Path("")).mkpath("troviRecord.ini");
    SettingsIni isDirectory(m_dir.Path("troviRecord.ini"));
    try {
        isDirectory.SaveInt("output", "format", 1);
        FAIL() << "no error";
    } catch (const OperationError& error) {
        // The message names the file by its bare name, not its full path.
        EXPECT_EQ(error.message(), "Unable to write to troviRecord.ini");
    }

    // A plain file stands where a folder is needed; the save must throw and leave that file's "x"
    // unchanged.
    m_dir.Write("notadir", "x");
    SettingsIni underFile(m_dir.Path("notadir/troviRecord.ini"));
    EXPECT_THROW(underFile.SaveText("info", "title", "t"), OperationError);
    EXPECT_EQ(m_dir.Read("notadir"), QByteArray("x"));
}

// What cannot serve as settings at all is said, and every key reads as its
// default without the file being read: a pipe would block for good, and a
// file of megabytes parsed again for each key would freeze the program.
TEST_F(SettingsIniTest, WhatCannotBeSettingsIsSaidAndReadsAsTheDefaults)
{
    // Over a megabyte, though its first line sets a key.
    QByteArray huge = "[mp3]\nquality=3\n";
    // The 16 header bytes plus 1048576 semicolons give the 1048592 bytes quoted in the expected
    // reason.
    huge += QByteArray(1024 * 1024, ';');
    // make prepares the path; unreadable is the reason Unreadable() must give, or empty when the
    // file can serve; damaged says whether the notice must name the .damaged copy.
    const struct {
        const char* what;
        std::function<void(const QString& path)> make;
        QString unreadable;
        bool damaged; // kept aside at the next save
    } cases[] = {
        {"no file yet", [](const QString&) {}, "", false},
        {"a plain file", [](const QString& path) { TempDir::WriteFile(path, "[mp3]\nquality=3\n"); }, "", false},
        {"a folder", [](const QString& path) { QDir().mkdir(path); }, "it is a folder", false},
        {"a named pipe", [](const QString& path) { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "it is not a file", false},
        {"past a megabyte", [&](const QString& path) { TempDir::WriteFile(path, huge); },
         "it is damaged: 1048592 bytes, more than any settings file holds", true},
    };
    // Each case gets its own TempDir, so a pipe or folder from one case cannot affect the next.
    for (const auto& c : cases) {
        TempDir dir;
        const QString path = dir.Path("troviRecord.ini");
        c.make(path);
        SettingsIni ini(path);
        EXPECT_EQ(ini.Unreadable(), c.unreadable) << c.what;
        // A notice appears exactly when a reason does; a missing file and a readable one give
        // neither.
        EXPECT_EQ(ini.DamageNotice().isEmpty(), c.unreadable.isEmpty()) << c.what;
        if (!c.unreadable.isEmpty()) {
            EXPECT_TRUE(ini.DamageNotice().startsWith("The settings file " + path + " cannot be read (" + c.unreadable
                                                      + "); the defaults are used."))
                << ini.DamageNotice().toStdString();
            // The huge file sets quality=3 on its first line, yet 9 comes back, so its content is
            // not consulted.
            EXPECT_EQ(ini.LoadInt("mp3", "quality", 9), 9) << c.what;
        }
        // Only the oversized file is to be kept aside; a folder or a pipe is reported but not
        // renamed.
        EXPECT_EQ(ini.DamageNotice().contains("kept as troviRecord.ini.damaged."), c.damaged) << c.what;
    }
}

// A damaged file is left as it is until the settings are saved; the save
// keeps it aside under a name of its own (never over an earlier one) and
// starts a file with what was saved.
TEST_F(SettingsIniTest, ASaveKeepsADamagedFileAsideAndStartsAfresh)
{
    // 3 MiB built from a repeating four-byte pattern, far past the megabyte limit.
    QByteArray huge(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < huge.size(); ++i)
        huge[i] = static_cast<char>("[=x\n"[i % 4]);
    // The .damaged name is taken, so both the notice and the save must use .damaged.2 and leave
    // the earlier file alone.
    m_dir.Write("troviRecord.ini.damaged", "an earlier damaged file");
    SettingsIni ini = Store(huge);
    EXPECT_TRUE(ini.DamageNotice().endsWith("it is then kept as troviRecord.ini.damaged.2."))
        << ini.DamageNotice().toStdString();
    EXPECT_EQ(FileBytes(), huge) << "read, but left alone";

    // The first save moves the damaged file aside and starts a new one; the second save adds to
    // that new file, so the sections follow save order.
    ini.SaveInt("output", "format", 1);
    ini.SaveInt("mp3", "quality", 4);
    EXPECT_EQ(FileBytes(), QByteArray("[output]\nformat=1\n[mp3]\nquality=4\n"));
    EXPECT_EQ(m_dir.Read("troviRecord.ini.damaged.2"), huge);
    EXPECT_EQ(m_dir.Read("troviRecord.ini.damaged"), QByteArray("an earlier damaged file"));
    // After the save no reason remains, and reads come from the new file.
    EXPECT_EQ(ini.Unreadable(), QString());
    EXPECT_EQ(ini.LoadInt("mp3", "quality", 9), 4);
}

TEST_F(SettingsIniTest, ABareNameLivesInTheUsersConfigDirectory)
{
    // The variable is restored at the end so later tests see the original environment; isNull
    // tells an unset variable from one set to empty.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", m_dir.Path("config").toUtf8());
    // A name with no folder part resolves to the program's own subfolder under XDG_CONFIG_HOME,
    // which the first save creates.
    SettingsIni ini("troviRecord.ini");
    EXPECT_EQ(ini.FilePath(), m_dir.Path("config/vorel-recorder/troviRecord.ini"));
    ini.SaveInt("rd", "rd", 2);
    EXPECT_EQ(m_dir.Read("config/vorel-recorder/troviRecord.ini"), QByteArray("[rd]\nrd=2\n"));
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(ValueTables, RowsGiveTheListedValues)
{
    // Rows are zero-based. TableValue gives std::nullopt for an index past the end, as 8 is for
    // RawBitsTable, or for a negative one. HotKeyName adds one to its row, so 0 gives F1 and 11
    // gives F12.
    EXPECT_EQ(FrequencyTable[8], 44100);
    EXPECT_EQ(BitrateTable[11], 128);
    EXPECT_EQ(WavBitsTable[1], 3);
    EXPECT_EQ(WavBitsTable[5], 16);
    EXPECT_EQ(RawBitsTable[5], 16);
    EXPECT_EQ(TableValue(RawBitsTable, 6), 24);
    EXPECT_EQ(TableValue(RawBitsTable, 8), std::nullopt);
    EXPECT_EQ(TableValue(FrequencyTable, -1), std::nullopt);
    EXPECT_EQ(ChannelName(1), "Mono");
    EXPECT_EQ(ChannelName(2), "Stereo");
    EXPECT_EQ(HotKeyName(0), "F1");
    EXPECT_EQ(HotKeyName(11), "F12");
}

} // namespace
