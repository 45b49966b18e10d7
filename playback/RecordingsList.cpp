#include "playback/RecordingsList.h"

RecordingsList::RecordingsList(MainWindowState& state, IDialogs& dialogs) : m_state(state), m_dialogs(dialogs) {}

// The list window's entries arrive with the list window itself.
void RecordingsList::AddListEntries() {}
void RecordingsList::DeleteSelectedEntries() {}
void RecordingsList::ClearList() {}
void RecordingsList::lvDblClick() {}
