// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsDialog.h"

#include "engine/Dialogs.h"
#include "engine/ISkin.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "settings/DeviceLists.h"
#include "settings/DialogLists.h"
#include "settings/ISetWindow.h"
#include "settings/OutputDirectory.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsIni.h"
#include "settings/ValueTables.h"

#include <QEvent>
#include <algorithm>
#include <optional>

namespace {

const QString kOggNotSupported = QStringLiteral(
    "This OGG format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");
const QString kMp3NotSupported = QStringLiteral(
    "This MP3 format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");

const QString kOptionsSkin = QStringLiteral("options");

// The four hot-key fields (record, play, pause, stop): their keys and the
// keys' defaults (F7..F10).
struct HotKeyField {
    SettingKey key;
    int defaultIndex;
};
constexpr HotKeyField kHotKeyFields[] = {
    {keys::HotRec, 6},
    {keys::HotPlay, 7},
    {keys::HotPause, 8},
    {keys::HotStop, 9},
};
constexpr int kHotKeyFieldCount = static_cast<int>(std::size(kHotKeyFields));

ComboControl& HotKeyList(ISetWindow& window, int field)
{
    switch (field) {
    case 0: return window.ComboBox1();
    case 1: return window.ComboBox2();
    case 2: return window.ComboBox3();
    default: return window.ComboBox4();
    }
}

void Fill(ComboControl& list, const QStringList& rows)
{
    list.Clear();
    for (const QString& row : rows)
        list.AddItem(row);
}

// A row of a list, or nothing when the list has no row selected.
std::optional<int> Row(const ComboControl& list)
{
    const int row = list.ItemIndex();
    return row >= 0 ? std::optional<int>(row) : std::nullopt;
}

} // namespace

SettingsDialog::SettingsDialog(Collaborators with) : m_with(with), m_dirChooser(with.dirWindow)
{
    FillLists();
    if (QObject* source = m_with.window.EventSource())
        source->installEventFilter(this);
}

void SettingsDialog::FillLists()
{
    ISetWindow& w = m_with.window;
    Fill(w.cb_format(), OutputFormatRows());
    for (ComboControl* list : {&w.cb_mp3_frequency(), &w.cb_ogg_fre(), &w.cb_rawf()})
        Fill(*list, FrequencyRows());
    Fill(w.cb_wav_frequency(), WavFrequencyRows());
    for (ComboControl* list : {&w.cb_mp3_bitrate(), &w.cb_mp3_vbr(), &w.cb_ogg_minbit(), &w.cb_ogg_maxbit()})
        Fill(*list, BitrateRows());
    for (ComboControl* list : {&w.cb_mp3_channel(), &w.cb_ogg_channel(), &w.cb_wav_channel(), &w.cb_rawc()})
        Fill(*list, ChannelRows());
    Fill(w.cb_wav_bit(), WavBitsRows());
    Fill(w.cb_rawb(), RawBitsRows());
    Fill(w.cb_rawformat(), RawFormatRows());
    Fill(w.cb_wma(), WmaProfileRows());
    for (int field = 0; field < kHotKeyFieldCount; ++field)
        Fill(HotKeyList(w, field), HotKeyRows());
    w.ud_mp3_quality().SetRange(0, 9);
    w.ud_mp3_vbr().SetRange(0, 9);
    w.ud_ogg_quality().SetRange(0, 1000);
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_with.window.EventSource()) {
        // A window coming back from the task bar is no new show.
        if (event->type() == QEvent::Show && !event->spontaneous())
            FormShow();
        else if (event->type() == QEvent::Close)
            FormCloseQuery();
    }
    return QObject::eventFilter(watched, event);
}

void SettingsDialog::FormShow()
{
    ISetWindow& w = m_with.window;
    m_with.skin.AttachWindow(w.Handle());
    m_attached = true;
    m_with.skin.ApplyWindowDefinition(w.Handle(), kOptionsSkin);
    w.ExpandOutputFormat();
    LoadSettings();
    ShowPage(0);
    m_with.windowOpen = true;
    w.SelectNode(0);
}

