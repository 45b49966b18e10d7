// SPDX-License-Identifier: GPL-3.0-or-later
// Tags written into each format read back through TagLib and ffprobe, and
// leave the audio playable.
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/tags/TagLibInformation2.h"
#include "tests/files/FileTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <taglib/fileref.h>
#include <taglib/tag.h>

namespace {

// The setup string goes to FileTest::ApplyFormatSetup. The extension is used as given, so ".OGG"
// reaches the writer and readers in upper case.
struct TagCase {
    const char* setup;
    const char* extension;
};

// Returns "<no tag>" when TagLib recognises no file type or finds no tag, which differs from every
// expected text. The track comes back as a number; any field name besides the four listed reads
// the genre.
QString ReadWithTagLib(const QString& path, const char* field)
{
    // encodeName turns the path into the file system's 8-bit encoding, which FileRef's char
    // constructor expects.
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef ref(name.constData());
    if (ref.isNull() || !ref.tag())
        return QStringLiteral("<no tag>");
    const TagLib::Tag* tag = ref.tag();
    const std::string f = field;
    if (f == "track")
        return QString::number(tag->track());
    const TagLib::String value = f == "title" ? tag->title()
        : f == "artist"                       ? tag->artist()
        : f == "album"                        ? tag->album()
        : f == "comment"                      ? tag->comment()
                                              : tag->genre();
    // to8Bit(true) gives UTF-8, which fromStdString reads, so accented text such as "Café"
    // compares equal.
    return QString::fromStdString(value.to8Bit(true));
}

// Writes a one-second tone in the given format and closes the file, so tags are always written
// onto a finished file.
void WriteFile(const QString& path, const char* setup)
{
    CodecAudioFile2 writer;
    FileTest::ApplyFormatSetup(writer, QString::fromLatin1(setup));
    writer.CreateForWriting(path);
    FileTest::WriteTone(writer, 1.0);
    writer.CloseFile();
}

class TagsPerFormat : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagsPerFormat, ReadBackThroughTagLibAndFfprobe)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tagged") + QString::fromLatin1(GetParam().extension));
    WriteFile(path, GetParam().setup);

    TagLibInformation2 info;
    // In the order the recording hands them over.
    info.SetInfo(QStringLiteral("infoAlbum"), QStringLiteral("Live at the Café"));
    info.SetInfo(QStringLiteral("infoArtist"), QStringLiteral("Vorel Quartet"));
    info.SetInfo(QStringLiteral("infoComments"), QStringLiteral("first take"));
    info.SetInfo(QStringLiteral("infoTitle"), QStringLiteral("Morning Song"));
    // The genre is handed over as the number "17", and both readers must report "Rock": the writer
    // turns numbers into names.
    info.SetInfo(QStringLiteral("infoGenreS"), QStringLiteral("17"));
    info.SetInfo(QStringLiteral("infoTrack"), QStringLiteral("3"));
    info.WriteTags(path);

    EXPECT_EQ(ReadWithTagLib(path, "title"), QStringLiteral("Morning Song"));
    EXPECT_EQ(ReadWithTagLib(path, "artist"), QStringLiteral("Vorel Quartet"));
    EXPECT_EQ(ReadWithTagLib(path, "album"), QStringLiteral("Live at the Café"));
    EXPECT_EQ(ReadWithTagLib(path, "comment"), QStringLiteral("first take"));
    EXPECT_EQ(ReadWithTagLib(path, "genre"), QStringLiteral("Rock"));
    EXPECT_EQ(ReadWithTagLib(path, "track"), QStringLiteral("3"));

    // ffprobe serves as a second reader, independent of TagLib, and must agree on every field.
    const FileTest::Probe probe = FileTest::RunFfprobe(path);
    ASSERT_TRUE(probe.ok) << probe.error.toStdString();
    EXPECT_EQ(probe.Tag(QStringLiteral("title")), QStringLiteral("Morning Song"));
    EXPECT_EQ(probe.Tag(QStringLiteral("artist")), QStringLiteral("Vorel Quartet"));
    EXPECT_EQ(probe.Tag(QStringLiteral("album")), QStringLiteral("Live at the Café"));
    EXPECT_EQ(probe.Tag(QStringLiteral("comment")), QStringLiteral("first take"));
    EXPECT_EQ(probe.Tag(QStringLiteral("genre")), QStringLiteral("Rock"));
    EXPECT_EQ(probe.Tag(QStringLiteral("track")), QStringLiteral("3"));
    // Duration is allowed 0.3 s either way around the one second written.
    EXPECT_NEAR(probe.seconds, 1.0, 0.3);

    // The audio is untouched; a second write replaces the texts.
    CodecAudioFile2 reader;
    // The program's own reader reopens the file to show tagging left the audio readable. The tone
    // must still make up more than half of what is read.
    reader.OpenForReading(path);
    EXPECT_NEAR(reader.GetDuration(), 1000, 300);
    EXPECT_GT(FileTest::ToneShare(FileTest::ReadAll(reader), reader.GetChannels(), reader.GetSampleRate(), 1000), 0.5);
    reader.CloseFile();
    // Only title and genre are set again; artist must still read back. So the info object keeps
    // earlier values, and the second write replaces texts rather than adding to them.
    info.SetInfo(QStringLiteral("infoTitle"), QStringLiteral("Second"));
    info.SetInfo(QStringLiteral("infoGenreS"), QStringLiteral("Other"));
    info.WriteTags(path);
    EXPECT_EQ(ReadWithTagLib(path, "title"), QStringLiteral("Second"));
    EXPECT_EQ(ReadWithTagLib(path, "genre"), QStringLiteral("Other"));
    EXPECT_EQ(ReadWithTagLib(path, "artist"), QStringLiteral("Vorel Quartet"));
}

