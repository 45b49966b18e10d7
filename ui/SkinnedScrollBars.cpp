// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SkinnedScrollBars.h"

#include <QAbstractScrollArea>
#include <QPalette>
#include <QScrollBar>

void UseSkinnedScrollBars(QAbstractScrollArea& area, const QPalette& palette)
{
    // Only the bars get a style sheet: one on the control itself would fix
    // the control's colours at the palette it had when first shown.
    const QString sheet =
        QStringLiteral("QScrollBar { background: %1; border: none; margin: 0; }"
                       "QScrollBar:vertical { width: 10px; }"
                       "QScrollBar:horizontal { height: 10px; }"
                       "QScrollBar::handle { background: %2; border-radius: 3px; margin: 2px; }"
                       "QScrollBar::handle:vertical { min-height: 18px; }"
                       "QScrollBar::handle:horizontal { min-width: 18px; }"
                       "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %3; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(palette.color(QPalette::Base).name(), palette.color(QPalette::Light).name(),
                 palette.color(QPalette::Highlight).name());
    area.verticalScrollBar()->setStyleSheet(sheet);
    area.horizontalScrollBar()->setStyleSheet(sheet);
}
