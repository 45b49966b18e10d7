// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/FormatSetup.h"

#include "engine/Dialogs.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioFile2LameEnc.h"
#include "mainwindow/DisplayTexts.h"
#include "settings/SettingsIni.h"

namespace {

// A stored row outside its list (an edited file) falls back to the key's
// default row rather than reading past the table.
template <std::size_t N>
int RowValue(const std::array<int, N>& table, SettingsIni& settings, const IntSetting& setting)
{
    // A stored row that falls outside the table gives the value at the key's default row. For
    // example, row 99 in a ten-entry table gives table[setting.used].
    const int row = settings.LoadInt(setting, setting.used);
    return TableValue(table, row).value_or(table[static_cast<std::size_t>(setting.used)]);
}

// Channel index 0 mono, 1 stereo; anything else records stereo.
int Channels(SettingsIni& settings, const IntSetting& setting)
{
    // Row 0 gives mono (1). Row 1, and any other value, gives stereo (2).
    const int row = settings.LoadInt(setting, setting.used);
    return row == 0 ? 1 : 2;
}

QString Describe(int channels, int value, const char* unit, int rate)
{
    // This builds, for example, the channel name, then " 128K 44100HZ" for 128 kbps at 44100 Hz.
    return ChannelName(channels) + QLatin1Char(' ') + QString::number(value) + QLatin1String(unit) + QLatin1Char(' ')
        + QString::number(rate) + QStringLiteral("HZ");
}

} // namespace

bool FormatSetup::Configure(OutputFormat format, bool customName)
{
    switch (format) {
    case OutputFormat::Mp3: return ConfigureMp3();
    case OutputFormat::Wav: ConfigureWav(); return true;
    case OutputFormat::Wma: ConfigureWma(); return true;
    case OutputFormat::Ogg: return ConfigureOgg(customName);
    case OutputFormat::Raw: ConfigureRaw(); return true;
    }
    // This is reached only for a format value outside the enumeration. Nothing is set up then, and
    // the caller is told to stop.
    return false;
}

void FormatSetup::ShowFormat(const QString& text)
{
    describe(text);
}

bool FormatSetup::ConfigureMp3()
{
    const int rate = RowValue(FrequencyTable, settings, keys::Mp3Frequency);
    const int kbps = RowValue(BitrateTable, settings, keys::Mp3Bitrate);
    const int channels = Channels(settings, keys::Mp3Channel);
    const int quality = settings.LoadInt(keys::Mp3Quality, keys::Mp3Quality.used);
    const bool vbr = settings.LoadFlag(keys::Mp3EnableVbr, keys::Mp3EnableVbr.used);
    mp3.SetSampleRate(rate);
    mp3.SetBitrate(kbps);
    mp3.SetChannels(channels);
    mp3.SetQuality(quality);
    // The description is shown before the codec check below, so a refused format has still been
    // described.
    ShowFormat(Describe(channels, kbps, "K", rate));
    if (vbr) {
        // The VBR rate and quality are set only when VBR is enabled. Otherwise the MP3 settings
        // keep whatever they held before.
        mp3.SetVbrBitrate(RowValue(BitrateTable, settings, keys::Mp3VbrBitrate));
        mp3.SetVbrQuality(settings.LoadInt(keys::Mp3VbrQuality, keys::Mp3VbrQuality.used));
    }
    // The check uses the values read back from the MP3 settings rather than the ones just loaded.
    // The writer takes those settings only after they pass.
    if (!writer.CheckMp3Format(mp3.GetSampleRate(), mp3.GetBitrate(), mp3.GetChannels())) {
        dialogs.ShowInformation(QStringLiteral("This MP3 format is not supported."));
        return false;
    }
    writer.SetRo3Zavoder(mp3);
    return true;
}

void FormatSetup::ConfigureWav()
{
    // Modes 0 and 1 are fixed formats. Only mode 2 reads the rate, channel and bit rows.
    switch (settings.LoadInt(keys::WavMode, keys::WavMode.used)) {
    case 0:
        writer.SetWavFormat(44100, 2, 16);
        ShowFormat(QStringLiteral("stereo 16B 44100HZ"));
        break;
    case 1:
        // "Best suited" for speech: 8000 Hz mono at 4 bits.
        writer.SetWavFormat(8000, 1, 4);
        ShowFormat(QStringLiteral("Mono 4B 8000HZ"));
        break;
    case 2: {
        const int rate = RowValue(FrequencyTable, settings, keys::WavFrequency);
        const int channels = Channels(settings, keys::WavChannel);
        const int bits = RowValue(WavBitsTable, settings, keys::WavBit);
        writer.SetWavFormat(rate, channels, bits);
        ShowFormat(Describe(channels, bits, "B", rate));
        break;
    }
    default: break; // an unknown mode keeps the writer's last format
    }
}

void FormatSetup::ConfigureWma()
{
    int row = settings.LoadInt(keys::WmaFormat, keys::WmaFormat.used);
    // A row outside the key's range falls back to the default row. The profile number is the row
    // plus one, so row 0 becomes profile 1.
    if (row < keys::WmaFormat.range.minimum || row > keys::WmaFormat.range.maximum)
        row = keys::WmaFormat.used;
    writer.SetWmaProfile(row + 1);
    ShowFormat(WmaFormatText(row));
}

bool FormatSetup::ConfigureOgg(bool customName)
{
    // The default for the quality switch differs between files the user names and files named by
    // date and time.
    const bool quality = settings.LoadFlag(keys::OggEnableQuality,
                                           customName ? keys::OggEnableQuality.usedWithCustomName
                                                      : keys::OggEnableQuality.usedWithDateTimeName);
    const int rate = RowValue(FrequencyTable, settings, keys::OggFrequency);
    const int channels = Channels(settings, keys::OggChannel);
    const int minKbps = RowValue(BitrateTable, settings, keys::OggMinBitrate);
    const int maxKbps = RowValue(BitrateTable, settings, keys::OggMaxBitrate);
    // The quality path sets the format without asking the codec first, so it can never return
    // false. Only the bitrate path is checked.
    if (quality) {
        const int value = settings.LoadInt(keys::OggQuality, keys::OggQuality.used);
        writer.SetOggFormat(rate, channels, minKbps, minKbps, maxKbps, value);
        ShowFormat(Describe(channels, value, "Q", rate));
        return true;
    }
    // minKbps fills two of the bitrate arguments, both in this check and in the call that sets the
    // format.
    if (!writer.CheckOggFormat(rate, channels, minKbps, minKbps, maxKbps)) {
        dialogs.ShowInformation(QStringLiteral("This OGG format is not supported."));
        return false;
    }
    writer.SetOggFormat(rate, channels, minKbps, minKbps, maxKbps, -1);
    ShowFormat(Describe(channels, minKbps, "K", rate));
    return true;
}

void FormatSetup::ConfigureRaw()
{
    // The row is the encoding under both naming rules.
    const int encoding = settings.LoadInt(keys::RawFormat, keys::RawFormat.used);
    const int rate = RowValue(FrequencyTable, settings, keys::RawFrequency);
    const int channels = Channels(settings, keys::RawChannel);
    const int bits = RowValue(RawBitsTable, settings, keys::RawBits);
    writer.SetRawFormat(encoding, rate, channels, bits);
    ShowFormat(Describe(channels, bits, "B", rate));
}