void SettingsDialog::LoadSettings()
{
    ISetWindow& w = m_with.window;
    SettingsIni& s = m_with.settings;

    w.cb_mp3_bitrate().SetItemIndex(s.LoadInt(keys::Mp3Bitrate, 11));
    w.cb_mp3_channel().SetItemIndex(s.LoadInt(keys::Mp3Channel, 1));
    w.cb_mp3_frequency().SetItemIndex(s.LoadInt(keys::Mp3Frequency, 8));
    w.ud_mp3_quality().SetPosition(s.LoadInt(keys::Mp3Quality, 9));
    w.cb_vbr().SetChecked(s.LoadFlag(keys::Mp3EnableVbr, false));
    w.cb_mp3_vbr().SetItemIndex(s.LoadInt(keys::Mp3VbrBitrate, 11));
    w.ud_mp3_vbr().SetPosition(s.LoadInt(keys::Mp3VbrQuality, 9));
    EnableVbr();

    // A mode outside 0..2 checks none of the three.
    const int wavMode = s.LoadInt(keys::WavMode, 0);
    w.rb_cdquality().SetChecked(wavMode == 0);
    w.rb_bestsuited().SetChecked(wavMode == 1);
    w.rb_custom().SetChecked(wavMode == 2);
    w.cb_wav_bit().SetItemIndex(s.LoadInt(keys::WavBit, 1));
    w.cb_wav_channel().SetItemIndex(s.LoadInt(keys::WavChannel, 1));
    w.cb_wav_frequency().SetItemIndex(s.LoadInt(keys::WavFrequency, 8));
    EnableWavCustom();

    w.cb_wma().SetItemIndex(s.LoadInt(keys::WmaFormat, 9));
    w.cb_rawformat().SetItemIndex(s.LoadInt(keys::RawFormat, 0));
    w.cb_rawf().SetItemIndex(s.LoadInt(keys::RawFrequency, 8));
    w.cb_rawb().SetItemIndex(s.LoadInt(keys::RawBits, 5));
    w.cb_rawc().SetItemIndex(s.LoadInt(keys::RawChannel, 1));

    w.cb_ogg_channel().SetItemIndex(s.LoadInt(keys::OggChannel, 1));
    w.cb_ogg_fre().SetItemIndex(s.LoadInt(keys::OggFrequency, 8));
    w.cb_ogg_maxbit().SetItemIndex(s.LoadInt(keys::OggMaxBitrate, 11));
    w.cb_ogg_minbit().SetItemIndex(s.LoadInt(keys::OggMinBitrate, 11));
    w.cb_ogg_quality().SetChecked(s.LoadFlag(keys::OggEnableQuality, true));
    w.ud_ogg_quality().SetPosition(s.LoadInt(keys::OggQuality, 300));
    EnableOggQuality();

    const bool customName = s.LoadFlag(keys::OutputName, false);
    w.rb_cust().SetChecked(customName);
    w.rb_time().SetChecked(!customName);
    w.cb_format().SetItemIndex(s.LoadInt(keys::OutputFormat, 0));
    w.ed_dir().SetText(s.LoadText(keys::OutputDir, DefaultOutputDirectory()));

    // The schedule buttons' handler sets the mode; a stored mode outside
    // 0..2 checks no button, so the mode stays as it was.
    const int scheduleMode = s.LoadInt(keys::ScheduleFormat, 0);
    w.RadioButton1().SetChecked(scheduleMode == 0);
    w.RadioButton2().SetChecked(scheduleMode == 1);
    w.RadioButton3().SetChecked(scheduleMode == 2);
    if (scheduleMode >= 0 && scheduleMode <= 2) {
        SetScheduleMode(scheduleMode);
        EnableSchedule();
    }
    const QDateTime now = QDateTime::currentDateTime();
    w.Begintime().SetDateTime(s.LoadTime(keys::ScheduleBeginTime, now));
    w.endtime().SetDateTime(s.LoadTime(keys::ScheduleEndTime, now));
    w.date_time().SetDateTime(s.LoadDate(keys::ScheduleDate, now));

    for (int field = 0; field < kHotKeyFieldCount; ++field)
        HotKeyList(w, field).SetItemIndex(s.LoadInt(kHotKeyFields[field].key, kHotKeyFields[field].defaultIndex));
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
    m_with.window.lb_name().SetText(QString::fromLatin1(shown.title));
}

void SettingsDialog::tvClick()
{
    ShowPage(m_with.window.SelectedNode());
}

void SettingsDialog::EnableVbr()
{
    ISetWindow& w = m_with.window;
    const bool vbr = w.cb_vbr().Checked();
    w.cb_mp3_vbr().SetEnabled(vbr);
    w.ud_mp3_vbr().SetEnabled(vbr);
}

void SettingsDialog::EnableOggQuality()
{
    ISetWindow& w = m_with.window;
    const bool quality = w.cb_ogg_quality().Checked();
    w.ud_ogg_quality().SetEnabled(quality);
    w.edt_ogg_quality().SetEnabled(quality);
    w.cb_ogg_minbit().SetEnabled(!quality);
    w.cb_ogg_maxbit().SetEnabled(!quality);
}

