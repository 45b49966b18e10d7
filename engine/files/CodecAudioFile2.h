// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/TAudioFile2.h"
#include "engine/files/AudioReader.h"
#include "engine/files/AudioWriter.h"
#include "engine/files/WriterSettings.h"

#include <QString>
#include <memory>

// The audio file component over the codec libraries. One instance holds at
// most one open file, for writing or for reading. GUI thread only.
//
// SetStartupOption is accepted and switches nothing: both instances behave
// the same from their first call.
class CodecAudioFile2 : public TAudioFile2 {
public:
    CodecAudioFile2();
    ~CodecAudioFile2() override;

    void OpenForReading(const QString& path, int mode = 0, int flags = 1) override;
    void CloseFile() override;
    void CreateForWriting(const QString& path, int mode = 0) override;
    void WriteBlock(const AudioBlock& block) override;
    void AddMarker(qint64 frame) override;
    AudioBlock ReadBlock(int samples) override;
    qint64 Seek(qint64 samplePosition, int origin = 3) override;

    bool CheckMp3Format(int rateHz, int bitrateKbps, int channels) override;
    bool CheckOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps) override;

    void SetWavFormat(int rateHz, int channels, int bits) override;
    void SetRawFormat(int encoding, int rateHz, int channels, int bits) override;
    void SetRo3Zavoder(const TAudioFile2LameEnc& encoder) override;
    void SetOggFormat(int rateHz, int channels, int minKbps, int nominalKbps, int maxKbps, int quality) override;
    void SetWmaProfile(int profile) override;

    qint64 GetLength() override;
    int GetSampleRate() override;
    bool IsOpen() override;
    int GetChannels() override;
    int GetBitrate() override;
    qint64 GetDuration() override;
    int GetPcmFormatSecond() override;
    int GetPcmFormatFirst() override;
    int GetFrameGranule() override;
    void SetStartupOption(bool enabled) override;

private:
    static PcmFormat FormatOf(const WriterSettings& settings);
    void Configure(const WriterSettings& settings);
    std::unique_ptr<AudioWriter> CreateWriter(const QString& path) const;
    std::unique_ptr<AudioReader> CreateReader(const QString& path) const;
    AudioReader& Reader();

    WriterSettings m_settings;
    std::unique_ptr<AudioWriter> m_writer;
    std::unique_ptr<AudioReader> m_reader;
    QString m_path;
    PcmFormat m_format;
    QString m_writeError;      // the failure WriteBlock reported; empty when none
    qint64 m_readPosition = 0; // frames
};
