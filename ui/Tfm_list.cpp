// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Tfm_list.h"

#include "ui/SkinnedScrollBars.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolTip>

namespace {

struct Column {
    const char* header;
    int width;
};
constexpr Column kColumns[] = {{"Name:", 100}, {"Time", 78}, {"Date", 78}, {"path", 120}};

// The columns keep their widths, so a long name or date is cut: a cell
// whose text its column cuts shows the whole text as its tooltip, and a
// cell shown whole shows none.
class CutTextToolTips : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QWidget* widget = item.widget ? item.widget : view;
        const QRect room = widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
        // The style keeps a margin inside the text's room on either side.
        const int margin = widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, widget) + 1;
        if (QFontMetricsF(item.font).horizontalAdvance(item.text) <= room.width() - 2 * margin) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), item.text, view, view->visualRect(index));
        return true;
    }
};

} // namespace

Tfm_list::Tfm_list(PlacementSource placement, QWidget* parent)
    : SkinnedWindow(std::move(placement), Qt::Window | Qt::WindowStaysOnTopHint, parent),
      m_lv(new QTableWidget(this)),
      m_lvControl(*m_lv)
{
    setObjectName(QStringLiteral("fm_list"));
    setWindowTitle(QStringLiteral("Recordings"));

    m_lv->setObjectName(QStringLiteral("lv"));
    m_lv->setAccessibleName(QStringLiteral("Recordings"));
    SetClientWidget(m_lv);
    m_lv->setColumnCount(static_cast<int>(std::size(kColumns)));
    QStringList headers;
    for (const Column& column : kColumns)
        headers << QString::fromLatin1(column.header);
    m_lv->setHorizontalHeaderLabels(headers);
    for (int i = 0; i < m_lv->columnCount(); ++i)
        m_lv->setColumnWidth(i, kColumns[i].width);
    m_lv->setShowGrid(true);
    m_lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lv->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are chosen with the arrows; Tab goes on to the window's
    // keys instead of from cell to cell.
    m_lv->setTabKeyNavigation(false);
    m_lv->setWordWrap(false);
    m_lv->setCornerButtonEnabled(false);
    m_lv->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lv->setItemDelegate(new CutTextToolTips(m_lv));
    m_lv->verticalHeader()->hide();
    m_lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lv->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = m_lv->horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    header->setMinimumSectionSize(24);
    UseSkinnedScrollBars(*m_lv, palette());
    // A double click on an entry (not on the empty space below the rows).
    connect(m_lv, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit lvDblClick();
    });
}

void Tfm_list::changeEvent(QEvent* event)
{
    // The skin gives the window its palette each time it is applied.
    if (event->type() == QEvent::PaletteChange)
        UseSkinnedScrollBars(*m_lv, palette());
    SkinnedWindow::changeEvent(event);
}
