// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/IListWindow.h"
#include "ui/QtListControls.h"
#include "ui/SkinnedWindow.h"

#include <functional>

class QTableWidget;

// fm_list: the recordings list, a small window that stays on top, docked
// under the main window. The skin draws its frame and keys; its own control
// is the list view lv in the skin's client area.
class Tfm_list : public SkinnedWindow, public IListWindow {
    Q_OBJECT
public:
    explicit Tfm_list(QWidget* parent = nullptr);

    QWidget* Handle() override { return this; }
    ListViewControl& lv() override { return m_lvControl; }
    QTableWidget& ListView() { return *m_lv; }

    // Where the skin wants the list view (window coordinates); asked at each
    // show, after the skin is applied.
    void SetClientArea(std::function<QRect()> clientArea) { m_clientArea = std::move(clientArea); }

    static constexpr QSize kClientSize{515, 194};
    // The list view's place until the skin gives its own.
    static constexpr QRect kListViewRect{16, 24, 458, 156};

signals:
    // An entry was double-clicked (it is already the selected one).
    void lvDblClick();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* m_lv;
    TableListControl m_lvControl;
    std::function<QRect()> m_clientArea;
};
