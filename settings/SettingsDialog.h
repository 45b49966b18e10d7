#pragma once

class ISetWindow;
class SettingsIni;
class TAudioRecord2;

// The logic of the settings dialog fm_set: handlers of its controls.
class SettingsDialog {
public:
    SettingsDialog(ISetWindow& window, TAudioRecord2& capture, SettingsIni& settings);

    // Another capture device picked: record from it from now on, remember it
    // for the next start (rd/rd), and list its input lines.
    void cb_rdChange(int row);
    // Another input line picked: it becomes the recording source and the
    // volume bar shows its volume.
    void cb_rdsonChange(int row);
    // The volume bar moved by the user.
    void tb_rdChange(int position);

private:
    ISetWindow& m_window;
    TAudioRecord2& m_capture;
    SettingsIni& m_settings;
};
