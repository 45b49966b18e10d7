#include "settings/SettingsDialog.h"

#include "settings/DeviceLists.h"
#include "settings/ISetWindow.h"
#include "settings/SettingsIni.h"
#include "engine/TAudioRecord2.h"

#include <algorithm>

SettingsDialog::SettingsDialog(ISetWindow& window, TAudioRecord2& capture, SettingsIni& settings)
    : m_window(window), m_capture(capture), m_settings(settings)
{
}

void SettingsDialog::cb_rdChange(int row)
{
    if (row < 0)
        return;
    m_capture.SetDevice(row);
    m_settings.SaveInt(keys::RecordingDevice, row);
    FillLineList(m_capture, m_window.cb_rdson());
    const int line = m_window.cb_rdson().ItemIndex();
    if (line < 0)
        return;
    m_capture.SetLine(line + 1);
    m_window.tb_rd().SetPosition(std::clamp(m_capture.GetLineVolume(), 0, ISetWindow::kLineVolumeMax));
}

void SettingsDialog::cb_rdsonChange(int row)
{
    m_capture.SetLine(row + 1);
    m_capture.SelectLine(true);
    const int volume = std::clamp(m_capture.GetLineVolume(), 0, ISetWindow::kLineVolumeMax);
    if (volume != m_window.tb_rd().Position()) {
        m_window.tb_rd().SetPosition(volume);
        tb_rdChange(volume);
    }
}

void SettingsDialog::tb_rdChange(int position)
{
    m_capture.SetLineVolume(position);
}

void SettingsDialog::ApplySettings()
{
    // The dialog's pages arrive with the settings window; until then the
    // recording uses the store as it stands.
}

void SettingsDialog::ResetSettings() {}

int SettingsDialog::ScheduleMode() const
{
    return m_window.ScheduleMode();
}

QDateTime SettingsDialog::ScheduleDate() const
{
    return m_window.date_time();
}

QDateTime SettingsDialog::ScheduleBegin() const
{
    return m_window.Begintime();
}

QDateTime SettingsDialog::ScheduleEnd() const
{
    return m_window.endtime();
}
