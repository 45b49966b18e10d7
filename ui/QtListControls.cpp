// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtListControls.h"

#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableWidget>

QString PlainTextControl::Text() const
{
    return m_edit.toPlainText();
}

void PlainTextControl::SetText(const QString& text)
{
    const QSignalBlocker block(m_edit);
    m_edit.setPlainText(text);
}

int TableListControl::Count() const
{
    return m_table.rowCount();
}

// One item is made per column the table has. texts.value gives an empty string for a column past
// the list's end, and texts beyond the last column are dropped. The flags leave out
// ItemIsEditable, so cells can be selected but never edited in place.
void TableListControl::AddItem(const QStringList& texts)
{
    const int row = m_table.rowCount();
    m_table.insertRow(row);
    for (int column = 0; column < m_table.columnCount(); ++column) {
        auto* item = new QTableWidgetItem(texts.value(column)); // owned by the table
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        m_table.setItem(row, column, item);
    }
}

QString TableListControl::Text(int row, int column) const
{
    const QTableWidgetItem* item = m_table.item(row, column);
    return item ? item->text() : QString();
}

bool TableListControl::Selected(int row) const
{
    // isRowSelected is true only when every column of the row is selected. A row out of range
    // counts as unselected.
    return row >= 0 && row < m_table.rowCount() && m_table.selectionModel()->isRowSelected(row, QModelIndex());
}

void TableListControl::SetSelected(int row, bool selected)
{
    if (row < 0 || row >= m_table.rowCount())
        return;
    // The Rows flag widens the command from this column-0 index to the whole row, so Selected sees
    // all its cells change together. An out-of-range row is ignored.
    const QModelIndex index = m_table.model()->index(row, 0);
    const auto command =
        (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows;
    m_table.selectionModel()->select(index, command);
    // The keyboard goes on from the entry selected last.
    if (selected)
        m_table.selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void TableListControl::Delete(int row)
{
    if (row >= 0 && row < m_table.rowCount())
        m_table.removeRow(row);
}

void TableListControl::Clear()
{
    // Dropping the row count to zero removes every row and deletes its items.
    m_table.setRowCount(0);
}
