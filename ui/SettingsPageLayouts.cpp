// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsPageLayouts.h"

#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace {

using E = PageEntry;
using G = PageGroup;

// Inside a group box: room for its frame, and rows close enough that the
// tallest page (MP3) fits.
const QMargins kGroupMargins(6, 3, 6, 5);
// Between a label's last letter and its control, on every page.
constexpr int kLabelGap = 8;

// A group box whose caption line carries a check box at its start; the
// caption leaves blanks for it. The box's own contents stay enabled.
class CaptionCheckGroup : public QGroupBox {
public:
    // The check box is reparented onto the box so it draws over the frame. The caption given
    // begins with blanks, e.g. "      Enable VBR(Variable Bit Rate)", which leave the room it
    // covers.
    CaptionCheckGroup(const QString& title, QCheckBox* check, QWidget* parent)
        : QGroupBox(title, parent), m_check(check)
    {
        m_check->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // Recomputed after each resize, because the style's caption rectangle moves with the box's
        // size. The check sits at the caption's left edge, centred on its middle line and moved
        // down one pixel, and is raised above the group's other children.
        QGroupBox::resizeEvent(event);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        m_check->adjustSize();
        m_check->move(label.left(), label.center().y() - m_check->height() / 2 + 1);
        m_check->raise();
    }

private:
    QCheckBox* m_check;
};

// A fixed note whose text comes from the layout table, unlike NoteText, whose text the dialog
// sets.
QLabel* Note(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    StyleAsNote(*label);
    return label;
}

// Keys are the addresses of the PageControl objects inside the static layout table, so only those
// very objects are found, never copies. at() throws std::out_of_range for one that got no widget,
// such as a control without a make.
QWidget* Control(const PageWidgets& widgets, const PageControl& control)
{
    return widgets.at(&control);
}

QGroupBox* MakeGroup(const PageGroup& group, QWidget& panel, const PageWidgets& widgets)
{
    // A null title gives an empty caption.
    const QString title = group.title ? QString::fromLatin1(group.title) : QString();
    if (group.kind == G::CheckCaption) {
        auto* check = qobject_cast<QCheckBox*>(Control(widgets, group.check));
        // The caption, drawn beside the box, is its text.
        NameAfterLabel(*check, title);
        return new CaptionCheckGroup(title, check, &panel);
    }
    return new QGroupBox(title, &panel);
}

// A control across a group is named by the group's caption, unless it
// carries a text of its own (a radio button, a check box).
void NameAfterGroup(QWidget& control, const PageGroup& group)
{
    // For example, the ed_dir field in "Output Directory:" is named after the caption, while
    // rb_time keeps its own "Date + Time". A check box with empty text, such as the caption
    // checks', is named after the group.
    const auto* button = qobject_cast<QAbstractButton*>(&control);
    if (group.title && !(button && !button->text().isEmpty()))
        NameAfterLabel(control, QString::fromLatin1(group.title));
}

void FillLine(const PageGroup& group, QGroupBox& box, const PageWidgets& widgets)
{
    auto* line = new QHBoxLayout(&box);
    line->setContentsMargins(kGroupMargins);
    line->setSpacing(4);
    for (const PageEntry& entry : group.entries) {
        QWidget* control = Control(widgets, entry.control);
        NameAfterGroup(*control, group);
        // A Grow entry takes stretch 1 and the rest 0. In Output Directory the folder field
        // therefore takes all spare width while the "..." button keeps its 28 pixels.
        line->addWidget(control, entry.kind == E::Grow ? 1 : 0);
    }
}