void SettingsDialog::EnableWavCustom()
{
    ISetWindow& w = m_with.window;
    const bool custom = w.rb_custom().Checked();
    w.cb_wav_frequency().SetEnabled(custom);
    w.cb_wav_bit().SetEnabled(custom);
    w.cb_wav_channel().SetEnabled(custom);
}

void SettingsDialog::EnableSchedule()
{
    ISetWindow& w = m_with.window;
    w.date_time().SetEnabled(m_scheduleMode == 2);
    w.Begintime().SetEnabled(m_scheduleMode == 1 || m_scheduleMode == 2);
    w.endtime().SetEnabled(m_scheduleMode == 1 || m_scheduleMode == 2);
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
    SetScheduleMode(0);
    EnableSchedule();
}

void SettingsDialog::RadioButton2Click()
{
    SetScheduleMode(1);
    EnableSchedule();
}

void SettingsDialog::RadioButton3Click()
{
    SetScheduleMode(2);
    EnableSchedule();
}

void SettingsDialog::HotKeyChange(int field)
{
    const HotKeyField& changed = kHotKeyFields[field];
    ComboControl& list = HotKeyList(m_with.window, field);
    const int row = list.ItemIndex();
    for (int other = 0; other < kHotKeyFieldCount; ++other) {
        if (other != field && HotKeyList(m_with.window, other).ItemIndex() == row) {
            list.SetItemIndex(m_with.settings.LoadInt(changed.key, changed.defaultIndex));
            break;
        }
    }
    m_with.settings.SaveInt(changed.key, list.ItemIndex());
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
    FillLineList(m_with.capture, m_with.window.cb_rdson());
    const int line = m_with.window.cb_rdson().ItemIndex();
    if (line < 0)
        return;
    m_with.capture.SetLine(line + 1);
    m_with.window.tb_rd().SetPosition(std::clamp(m_with.capture.GetLineVolume(), 0, ISetWindow::kLineVolumeMax));
}

void SettingsDialog::cb_rdsonChange(int row)
{
    m_with.capture.SetLine(row + 1);
    m_with.capture.SelectLine(true);
    // Only shown: a source boosted above the bar's top keeps its volume
    // until the user moves the bar.
    m_with.window.tb_rd().SetPosition(std::clamp(m_with.capture.GetLineVolume(), 0, ISetWindow::kLineVolumeMax));
}

void SettingsDialog::tb_rdChange(int position)
{
    m_with.capture.SetLineVolume(position);
}

void SettingsDialog::Button2Click()
{
    m_dirChooser.Execute(m_with.window.FrameGeometry());
    if (!m_dirChooser.ChosenDirectory().isEmpty())
        m_with.window.ed_dir().SetText(m_dirChooser.ChosenDirectory());
}

void SettingsDialog::lbl_webClick()
{
    m_with.dialogs.OpenUrl(kWebPage);
}

// A list with no row (a stored row outside it, or typed text that names no
// row) is a choice the codec cannot be asked about: it is refused.
bool SettingsDialog::FormatsSupported()
{
    ISetWindow& w = m_with.window;
    if (!w.cb_ogg_quality().Checked()) {
        const std::optional<int> rate = TableValue(FrequencyTable, w.cb_ogg_fre().ItemIndex());
        const std::optional<int> minimum = TableValue(BitrateTable, w.cb_ogg_minbit().ItemIndex());
        const std::optional<int> maximum = TableValue(BitrateTable, w.cb_ogg_maxbit().ItemIndex());
        const std::optional<int> channel = Row(w.cb_ogg_channel());
        if (!rate || !minimum || !maximum || !channel
            || !m_with.writer.CheckOggFormat(*rate, *channel + 1, *minimum, *minimum, *maximum)) {
            m_with.dialogs.ShowInformation(kOggNotSupported);
            return false;
        }
    }
    // The constant bitrate, also when VBR is on.
    const std::optional<int> rate = TableValue(FrequencyTable, w.cb_mp3_frequency().ItemIndex());
    const std::optional<int> bitrate = TableValue(BitrateTable, w.cb_mp3_bitrate().ItemIndex());
    const std::optional<int> channel = Row(w.cb_mp3_channel());
    if (!rate || !bitrate || !channel || !m_with.writer.CheckMp3Format(*rate, *bitrate, *channel + 1)) {
        m_with.dialogs.ShowInformation(kMp3NotSupported);
        return false;
    }
    return true;
}

