// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ControlRows.h"

#include "settings/DialogLists.h"
#include "settings/SettingsIni.h"

#include <algorithm>
#include <array>

namespace {

using C = SetControls;

// Every button is set on each call, so the button of the previously shown mode is unchecked; for
// example, mode 1 checks only rb_bestsuited and clears the other two.
void ShowWavMode(SetControls& c, int mode)
{
    c.rb_cdquality.SetChecked(mode == 0);
    c.rb_bestsuited.SetChecked(mode == 1);
    c.rb_custom.SetChecked(mode == 2);
}

// The buttons are tested in mode order, so if more than one is checked, the lowest mode wins; with
// none checked, the row has no value to store.
std::optional<int> ReadWavMode(const SetControls& c)
{
    if (c.rb_cdquality.Checked())
        return 0;
    if (c.rb_bestsuited.Checked())
        return 1;
    if (c.rb_custom.Checked())
        return 2;
    return std::nullopt;
}

// Any nonzero stored value shows as "Custom Name"; a stored 5 checks rb_cust, and ReadOutputName
// then reads back 1, so the next save writes 0 or 1.
void ShowOutputName(SetControls& c, int customName)
{
    c.rb_cust.SetChecked(customName != 0);
    c.rb_time.SetChecked(customName == 0);
}

// Always gives a value: with neither button checked this reads 0, the same as "Date + Time".
std::optional<int> ReadOutputName(const SetControls& c)
{
    return c.rb_cust.Checked() ? 1 : 0;
}

} // namespace

// RuleRow keeps a pointer to these rules, so they are namespace-scope objects that live for the
// whole run.
const ControlRule kWavModeButtons{ShowWavMode, ReadWavMode};
const ControlRule kOutputNameButtons{ShowOutputName, ReadOutputName};

// Each modifier returns a changed copy, so calls chain, as in
// ListRow(...).EnabledBy(kTriggerOn).Clamped(); the row keeps only a pointer, so the switch must
// outlive it, as the header's inline constants do.
ControlRow ControlRow::EnabledBy(const EnablingSwitch& by) const
{
    ControlRow row = *this;
    row.enabledBy = &by;
    return row;
}

// Only Show reads this flag; Read and Save pass values through unclamped.
ControlRow ControlRow::Clamped() const
{
    ControlRow row = *this;
    row.clamped = true;
    return row;
}

// Only the `saved` field changes; key, default and range stay as the setting gave them.
ControlRow ControlRow::SavedAtOnce() const
{
    ControlRow row = *this;
    row.saved = Saved::AtOnce;
    return row;
}

// A rule row hands the whole value to its rule, so clamping and the slot are skipped; otherwise,
// with a range of 0..2 and Clamped set, a stored 7 shows as row 2 and a stored -1 as row 0.
void ControlRow::Show(SetControls& controls, int value) const
{
    if (rule) {
        rule->show(controls, value);
        return;
    }
    if (clamped)
        value = std::clamp(value, range.minimum, range.maximum);
    // The member type picks the setter; a monostate slot or any other control type falls through
    // every branch and shows nothing.
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, Bound<ComboControl> SetControls::*>)
                (controls.*member).SetItemIndex(value);
            else if constexpr (std::is_same_v<Member, Bound<UpDownControl> SetControls::*>)
                (controls.*member).SetPosition(value);
            else if constexpr (std::is_same_v<Member, Bound<CheckControl> SetControls::*>)
                (controls.*member).SetChecked(value != 0);
        },
        control);
}

// A check box reads as 0 or 1; a slot of any other control type, or monostate without a rule,
// reads as no value.
std::optional<int> ControlRow::Read(const SetControls& controls) const
{
    if (rule)
        return rule->read(controls);
    return std::visit(
        [&](auto member) -> std::optional<int> {
            using Member = decltype(member);
            if constexpr (std::is_same_v<Member, Bound<ComboControl> SetControls::*>)
                return (controls.*member).ItemIndex();
            else if constexpr (std::is_same_v<Member, Bound<UpDownControl> SetControls::*>)
                return (controls.*member).Position();
            else if constexpr (std::is_same_v<Member, Bound<CheckControl> SetControls::*>)
                return (controls.*member).Checked() ? 1 : 0;
            else
                return std::nullopt;
        },
        control);
}

// A flag uses shown != 0 as its fallback and comes back as 0 or 1, so callers handle every row as
// an int.
int ControlRow::Load(const SettingsIni& store) const
{
    if (stored == Stored::Flag)
        return store.LoadFlag(key, shown != 0) ? 1 : 0;
    return store.LoadInt(key, shown);
}

// A flag keeps only whether the value is nonzero, so saving 2 and loading it again gives 1.
void ControlRow::Save(SettingsIni& store, int value) const
{
    if (stored == Stored::Flag)
        store.SaveFlag(key, value != 0);
    else
        store.SaveInt(key, value);
}

// The braces fill ControlRow's members in declaration order (control, key, stored, shown, range,
// rows); the members not given keep their defaults, so a list row has no rule, no switch and is
// saved on "ok".
ControlRow ListRow(Bound<ComboControl> SetControls::*list, const IntSetting& setting, QStringList (*rows)())
{
    return {list, setting.at, ControlRow::Stored::Int, setting.shown, setting.range, rows};
}

ControlRow NumberRow(Bound<UpDownControl> SetControls::*number, const IntSetting& setting)
{
    return {number, setting.at, ControlRow::Stored::Int, setting.shown, setting.range};
}

// A flag row leaves range value-initialised, so clamping would have no meaningful ends.
ControlRow FlagRow(Bound<CheckControl> SetControls::*check, const FlagSetting& setting)
{
    return {check, setting.at, ControlRow::Stored::Flag, setting.shown};
}

