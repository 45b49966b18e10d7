// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTimeEdit>

// A date or time field that takes typed digits the way people type them.
// Qt's field takes a digit only into a selected part (hours, minutes...):
// after a click, which only places the cursor, or after select-all, typed
// digits were ignored. Here a click selects the part under it and
// select-all starts at the first part, so "083000" typed after either
// gives 08:30:00 as each part fills and the next one is selected. A
// separator typed while a whole part is selected (one the field moved to
// by itself) is taken as already done.
class TypedDateTimeEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    TypedDateTimeEdit(const QDateTime& value, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
