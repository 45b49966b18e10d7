// SPDX-License-Identifier: GPL-3.0-or-later
// Writer failures: unwritable places, a full disk in the middle of a
// recording (a file-size limit in a child process), and misuse.
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "tests/files/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <latch>
#include <thread>
#include <unistd.h>

#include <sys/stat.h>

namespace {

const char* const kSetups[] = {"mp3 44100 2 128 5",       "wav 44100 2 16", "wav 22050 1 4", "raw 0 44100 2 16",
                               "ogg 44100 2 128 128 300", "wma 10",         "wma 38"};

QString ExtensionOf(const QString& setup)
{
    const QString kind = setup.section(QLatin1Char(' '), 0, 0);
    return kind == QLatin1String("ogg") ? QStringLiteral(".OGG") : QLatin1Char('.') + kind;
}

QString CreateError(const QString& setup, const QString& path)
{
    CodecAudioFile2 writer;
    FileTest::ApplyFormatSetup(writer, setup);
    try {
        writer.CreateForWriting(path);
    } catch (const OperationError& error) {
        EXPECT_FALSE(writer.IsOpen());
        return error.message();
    }
    return {};
}

TEST(WriterFaults, UnwritablePlacesNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    struct Place {
        QString path;
        QString cause;
    };
    std::vector<Place> places{
        {dir.filePath(QStringLiteral("no/such/folder/take")), QStringLiteral("No such file or directory")},
        // sysfs refuses new files even to root.
        {QStringLiteral("/sys/vorel-take"), QStringLiteral("Permission denied")},
    };
    if (geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QDir().mkdir(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        places.push_back({locked + QStringLiteral("/take"), QStringLiteral("Permission denied")});
    }
    for (const char* setup : kSetups) {
        for (const Place& place : places) {
            const QString path = place.path + ExtensionOf(QString::fromLatin1(setup));
            const QString message = CreateError(QString::fromLatin1(setup), path);
            EXPECT_EQ(message, QStringLiteral("Cannot create %1: %2").arg(path, place.cause)) << setup;
        }
        // A folder where the file should go is left alone.
        const QString folder = dir.filePath(QStringLiteral("folder") + ExtensionOf(QString::fromLatin1(setup)));
        QDir().mkdir(folder);
        EXPECT_TRUE(CreateError(QString::fromLatin1(setup), folder).contains(folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
    }
}

// Two recordings created under one name at the same moment (two copies of
// the program in the same second): one gets the file, the other is told the
// name is taken, and the file is the winner's alone.
TEST(WriterFaults, TwoWritersRacingForOneNameNeverShareTheFile)
{
    QTemporaryDir dir;
    constexpr int kRounds = 8;
    for (const char* setup : kSetups) {
        const QString path = dir.filePath(QStringLiteral("race") + ExtensionOf(QString::fromLatin1(setup)));
        for (int round = 0; round < kRounds; ++round) {
            QFile::remove(path);
            CodecAudioFile2 writers[2];
            bool created[2] = {false, false};
            QString lost[2];
            std::latch go(2);
            auto create = [&](int i) {
                FileTest::ApplyFormatSetup(writers[i], QString::fromLatin1(setup));
                go.arrive_and_wait();
                try {
                    writers[i].CreateForWriting(path);
                    created[i] = true;
                } catch (const NameTakenError& error) {
                    lost[i] = error.message();
                }
            };
            std::thread other(create, 1);
            create(0);
            other.join();
            ASSERT_NE(created[0], created[1]) << setup << " round " << round << ": both or neither created";
            const int winner = created[0] ? 0 : 1;
            EXPECT_EQ(lost[1 - winner], QStringLiteral("Cannot create %1: something else is already there").arg(path));
            EXPECT_FALSE(writers[1 - winner].IsOpen());
            FileTest::WriteTone(writers[winner], 1.0);
            writers[winner].CloseFile();
        }
        const QStringList rawInput = QString::fromLatin1(setup).startsWith(QLatin1String("raw"))
            ? QStringList{QStringLiteral("-f"),    QStringLiteral("s16le"), QStringLiteral("-ar"),
                          QStringLiteral("44100"), QStringLiteral("-ac"),   QStringLiteral("2")}
            : QStringList{};
        const FileTest::Probe probe = FileTest::RunFfprobe(path, rawInput);
        ASSERT_TRUE(probe.ok) << setup << ": " << probe.error.toStdString();
        EXPECT_NEAR(probe.seconds, 1.0, 0.1) << setup;
    }
}

// Whatever already holds the name is left exactly as it was, and nothing
// opens it: a link is not followed into its target (read-only or not), and
// a named pipe does not block the program waiting for a reader.
TEST(WriterFaults, WhatAlreadyHoldsTheNameIsNeverOpened)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    const QByteArray kept("the file a link points to");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    const QFileDevice::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(target, readOnly);
    struct Holder {
        const char* what;
        std::function<bool(const QString& path)> make;
    };
    const Holder holders[] = {
        {"a plain file", [&](const QString& path) { return QFile::copy(target, path); }},
        {"a link to a read-only file", [&](const QString& path) { return QFile::link(target, path); }},
        {"a link to nothing",
         [&](const QString& path) { return QFile::link(dir.filePath(QStringLiteral("gone")), path); }},
        {"a named pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }},
    };
    for (const char* setup : kSetups) {
        for (const Holder& holder : holders) {
            const QString path = dir.filePath(QStringLiteral("held %1%2")
                                                  .arg(QLatin1String(holder.what))
                                                  .arg(ExtensionOf(QString::fromLatin1(setup))));
            QFile::remove(path);
            ASSERT_TRUE(holder.make(path)) << holder.what;
            // An open reader end makes a writer that opens the pipe succeed
            // at once instead of blocking the test: what it wrote shows.
            struct stat held {};
            ::lstat(QFile::encodeName(path).constData(), &held);
            const int reader =
                S_ISFIFO(held.st_mode) ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK) : -1;
            CodecAudioFile2 writer;
            FileTest::ApplyFormatSetup(writer, QString::fromLatin1(setup));
            EXPECT_THROW(writer.CreateForWriting(path), NameTakenError) << setup << ", " << holder.what;
            EXPECT_FALSE(writer.IsOpen());
            writer.CloseFile();
            if (reader >= 0) {
                char byte = 0;
                EXPECT_LE(::read(reader, &byte, 1), 0) << setup << ": something was written into " << holder.what;
                ::close(reader);
            }
        }
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept) << setup;
        EXPECT_EQ(QFile::permissions(target) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther),
                  QFileDevice::Permissions{})
            << setup;
    }
}

// The child records until the file-size limit stops it, reports the error,
// and closes; what it wrote must still be a playable file whose header
// (ffprobe's duration) tells how much of it there is.
class DiskFull : public ::testing::TestWithParam<const char*> {};

TEST_P(DiskFull, KeepsWhatWasWrittenPlayable)
{
    QTemporaryDir dir;
    const QString setup = QString::fromLatin1(GetParam());
    const QString path = dir.filePath(QStringLiteral("full") + ExtensionOf(setup));
    QProcess child;
    child.start(QStringLiteral(VOREL_WRITER_CHILD),
                {path, setup, QStringLiteral("60"), QStringLiteral("fsize=100000")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    ASSERT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("error Cannot write %1: File too large").arg(path))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nclosed"))) << out.toStdString();
    const qsizetype at = out.indexOf(QStringLiteral("accepted "));
    ASSERT_GE(at, 0) << out.toStdString();
    const qint64 accepted = out.mid(at + 9).section(QLatin1Char('\n'), 0, 0).toLongLong();

    // A RAW file from another process reads as CD-like PCM, as it was written.
    CodecAudioFile2 reader;
    reader.OpenForReading(path);
    const int rate = reader.GetSampleRate();
    const AudioBlock audio = FileTest::ReadAll(reader);
    EXPECT_GT(audio.size(), 0u);
    EXPECT_GT(FileTest::ToneShare(audio, reader.GetChannels(), rate, 1000), 0.5);
    if (!setup.startsWith(QLatin1String("raw"))) {
        const FileTest::Probe probe = FileTest::RunFfprobe(path);
        EXPECT_TRUE(probe.ok) << probe.error.toStdString();
        const double decoded = static_cast<double>(FileTest::FfmpegDecodeMono(path, rate).size()) / rate;
        EXPECT_GT(decoded, 0.1);
        // The blocks taken before the failing one are in the file, but what
        // the encoder held then; the failing block may be in part. Headers
        // may count that block whole (libsndfile's IMA ADPCM does).
        const double acceptedSeconds = static_cast<double>(accepted) / rate;
        EXPECT_GE(acceptedSeconds, FileTest::kBlockSeconds);
        EXPECT_NEAR(probe.seconds, decoded, FileTest::kBlockSeconds + 0.05);
        EXPECT_GE(probe.seconds, acceptedSeconds - 0.15);
        EXPECT_LE(probe.seconds, acceptedSeconds + FileTest::kBlockSeconds + 0.15);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, DiskFull, ::testing::ValuesIn(kSetups),
                         [](const auto& info) { return std::to_string(info.index); });

// A recording stopped before its first block leaves a complete, empty file;
// opening it says so instead of failing obscurely.
TEST(WriterFaults, RecordingWithoutAudioClosesCleanly)
{
    QTemporaryDir dir;
    for (const char* setup : kSetups) {
        const QString path = dir.filePath(QStringLiteral("nothing") + ExtensionOf(QString::fromLatin1(setup)));
        QFile::remove(path); // the writer never replaces a file
        CodecAudioFile2 writer;
        FileTest::ApplyFormatSetup(writer, QString::fromLatin1(setup));
        writer.CreateForWriting(path);
        writer.CloseFile();
        CodecAudioFile2 reader;
        try {
            reader.OpenForReading(path);
            ADD_FAILURE() << "opened an empty " << setup;
        } catch (const OperationError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Cannot open ") + path))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("no audio"))
                        || error.message().contains(QLatin1String("empty")))
                << error.message().toStdString();
        }
    }
}

TEST(WriterMisuse, IsRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    CodecAudioFile2 file;
    EXPECT_FALSE(file.IsOpen());
    file.CloseFile(); // nothing open: harmless, twice
    file.CloseFile();
    EXPECT_THROW(file.WriteBlock(AudioBlock(100, 0.0f)), OperationError);
    EXPECT_THROW(file.SetWmaProfile(0), OperationError);
    EXPECT_THROW(file.SetWmaProfile(48), OperationError);

    const QString path = dir.filePath(QStringLiteral("odd.wav"));
    file.SetWavFormat(44100, 2, 16);
    file.CreateForWriting(path);
    try {
        file.WriteBlock(AudioBlock(101, 0.0f)); // half a stereo frame at the end
        ADD_FAILURE() << "wrote a block of half frames";
    } catch (const OperationError& error) {
        EXPECT_TRUE(error.message().contains(path));
    }
    file.WriteBlock(AudioBlock{}); // an empty block is nothing to write
    file.WriteBlock(FileTest::MakeTone(44100, 2, 4410, 1000));
    EXPECT_THROW(file.ReadBlock(4100), OperationError);
    file.CloseFile();
    EXPECT_FALSE(file.IsOpen());

    // Opening for reading ends writing, and the other way round.
    file.OpenForReading(path);
    EXPECT_EQ(file.GetLength(), 4410);
    EXPECT_THROW(file.WriteBlock(AudioBlock(2, 0.0f)), OperationError);
    file.CreateForWriting(dir.filePath(QStringLiteral("second.wav")));
    EXPECT_THROW(file.GetLength(), OperationError);
    file.CloseFile();
}

} // namespace
