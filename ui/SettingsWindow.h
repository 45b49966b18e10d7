// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ISetWindow.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class DialogKeys;
class SettingsDialog;

// fm_set: the settings dialog. A tree of nine pages on the left, the page
// with its title strip on the right; the skin ("options") draws the frame
// and the ok, cancel and default buttons around them, and gives the size,
// the place of the tree and pages, and the colours. Modeless, on top of the
// other windows, centred on the main window at each show where the screen
// has room.
class SettingsWindow : public QWidget, public ISetWindow {
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    // The window it opens centred on.
    void SetCentreOn(QWidget* mainWindow) { m_centreOn = mainWindow; }
    // Where the skin wants the tree and pages (window coordinates); asked at
    // each show, after the skin is applied. Without it they fill the window.
    void SetClientArea(std::function<QRect()> clientArea) { m_clientArea = std::move(clientArea); }
    // Sends every event of the window to the dialog's handlers: its show and
    // close, and the controls' changes.
    void Connect(SettingsDialog& logic);

    // The pages' width and their title strip's height, as designed.
    static constexpr int kPageWidth = 221;
    static constexpr int kTitleHeight = 35;
    // The page title's left edge in the strip, and where the strip's picture
    // (its sound wave) begins: the title ends before it.
    static constexpr int kTitleLeft = 10;
    static constexpr int kTitlePictureLeft = 158;

    QWidget* Handle() override { return this; }
    void Close() override { close(); }
    QRect FrameGeometry() const override { return frameGeometry(); }
    void ExpandOutputFormat() override;
    int SelectedNode() const override;
    void SelectNode(int node) override;
    void ShowPanel(SetPage page) override;
    SetControls& Controls() override;

    // Escape and Enter that no control took: cancel and "ok".
    DialogKeys& Keys() { return *m_keys; }

    // The page panel of a page, for tests and screenshots.
    QWidget* Panel(SetPage page) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Widgets;
    void BuildTree();
    void BuildTitle();
    void BuildPages();
    void BuildAboutPage();
    void PlaceContent();

    // The controls first: the widgets bind them as they are made.
    std::unique_ptr<SetControls> m_controls;
    std::unique_ptr<Widgets> m_w;
    QPointer<QWidget> m_centreOn;
    std::function<QRect()> m_clientArea;
    QPointer<SettingsDialog> m_logic;
    DialogKeys* m_keys; // owned by the window
};
