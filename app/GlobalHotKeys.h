// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSet>
#include <QString>

class GlobalKeys;
class IDialogs;
class SettingsIni;

// [hot] global: while it is set, the hot keys the settings name are taken
// for the whole desktop, so that they work while another application has
// the focus; a press then runs the hot-key check as one in the program's
// own windows does. A key another program holds is said once a run,
// naming the key.
class GlobalHotKeys {
public:
    GlobalHotKeys(SettingsIni& settings, IDialogs& dialogs, GlobalKeys& keys);

    // Takes the keys the settings name now, or gives them all back when
    // [hot] global is off.
    void Apply();
    // What the hot key page says of it, as the desktop's keys say it.
    QString Note() const;
    // Whether this desktop lets the program take keys at all.
    bool Offered() const;

private:
    SettingsIni& m_settings;
    IDialogs& m_dialogs;
    GlobalKeys& m_keys;
    QSet<int> m_heldTold;
};
