// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsDialog.h"

#include "engine/Dialogs.h"
#include "engine/ISkin.h"
#include "engine/OperationError.h"
#include "engine/SkinWindowNames.h"
#include "engine/TAudioFile2.h"
#include "engine/TAudioRecord2.h"
#include "settings/ControlRows.h"
#include "settings/DeviceLists.h"
#include "settings/DialogLists.h"
#include "settings/ISetWindow.h"
#include "settings/OutputDirectory.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsIni.h"
#include "settings/ValueTables.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

const QString kOggNotSupported = QStringLiteral(
    "This OGG format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");
const QString kMp3NotSupported = QStringLiteral(
    "This MP3 format is not supported. \rYou have set too high frequency and too low bitrate or otherwise. \r"
    "Please adjust the frequency or bitrate.");

// The hot-key fields (record, play, pause, stop, marker): no two may hold
// one key.
constexpr Bound<ComboControl> SetControls::*kHotKeyLists[] = {&SetControls::ComboBox1, &SetControls::ComboBox2,
                                                              &SetControls::ComboBox3, &SetControls::ComboBox4,
                                                              &SetControls::ComboBox5};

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

const ControlRow& RowOf(Bound<ComboControl> SetControls::*list)
{
    for (const ControlRow& row : ControlRows())
        if (row.control == ControlSlot(list))
            return row;
    throw std::logic_error("a list without its row");
}

} // namespace

// The lists are filled before the device-change signal is connected, so DevicesChanged never runs
// against lists that do not yet hold their rows.
SettingsDialog::SettingsDialog(Collaborators with) : m_with(with), m_dirChooser(with.dirWindow)
{
    FillLists();
    connect(&m_with.capture, &TAudioRecord2::OnDevicesChange, this, &SettingsDialog::DevicesChanged);
}

SetControls& SettingsDialog::Controls() const
{
    return m_with.window.Controls();
}

// Each row names one control, either a drop-down list or a spinner: a list gets the row's items,
// and a spinner gets the row's range so it cannot show a value outside it.
void SettingsDialog::FillLists()
{
    SetControls& c = Controls();
    for (const ControlRow& row : ControlRows()) {
        if (const auto* list = std::get_if<Bound<ComboControl> SetControls::*>(&row.control))
            Fill(c.**list, row.rows());
        else if (const auto* number = std::get_if<Bound<UpDownControl> SetControls::*>(&row.control))
            (c.**number).SetRange(row.range.minimum, row.range.maximum);
    }
}

// The skin is attached before its definition is applied, and m_attached records this so
// FormCloseQuery detaches only a window that was attached. The stored values are loaded before the
// first page is shown.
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

// Each row reads its stored value and shows it. The enabled states follow only afterwards, because
// they depend on the switches just shown.
void SettingsDialog::LoadSettings()
{
    SetControls& c = Controls();
    SettingsIni& s = m_with.settings;
    for (const ControlRow& row : ControlRows())
        row.Show(c, row.Load(s));
    EnableControls();
    c.ed_dir.SetText(s.LoadText(keys::OutputDir, DefaultOutputDirectory()));
    LoadSchedule();
}

// The schedule buttons' handler sets the mode; a stored mode outside their
// range checks no button, so the mode stays as it was.
void SettingsDialog::LoadSchedule()
{
    SetControls& c = Controls();
    const SettingsIni& s = m_with.settings;
    const IntSetting& schedule = keys::ScheduleFormat;
    // A missing or unreadable mode loads as the row's shown default.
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
}

// m_closingSaved is true only while ApplySettings closes the window. Any other close reloads the
// stored values over the user's edits.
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
    // A close that follows no FormShow has nothing to detach.
    if (m_attached) {
        m_attached = false;
        m_with.skin.DetachWindow(m_with.window.Handle());
    }
}

