// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Tfm_list.h"

#include "ui/SkinnedScrollBars.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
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

// The entries' table. Qt's table tells screen readers that the focus went
// to a cell whenever its current cell changes, focused or not: a recording
// listed while the list was hidden took a reader away from the key just
// pressed. Only a table with the focus says so here.
class EntriesTable final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        if (hasFocus())
            QTableWidget::currentChanged(current, previous);
        else
            QAbstractItemView::currentChanged(current, previous);
    }
};

} // namespace

Tfm_list::Tfm_list(PlacementSource placement, QWidget* parent)
    : SkinnedWindow(std::move(placement), Qt::Window | Qt::WindowStaysOnTopHint, parent),
      m_lv(new EntriesTable(this)),
      m_menu(new QMenu(this)),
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

    m_menu->setObjectName(QStringLiteral("lv_menu"));
    m_menu->setAccessibleName(QStringLiteral("Recording"));
    m_menu->addAction(QStringLiteral("&Play"), this, &Tfm_list::PlayChosen);
    m_menu->addAction(QStringLiteral("Show in &folder"), this, &Tfm_list::FolderChosen);
    m_menu->addAction(QStringLiteral("&Copy the path"), this, &Tfm_list::CopyPaths);
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("&Remove from the list"), this, &Tfm_list::RemoveChosen);
    // A right click on the entries, and the Menu key or Shift+F10 while the
    // list has the focus.
    m_lv->installEventFilter(this);
    m_lv->viewport()->installEventFilter(this);
}

bool Tfm_list::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || (watched != m_lv && watched != m_lv->viewport()))
        return SkinnedWindow::eventFilter(watched, event);
    const auto* asked = static_cast<QContextMenuEvent*>(event);
    if (asked->reason() == QContextMenuEvent::Keyboard) {
        // Beside the current entry, which the keyboard has chosen.
        const QModelIndex current = m_lv->currentIndex();
        ShowEntryMenu(current.isValid() ? m_lv->visualRect(current).bottomLeft() : QPoint(), false);
    } else {
        ShowEntryMenu(m_lv->viewport()->mapFromGlobal(asked->globalPos()), true);
    }
    return true;
}

// A click on an entry chooses it (keeping a selection it belongs to), as
// the desktop's lists do. With nothing chosen there is nothing to act on.
void Tfm_list::ShowEntryMenu(const QPoint& at, bool byClick)
{
    const QModelIndex index = m_lv->indexAt(at);
    if (byClick && index.isValid() && !m_lv->selectionModel()->isRowSelected(index.row(), {}))
        m_lv->selectRow(index.row());
    if (m_lv->selectionModel()->selectedRows().isEmpty())
        return;
    m_menu->popup(m_lv->viewport()->mapToGlobal(at));
}

void Tfm_list::CopyPaths()
{
    QStringList paths;
    for (int row = 0; row < m_lv->rowCount(); ++row)
        if (m_lv->selectionModel()->isRowSelected(row, {}))
            paths << m_lvControl.Text(row, 3);
    QGuiApplication::clipboard()->setText(paths.join(QLatin1Char('\n')));
}

void Tfm_list::changeEvent(QEvent* event)
{
    // The skin gives the window its palette each time it is applied.
    if (event->type() == QEvent::PaletteChange)
        UseSkinnedScrollBars(*m_lv, palette());
    SkinnedWindow::changeEvent(event);
}
