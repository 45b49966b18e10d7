// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TypedDateTimeEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

TypedDateTimeEdit::TypedDateTimeEdit(const QDateTime& value, QWidget* parent) : QDateTimeEdit(value, parent)
{
    // Clicks land on the field's line edit, not on the field.
    lineEdit()->installEventFilter(this);
}

void TypedDateTimeEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const QLineEdit* edit = lineEdit();
    if (typed.size() == 1 && edit->hasSelectedText()) {
        if (typed.front().isDigit() && edit->selectedText() == edit->text()) {
            setSelectedSection(sectionAt(0));
        } else if (typed.front().isPunct()) {
            event->accept();
            return;
        }
    }
    QDateTimeEdit::keyPressEvent(event);
}

bool TypedDateTimeEdit::eventFilter(QObject* watched, QEvent* event)
{
    const bool handled = QDateTimeEdit::eventFilter(watched, event);
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText()
        && currentSection() != NoSection) {
        // The press has placed the cursor, which picked the part.
        setSelectedSection(currentSection());
    }
    return handled;
}
