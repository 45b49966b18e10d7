// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/IListWindow.h"
#include "ui/QtListControls.h"
#include "ui/SkinnedWindow.h"

class QMenu;
class QTableWidget;

// fm_list: the recordings list, a small window that stays on top, docked
// under the main window. The skin draws its frame and keys; its own control
// is the list view lv in the skin's client area.
class Tfm_list : public SkinnedWindow, public IListWindow {
    Q_OBJECT
public:
    explicit Tfm_list(PlacementSource placement, QWidget* parent = nullptr);

    QWidget* Handle() override { return this; }
    ListViewControl& lv() override { return m_lvControl; }
    QTableWidget& ListView() { return *m_lv; }

    // The entries' menu (a right click, the Menu key or Shift+F10): play,
    // show the folder, copy the path, remove from the list.
    QMenu& EntryMenu() { return *m_menu; }

signals:
    // An entry was double-clicked (it is already the selected one).
    void lvDblClick();
    // From the entries' menu, for the selected entries.
    void PlayChosen();
    void FolderChosen();
    void RemoveChosen();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowEntryMenu(const QPoint& at, bool byClick);
    void CopyPaths();

    QTableWidget* m_lv;
    QMenu* m_menu;
    TableListControl m_lvControl;
};