// The same flag row made from the OGG quality setting's own type; it has the same key, default and
// storage as the FlagSetting form.
ControlRow FlagRow(Bound<CheckControl> SetControls::*check, const OggQualityFlag& setting)
{
    return {check, setting.at, ControlRow::Stored::Flag, setting.shown};
}

// The monostate slot means IsBound reports false and EnabledOf gives none for this row; Show and
// Read go through the rule alone.
ControlRow RuleRow(const ControlRule& rule, const IntSetting& setting)
{
    return {std::monostate(), setting.at, ControlRow::Stored::Int, setting.shown, setting.range, nullptr, &rule};
}

// A flag rule has no range and no list rows; its value is stored as a flag.
ControlRow RuleRow(const ControlRule& rule, const FlagSetting& setting)
{
    return {std::monostate(), setting.at, ControlRow::Stored::Flag, setting.shown, {}, nullptr, &rule};
}

// The table is a function-local static, built once on the first call, so every caller sees the
// same rows and the pointers they hold.
std::span<const ControlRow> ControlRows()
{
    static const std::array rows{
        ListRow(&C::cb_mp3_bitrate, keys::Mp3Bitrate, BitrateRows),
        ListRow(&C::cb_mp3_channel, keys::Mp3Channel, ChannelRows),
        ListRow(&C::cb_mp3_frequency, keys::Mp3Frequency, FrequencyRows),
        NumberRow(&C::ud_mp3_quality, keys::Mp3Quality),
        FlagRow(&C::cb_vbr, keys::Mp3EnableVbr),
        ListRow(&C::cb_mp3_vbr, keys::Mp3VbrBitrate, BitrateRows).EnabledBy(kVbrOn),
        NumberRow(&C::ud_mp3_vbr, keys::Mp3VbrQuality).EnabledBy(kVbrOn),

        RuleRow(kWavModeButtons, keys::WavMode),
        ListRow(&C::cb_wav_bit, keys::WavBit, WavBitsRows).EnabledBy(kWavCustomMode),
        ListRow(&C::cb_wav_channel, keys::WavChannel, ChannelRows).EnabledBy(kWavCustomMode),
        ListRow(&C::cb_wav_frequency, keys::WavFrequency, WavFrequencyRows).EnabledBy(kWavCustomMode),

        ListRow(&C::cb_wma, keys::WmaFormat, WmaProfileRows),

        ListRow(&C::cb_rawformat, keys::RawFormat, RawFormatRows),
        ListRow(&C::cb_rawf, keys::RawFrequency, FrequencyRows),
        ListRow(&C::cb_rawb, keys::RawBits, RawBitsRows),
        ListRow(&C::cb_rawc, keys::RawChannel, ChannelRows),

        ListRow(&C::cb_ogg_channel, keys::OggChannel, ChannelRows),
        ListRow(&C::cb_ogg_fre, keys::OggFrequency, FrequencyRows),
        ListRow(&C::cb_ogg_maxbit, keys::OggMaxBitrate, BitrateRows).EnabledBy(kOggQualityOff),
        ListRow(&C::cb_ogg_minbit, keys::OggMinBitrate, BitrateRows).EnabledBy(kOggQualityOff),
        FlagRow(&C::cb_ogg_quality, keys::OggEnableQuality),
        NumberRow(&C::ud_ogg_quality, keys::OggQuality).EnabledBy(kOggQualityOn),

        RuleRow(kOutputNameButtons, keys::OutputName),
        ListRow(&C::cb_format, keys::OutputFormat, OutputFormatRows),

        FlagRow(&C::cb_trigger, keys::TriggerEnable),
        NumberRow(&C::ud_trigger_level, keys::TriggerLevel).EnabledBy(kTriggerOn),
        NumberRow(&C::ud_trigger_hold, keys::TriggerHold).EnabledBy(kTriggerOn),
        NumberRow(&C::ud_trigger_preroll, keys::TriggerPreroll).EnabledBy(kTriggerOn),
        ListRow(&C::cb_trigger_action, keys::TriggerAction, TriggerActionRows).EnabledBy(kTriggerOn).Clamped(),
        FlagRow(&C::cb_monitor, keys::MonitorEnable),
        NumberRow(&C::ud_monitor_preroll, keys::MonitorPreroll).EnabledBy(kMonitorOn),
        NumberRow(&C::ud_limit_duration, keys::LimitDuration),
        NumberRow(&C::ud_limit_size, keys::LimitSize),
        NumberRow(&C::ud_split, keys::LimitSplit),
        NumberRow(&C::ud_split_size, keys::LimitSplitSize),
        FlagRow(&C::cb_split_clock, keys::LimitClock),
        FlagRow(&C::cb_marker_split, keys::MarkerSplit),
        FlagRow(&C::cb_notify, keys::NotifyEnable),

        // The hot keys: their change handler checks and saves each at once.
        ListRow(&C::ComboBox1, keys::HotRec, HotKeyRows).SavedAtOnce(),
        ListRow(&C::ComboBox2, keys::HotPlay, HotKeyRows).SavedAtOnce(),
        ListRow(&C::ComboBox3, keys::HotPause, HotKeyRows).SavedAtOnce(),
        ListRow(&C::ComboBox4, keys::HotStop, HotKeyRows).SavedAtOnce(),
        ListRow(&C::ComboBox5, keys::HotMark, HotKeyRows).SavedAtOnce(),
        FlagRow(&C::cb_hot_global, keys::HotGlobal),
    };
    // The span views static storage, so it stays valid for the rest of the run.
    return rows;
}
