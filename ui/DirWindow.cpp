// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DirWindow.h"

#include "mainwindow/WindowPlacement.h"
#include "settings/OutputDirChooser.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

DirWindow::DirWindow(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_tree(new QTreeView(this)),
      m_ok(new QPushButton(QStringLiteral("Ok"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("fm_dir"));
    setWindowTitle(QStringLiteral("Output Directory"));
    setModal(true);
    setMinimumWidth(150);
    setFixedSize(kSize);

    // Folders only; the model's top is the file system's root, so every
    // mounted disk is in it.
    m_model.setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_model.setIconProvider(&m_icons);
    m_model.setReadOnly(true);
    m_model.setRootPath(QDir::rootPath());
    m_tree->setObjectName(QStringLiteral("ShellTreeView1"));
    m_tree->setAccessibleName(QStringLiteral("Folders"));
    m_tree->setModel(&m_model);
    for (int column = 1; column < m_model.columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAnimated(false);
    m_tree->setIndentation(16);
    // The folders come in from the model's own thread a few rows at a time,
    // and the model sorts them on a later turn of the event loop: each of
    // these moves the rows under the selected folder, so it is scrolled back
    // into view after them, until the user scrolls, clicks or types.
    m_scrollToSelected.setSingleShot(true);
    m_scrollToSelected.setInterval(0);
    connect(&m_scrollToSelected, &QTimer::timeout, this, [this] {
        if (m_keepSelectedInView && m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    });
    const auto modelChanged = [this] {
        if (m_keepSelectedInView)
            m_scrollToSelected.start();
    };
    connect(&m_model, &QFileSystemModel::rowsInserted, this, modelChanged);
    connect(&m_model, &QFileSystemModel::rowsRemoved, this, modelChanged);
    connect(&m_model, &QFileSystemModel::layoutChanged, this, modelChanged);
    connect(&m_model, &QFileSystemModel::directoryLoaded, this, modelChanged);
    connect(m_tree->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_keepSelectedInView = false; });
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);

    m_ok->setObjectName(QStringLiteral("btn_ok"));
    m_cancel->setObjectName(QStringLiteral("btn_cancel"));
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
}

DirWindow::~DirWindow() = default;

void DirWindow::Connect(OutputDirChooser& logic)
{
    connect(m_ok, &QPushButton::clicked, this, [&logic] { logic.btn_okClick(); });
    connect(m_cancel, &QPushButton::clicked, this, [&logic] { logic.btn_cancelClick(); });
}

void DirWindow::ShowModal()
{
    exec();
}

QString DirWindow::SelectedPath() const
{
    const QModelIndexList selected = m_tree->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return {};
    return QDir::toNativeSeparators(m_model.filePath(selected.front()));
}

QIcon DirWindow::FolderIcons::icon(const QFileInfo& info) const
{
    const QIcon own = QFileIconProvider::icon(info);
    if (!own.isNull() && !own.availableSizes().isEmpty())
        return own;
    // Without an icon theme (a bare desktop) the style's folders stand in.
    return QApplication::style()->standardIcon(info.isRoot() ? QStyle::SP_DriveHDIcon : QStyle::SP_DirIcon);
}

void DirWindow::showEvent(QShowEvent* event)
{
    // The colours of the skinned dialog it opens over.
    if (parentWidget())
        setPalette(parentWidget()->palette());
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        OpenHome();
    }
    m_keepSelectedInView = true;
    m_scrollToSelected.start();
}

void DirWindow::hideEvent(QHideEvent* event)
{
    m_keepSelectedInView = false;
    QDialog::hideEvent(event);
}

bool DirWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress: m_keepSelectedInView = false; break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void DirWindow::OpenHome()
{
    const QModelIndex home = m_model.index(QDir::homePath());
    if (!home.isValid())
        return;
    for (QModelIndex folder = home; folder.isValid(); folder = folder.parent())
        m_tree->expand(folder);
    m_tree->setCurrentIndex(home);
}

void DirWindow::MoveTo(const QPoint& topLeft)
{
    // The frame a window manager adds is known once the window was shown.
    const QRect frame = WindowPlacement::Frame(frameGeometry(), geometry());
    const QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect wanted(topLeft, frame.size());
    const QRect kept = WindowPlacement::KeepInside(wanted, screen ? screen->availableGeometry() : QRect());
    move(kept.topLeft());
}