// The labels' texts end in blanks of differing widths: a label is as wide
// as its letters, so that the gap to its control is kLabelGap on every row.
// Returns the widest label's width.
int FillRows(const PageGroup& group, QGroupBox& box, const PageWidgets& widgets)
{
    auto* grid = new QGridLayout(&box);
    // Roomy groups get 8-pixel margins and 6-pixel row spacing, Tight ones 2-pixel rows and the
    // rest 3. Column 1, the controls, takes all spare width.
    grid->setContentsMargins(group.spacing == G::Roomy ? QMargins(8, 8, 8, 8) : kGroupMargins);
    grid->setHorizontalSpacing(kLabelGap);
    grid->setVerticalSpacing(group.spacing == G::Roomy ? 6 : group.spacing == G::Tight ? 2 : 3);
    grid->setColumnStretch(1, 1);
    int labelColumn = 0;
    for (const PageEntry& entry : group.entries) {
        const int row = grid->rowCount();
        switch (entry.kind) {
        case E::Labelled: {
            QWidget* control = Control(widgets, entry.control);
            // The label text keeps its trailing blanks; only the measurement below trims them.
            auto* label = new QLabel(QString::fromLatin1(entry.text));
            label->setBuddy(control);
            NameAfterLabel(*control, label->text());
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row, 1);
            // Measured in the page's font, which it has once in the page.
            const int letters =
                qCeil(QFontMetricsF(label->font()).horizontalAdvance(QString::fromLatin1(entry.text).trimmed()));
            // The minimum width is the trimmed text's width, e.g. "Bitrate:" rather than "Bitrate:
            // ". The Ignored horizontal policy keeps the label's size hint, which counts the
            // blanks, from widening the column. The column's width is set later from labelColumn.
            label->setMinimumWidth(letters);
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            labelColumn = std::max(labelColumn, letters);
            break;
        }
        case E::Wide:
        case E::Grow: {
            QWidget* control = Control(widgets, entry.control);
            NameAfterGroup(*control, group);
            grid->addWidget(control, row, 0, 1, 2);
            break;
        }
        // A note spans both columns, so its width does not push the label column wider.
        case E::Note: grid->addWidget(Note(entry.text, &box), row, 0, 1, 2); break;
        }
    }
    // Zero when the group has no Labelled entry.
    return labelColumn;
}

} // namespace

