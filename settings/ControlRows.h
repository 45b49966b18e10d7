// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SetControls.h"
#include "settings/SettingsKeys.h"

#include <QStringList>
#include <optional>
#include <span>

class SettingsIni;

// The settings dialog's controls tied to the settings they edit, one row a
// control and its key. The dialog loads, saves, resets ("default"), ranges,
// fills and enables the controls from these rows alone.

// A check box or radio button whose state enables other controls.
struct EnablingSwitch {
    Bound<CheckControl> SetControls::*control;
    bool checked; // the state that enables them
    bool Holds(const SetControls& controls) const { return (controls.*control).Checked() == checked; }
};

// VBR: its bitrate and quality count only while it is on.
inline constexpr EnablingSwitch kVbrOn{&SetControls::cb_vbr, true};
// Recording by sound: its level, hold, pre-roll and action while on.
inline constexpr EnablingSwitch kTriggerOn{&SetControls::cb_trigger, true};
// Listening while idle: its pre-record while on.
inline constexpr EnablingSwitch kMonitorOn{&SetControls::cb_monitor, true};
// OGG's quality mode: its quality while on, its bitrates while off.
inline constexpr EnablingSwitch kOggQualityOn{&SetControls::cb_ogg_quality, true};
inline constexpr EnablingSwitch kOggQualityOff{&SetControls::cb_ogg_quality, false};
// WAV's own format only with the "Custom format" mode.
inline constexpr EnablingSwitch kWavCustomMode{&SetControls::rb_custom, true};

// A setting shown by several controls at once, in a way of its own: shows
// a stored value, and reads the value to store (nothing when the controls
// name none).
struct ControlRule {
    void (*show)(SetControls& controls, int value);
    std::optional<int> (*read)(const SetControls& controls);
};

// The three WAV mode buttons write one key; a stored mode outside 0..2
// checks none, and then nothing is saved.
extern const ControlRule kWavModeButtons;
// "Date + Time" and "Custom Name": the key holds whether the user names
// each file.
extern const ControlRule kOutputNameButtons;

struct ControlRow {
    enum class Stored { Int, Flag };
    // Saved on "ok" and put back by "default"; or saved by the control's own
    // change handler as it changes, and left alone by "default".
    enum class Saved { OnOk, AtOnce };

    ControlSlot control; // a list, a spinner or a check box; none for a rule
    SettingKey key;
    Stored stored;
    int shown;                         // loaded when missing, and "default"
    ValueRange range{};                // a spinner's
    QStringList (*rows)() = nullptr;   // a list's
    const ControlRule* rule = nullptr; // a setting of several controls
    const EnablingSwitch* enabledBy = nullptr;
    Saved saved = Saved::OnOk;
    // A stored value outside the range shows as the nearest end (what a
    // reader of the setting uses), not as no row at all.
    bool clamped = false;

    ControlRow EnabledBy(const EnablingSwitch& by) const;
    ControlRow SavedAtOnce() const;
    ControlRow Clamped() const;

    // The control shows a value; reads the value to store.
    void Show(SetControls& controls, int value) const;
    std::optional<int> Read(const SetControls& controls) const;
    // The stored value, `shown` when missing (a flag as 0 or 1); stores one.
    int Load(const SettingsIni& store) const;
    void Save(SettingsIni& store, int value) const;
};

// A list's row index.
ControlRow ListRow(Bound<ComboControl> SetControls::*list, const IntSetting& setting, QStringList (*rows)());
// An up-down spinner's position, within the setting's range.
ControlRow NumberRow(Bound<UpDownControl> SetControls::*number, const IntSetting& setting);
// A check box.
ControlRow FlagRow(Bound<CheckControl> SetControls::*check, const FlagSetting& setting);
ControlRow FlagRow(Bound<CheckControl> SetControls::*check, const OggQualityFlag& setting);
ControlRow RuleRow(const ControlRule& rule, const IntSetting& setting);
ControlRow RuleRow(const ControlRule& rule, const FlagSetting& setting);

// Every row, in the order "ok" saves them.
std::span<const ControlRow> ControlRows();
