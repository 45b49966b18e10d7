// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsDialog.h"

#include "engine/Dialogs.h"
#include "engine/ISkin.h"
#include "engine/OperationError.h"
#include "engine/SkinWindowNames.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "settings/DeviceLists.h"
#include "settings/DialogLists.h"
#include "settings/ISetWindow.h"
#include "settings/OutputDirectory.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsIni.h"
#include "settings/ValueTables.h"

#include <algorithm>
#include <optional>
#include <type_traits>

namespace {

const QString kOggNotSupported = QStringLiteral(
    "This OGG format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");
const QString kMp3NotSupported = QStringLiteral(
    "This MP3 format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");

// The four hot-key fields (record, play, pause, stop) and their keys.
constexpr const IntSetting* kHotKeyFields[] = {&keys::HotRec, &keys::HotPlay, &keys::HotPause, &keys::HotStop};
constexpr int kHotKeyFieldCount = static_cast<int>(std::size(kHotKeyFields));

ComboControl& HotKeyList(SetControls& c, int field)
{
    ComboControl* lists[] = {&c.ComboBox1, &c.ComboBox2, &c.ComboBox3, &c.ComboBox4};
    return *lists[field];
}

void Fill(ComboControl& list, const QStringList& rows)
{
    list.Clear();
    for (const QString& row : rows)
        list.AddItem(row);
}

void SetRange(UpDownControl& field, const IntSetting& setting)
{
    field.SetRange(setting.range.minimum, setting.range.maximum);
}

// A row of a list, or nothing when the list has no row selected.
std::optional<int> Row(const ComboControl& list)
{
    const int row = list.ItemIndex();
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

// The format and naming settings into the controls, each value taken from
// `value` (the store, or the defaults for "default"). A WAV mode outside
// 0..2 checks none of its three buttons.
template <class Value>
void ShowFormatSettings(SetControls& c, Value value)
{
    c.cb_mp3_bitrate.SetItemIndex(value(keys::Mp3Bitrate));
    c.cb_mp3_channel.SetItemIndex(value(keys::Mp3Channel));
    c.cb_mp3_frequency.SetItemIndex(value(keys::Mp3Frequency));
    c.ud_mp3_quality.SetPosition(value(keys::Mp3Quality));
    c.cb_vbr.SetChecked(value(keys::Mp3EnableVbr));
    c.cb_mp3_vbr.SetItemIndex(value(keys::Mp3VbrBitrate));
    c.ud_mp3_vbr.SetPosition(value(keys::Mp3VbrQuality));

    const int wavMode = value(keys::WavMode);
    c.rb_cdquality.SetChecked(wavMode == 0);
    c.rb_bestsuited.SetChecked(wavMode == 1);
    c.rb_custom.SetChecked(wavMode == 2);
    c.cb_wav_bit.SetItemIndex(value(keys::WavBit));
    c.cb_wav_channel.SetItemIndex(value(keys::WavChannel));
    c.cb_wav_frequency.SetItemIndex(value(keys::WavFrequency));

    c.cb_wma.SetItemIndex(value(keys::WmaFormat));
    c.cb_rawformat.SetItemIndex(value(keys::RawFormat));
    c.cb_rawf.SetItemIndex(value(keys::RawFrequency));
    c.cb_rawb.SetItemIndex(value(keys::RawBits));
    c.cb_rawc.SetItemIndex(value(keys::RawChannel));

    c.cb_ogg_channel.SetItemIndex(value(keys::OggChannel));
    c.cb_ogg_fre.SetItemIndex(value(keys::OggFrequency));
    c.cb_ogg_maxbit.SetItemIndex(value(keys::OggMaxBitrate));
    c.cb_ogg_minbit.SetItemIndex(value(keys::OggMinBitrate));
    c.cb_ogg_quality.SetChecked(value(keys::OggEnableQuality));
    c.ud_ogg_quality.SetPosition(value(keys::OggQuality));

    const bool customName = value(keys::OutputName);
    c.rb_cust.SetChecked(customName);
    c.rb_time.SetChecked(!customName);
    c.cb_format.SetItemIndex(value(keys::OutputFormat));
}

} // namespace

SettingsDialog::SettingsDialog(Collaborators with) : m_with(with), m_dirChooser(with.dirWindow)
{
    FillLists();
}

SetControls& SettingsDialog::Controls() const
{
    return m_with.window.Controls();
}

void SettingsDialog::FillLists()
{
    SetControls& c = Controls();
    Fill(c.cb_format, OutputFormatRows());
    for (ComboControl* list : {&c.cb_mp3_frequency, &c.cb_ogg_fre, &c.cb_rawf})
        Fill(*list, FrequencyRows());
    Fill(c.cb_wav_frequency, WavFrequencyRows());
    for (ComboControl* list : {&c.cb_mp3_bitrate, &c.cb_mp3_vbr, &c.cb_ogg_minbit, &c.cb_ogg_maxbit})
        Fill(*list, BitrateRows());
    for (ComboControl* list : {&c.cb_mp3_channel, &c.cb_ogg_channel, &c.cb_wav_channel, &c.cb_rawc})
        Fill(*list, ChannelRows());
    Fill(c.cb_wav_bit, WavBitsRows());
    Fill(c.cb_rawb, RawBitsRows());
    Fill(c.cb_rawformat, RawFormatRows());
    Fill(c.cb_wma, WmaProfileRows());
    for (int field = 0; field < kHotKeyFieldCount; ++field)
        Fill(HotKeyList(c, field), HotKeyRows());
    SetRange(c.ud_mp3_quality, keys::Mp3Quality);
    SetRange(c.ud_mp3_vbr, keys::Mp3VbrQuality);
    SetRange(c.ud_ogg_quality, keys::OggQuality);
}

void SettingsDialog::FormShow()
{
    ISetWindow& w = m_with.window;
    m_with.skin.AttachWindow(w.Handle());
    m_attached = true;
    m_with.skin.ApplyWindowDefinition(w.Handle(), QString(kSettingsWindowSkin));
    w.ExpandOutputFormat();
    LoadSettings();
    ShowPage(0);
    m_with.windowOpen = true;
    w.SelectNode(0);
}

void SettingsDialog::LoadSettings()
{
    SetControls& c = Controls();
    SettingsIni& s = m_with.settings;

    ShowFormatSettings(c, [&s](const auto& setting) {
        using Stored = decltype(setting.shown);
        if constexpr (std::is_same_v<Stored, bool>)
            return s.LoadFlag(setting, setting.shown);
        else
            return s.LoadInt(setting, setting.shown);
    });
    EnableFormatControls();
    c.ed_dir.SetText(s.LoadText(keys::OutputDir, DefaultOutputDirectory()));

    // The schedule buttons' handler sets the mode; a stored mode outside
    // their range checks no button, so the mode stays as it was.
    const IntSetting& schedule = keys::ScheduleFormat;
    const int scheduleMode = s.LoadInt(schedule, schedule.shown);
    c.RadioButton1.SetChecked(scheduleMode == kScheduleOff);
    c.RadioButton2.SetChecked(scheduleMode == kScheduleEveryDay);
    c.RadioButton3.SetChecked(scheduleMode == kScheduleSpecialDay);
    if (scheduleMode >= schedule.range.minimum && scheduleMode <= schedule.range.maximum) {
        SetScheduleMode(scheduleMode);
        EnableSchedule();
    }
    const QDateTime now = QDateTime::currentDateTime();
    c.Begintime.SetDateTime(s.LoadTime(keys::ScheduleBeginTime, now));
    c.endtime.SetDateTime(s.LoadTime(keys::ScheduleEndTime, now));
    c.date_time.SetDateTime(s.LoadDate(keys::ScheduleDate, now));

    for (int field = 0; field < kHotKeyFieldCount; ++field)
        HotKeyList(c, field).SetItemIndex(s.LoadInt(*kHotKeyFields[field], kHotKeyFields[field]->shown));
}

void SettingsDialog::FormCloseQuery()
{
    m_with.windowOpen = false;
    // Edits closed without "ok" go: a later save (a recording's start) then
    // writes only what the user accepted.
    if (!m_closingSaved)
        LoadSettings();
    // The writer's file is a recording's own while it is open or paused.
    if (!m_with.isRecording && !m_with.recordPaused && m_with.writer.IsOpen())
        m_with.writer.CloseFile();
    if (m_attached) {
        m_attached = false;
        m_with.skin.DetachWindow(m_with.window.Handle());
    }
}

void SettingsDialog::ShowPage(int node)
{
    if (node < 0 || node >= static_cast<int>(SetNodes.size()))
        return;
    const SetNode& shown = SetNodes[static_cast<std::size_t>(node)];
    m_with.window.ShowPanel(shown.page);
    Controls().lb_name.SetText(QString::fromLatin1(shown.title));
}

void SettingsDialog::tvClick()
{
    ShowPage(m_with.window.SelectedNode());
}

void SettingsDialog::EnableFormatControls()
{
    EnableVbr();
    EnableWavCustom();
    EnableOggQuality();
}

void SettingsDialog::EnableVbr()
{
    SetControls& c = Controls();
    const bool vbr = c.cb_vbr.Checked();
    c.cb_mp3_vbr.SetEnabled(vbr);
    c.ud_mp3_vbr.SetEnabled(vbr);
}

void SettingsDialog::EnableOggQuality()
{
    SetControls& c = Controls();
    const bool quality = c.cb_ogg_quality.Checked();
    c.ud_ogg_quality.SetEnabled(quality);
    c.edt_ogg_quality.SetEnabled(quality);
    c.cb_ogg_minbit.SetEnabled(!quality);
    c.cb_ogg_maxbit.SetEnabled(!quality);
}

void SettingsDialog::EnableWavCustom()
{
    SetControls& c = Controls();
    const bool custom = c.rb_custom.Checked();
    c.cb_wav_frequency.SetEnabled(custom);
    c.cb_wav_bit.SetEnabled(custom);
    c.cb_wav_channel.SetEnabled(custom);
}

void SettingsDialog::EnableSchedule()
{
    SetControls& c = Controls();
    const bool scheduled = m_scheduleMode == kScheduleEveryDay || m_scheduleMode == kScheduleSpecialDay;
    c.date_time.SetEnabled(m_scheduleMode == kScheduleSpecialDay);
    c.Begintime.SetEnabled(scheduled);
    c.endtime.SetEnabled(scheduled);
}

void SettingsDialog::cb_vbrClick()
{
    EnableVbr();
}

void SettingsDialog::cb_ogg_qualityClick()
{
    EnableOggQuality();
}

void SettingsDialog::rb_customClick()
{
    EnableWavCustom();
}

void SettingsDialog::SetScheduleMode(int mode)
{
    m_scheduleMode = mode;
    emit ScheduleModeChanged(mode);
}

void SettingsDialog::RadioButton1Click()
{
    SetScheduleMode(kScheduleOff);
    EnableSchedule();
}

void SettingsDialog::RadioButton2Click()
{
    SetScheduleMode(kScheduleEveryDay);
    EnableSchedule();
}

void SettingsDialog::RadioButton3Click()
{
    SetScheduleMode(kScheduleSpecialDay);
    EnableSchedule();
}

void SettingsDialog::HotKeyChange(int field)
{
    const IntSetting& changed = *kHotKeyFields[field];
    SetControls& c = Controls();
    ComboControl& list = HotKeyList(c, field);
    const int row = list.ItemIndex();
    for (int other = 0; other < kHotKeyFieldCount; ++other) {
        if (other != field && HotKeyList(c, other).ItemIndex() == row) {
            list.SetItemIndex(m_with.settings.LoadInt(changed, changed.shown));
            break;
        }
    }
    // A key that cannot be stored is reported and stops nothing else.
    try {
        m_with.settings.SaveInt(changed, list.ItemIndex());
    } catch (const OperationError& error) {
        m_with.dialogs.ShowInformation(error.message());
    }
}

void SettingsDialog::ComboBox1Change()
{
    HotKeyChange(0);
}

void SettingsDialog::ComboBox2Change()
{
    HotKeyChange(1);
}

void SettingsDialog::ComboBox3Change()
{
    HotKeyChange(2);
}

void SettingsDialog::ComboBox4Change()
{
    HotKeyChange(3);
}

void SettingsDialog::cb_rdChange(int row)
{
    if (row < 0)
        return;
    m_with.capture.SetDevice(row);
    m_with.settings.SaveInt(keys::RecordingDevice, row);
    FillLineList(m_with.capture, Controls().cb_rdson);
    const int line = Controls().cb_rdson.ItemIndex();
    if (line < 0)
        return;
    m_with.capture.SetLine(line + 1);
    Controls().tb_rd.SetPosition(std::clamp(m_with.capture.GetLineVolume(), 0, SetControls::kLineVolumeMax));
}

void SettingsDialog::cb_rdsonChange(int row)
{
    m_with.capture.SetLine(row + 1);
    m_with.capture.SelectLine(true);
    // Only shown: a source boosted above the bar's top keeps its volume
    // until the user moves the bar.
    Controls().tb_rd.SetPosition(std::clamp(m_with.capture.GetLineVolume(), 0, SetControls::kLineVolumeMax));
}

void SettingsDialog::tb_rdChange(int position)
{
    m_with.capture.SetLineVolume(position);
}

void SettingsDialog::Button2Click()
{
    m_dirChooser.Execute(m_with.window.FrameGeometry());
    if (!m_dirChooser.ChosenDirectory().isEmpty())
        Controls().ed_dir.SetText(m_dirChooser.ChosenDirectory());
}

void SettingsDialog::lbl_webClick()
{
    m_with.dialogs.OpenUrl(kWebPage);
}

// A list with no row (a stored row outside it, or typed text that names no
// row) is a choice the codec cannot be asked about: it is refused.
bool SettingsDialog::FormatsSupported()
{
    SetControls& c = Controls();
    if (!c.cb_ogg_quality.Checked()) {
        const std::optional<int> rate = TableValue(FrequencyTable, c.cb_ogg_fre.ItemIndex());
        const std::optional<int> minimum = TableValue(BitrateTable, c.cb_ogg_minbit.ItemIndex());
        const std::optional<int> maximum = TableValue(BitrateTable, c.cb_ogg_maxbit.ItemIndex());
        const std::optional<int> channel = Row(c.cb_ogg_channel);
        if (!rate || !minimum || !maximum || !channel
            || !m_with.writer.CheckOggFormat(*rate, *channel + 1, *minimum, *minimum, *maximum)) {
            m_with.dialogs.ShowInformation(kOggNotSupported);
            return false;
        }
    }
    // The constant bitrate, also when VBR is on.
    const std::optional<int> rate = TableValue(FrequencyTable, c.cb_mp3_frequency.ItemIndex());
    const std::optional<int> bitrate = TableValue(BitrateTable, c.cb_mp3_bitrate.ItemIndex());
    const std::optional<int> channel = Row(c.cb_mp3_channel);
    if (!rate || !bitrate || !channel || !m_with.writer.CheckMp3Format(*rate, *bitrate, *channel + 1)) {
        m_with.dialogs.ShowInformation(kMp3NotSupported);
        return false;
    }
    return true;
}

void SettingsDialog::SaveSettings()
{
    SetControls& c = Controls();
    SettingsIni& s = m_with.settings;

    s.SaveInt(keys::Mp3Bitrate, c.cb_mp3_bitrate.ItemIndex());
    s.SaveInt(keys::Mp3Channel, c.cb_mp3_channel.ItemIndex());
    s.SaveInt(keys::Mp3Frequency, c.cb_mp3_frequency.ItemIndex());
    s.SaveInt(keys::Mp3Quality, c.ud_mp3_quality.Position());
    s.SaveFlag(keys::Mp3EnableVbr, c.cb_vbr.Checked());
    s.SaveInt(keys::Mp3VbrBitrate, c.cb_mp3_vbr.ItemIndex());
    s.SaveInt(keys::Mp3VbrQuality, c.ud_mp3_vbr.Position());

    if (c.rb_cdquality.Checked())
        s.SaveInt(keys::WavMode, 0);
    else if (c.rb_bestsuited.Checked())
        s.SaveInt(keys::WavMode, 1);
    else if (c.rb_custom.Checked())
        s.SaveInt(keys::WavMode, 2);
    s.SaveInt(keys::WavBit, c.cb_wav_bit.ItemIndex());
    s.SaveInt(keys::WavChannel, c.cb_wav_channel.ItemIndex());
    s.SaveInt(keys::WavFrequency, c.cb_wav_frequency.ItemIndex());

    s.SaveInt(keys::WmaFormat, c.cb_wma.ItemIndex());

    s.SaveInt(keys::RawFormat, c.cb_rawformat.ItemIndex());
    s.SaveInt(keys::RawFrequency, c.cb_rawf.ItemIndex());
    s.SaveInt(keys::RawBits, c.cb_rawb.ItemIndex());
    s.SaveInt(keys::RawChannel, c.cb_rawc.ItemIndex());

    s.SaveInt(keys::OggChannel, c.cb_ogg_channel.ItemIndex());
    s.SaveInt(keys::OggFrequency, c.cb_ogg_fre.ItemIndex());
    s.SaveInt(keys::OggMaxBitrate, c.cb_ogg_maxbit.ItemIndex());
    s.SaveInt(keys::OggMinBitrate, c.cb_ogg_minbit.ItemIndex());
    s.SaveFlag(keys::OggEnableQuality, c.cb_ogg_quality.Checked());
    s.SaveInt(keys::OggQuality, c.ud_ogg_quality.Position());

    s.SaveFlag(keys::OutputName, c.rb_cust.Checked());
    s.SaveInt(keys::OutputFormat, c.cb_format.ItemIndex());
    s.SaveText(keys::OutputDir, c.ed_dir.Text());

    s.SaveInt(keys::ScheduleFormat, m_scheduleMode);
    s.SaveDate(keys::ScheduleDate, c.date_time.DateTime());
    s.SaveTime(keys::ScheduleBeginTime, c.Begintime.DateTime());
    s.SaveTime(keys::ScheduleEndTime, c.endtime.DateTime());
}

void SettingsDialog::ApplySettings()
{
    if (!FormatsSupported())
        return;
    SaveSettings();
    SetScheduleMode(m_scheduleMode);
    m_closingSaved = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_closingSaved};
    m_with.window.Close();
}

void SettingsDialog::ResetSettings()
{
    ShowFormatSettings(Controls(), [](const auto& setting) { return setting.shown; });
    EnableFormatControls();
}

QDateTime SettingsDialog::ScheduleDate() const
{
    return Controls().date_time.DateTime();
}

QDateTime SettingsDialog::ScheduleBegin() const
{
    return Controls().Begintime.DateTime();
}

QDateTime SettingsDialog::ScheduleEnd() const
{
    return Controls().endtime.DateTime();
}
