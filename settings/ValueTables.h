// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

// The value lists behind the settings dialog's drop-down lists. The store
// keeps the row index; these turn a row into its value. Each list is defined
// here once and used by the dialog, the recording session and the tests.

// Sample rates in Hz.
inline constexpr std::array<int, 10> FrequencyTable{6000, 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
// Bitrates in kbit/s.
inline constexpr std::array<int, 17> BitrateTable{8,  16,  24,  32,  40,  48,  56,  64, 80,
                                                  96, 112, 128, 160, 192, 224, 256, 320};
// Bits per sample for WAV and for RAW.
inline constexpr std::array<int, 7> WavBitsTable{2, 3, 4, 5, 8, 16, 32};
inline constexpr std::array<int, 8> RawBitsTable{2, 3, 4, 5, 8, 16, 24, 32};

// Channel index 0 is mono, 1 is stereo; the channel count is index + 1.
inline constexpr std::array<const char*, 2> ChannelNames{"Mono", "Stereo"};

// Output formats, in the order of the settings dialog's list and of the
// "output"/"format" key.
enum class OutputFormat { Mp3 = 0, Wav = 1, Wma = 2, Ogg = 3, Raw = 4 };
inline constexpr int kOutputFormatCount = 5;
// The settings dialog's texts for them.
inline constexpr std::array<const char*, kOutputFormatCount> OutputFormatNames{
    "MP3 File (*.mp3)", "WAV File (*.wav)", "WMA File (*.WMA)", "OGG File (*.ogg)", "RAW File (*.RAW)"};

// The WMA profile list (names, formats and the first quality row) is
// engine/WmaProfileTable.h's kWmaProfiles, shared with the file component.

// The RAW encoding list; row r is encoding r of the file component.
inline constexpr std::array<const char*, 6> RawFormatNames{"PCM ", "ALAW", "ULAW", "GSM ", "IMA_ADPCM  ", "MS_ADPCM "};

// Hot key index 0..11 stands for F1..F12.
inline constexpr int kHotKeyCount = 12;

// The text of hot key row i ("F1".."F12").
QString HotKeyName(int index);

// The row's value, or nothing when a stored row lies outside the list (the
// store keeps whatever an edited file holds).
template <std::size_t N>
std::optional<int> TableValue(const std::array<int, N>& table, int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= N)
        return std::nullopt;
    return table[static_cast<std::size_t>(row)];
}

// "Mono" or "Stereo" for a channel count of 1 or 2; other counts are shown
// as "<n> channels".
QString ChannelName(int channelCount);
