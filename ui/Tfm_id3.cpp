// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Tfm_id3.h"

#include "engine/DialogWindow.h"
#include "ui/AccessibleNames.h"
#include "ui/DialogKeys.h"
#include "ui/SkinnedListPopups.h"
#include "ui/SkinnedScrollBars.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTextDocument>

Tfm_id3::Tfm_id3(PlacementSource placement, QWidget* parent)
    : SkinnedWindow(std::move(placement), Qt::Window, parent),
      m_fields(new QWidget(this)),
      m_edt_title(new QLineEdit),
      m_edt_arist(new QLineEdit),
      m_edt_album(new QLineEdit),
      m_edt_com(new QPlainTextEdit),
      m_cb_g(new QComboBox),
      m_titleControl(*m_edt_title),
      m_artistControl(*m_edt_arist),
      m_albumControl(*m_edt_album),
      m_commentControl(*m_edt_com),
      m_genreControl(*m_cb_g)
{
    setObjectName(QStringLiteral("fm_id3"));
    setWindowTitle(QStringLiteral("ID3 EDIT"));
    // Readers call it as its title strip reads.
    setAccessibleName(QStringLiteral("Tags for new recordings"));
    MarkAsDialog(*this);
    m_keys = new DialogKeys(*this);

    m_edt_title->setObjectName(QStringLiteral("edt_title"));
    m_edt_arist->setObjectName(QStringLiteral("edt_arist"));
    m_edt_album->setObjectName(QStringLiteral("edt_album"));
    m_edt_com->setObjectName(QStringLiteral("edt_com"));
    m_cb_g->setObjectName(QStringLiteral("cb_g"));
    m_edt_com->setFixedSize(kCommentSize);
    m_edt_com->setTabChangesFocus(true);
    m_edt_com->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Two whole lines fit the small box.
    m_edt_com->document()->setDocumentMargin(2);
    UseSkinnedScrollBars(*m_edt_com, palette());
    m_cb_g->setEditable(false);
    UseSkinnedListPopup(*m_cb_g);

    SetClientWidget(m_fields);
    auto* form = new QFormLayout(m_fields);
    form->setContentsMargins(10, 10, 10, 8);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Title:"), m_edt_title);
    form->addRow(QStringLiteral("Artist:"), m_edt_arist);
    form->addRow(QStringLiteral("Album:"), m_edt_album);
    form->addRow(QStringLiteral("Genre:"), m_cb_g);
    form->addRow(QStringLiteral("Comments:"), m_edt_com);
    // The comment's label sits at the top of its box.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(m_edt_com)))
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Each label is its field's buddy already; its text names the field.
    for (QWidget* field : std::initializer_list<QWidget*>{m_edt_title, m_edt_arist, m_edt_album, m_cb_g, m_edt_com}) {
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
            NameAfterLabel(*field, label->text());
    }

    // As the fields stand, top to bottom.
    setTabOrder(m_edt_title, m_edt_arist);
    setTabOrder(m_edt_arist, m_edt_album);
    setTabOrder(m_edt_album, m_cb_g);
    setTabOrder(m_cb_g, m_edt_com);
}

void Tfm_id3::showEvent(QShowEvent* event)
{
    SkinnedWindow::showEvent(event);
    // Opened by the program, the window holds the stored tags by now and
    // the keyboard starts in the title: typing replaces it rather than
    // adding to its front. A restore from the task bar keeps what was there.
    if (!event->spontaneous())
        m_edt_title->selectAll();
}

void Tfm_id3::changeEvent(QEvent* event)
{
    // The skin gives the window its palette each time it is applied.
    if (event->type() == QEvent::PaletteChange)
        UseSkinnedScrollBars(*m_edt_com, palette());
    SkinnedWindow::changeEvent(event);
}
