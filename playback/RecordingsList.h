#pragma once

class IDialogs;
struct MainWindowState;

// The logic of the recordings list window fm_list: its entries live in
// memory only.
class RecordingsList {
public:
    RecordingsList(MainWindowState& state, IDialogs& dialogs);

    // While a recording is being handed over (AddingRecording): adds the
    // recording. Otherwise asks the user for files and adds each one.
    void AddListEntries();
    void DeleteSelectedEntries();
    void ClearList();
    // An entry double-clicked: it is played.
    void lvDblClick();

private:
    MainWindowState& m_state;
    IDialogs& m_dialogs;
};
