// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/GlobalHotKeys.h"

#include "engine/Dialogs.h"
#include "engine/GlobalKeys.h"
#include "settings/DialogLists.h"
#include "settings/SettingsIni.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <utility>

GlobalHotKeys::GlobalHotKeys(SettingsIni& settings, IDialogs& dialogs, GlobalKeys& keys)
    : m_settings(settings), m_dialogs(dialogs), m_keys(keys)
{
}

void GlobalHotKeys::Apply()
{
    // Stays empty when taking keys is not offered or [hot] global is off, so Take is then handed
    // an empty list.
    QList<GlobalKey> wanted;
    if (Offered() && m_settings.LoadFlag(keys::HotGlobal, keys::HotGlobal.used)) {
        // The order sets precedence: a key stored for both Record and Marker is taken once, under
        // Record's label.
        const std::pair<IntSetting, const char*> hotKeys[] = {{keys::HotRec, "Record"},
                                                              {keys::HotPlay, "Play"},
                                                              {keys::HotPause, "Pause"},
                                                              {keys::HotStop, "Stop"},
                                                              {keys::HotMark, "Marker"}};
        for (const auto& [key, does] : hotKeys) {
            // A stored -1 (a typed text that matched no key) is no key at all;
            // a key held twice (an older settings file) is taken once.
            const int index = m_settings.LoadInt(key, key.used);
            const auto taken = [index](const GlobalKey& held) { return held.index == index; };
            // Example: Play and Stop both stored as 3. Play adds index 3, and Stop finds it
            // already taken and adds nothing.
            if (index >= 0 && std::none_of(wanted.cbegin(), wanted.cend(), taken))
                wanted << GlobalKey{index, QStringLiteral("Vorel MP3 Recorder: ") + QLatin1String(does)};
        }
    }
    // Take returns the indexes it could not get. m_heldTold makes each one reported at most once
    // for this object, however often Apply runs.
    for (const int index : m_keys.Take(wanted)) {
        if (m_heldTold.contains(index))
            continue;
        m_heldTold.insert(index);
        m_dialogs.ShowInformation(QStringLiteral("The hot key %1 is held by another program, so it works only "
                                                 "while the recorder has the focus.")
                                      .arg(HotKeyRows().value(index)));
    }
}

bool GlobalHotKeys::Offered() const
{
    return m_keys.Offered();
}

QString GlobalHotKeys::Note() const
{
    return m_keys.Note();
}