// The six formats include two WAV layouts. Each case is named by its index, because gtest accepts
// only letters, digits and underscores in parameter names.
INSTANTIATE_TEST_SUITE_P(Formats, TagsPerFormat,
                         ::testing::Values(TagCase{"mp3 44100 2 128 5", ".mp3"},
                                           TagCase{"mp3vbr 22050 1 64 5 128 4", ".mp3"},
                                           TagCase{"ogg 44100 2 128 128 300", ".OGG"},
                                           TagCase{"wav 44100 2 16", ".wav"}, TagCase{"wav 8000 1 4", ".wav"},
                                           TagCase{"wma 10", ".wma"}),
                         [](const auto& info) { return std::to_string(info.index); });

// One info object and one file are reused across the cases, so each write must replace the genre
// written before. The order matters: "-1" follows "999" so that clearing is visible, then "17"
// sets a genre again for "-2" to clear.
TEST(Tags, GenreNumbersBecomeNamesNegativesNoGenreOtherTextsStay)
{
    QTemporaryDir dir;
    struct Case {
        const char* genre;
        const char* expected;
        bool freeTextField; // ID3 reads any number in its genre field as a genre reference
    };
    const Case cases[] = {{"12", "Other", false},
                          {"147", "SynthPop", false},
                          {"0", "Blues", false},
                          {"Chiptune", "Chiptune", false},
                          {"148", "148", true},
                          {"999", "999", true},
                          // No genre chosen in the tag window: the genre written before goes.
                          {"-1", "", false},
                          {"17", "Rock", false},
                          {"-2", "", false}};
    for (const TagCase& format : {TagCase{"mp3 44100 2 128 5", ".mp3"}, TagCase{"ogg 44100 2 128 128 300", ".OGG"}}) {
        const QString path = dir.filePath(QStringLiteral("genre") + QString::fromLatin1(format.extension));
        WriteFile(path, format.setup);
        TagLibInformation2 info;
        for (const Case& c : cases) {
            // Numbers outside the list are skipped for MP3, because ID3 would read them as genre
            // references rather than text.
            if (c.freeTextField && QString::fromLatin1(format.extension) == QLatin1String(".mp3"))
                continue;
            info.SetInfo(QStringLiteral("infoGenreS"), QString::fromLatin1(c.genre));
            info.WriteTags(path);
            EXPECT_EQ(ReadWithTagLib(path, "genre"), QString::fromLatin1(c.expected)) << c.genre << format.extension;
            EXPECT_EQ(FileTest::RunFfprobe(path).Tag(QStringLiteral("genre")), QString::fromLatin1(c.expected))
                << c.genre << format.extension;
        }
    }
}

// A SHA-1 of the whole file before and after shows no byte changed. WriteTags must also not throw,
// since an escaping exception fails the test.
TEST(Tags, RawFilesAreLeftUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("take.raw"));
    WriteFile(path, "raw 0 44100 2 16");
    // The file is reopened on each call, so the hash reflects its contents at that moment.
    const auto hash = [&path] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    };
    const QByteArray before = hash();
    TagLibInformation2 info;
    info.SetInfo(QStringLiteral("infoTitle"), QStringLiteral("Not here"));
    info.WriteTags(path);
    EXPECT_EQ(hash(), before);
}

TEST(Tags, FailuresNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    TagLibInformation2 info;
    // SetInfo rejects an unknown key and any track text that is not a positive whole number. The
    // uppercase "INFOTITLE" must be accepted, so keys are matched without regard to case.
    EXPECT_THROW(info.SetInfo(QStringLiteral("infoYear"), QStringLiteral("2024")), OperationError);
    for (const char* notATrack : {"0", "-1", "two", "3a"})
        EXPECT_THROW(info.SetInfo(QStringLiteral("infoTrack"), QString::fromLatin1(notATrack)), OperationError)
            << notATrack;
    info.SetInfo(QStringLiteral("INFOTITLE"), QStringLiteral("case does not matter"));

    const QString missing = dir.filePath(QStringLiteral("missing.mp3"));
    const QString random = dir.filePath(QStringLiteral("random.mp3"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile randomFile(random);
    randomFile.open(QIODevice::WriteOnly);
    // The file has an .mp3 name but holds 4096 copies of one byte, so it has no valid MP3 content.
    randomFile.write(QByteArray(4096, '\x5a'));
    randomFile.close();
    QFile textFile(text);
    textFile.open(QIODevice::WriteOnly);
    textFile.write("just text\n");
    textFile.close();
    // Covers four targets: a missing file, a directory, an .mp3 with invalid content and a plain
    // text file. Each message must start with the path and contain its cause.
    const std::pair<QString, const char*> cases[] = {
        {missing, "does not exist"}, {dir.path(), "folder"}, {random, "not a valid MP3"}, {text, "not an MP3"}};
    for (const auto& [path, cause] : cases) {
        try {
            info.WriteTags(path);
            // ADD_FAILURE records the failure but lets the loop go on, so every case is checked.
            ADD_FAILURE() << "wrote tags to " << path.toStdString();
        } catch (const OperationError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot write tags to ") + path))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(cause))) << error.message().toStdString();
        }
    }
}

} // namespace