void SettingsDialog::ShowPage(int node)
{
    // SelectedNode can give a node outside SetNodes, for example when nothing is selected. Such a
    // node changes nothing.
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

// Each row with a switch is enabled by it; the OGG quality's field goes with
// its spinner.
void SettingsDialog::EnableControls()
{
    SetControls& c = Controls();
    for (const ControlRow& row : ControlRows()) {
        if (!row.enabledBy)
            continue;
        // Controls that EnabledOf cannot give as an EnabledControl are skipped, even when their
        // row has a switch.
        if (EnabledControl* control = EnabledOf(c, row.control))
            control->SetEnabled(row.enabledBy->Holds(c));
    }
    c.edt_ogg_quality.SetEnabled(kOggQualityOn.Holds(c));
}

void SettingsDialog::EnableSchedule()
{
    SetControls& c = Controls();
    // Only the two scheduled modes use the time pickers, and only the special day uses the date.
    // With kScheduleOff all three pickers are disabled.
    const bool scheduled = m_scheduleMode == kScheduleEveryDay || m_scheduleMode == kScheduleSpecialDay;
    c.date_time.SetEnabled(m_scheduleMode == kScheduleSpecialDay);
    c.Begintime.SetEnabled(scheduled);
    c.endtime.SetEnabled(scheduled);
}

void SettingsDialog::cb_vbrClick()
{
    EnableControls();
}

void SettingsDialog::cb_ogg_qualityClick()
{
    EnableControls();
}

void SettingsDialog::rb_customClick()
{
    EnableControls();
}

// Every mode change passes through here, so the signal is emitted even when the mode is unchanged.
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

// The field is an index into kHotKeyLists, from 0 to 4. Example: field 2 picks row 5 while field 0
// already holds row 5; field 2 goes back to its stored row, and that row is then saved again
// unchanged.
void SettingsDialog::HotKeyChange(int field)
{
    SetControls& c = Controls();
    const ControlRow& changed = RowOf(kHotKeyLists[field]);
    ComboControl& list = c.*kHotKeyLists[field];
    const int row = list.ItemIndex();
    for (const auto other : kHotKeyLists) {
        // Rows are compared by index. Two fields with no row (-1) also count as a clash.
        if (other != kHotKeyLists[field] && (c.*other).ItemIndex() == row) {
            list.SetItemIndex(changed.Load(m_with.settings));
            break;
        }
    }
    // A key that cannot be stored is reported and stops nothing else.
    try {
        changed.Save(m_with.settings, list.ItemIndex());
    } catch (const OperationError& error) {
        m_with.dialogs.ShowInformation(error.message());
        return;
    }
    emit HotKeysChanged();
}

void SettingsDialog::SetGlobalKeysNote(const QString& note, bool offered)
{
    Controls().lb_hot_global.SetText(note);
    Controls().cb_hot_global.SetEnabled(offered);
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

void SettingsDialog::ComboBox5Change()
{
    HotKeyChange(4);
}

// A row below 0 (a cleared list) is ignored. The device is also remembered by its name, so
// DevicesChanged can find it again after the rows move.
void SettingsDialog::cb_rdChange(int row)
{
    if (row < 0)
        return;
    m_with.capture.SetDevice(row);
    m_chosenDevice = Controls().cb_rd.Item(row);
    m_with.settings.SaveInt(keys::RecordingDevice, row);
    FillLineList(m_with.capture, Controls().cb_rdson);
    const int line = Controls().cb_rdson.ItemIndex();
    if (line < 0)
        return;
    m_with.capture.SetLine(line + 1);
    ShowLineVolume(m_with.capture, Controls().tb_rd);
}

void SettingsDialog::cb_rdsonChange(int row)
{
    m_with.capture.SetLine(row + 1);
    m_with.capture.SelectLine(true);
    // Only shown: a source boosted above the bar's top keeps its volume
    // until the user moves the bar.
    ShowLineVolume(m_with.capture, Controls().tb_rd);
}

void SettingsDialog::tb_rdChange(int position)
{
    m_with.capture.SetLineVolume(position);
}

// The first call takes the current selection as the chosen device; later calls keep whatever was
// chosen before. The line is remembered by its name before the list is read again.
void SettingsDialog::DevicesChanged()
{
    SetControls& c = Controls();
    if (m_chosenDevice.isEmpty())
        m_chosenDevice = SelectedItem(c.cb_rd);
    const QString line = SelectedItem(c.cb_rdson);
    try {
        FillDeviceList(m_with.capture, c.cb_rd);
        // The last row is the server's default.
        const int chosen = IndexOfItem(c.cb_rd, m_chosenDevice);
        // Example: the chosen name is gone and the new list has 3 rows, so row 2, the default, is
        // selected. An empty list gives -1, and the line list is then emptied.
        const int row = chosen >= 0 ? chosen : c.cb_rd.Count() - 1;
        c.cb_rd.SetItemIndex(row);
        if (row < 0) {
            c.cb_rdson.Clear();
            return;
        }
        m_with.capture.SetDevice(row);
        FillLineList(m_with.capture, c.cb_rdson);
        // If the old line name is not in the new list, the list keeps whatever row FillLineList
        // left selected.
        if (const int kept = IndexOfItem(c.cb_rdson, line); kept >= 0)
            c.cb_rdson.SetItemIndex(kept);
        if (c.cb_rdson.ItemIndex() >= 0) {
            m_with.capture.SetLine(c.cb_rdson.ItemIndex() + 1);
            ShowLineVolume(m_with.capture, c.tb_rd);
        }
        // The next start finds the same device at its new row.
        if (m_with.settings.LoadInt(keys::RecordingDevice, -1) != row)
            m_with.settings.SaveInt(keys::RecordingDevice, row);
    } catch (const OperationError&) {
        // The server went while being read: a recording says so when it
        // starts, and the next change lists again.
    }
}

// The chooser opens over the settings window. An empty choice, such as a cancelled chooser, leaves
// ed_dir as it was.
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
        // TableValue turns a row into its frequency or bitrate and gives nothing for a row outside
        // the table. OGG is checked only when its quality switch is off.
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

// Only rows marked OnOk are written here; every other row is left to its own save. A row whose
// Read gives nothing keeps its stored value.
void SettingsDialog::SaveSettings()
{
    SetControls& c = Controls();
    SettingsIni& s = m_with.settings;
    for (const ControlRow& row : ControlRows()) {
        if (row.saved != ControlRow::Saved::OnOk)
            continue;
        if (const std::optional<int> value = row.Read(c))
            row.Save(s, *value);
    }
    s.SaveText(keys::OutputDir, c.ed_dir.Text());
    SaveSchedule();
}

void SettingsDialog::SaveSchedule()
{
    SetControls& c = Controls();
    SettingsIni& s = m_with.settings;
    // The mode is saved as the dialog holds it, without checking its range, together with the
    // three pickers' values.
    s.SaveInt(keys::ScheduleFormat, m_scheduleMode);
    s.SaveDate(keys::ScheduleDate, c.date_time.DateTime());
    s.SaveTime(keys::ScheduleBeginTime, c.Begintime.DateTime());
    s.SaveTime(keys::ScheduleEndTime, c.endtime.DateTime());
}

// A refused format returns before anything is saved or closed.
void SettingsDialog::ApplySettings()
{
    if (!FormatsSupported())
        return;
    SaveSettings();
    // Re-emitted so that listeners take up the mode that was just saved.
    SetScheduleMode(m_scheduleMode);
    emit Applied();
    m_closingSaved = true;
    // The guard clears m_closingSaved on leaving, even when Close throws. Any FormCloseQuery that
    // runs during Close sees it set and keeps the saved values; any later close sees it cleared.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_closingSaved};
    m_with.window.Close();
}

// Each OnOk row shows its factory value (row.shown), and the enabled states are then brought in
// line with it. The schedule and the output directory are not touched.
void SettingsDialog::ResetSettings()
{
    for (const ControlRow& row : ControlRows())
        if (row.saved == ControlRow::Saved::OnOk)
            row.Show(Controls(), row.shown);
    EnableControls();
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
