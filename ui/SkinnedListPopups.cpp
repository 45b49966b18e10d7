// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SkinnedListPopups.h"

#include "ui/SkinnedScrollBars.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QProxyStyle>

namespace {

// The application's style, but with a list that drops down: a combo box
// then honours its most visible rows and gives its list its own palette.
class DropDownListStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Gives a box's list the slim scroll bars of the skin's palette again each
// time the box's palette changes (the skin gives it when it is applied).
class ListScrollBars : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange) {
            if (auto* box = qobject_cast<QComboBox*>(watched))
                UseSkinnedScrollBars(*box->view(), box->palette());
        }
        return QObject::eventFilter(watched, event);
    }
};

// One of each for every box, owned by the application: a widget never owns
// its style.
template <class Shared>
Shared* ApplicationWide()
{
    static Shared* const shared = [] {
        auto* made = new Shared;
        made->setParent(qApp);
        return made;
    }();
    return shared;
}

} // namespace

void UseSkinnedListPopup(QComboBox& box)
{
    box.setStyle(ApplicationWide<DropDownListStyle>());
    box.setMaxVisibleItems(kListRows);
    UseSkinnedScrollBars(*box.view(), box.palette());
    box.installEventFilter(ApplicationWide<ListScrollBars>());
}
