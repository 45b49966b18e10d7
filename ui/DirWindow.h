// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IDirWindow.h"

#include <QDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QTimer>

class OutputDirChooser;
class QPushButton;
class QTreeView;

// fm_dir, "Output Directory": a tree of the file system's folders from its
// top, the user's home opened and selected at the first show, with "Ok" and
// "Cancel". Modal over the settings dialog (and so above it); it lives for
// the whole run and keeps what was opened and selected. Each show scrolls
// the selected folder into view.
class DirWindow : public QDialog, public IDirWindow {
    Q_OBJECT
public:
    explicit DirWindow(QWidget* parent = nullptr);
    ~DirWindow() override;

    // Sends "Ok" and "Cancel" to the chooser's handlers.
    void Connect(OutputDirChooser& logic);

    // Kept inside the screen's free area: the place given is worked out from
    // the settings dialog and may stick out near a screen edge.
    void MoveTo(const QPoint& topLeft) override;
    void ShowModal() override;
    QString SelectedPath() const override;
    void Close() override { close(); }

    QTreeView* Tree() const { return m_tree; }
    QFileSystemModel* Model() { return &m_model; }

    static constexpr QSize kSize{300, 300};

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenHome();

    class FolderIcons : public QFileIconProvider {
    public:
        QIcon icon(const QFileInfo& info) const override;
        using QFileIconProvider::icon;
    };

    // The model asks the icons from its own thread: it goes first.
    FolderIcons m_icons;
    QFileSystemModel m_model;
    QTreeView* m_tree;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_shownOnce = false;
    // Until the user takes over the tree, every change of the model brings
    // the selected folder back into view once the change is done.
    bool m_keepSelectedInView = false;
    QTimer m_scrollToSelected;
};
