// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsPageLayouts.h"

#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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
const QColor kNoteText(0x5d, 0x66, 0x73);
// Between a label's last letter and its control, on every page.
constexpr int kLabelGap = 8;

// A group box whose caption line carries a check box at its start; the
// caption leaves blanks for it. The box's own contents stay enabled.
class CaptionCheckGroup : public QGroupBox {
public:
    CaptionCheckGroup(const QString& title, QCheckBox* check, QWidget* parent)
        : QGroupBox(title, parent), m_check(check)
    {
        m_check->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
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

QLabel* Note(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNoteText);
    label->setPalette(palette);
    // The notes are written as lines; a narrower font may still need a wrap.
    label->setWordWrap(true);
    return label;
}

QWidget* Control(const QWidget& controls, const char* name)
{
    auto* control = controls.findChild<QWidget*>(QLatin1String(name));
    Q_ASSERT_X(control, "BuildPage", name);
    return control;
}

QGroupBox* MakeGroup(const PageGroup& group, QWidget& panel, const QWidget& controls)
{
    const QString title = group.title ? QString::fromLatin1(group.title) : QString();
    if (group.kind == G::CheckCaption) {
        auto* check = qobject_cast<QCheckBox*>(Control(controls, group.check));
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
    const auto* button = qobject_cast<QAbstractButton*>(&control);
    if (group.title && !(button && !button->text().isEmpty()))
        NameAfterLabel(control, QString::fromLatin1(group.title));
}

void FillLine(const PageGroup& group, QGroupBox& box, const QWidget& controls)
{
    auto* line = new QHBoxLayout(&box);
    line->setContentsMargins(kGroupMargins);
    line->setSpacing(4);
    for (const PageEntry& entry : group.entries) {
        QWidget* control = Control(controls, entry.control);
        NameAfterGroup(*control, group);
        line->addWidget(control, entry.kind == E::Grow ? 1 : 0);
    }
}

// The labels' texts end in blanks of differing widths: a label is as wide
// as its letters, so that the gap to its control is kLabelGap on every row.
// Returns the widest label's width.
int FillRows(const PageGroup& group, QGroupBox& box, const QWidget& controls)
{
    auto* grid = new QGridLayout(&box);
    grid->setContentsMargins(group.spacing == G::Roomy ? QMargins(8, 8, 8, 8) : kGroupMargins);
    grid->setHorizontalSpacing(kLabelGap);
    grid->setVerticalSpacing(group.spacing == G::Roomy ? 6 : group.spacing == G::Tight ? 2 : 3);
    grid->setColumnStretch(1, 1);
    int labelColumn = 0;
    for (const PageEntry& entry : group.entries) {
        const int row = grid->rowCount();
        switch (entry.kind) {
        case E::Labelled: {
            QWidget* control = Control(controls, entry.control);
            auto* label = new QLabel(QString::fromLatin1(entry.text));
            label->setBuddy(control);
            NameAfterLabel(*control, label->text());
            grid->addWidget(label, row, 0);
            grid->addWidget(control, row, 1);
            // Measured in the page's font, which it has once in the page.
            const int letters =
                qCeil(QFontMetricsF(label->font()).horizontalAdvance(QString::fromLatin1(entry.text).trimmed()));
            label->setMinimumWidth(letters);
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            labelColumn = std::max(labelColumn, letters);
            break;
        }
        case E::Wide:
        case E::Grow: {
            QWidget* control = Control(controls, entry.control);
            NameAfterGroup(*control, group);
            grid->addWidget(control, row, 0, 1, 2);
            break;
        }
        case E::Note: grid->addWidget(Note(entry.text, &box), row, 0, 1, 2); break;
        }
    }
    return labelColumn;
}

} // namespace

const std::vector<PageLayout>& SettingsPageLayouts()
{
    static const std::vector<PageLayout> pages{
        {SetPage::pl_out,
         "pl_out",
         {
             {G::Line, "Output Name:", {{E::Wide, nullptr, "rb_time"}, {E::Wide, nullptr, "rb_cust"}}},
             {G::Rows, "Output Format:", {{E::Wide, nullptr, "cb_format"}}},
             {G::Line, "Output Directory:", {{E::Grow, nullptr, "ed_dir"}, {E::Wide, nullptr, "Button2"}}},
         }},
        {SetPage::pl_mp3,
         "pl_mp3",
         {
             {G::Rows,
              "General Options",
              {{E::Labelled, "Frequency:  ", "cb_mp3_frequency"},
               {E::Labelled, "Bitrate:  ", "cb_mp3_bitrate"},
               {E::Labelled, "Channet:  ", "cb_mp3_channel"},
               {E::Labelled, "Quality:  ", "edt_mp3_quality"},
               {E::Note, "8Kbps - poor quality, small file, ", nullptr},
               {E::Note, "320Kbps  - good quality, big file", nullptr}}},
             {G::CheckCaption,
              "      Enable VBR(Variable Bit Rate)",
              {{E::Labelled, "VBR Bitrate:  ", "cb_mp3_vbr"}, {E::Labelled, "VBR Quality:  ", "edt_mp3_vbr"}},
              "cb_vbr"},
         }},
        {SetPage::pl_ogg,
         "pl_ogg",
         {
             {G::Rows,
              "General Options  ",
              {{E::Labelled, "Frequency:  ", "cb_ogg_fre"},
               {E::Labelled, "Channet:  ", "cb_ogg_channel"},
               {E::Labelled, "Min Bitrate:  ", "cb_ogg_minbit"},
               {E::Labelled, "Max Bitrate:  ", "cb_ogg_maxbit"},
               {E::Note, "8Kbps - poor quality, small file, ", nullptr},
               {E::Note, "350Kbps  - good quality, big file", nullptr}}},
             {G::Rows,
              "VBR (Variable Bit Rate) ",
              {{E::Wide, nullptr, "cb_ogg_quality"}, {E::Labelled, "VBR Quality:  ", "edt_ogg_quality"}}},
         }},
        {SetPage::pl_wav,
         "pl_wav",
         {
             {G::Rows,
              "Mode",
              {{E::Wide, nullptr, "rb_cdquality"},
               {E::Wide, nullptr, "rb_bestsuited"},
               {E::Wide, nullptr, "rb_custom"}}},
             {G::Rows,
              "General Options",
              {{E::Labelled, "Frequency:", "cb_wav_frequency"},
               {E::Labelled, "Bit Per Sample:", "cb_wav_bit"},
               {E::Labelled, "Channel:", "cb_wav_channel"}}},
         }},
        {SetPage::pl_raw,
         "pl_raw",
         {
             {G::Rows, "WMA Settings", {{E::Wide, nullptr, "cb_wma"}}},
             {G::Rows,
              "RAW Settings",
              {{E::Labelled, "Format:   ", "cb_rawformat"},
               {E::Labelled, "Frequency:   ", "cb_rawf"},
               {E::Labelled, "Channel:   ", "cb_rawc"},
               {E::Labelled, "Bit Per Sample:   ", "cb_rawb"}}},
         }},
        {SetPage::pl_mixer,
         "pl_mixer",
         {
             {G::Rows, "Recording Device ", {{E::Wide, nullptr, "cb_rd"}, {E::Wide, nullptr, "cb_rdson"}}},
             {G::Rows,
              "Recording Volume",
              {{E::Wide, nullptr, "tb_rd"},
               {E::Note, "Please low the volume as possible. The", nullptr},
               {E::Note, "lower the volume, the better the quality. ", nullptr}},
              nullptr,
              G::Tight},
         }},
        {SetPage::pl_sched,
         "pl_sched",
         {
             {G::Rows,
              "Schedule Date",
              {{E::Wide, nullptr, "RadioButton1"},
               {E::Wide, nullptr, "RadioButton2"},
               {E::Wide, nullptr, "RadioButton3"},
               {E::Wide, nullptr, "date_time"}}},
             {G::Rows,
              "Schedule Time",
              {{E::Labelled, "Begin time:", "Begintime"}, {E::Labelled, "End time:", "endtime"}}},
         }},
        {SetPage::pl_ht,
         "pl_ht",
         {
             {G::Rows,
              nullptr,
              {{E::Labelled, "Recorder", "ComboBox1"},
               {E::Labelled, "Play", "ComboBox2"},
               {E::Labelled, "Pause", "ComboBox3"},
               {E::Labelled, "Stop", "ComboBox4"}},
              nullptr,
              G::Roomy},
         }},
    };
    return pages;
}

void BuildPage(const PageLayout& layout, QWidget& panel, const QWidget& controls)
{
    auto* column = new QVBoxLayout(&panel);
    column->setContentsMargins(0, 2, 0, 0);
    column->setSpacing(5);
    // The groups' label columns are as wide as the page's widest label, so
    // that the controls of all groups start at one left edge.
    std::vector<QGridLayout*> grids;
    int labelColumn = 0;
    for (const PageGroup& group : layout.groups) {
        QGroupBox* box = MakeGroup(group, panel, controls);
        if (group.kind == G::Line) {
            FillLine(group, *box, controls);
        } else {
            labelColumn = std::max(labelColumn, FillRows(group, *box, controls));
            grids.push_back(qobject_cast<QGridLayout*>(box->layout()));
        }
        column->addWidget(box);
    }
    for (QGridLayout* grid : grids)
        grid->setColumnMinimumWidth(0, labelColumn);
    column->addStretch();
}
