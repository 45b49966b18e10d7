// SPDX-License-Identifier: GPL-3.0-or-later
// CheckMp3Format/CheckOggFormat answer what the encoders take, and the MP3
// settings object switches between CBR and VBR as the recording asks.
#include "engine/OperationError.h"
#include "engine/files/CodecAudioFile2.h"
#include "engine/files/LameEncSettings.h"
#include "tests/files/FileTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Mp3Check {
    int rateHz;
    int kbps;
    int channels;
    bool valid;
};

// MPEG-1 32..320, MPEG-2 8..160, MPEG-2.5 8..64 kbit/s; 1 or 2 channels.
const Mp3Check kMp3Checks[] = {
    {44100, 128, 2, true},  {48000, 320, 2, true},  {32000, 32, 1, true},  {44100, 32, 1, true},
    {22050, 160, 2, true},  {24000, 8, 1, true},    {16000, 144, 2, true}, {8000, 64, 1, true},
    {11025, 8, 2, true},    {12000, 56, 2, true},   {44100, 8, 2, false}, // below MPEG-1's lowest bitrate
    {44100, 144, 2, false},                                               // an MPEG-2-only bitrate
    {22050, 320, 2, false},                                               // above MPEG-2's highest
    {8000, 128, 1, false},                                                // LAME would quietly make it 64
    {6000, 64, 1, false},                                                 // no MPEG rate
    {44100, 130, 2, false},                                               // not a bitrate of the table
    {44100, 128, 3, false}, {44100, 128, 0, false}, {0, 128, 2, false},    {44100, 0, 2, false},
};

TEST(FormatCheck, Mp3AnswersWhatLameTakes)
{
    CodecAudioFile2 file;
    for (const Mp3Check& c : kMp3Checks) {
        EXPECT_EQ(file.CheckMp3Format(c.rateHz, c.kbps, c.channels), c.valid)
            << c.rateHz << " Hz " << c.kbps << " kbit/s " << c.channels << " ch";
    }
}

struct OggCheck {
    int rateHz;
    int channels;
    int minKbps;
    int maxKbps;
    bool valid;
};

const OggCheck kOggChecks[] = {
    {44100, 2, 128, 128, true},
    {48000, 2, 64, 320, true},
    {44100, 1, 48, 96, true},
    {22050, 1, 32, 64, true},
    {8000, 1, 16, 32, true},
    {32000, 2, 96, 192, true},
    {44100, 2, 8, 8, false},    // below what stereo 44.1 kHz can
                                // be coded at
    {8000, 1, 320, 320, false}, // far above 8 kHz mono's range
    {8000, 2, 256, 320, false},
    {44100, 3, 128, 128, false},
    {44100, 0, 128, 128, false},
    {0, 2, 128, 128, false},
};

TEST(FormatCheck, OggAnswersWhatTheVorbisEncoderTakes)
{
    QTemporaryDir dir;
    CodecAudioFile2 file;
    for (const OggCheck& c : kOggChecks) {
        const bool accepted = file.CheckOggFormat(c.rateHz, c.channels, c.minKbps, c.minKbps, c.maxKbps);
        EXPECT_EQ(accepted, c.valid) << c.rateHz << " Hz " << c.channels << " ch " << c.minKbps << ".." << c.maxKbps;
        // The writer agrees with the check: accepted values make a file,
        // refused ones fail at create with a message naming the file.
        const QString path = dir.filePath(QStringLiteral("check.OGG"));
        QFile::remove(path); // the writer never replaces a file
        file.SetOggFormat(c.rateHz, c.channels, c.minKbps, c.minKbps, c.maxKbps, -1);
        if (c.valid) {
            file.CreateForWriting(path);
            FileTest::WriteTone(file, 0.5);
            file.CloseFile();
            CodecAudioFile2 reader;
            reader.OpenForReading(path);
            EXPECT_EQ(reader.GetSampleRate(), c.rateHz);
        } else {
            try {
                file.CreateForWriting(path);
                ADD_FAILURE() << "created with refused values";
            } catch (const OperationError& error) {
                EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
            }
            EXPECT_FALSE(file.IsOpen());
        }
    }
}

// LAME marks its first frame "Xing" for VBR and "Info" for CBR.
QByteArray LameTagKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(200);
    if (head.contains("Xing"))
        return "VBR";
    if (head.contains("Info"))
        return "CBR";
    return {};
}

TEST(Mp3Settings, BitrateAloneMeansCbrEvenAfterAVbrRecording)
{
    QTemporaryDir dir;
    LameEncSettings lame;
    CodecAudioFile2 writer;
    const auto record = [&](const QString& name) {
        const QString path = dir.filePath(name);
        writer.SetRo3Zavoder(lame);
        writer.CreateForWriting(path);
        FileTest::WriteTone(writer, 1.0);
        writer.CloseFile();
        return path;
    };

    // As a recording with "enable vbr" on configures it.
    lame.SetSampleRate(44100);
    lame.SetBitrate(128);
    lame.SetChannels(2);
    lame.SetQuality(9);
    lame.SetVbrBitrate(320);
    lame.SetVbrQuality(2);
    EXPECT_TRUE(lame.IsVbr());
    EXPECT_EQ(LameTagKind(record(QStringLiteral("vbr.mp3"))), "VBR");

    // The next recording with "enable vbr" off sets only the CBR values.
    lame.SetSampleRate(44100);
    lame.SetBitrate(96);
    lame.SetChannels(1);
    lame.SetQuality(5);
    EXPECT_FALSE(lame.IsVbr());
    EXPECT_EQ(lame.GetVbrBitrate(), 320); // kept for a later VBR recording
    const QString cbr = record(QStringLiteral("cbr.mp3"));
    EXPECT_EQ(LameTagKind(cbr), "CBR");
    CodecAudioFile2 reader;
    reader.OpenForReading(cbr);
    EXPECT_EQ(reader.GetBitrate(), 96000);
    EXPECT_EQ(reader.GetChannels(), 1);
}

TEST(Mp3Settings, GettersReturnWhatWasSetLast)
{
    LameEncSettings lame;
    lame.SetSampleRate(22050);
    lame.SetChannels(1);
    lame.SetBitrate(64);
    lame.SetQuality(3);
    lame.SetVbrQuality(7);
    EXPECT_EQ(lame.GetSampleRate(), 22050);
    EXPECT_EQ(lame.GetChannels(), 1);
    EXPECT_EQ(lame.GetBitrate(), 64);
    EXPECT_EQ(lame.GetQuality(), 3);
    EXPECT_EQ(lame.GetVbrQuality(), 7);
    EXPECT_TRUE(lame.IsVbr());
}

// The settings are taken at SetRo3Zavoder: changing the object afterwards
// does not change the recording it was handed to.
TEST(Mp3Settings, WriterTakesTheValuesWhenHandedOver)
{
    QTemporaryDir dir;
    LameEncSettings lame;
    lame.SetSampleRate(22050);
    lame.SetBitrate(64);
    lame.SetChannels(1);
    CodecAudioFile2 writer;
    writer.SetRo3Zavoder(lame);
    lame.SetSampleRate(48000);
    writer.CreateForWriting(dir.filePath(QStringLiteral("a.mp3")));
    EXPECT_EQ(writer.GetPcmFormatFirst(), 22050);
    EXPECT_EQ(writer.GetPcmFormatSecond(), 1);
    writer.CloseFile();
}

} // namespace
