#include "playback/TagEditor.h"

TagEditor::TagEditor(MainWindowState& state, SettingsIni& settings) : m_state(state), m_settings(settings) {}

// The tag window's fields arrive with the tag window itself.
void TagEditor::FormShow() {}
void TagEditor::Button1Click() {}
void TagEditor::Button2Click() {}
