// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WindowControls.h"

class QPlainTextEdit;
class QTableWidget;

// The logic's multi-line text and list controls over Qt widgets. Values
// set by the program do not raise the widgets' change signals.

class PlainTextControl : public TextControl {
public:
    explicit PlainTextControl(QPlainTextEdit& edit) : m_edit(edit) {}
    QString Text() const override;
    void SetText(const QString& text) override;

private:
    QPlainTextEdit& m_edit;
};

// Rows of a table whose cells hold plain texts; a row is selected when its
// cells are.
class TableListControl : public ListViewControl {
public:
    explicit TableListControl(QTableWidget& table) : m_table(table) {}
    int Count() const override;
    void AddItem(const QStringList& texts) override;
    QString Text(int row, int column) const override;
    bool Selected(int row) const override;
    void SetSelected(int row, bool selected) override;
    void Delete(int row) override;
    void Clear() override;

private:
    QTableWidget& m_table;
};
