// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PageControls.h"

#include "settings/SettingsIni.h"
#include "ui/QtControls.h"
#include "ui/SkinnedListPopups.h"
#include "ui/TypedDateTimeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <memory>

namespace {

// Sets the object name and returns the same pointer with its own type, so a factory can create,
// name and keep a widget in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A combo box that is a child of parent. An editable one also names its line edit after the box
// with an _edit suffix, e.g. cb_mp3_channel_edit, so the inner edit can be found by name too. The
// box is sized to fit six characters and an icon rather than its rows, so its width does not
// change as rows come and go.
QComboBox* NewList(QWidget& parent, const char* name, bool editable)
{
    auto* box = Named(new QComboBox(&parent), name);
    box->setEditable(editable);
    if (editable) {
        // Typed text is never added as a row; it selects the row it names.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setObjectName(QLatin1String(name) + QStringLiteral("_edit"));
    }
    UseSkinnedListPopup(*box);
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// The returned make lambda captures slot, name and editable by value and runs later. Each run
// creates the box and gives a new ComboBoxControl over it to the SetControls member that slot
// points at, so the widget and its bound control always come into being together.
PageControl AnyList(Bound<ComboControl> SetControls::*slot, const char* name, bool editable)
{
    return {slot, name, [slot, name, editable](QWidget& parent, SetControls& controls) {
                QComboBox* box = NewList(parent, name, editable);
                (controls.*slot).Own(std::make_unique<ComboBoxControl>(*box));
                return box;
            }};
}

PageControl Button(Bound<CheckControl> SetControls::*slot, const char* name, const char* text, bool radio)
{
    // The text is read as Latin-1. A radio button and a check box both go to the same
    // ButtonCheckControl through their common QAbstractButton base.
    return {slot, name, [slot, name, text, radio](QWidget& parent, SetControls& controls) {
                const QString shown = QString::fromLatin1(text);
                // The cast gives both branches of the conditional the common type
                // QAbstractButton*.
                QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(shown, &parent))
                                                : new QCheckBox(shown, &parent);
                Named(button, name);
                (controls.*slot).Own(std::make_unique<ButtonCheckControl>(*button));
                return button;
            }};
}

PageControl Picker(Bound<DateTimeControl> SetControls::*slot, const char* name, bool date)
{
    // The picker starts at the current date and time. Its display format comes from the settings
    // store's formats for the system locale, so it shows values in the form the store uses. Only
    // the date picker gets a calendar popup.
    return {slot, name, [slot, name, date](QWidget& parent, SetControls& controls) {
                auto* picker = Named(new TypedDateTimeEdit(QDateTime::currentDateTime(), &parent), name);
                const QLocale locale = QLocale::system();
                picker->setDisplayFormat(date ? SettingsIni::DateFormat(locale) : SettingsIni::TimeFormat(locale));
                if (date)
                    picker->setCalendarPopup(true);
                (controls.*slot).Own(std::make_unique<DateTimeEditControl>(*picker));
                return picker;
            }};
}

} // namespace

// List and TypedList differ only in whether the box takes typed text.
PageControl List(Bound<ComboControl> SetControls::*slot, const char* name)
{
    return AnyList(slot, name, false);
}

PageControl TypedList(Bound<ComboControl> SetControls::*slot, const char* name)
{
    return AnyList(slot, name, true);
}

PageControl Radio(Bound<CheckControl> SetControls::*slot, const char* name, const char* text)
{
    return Button(slot, name, text, true);
}

PageControl CheckBox(Bound<CheckControl> SetControls::*slot, const char* name, const char* text)
{
    return Button(slot, name, text, false);
}

PageControl Number(Bound<UpDownControl> SetControls::*slot, const char* name)
{
    // The slot is the up-down control, but the widget is the QualityField, named apart from it
    // (edt_... in the layouts). Accelerated stepping makes a held arrow step faster the longer it
    // is held.
    return {slot, name, [slot, name](QWidget& parent, SetControls& controls) {
                auto* field = Named(new QualityField(&parent), name);
                field->setAccelerated(true);
                (controls.*slot).Own(std::make_unique<UpDownSpinControl>(*field));
                return field;
            }};
}

PageControl FolderField(Bound<TextControl> SetControls::*slot, const char* name)
{
    // Read-only, so the folder changes only through the program's SetText, never by typing.
    return {slot, name, [slot, name](QWidget& parent, SetControls& controls) {
                auto* edit = Named(new QLineEdit(&parent), name);
                edit->setReadOnly(true);
                (controls.*slot).Own(std::make_unique<LineEditTextControl>(*edit));
                return edit;
            }};
}

PageControl NoteText(Bound<TextControl> SetControls::*slot, const char* name)
{
    return {slot, name, [slot, name](QWidget& parent, SetControls& controls) {
                auto* label = Named(new QLabel(&parent), name);
                StyleAsNote(*label);
                (controls.*slot).Own(std::make_unique<LabelTextControl>(*label));
                return label;
            }};
}

// Ten-pixel font with a muted grey on the WindowText role, which is the colour role a QLabel draws
// its text in.
void StyleAsNote(QLabel& label)
{
    QFont font = label.font();
    font.setPixelSize(10);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0x5d, 0x66, 0x73));
    label.setPalette(palette);
    // The notes are written as lines; a narrower font may still need a wrap.
    label.setWordWrap(true);
}

PageControl VolumeBar(Bound<TrackBarControl> SetControls::*slot, const char* name)
{
    // The page step is a twentieth of the range, rounded down. For example, a maximum of 1000
    // moves 50 per Page Up or Page Down, or per click in the groove.
    return {slot, name, [slot, name](QWidget& parent, SetControls& controls) {
                auto* bar = Named(new QSlider(Qt::Horizontal, &parent), name);
                bar->setRange(0, SetControls::kLineVolumeMax);
                bar->setTickPosition(QSlider::NoTicks);
                bar->setPageStep(SetControls::kLineVolumeMax / 20);
                (controls.*slot).Own(std::make_unique<SliderControl>(*bar));
                return bar;
            }};
}

PageControl DatePicker(Bound<DateTimeControl> SetControls::*slot, const char* name)
{
    return Picker(slot, name, true);
}

PageControl TimePicker(Bound<DateTimeControl> SetControls::*slot, const char* name)
{
    return Picker(slot, name, false);
}

PageControl PushButton(const char* name, const char* text, int width)
{
    // The slot is std::monostate, so no dialog control binds to this button and the controls
    // argument goes unused. Its width is fixed in pixels rather than fitted to its caption.
    return {std::monostate(), name, [name, text, width](QWidget& parent, SetControls&) {
                auto* button = Named(new QPushButton(QString::fromLatin1(text), &parent), name);
                button->setFixedWidth(width);
                return button;
            }};
}

PageControl Called(PageControl control, const char* accessibleName)
{
    // Wraps the old make: the moved-in original runs first, then the accessible name is set on the
    // widget it returned. Slot and object name stay as they were, so the control is bound and
    // found as before. Only the pointer to accessibleName is kept until make runs, so that text
    // must outlive the PageControl; the layouts pass string literals.
    control.make = [make = std::move(control.make), accessibleName](QWidget& parent, SetControls& controls) {
        QWidget* widget = make(parent, controls);
        widget->setAccessibleName(QString::fromLatin1(accessibleName));
        return widget;
    };
    return control;
}