const std::vector<PageLayout>& SettingsPageLayouts()
{
    // Built once on first call and never changed afterwards. Its PageControl objects therefore
    // keep their addresses, which PageWidgets uses as keys for as long as the program runs. In a
    // group, the empty {} placed before G::Tight or G::Roomy leaves its caption check empty.
    // Number rows pass the member and the widget's name apart, because the field is named edt_...
    // while the slot is ud_....
    static const std::vector<PageLayout> pages{
        {SetPage::pl_out,
         "pl_out",
         {
             {G::Line,
              "Output Name:",
              {{E::Wide, nullptr, Radio(SET_CONTROL(rb_time), "Date + Time")},
               {E::Wide, nullptr, Radio(SET_CONTROL(rb_cust), "Custom Name")}}},
             {G::Rows, "Output Format:", {{E::Wide, nullptr, List(SET_CONTROL(cb_format))}}},
             {G::Line,
              "Output Directory:",
              {{E::Grow, nullptr, FolderField(SET_CONTROL(ed_dir))},
               // "..." says nothing to a screen reader; the page names the rest.
               {E::Wide, nullptr, Called(PushButton("Button2", "...", 28), "Choose the output directory")}}},
         }},
        {SetPage::pl_mp3,
         "pl_mp3",
         {
             {G::Rows,
              "General Options",
              {{E::Labelled, "Frequency:  ", List(SET_CONTROL(cb_mp3_frequency))},
               {E::Labelled, "Bitrate:  ", List(SET_CONTROL(cb_mp3_bitrate))},
               {E::Labelled, "Channet:  ", TypedList(SET_CONTROL(cb_mp3_channel))},
               {E::Labelled, "Quality:  ", Number(&SetControls::ud_mp3_quality, "edt_mp3_quality")},
               {E::Note, "8Kbps - poor quality, small file, "},
               {E::Note, "320Kbps  - good quality, big file"}}},
             {G::CheckCaption,
              "      Enable VBR(Variable Bit Rate)",
              {{E::Labelled, "VBR Bitrate:  ", List(SET_CONTROL(cb_mp3_vbr))},
               {E::Labelled, "VBR Quality:  ", Number(&SetControls::ud_mp3_vbr, "edt_mp3_vbr")}},
              CheckBox(SET_CONTROL(cb_vbr), "")},
         }},
        {SetPage::pl_ogg,
         "pl_ogg",
         {
             {G::Rows,
              "General Options  ",
              {{E::Labelled, "Frequency:  ", List(SET_CONTROL(cb_ogg_fre))},
               {E::Labelled, "Channet:  ", TypedList(SET_CONTROL(cb_ogg_channel))},
               {E::Labelled, "Min Bitrate:  ", List(SET_CONTROL(cb_ogg_minbit))},
               {E::Labelled, "Max Bitrate:  ", List(SET_CONTROL(cb_ogg_maxbit))},
               {E::Note, "8Kbps - poor quality, small file, "},
               {E::Note, "350Kbps  - good quality, big file"}}},
             {G::Rows,
              "VBR (Variable Bit Rate) ",
              {{E::Wide, nullptr, CheckBox(SET_CONTROL(cb_ogg_quality), "Enable Quality")},
               {E::Labelled, "VBR Quality:  ", Number(&SetControls::ud_ogg_quality, "edt_ogg_quality")}}},
         }},
        {SetPage::pl_wav,
         "pl_wav",
         {
             {G::Rows,
              "Mode",
              {{E::Wide, nullptr, Radio(SET_CONTROL(rb_cdquality), "CD quality WAV format .")},
               {E::Wide, nullptr, Radio(SET_CONTROL(rb_bestsuited), "Best suited WAV format")},
               {E::Wide, nullptr, Radio(SET_CONTROL(rb_custom), "Custom format")}}},
             {G::Rows,
              "General Options",
              {{E::Labelled, "Frequency:", List(SET_CONTROL(cb_wav_frequency))},
               {E::Labelled, "Bit Per Sample:", List(SET_CONTROL(cb_wav_bit))},
               {E::Labelled, "Channel:", List(SET_CONTROL(cb_wav_channel))}}},
         }},
        {SetPage::pl_raw,
         "pl_raw",
         {
             {G::Rows, "WMA Settings", {{E::Wide, nullptr, List(SET_CONTROL(cb_wma))}}},
             {G::Rows,
              "RAW Settings",
              {{E::Labelled, "Format:   ", List(SET_CONTROL(cb_rawformat))},
               {E::Labelled, "Frequency:   ", List(SET_CONTROL(cb_rawf))},
               {E::Labelled, "Channel:   ", List(SET_CONTROL(cb_rawc))},
               {E::Labelled, "Bit Per Sample:   ", List(SET_CONTROL(cb_rawb))}}},
         }},
        {SetPage::pl_mixer,
         "pl_mixer",
         {
             {G::Rows,
              "Recording Device ",
              {{E::Wide, nullptr, List(SET_CONTROL(cb_rd))},
               // It shares its group with the device list, whose caption names that.
               {E::Wide, nullptr, Called(List(SET_CONTROL(cb_rdson)), "Input Line")}}},
             {G::Rows,
              "Recording Volume",
              {{E::Wide, nullptr, VolumeBar(SET_CONTROL(tb_rd))},
               {E::Note, "Please low the volume as possible. The"},
               {E::Note, "lower the volume, the better the quality. "}},
              {},
              G::Tight},
         }},
        {SetPage::pl_sched,
         "pl_sched",
         {
             {G::Rows,
              "Schedule Date",
              {{E::Wide, nullptr, Radio(SET_CONTROL(RadioButton1), "Disabled schedule")},
               {E::Wide, nullptr, Radio(SET_CONTROL(RadioButton2), "Every Day")},
               {E::Wide, nullptr, Radio(SET_CONTROL(RadioButton3), "Special Day")},
               {E::Wide, nullptr, DatePicker(SET_CONTROL(date_time))}}},
             {G::Rows,
              "Schedule Time",
              {{E::Labelled, "Begin time:", TimePicker(SET_CONTROL(Begintime))},
               {E::Labelled, "End time:", TimePicker(SET_CONTROL(endtime))}}},
         }},
        {SetPage::pl_auto,
         "pl_auto",
         {
             {G::CheckCaption,
              "      Record when sound starts",
              {{E::Labelled, "Level (dBFS):  ", Number(&SetControls::ud_trigger_level, "edt_trigger_level")},
               {E::Labelled, "Hold (s):  ", Number(&SetControls::ud_trigger_hold, "edt_trigger_hold")},
               {E::Labelled, "Pre-roll (s):  ", Number(&SetControls::ud_trigger_preroll, "edt_trigger_preroll")},
               {E::Labelled, "When it ends:  ", List(SET_CONTROL(cb_trigger_action))},
               {E::Note, "Record arms: nothing is written until sound reaches the level."}},
              CheckBox(SET_CONTROL(cb_trigger), "")},
             {G::CheckCaption,
              "      Listen to the input while idle",
              {{E::Labelled, "Pre-record (s):  ", Number(&SetControls::ud_monitor_preroll, "edt_monitor_preroll")},
               {E::Note, "The bars show the input; Record keeps the pre-record."}},
              CheckBox(SET_CONTROL(cb_monitor), "")},
             {G::Rows,
              "Stop by itself",
              {{E::Labelled, "After (s):  ", Number(&SetControls::ud_limit_duration, "edt_limit_duration")},
               {E::Labelled, "At size (MB):  ", Number(&SetControls::ud_limit_size, "edt_limit_size")},
               {E::Note, "0 for no limit. Pauses do not count."}}},
             {G::Rows,
              "Split into files",
              {{E::Labelled, "Split every (s):  ", Number(&SetControls::ud_split, "edt_split")},
               {E::Labelled, "Split at (MB):  ", Number(&SetControls::ud_split_size, "edt_split_size")},
               {E::Wide, nullptr, CheckBox(SET_CONTROL(cb_split_clock), "On the clock")},
               {E::Wide, nullptr, CheckBox(SET_CONTROL(cb_marker_split), "At each marker")},
               {E::Note,
                "0 for no split. On the clock, every 30 min splits at :00 and :30. At each marker, the "
                "marker key starts the next file, numbered as a track. No sound is lost between the files."}}},
             {G::Rows,
              "Desktop",
              {{E::Wide, nullptr, CheckBox(SET_CONTROL(cb_notify), "Notify the desktop")},
               {E::Note, "Recordings that start or end by themselves, and failures."}}},
         },
         true},
        {SetPage::pl_ht,
         "pl_ht",
         {
             {G::Rows,
              nullptr,
              {{E::Labelled, "Recorder", TypedList(SET_CONTROL(ComboBox1))},
               {E::Labelled, "Play", TypedList(SET_CONTROL(ComboBox2))},
               {E::Labelled, "Pause", TypedList(SET_CONTROL(ComboBox3))},
               {E::Labelled, "Stop", TypedList(SET_CONTROL(ComboBox4))},
               {E::Labelled, "Marker", TypedList(SET_CONTROL(ComboBox5))}},
              {},
              G::Roomy},
             {G::Rows,
              "Everywhere",
              {{E::Wide, nullptr, CheckBox(SET_CONTROL(cb_hot_global), "Work in every application")},
               {E::Wide, nullptr, NoteText(SET_CONTROL(lb_hot_global))}}},
         }},
    };
    return pages;
}