void SettingsDialog::SaveSettings()
{
    ISetWindow& w = m_with.window;
    SettingsIni& s = m_with.settings;

    s.SaveInt(keys::Mp3Bitrate, w.cb_mp3_bitrate().ItemIndex());
    s.SaveInt(keys::Mp3Channel, w.cb_mp3_channel().ItemIndex());
    s.SaveInt(keys::Mp3Frequency, w.cb_mp3_frequency().ItemIndex());
    s.SaveInt(keys::Mp3Quality, w.ud_mp3_quality().Position());
    s.SaveFlag(keys::Mp3EnableVbr, w.cb_vbr().Checked());
    s.SaveInt(keys::Mp3VbrBitrate, w.cb_mp3_vbr().ItemIndex());
    s.SaveInt(keys::Mp3VbrQuality, w.ud_mp3_vbr().Position());

    if (w.rb_cdquality().Checked())
        s.SaveInt(keys::WavMode, 0);
    else if (w.rb_bestsuited().Checked())
        s.SaveInt(keys::WavMode, 1);
    else if (w.rb_custom().Checked())
        s.SaveInt(keys::WavMode, 2);
    s.SaveInt(keys::WavBit, w.cb_wav_bit().ItemIndex());
    s.SaveInt(keys::WavChannel, w.cb_wav_channel().ItemIndex());
    s.SaveInt(keys::WavFrequency, w.cb_wav_frequency().ItemIndex());

    s.SaveInt(keys::WmaFormat, w.cb_wma().ItemIndex());

    s.SaveInt(keys::RawFormat, w.cb_rawformat().ItemIndex());
    s.SaveInt(keys::RawFrequency, w.cb_rawf().ItemIndex());
    s.SaveInt(keys::RawBits, w.cb_rawb().ItemIndex());
    s.SaveInt(keys::RawChannel, w.cb_rawc().ItemIndex());

    s.SaveInt(keys::OggChannel, w.cb_ogg_channel().ItemIndex());
    s.SaveInt(keys::OggFrequency, w.cb_ogg_fre().ItemIndex());
    s.SaveInt(keys::OggMaxBitrate, w.cb_ogg_maxbit().ItemIndex());
    s.SaveInt(keys::OggMinBitrate, w.cb_ogg_minbit().ItemIndex());
    s.SaveFlag(keys::OggEnableQuality, w.cb_ogg_quality().Checked());
    s.SaveInt(keys::OggQuality, w.ud_ogg_quality().Position());

    s.SaveFlag(keys::OutputName, w.rb_cust().Checked());
    s.SaveInt(keys::OutputFormat, w.cb_format().ItemIndex());
    s.SaveText(keys::OutputDir, w.ed_dir().Text());

    s.SaveInt(keys::ScheduleFormat, m_scheduleMode);
    s.SaveDate(keys::ScheduleDate, w.date_time().DateTime());
    s.SaveTime(keys::ScheduleBeginTime, w.Begintime().DateTime());
    s.SaveTime(keys::ScheduleEndTime, w.endtime().DateTime());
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
    ISetWindow& w = m_with.window;
    w.cb_mp3_bitrate().SetItemIndex(11);
    w.cb_mp3_channel().SetItemIndex(1);
    w.cb_mp3_frequency().SetItemIndex(8);
    w.ud_mp3_quality().SetPosition(9);
    w.cb_vbr().SetChecked(false);
    w.cb_mp3_vbr().SetItemIndex(11);
    w.ud_mp3_vbr().SetPosition(9);
    EnableVbr();

    w.rb_cdquality().SetChecked(true);
    w.rb_bestsuited().SetChecked(false);
    w.rb_custom().SetChecked(false);
    w.cb_wav_bit().SetItemIndex(1);
    w.cb_wav_channel().SetItemIndex(1);
    w.cb_wav_frequency().SetItemIndex(8);
    EnableWavCustom();

    w.cb_wma().SetItemIndex(9);
    w.cb_rawformat().SetItemIndex(0);
    w.cb_rawf().SetItemIndex(8);
    w.cb_rawc().SetItemIndex(1);
    w.cb_rawb().SetItemIndex(5);

    w.cb_ogg_channel().SetItemIndex(1);
    w.cb_ogg_fre().SetItemIndex(8);
    w.cb_ogg_maxbit().SetItemIndex(11);
    w.cb_ogg_minbit().SetItemIndex(11);
    w.cb_ogg_quality().SetChecked(true);
    w.ud_ogg_quality().SetPosition(300);
    EnableOggQuality();

    w.rb_time().SetChecked(true);
    w.rb_cust().SetChecked(false);
    w.cb_format().SetItemIndex(0);
}

QDateTime SettingsDialog::ScheduleDate() const
{
    return m_with.window.date_time().DateTime();
}

QDateTime SettingsDialog::ScheduleBegin() const
{
    return m_with.window.Begintime().DateTime();
}

QDateTime SettingsDialog::ScheduleEnd() const
{
    return m_with.window.endtime().DateTime();
}
