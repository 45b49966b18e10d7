// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SetControls.h"

#include <functional>

class QLabel;
class QWidget;

// A control of a settings page as its layout row names it: the widget the
// row creates, with the dialog control it binds to that widget. A row names
// the control by member of SetControls, so that a misspelt one does not
// compile.
struct PageControl {
    ControlSlot slot; // none: a widget of the page alone
    const char* name; // the widget's object name
    // Creates the widget in `parent` and binds `slot` of `controls` to it.
    std::function<QWidget*(QWidget& parent, SetControls& controls)> make;
};

// A member of SetControls and its name, which is its widget's object name.
#define SET_CONTROL(member) &SetControls::member, #member

PageControl List(Bound<ComboControl> SetControls::*slot, const char* name);
// A list that also takes typed text: the window settles it into a row.
PageControl TypedList(Bound<ComboControl> SetControls::*slot, const char* name);
PageControl Radio(Bound<CheckControl> SetControls::*slot, const char* name, const char* text);
PageControl CheckBox(Bound<CheckControl> SetControls::*slot, const char* name, const char* text);
// A number field with its up-down spinner; the field is named edt_...
PageControl Number(Bound<UpDownControl> SetControls::*slot, const char* name);
// A read-only field that shows a folder.
PageControl FolderField(Bound<TextControl> SetControls::*slot, const char* name);
// A horizontal bar over 0..SetControls::kLineVolumeMax.
PageControl VolumeBar(Bound<TrackBarControl> SetControls::*slot, const char* name);
// A date picker with a calendar, and a time picker, each in the system
// locale's format of the settings store.
PageControl DatePicker(Bound<DateTimeControl> SetControls::*slot, const char* name);
PageControl TimePicker(Bound<DateTimeControl> SetControls::*slot, const char* name);
// A small note whose text the dialog sets (what the desktop offers).
PageControl NoteText(Bound<TextControl> SetControls::*slot, const char* name);
// Gives a label the look of a page's notes: small, muted, wrapped.
void StyleAsNote(QLabel& label);
// A push button of the page alone, which the window connects by name.
PageControl PushButton(const char* name, const char* text, int width);

// The same control with an accessible name of its own, where the page's
// label or caption would not say what it is.
PageControl Called(PageControl control, const char* accessibleName);