PageWidgets MakePageControls(QWidget& parent, SetControls& controls)
{
    // Every page's widgets are created up front as children of the one parent, in table order.
    // BuildPage later moves them into their pages' layouts, so this must run before any page is
    // built.
    PageWidgets widgets;
    const auto make = [&](const PageControl& control) {
        // An empty make is skipped, such as the unset check of a plain group, so that control gets
        // no widget in the map.
        if (control.make)
            widgets[&control] = control.make(parent, controls);
    };
    for (const PageLayout& layout : SettingsPageLayouts()) {
        for (const PageGroup& group : layout.groups) {
            make(group.check);
            for (const PageEntry& entry : group.entries)
                make(entry.control);
        }
    }
    return widgets;
}

namespace {

// The groups of a page in one column, from the top.
void BuildColumn(const PageLayout& layout, QWidget& panel, const PageWidgets& widgets)
{
    auto* column = new QVBoxLayout(&panel);
    // A 2-pixel top margin and 5 pixels between groups. Line groups have no label column and take
    // no part in aligning the columns.
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(5);
    // The groups' label columns are as wide as the page's widest label, so
    // that the controls of all groups start at one left edge.
    std::vector<QGridLayout*> grids;
    int labelColumn = 0;
    for (const PageGroup& group : layout.groups) {
        QGroupBox* box = MakeGroup(group, panel, widgets);
        if (group.kind == G::Line) {
            FillLine(group, *box, widgets);
        } else {
            labelColumn = std::max(labelColumn, FillRows(group, *box, widgets));
            // The box's layout is the grid that FillRows just installed on it.
            grids.push_back(qobject_cast<QGridLayout*>(box->layout()));
        }
        column->addWidget(box);
    }
    // Applied only after every group is filled, since the page's widest label is known only then.
    // On the MP3 page, "VBR Quality:" then sets the label column for "Frequency:" too.
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, labelColumn);
    // The stretch takes the spare height, so the groups stay packed at the top.
    column->addStretch();
}

} // namespace

void BuildPage(const PageLayout& layout, QWidget& page, const PageWidgets& widgets)
{
    // A page without scrolling gets its column directly. A scrolling one puts the column on a
    // content widget inside a QScrollArea with no margins.
    if (!layout.scrolls) {
        BuildColumn(layout, page, widgets);
        return;
    }
    // Moving the keyboard's focus scrolls to the focused control.
    auto* outer = new QVBoxLayout(&page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(&page);
    scroll->setObjectName(QStringLiteral("%1_scroll").arg(page.objectName()));
    scroll->setFrameShape(QFrame::NoFrame);
    // No stop of its own for Tab: the keyboard goes from control to control.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content is resized to the viewport. With the horizontal bar always off and an Ignored
    // horizontal policy, only vertical scrolling is left.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With background fill off on both the viewport and the content, the page's own background
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    // As wide as the view, beside its scroll bar: nothing hides under it.
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BuildColumn(layout, *content, widgets);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Focus given any way (Tab, a click, a screen reader) shows its control.
    QObject::connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget*, QWidget* now) {
        // The scroll area is the connection's context, so the connection ends when it is
        // destroyed. Focus moving outside its content, or leaving the application (a null now), is
        // ignored.
        if (now && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
}
