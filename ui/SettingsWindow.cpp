// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsWindow.h"

#include "engine/DialogWindow.h"
#include "mainwindow/WindowPlacement.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsDialog.h"
#include "ui/DialogKeys.h"
#include "ui/JpegImage.h"
#include "ui/QtControls.h"
#include "ui/SettingsPageLayouts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QSvgRenderer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// The picture of the title strip, drawn to fill it at any screen scale.
class TitleStrip : public QWidget {
public:
    explicit TitleStrip(QWidget* parent) : QWidget(parent)
    {
        QFile file(QStringLiteral(":/vorel/ui/images/title-strip.jpg"));
        if (file.open(QIODevice::ReadOnly))
            m_picture = DecodeJpeg(file.readAll());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_picture.isNull())
            painter.fillRect(rect(), QColor(0x22, 0x26, 0x2c));
        else
            painter.drawImage(rect(), m_picture);
    }

private:
    QImage m_picture;
};

// A vector picture, sharp at any screen scale.
class SvgPicture : public QWidget {
public:
    SvgPicture(const QString& resource, QSize size, QWidget* parent) : QWidget(parent), m_renderer(resource)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_renderer.render(&painter, rect());
    }

private:
    QSvgRenderer m_renderer;
};

// An editable list's typed text is settled when the user commits it (Enter,
// leaving the field after typing, or a row picked): it selects the row it
// names, or leaves none while the text stays. Each commit is a change.
void SettleTypedText(QComboBox* box, std::function<void()> changed)
{
    auto settle = [box, changed] {
        box->lineEdit()->setModified(false);
        const QString typed = box->currentText();
        const int row = box->findText(typed, Qt::MatchFixedString);
        {
            const QSignalBlocker block(box);
            box->setCurrentIndex(row);
            if (row < 0)
                box->setEditText(typed);
        }
        if (changed)
            changed();
    };
    QObject::connect(box, &QComboBox::activated, box, settle);
    QObject::connect(box->lineEdit(), &QLineEdit::editingFinished, box, [box, settle] {
        if (box->lineEdit()->isModified())
            settle();
    });
}

// Runs an action on Enter or Space in the tree while a node is current; the
// arrows go on moving through the tree alone.
class NodeKeys : public QObject {
public:
    NodeKeys(QTreeWidget* tree, std::function<void()> action) : QObject(tree), m_tree(tree), m_action(std::move(action))
    {
        tree->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_tree || event->type() != QEvent::KeyPress || !m_tree->currentItem())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Space))
            return false;
        m_action();
        return true;
    }

private:
    QTreeWidget* m_tree;
    std::function<void()> m_action;
};

// The page tree. Its current node looks the same focused or not, so with
// the keyboard's focus it wears a ring in the skin's highlight around its
// frame, as the skin's own keys do.
class PageTree final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    bool event(QEvent* event) override
    {
        const bool done = QTreeWidget::event(event);
        if (event->type() == QEvent::Paint && hasFocus()) {
            QPainter painter(this);
            painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
            painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        return done;
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTreeWidget::focusOutEvent(event);
        update();
    }
};

// The panels fill with the window's colour, which the skin gives.
QWidget* NewPanel(QWidget* client, const char* name)
{
    auto* panel = new QWidget(client);
    panel->setObjectName(QLatin1String(name));
    panel->setAutoFillBackground(true);
    return panel;
}

} // namespace

struct SettingsWindow::Widgets {
    QWidget* client = nullptr;
    QTreeWidget* tv = nullptr;
    std::vector<QTreeWidgetItem*> nodes;
    TitleStrip* strip = nullptr;
    QLabel* lb_name = nullptr;
    std::map<SetPage, QWidget*> panels;
    PageWidgets controls;
    QLabel* lbl_web = nullptr;

    Widgets(QWidget* owner, SetControls& bind)
    {
        client = new QWidget(owner);
        client->setObjectName(QStringLiteral("client"));
        controls = MakePageControls(*client, bind);
        // The OGG quality's field as a whole, beside its spinner.
        bind.edt_ogg_quality.Own(std::make_unique<WidgetEnabledControl>(*Of<QWidget>(&SetControls::ud_ogg_quality)));
        lbl_web = new QLabel(client);
        lbl_web->setObjectName(QStringLiteral("lbl_web"));
        lb_name = new QLabel(owner);
        lb_name->setObjectName(QStringLiteral("lb_name"));
        bind.lb_name.Own(std::make_unique<LabelTextControl>(*lb_name));
    }

    // The widget a page made for a control of SetControls, or of the page
    // alone by its object name.
    template <class Widget>
    Widget* Of(const ControlSlot& slot) const
    {
        for (const auto& [control, widget] : controls)
            if (control->slot == slot)
                return qobject_cast<Widget*>(widget);
        return nullptr;
    }
    template <class Widget>
    Widget* Named(const char* name) const
    {
        return client->findChild<Widget*>(QLatin1String(name));
    }
};

SettingsWindow::SettingsWindow(QWidget* parent)
    // The skin draws the frame, so the window has none of the platform's.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_controls(std::make_unique<SetControls>()),
      m_w(std::make_unique<Widgets>(this, *m_controls))
{
    setObjectName(QStringLiteral("fm_set"));
    setWindowTitle(QStringLiteral("fm_set"));
    setAccessibleName(QStringLiteral("Settings"));
    MarkAsDialog(*this);
    m_keys = new DialogKeys(*this);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    setFont(font);
    BuildTree();
    BuildTitle();
    BuildPages();
    PlaceContent();
    ShowPanel(SetPage::pl_out);
}

SettingsWindow::~SettingsWindow() = default;

SetControls& SettingsWindow::Controls()
{
    return *m_controls;
}

void SettingsWindow::BuildTree()
{
    QTreeWidget* tv = m_w->tv = new PageTree(m_w->client);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setAccessibleName(QStringLiteral("Settings pages"));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setIndentation(14);
    tv->setFrameShape(QFrame::StyledPanel);
    QTreeWidgetItem* parent = nullptr;
    for (const SetNode& node : SetNodes) {
        const QStringList text{QString::fromLatin1(node.text)};
        QTreeWidgetItem* item =
            node.child && parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(tv, text);
        if (!node.child)
            parent = item;
        m_w->nodes.push_back(item);
    }
}

void SettingsWindow::BuildTitle()
{
    Widgets& w = *m_w;
    w.strip = new TitleStrip(w.client);
    w.strip->setObjectName(QStringLiteral("title_strip"));
    w.lb_name->setParent(w.strip);
    QFont title;
    title.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    title.setPixelSize(12);
    title.setBold(true);
    // Left of the strip's picture: a wide font is narrowed until every
    // page's title fits there, the same on every page.
    const int titleWidth = kTitlePictureLeft - kTitleLeft;
    for (int stretch = QFont::Unstretched; stretch >= QFont::Condensed; stretch -= 5) {
        title.setStretch(stretch);
        const QFontMetricsF metrics(title);
        if (std::all_of(SetNodes.begin(), SetNodes.end(), [&](const SetNode& node) {
                return metrics.horizontalAdvance(QString::fromLatin1(node.title)) <= titleWidth;
            }))
            break;
    }
    w.lb_name->setFont(title);
    // Light on the dark picture, whatever the skin's colours.
    QPalette titlePalette = w.lb_name->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0xe6, 0xeb, 0xf0));
    w.lb_name->setPalette(titlePalette);
    w.lb_name->setGeometry(kTitleLeft, 0, titleWidth, kTitleHeight - 2);
    w.lb_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SettingsWindow::BuildPages()
{
    for (const PageLayout& layout : SettingsPageLayouts()) {
        QWidget* panel = NewPanel(m_w->client, layout.name);
        m_w->panels[layout.page] = panel;
        BuildPage(layout, *panel, m_w->controls);
    }
    BuildAboutPage();
}

void SettingsWindow::BuildAboutPage()
{
    Widgets& w = *m_w;
    QWidget* pl_about = w.panels[SetPage::pl_about] = NewPanel(w.client, "pl_about");
    auto* layout = new QVBoxLayout(pl_about);
    layout->setContentsMargins(10, 14, 10, 0);
    layout->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new SvgPicture(QStringLiteral(":/vorel/ui/images/about-icon.svg"), QSize(48, 48), pl_about), 0,
                   Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = new QLabel(kProductName, pl_about);
    name->setObjectName(QStringLiteral("lbl_product"));
    QFont bold = name->font();
    bold.setPixelSize(12);
    bold.setBold(true);
    name->setFont(bold);
    texts->addWidget(name);
    auto* version = new QLabel(QStringLiteral("Version: ") + kProductVersion, pl_about);
    version->setObjectName(QStringLiteral("lbl_version"));
    texts->addWidget(version);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    layout->addSpacing(10);
    auto* description = new QLabel(kProductDescription, pl_about);
    description->setObjectName(QStringLiteral("lbl_description"));
    description->setWordWrap(true);
    layout->addWidget(description);
    layout->addSpacing(6);
    w.lbl_web->setParent(pl_about);
    w.lbl_web->setText(QStringLiteral("<a href=\"%1\" style=\"color:#1f8f7a\">Visit our web</a>").arg(kWebPage));
    w.lbl_web->setTextFormat(Qt::RichText);
    w.lbl_web->setCursor(Qt::PointingHandCursor);
    w.lbl_web->setToolTip(kWebPage);
    layout->addWidget(w.lbl_web);
    layout->addStretch();
}

void SettingsWindow::PlaceContent()
{
    Widgets& w = *m_w;
    QRect area = m_clientArea ? m_clientArea() : QRect();
    if (!area.isValid())
        area = rect();
    w.client->setGeometry(area);
    // The pages keep their width; the tree takes what is left of the area.
    constexpr int kInset = 5;
    constexpr int kGap = 6;
    const int pageLeft = area.width() - kInset - kPageWidth;
    w.tv->setGeometry(kInset, kInset, std::max(80, pageLeft - kGap - kInset), area.height() - 2 * kInset);
    w.strip->setGeometry(pageLeft, kInset, kPageWidth, kTitleHeight);
    const int panelTop = kInset + kTitleHeight + 2;
    for (auto& [page, panel] : w.panels)
        panel->setGeometry(pageLeft, panelTop, kPageWidth, area.height() - panelTop - kInset);
    // The tree sits on the pages' colour rather than the fields' white.
    QPalette tree = w.tv->palette();
    tree.setColor(QPalette::Base, palette().color(QPalette::Window));
    w.tv->setPalette(tree);
}

void SettingsWindow::Connect(SettingsDialog& logic)
{
    Widgets& w = *m_w;
    SettingsDialog* l = &logic;
    m_logic = l;
    // A click on a node, or Enter or Space on it, shows its page.
    const QPointer<SettingsDialog> target(l);
    const auto showPage = [target] {
        if (target)
            target->tvClick();
    };
    connect(w.tv, &QTreeWidget::itemClicked, l, showPage);
    new NodeKeys(w.tv, showPage); // owned by the tree
    using C = SetControls;
    connect(w.Of<QCheckBox>(&C::cb_vbr), &QCheckBox::clicked, l, [l] { l->cb_vbrClick(); });
    connect(w.Of<QCheckBox>(&C::cb_ogg_quality), &QCheckBox::clicked, l, [l] { l->cb_ogg_qualityClick(); });
    for (auto mode : {&C::rb_cdquality, &C::rb_bestsuited, &C::rb_custom})
        connect(w.Of<QRadioButton>(mode), &QRadioButton::clicked, l, [l] { l->rb_customClick(); });
    connect(w.Of<QRadioButton>(&C::RadioButton1), &QRadioButton::clicked, l, [l] { l->RadioButton1Click(); });
    connect(w.Of<QRadioButton>(&C::RadioButton2), &QRadioButton::clicked, l, [l] { l->RadioButton2Click(); });
    connect(w.Of<QRadioButton>(&C::RadioButton3), &QRadioButton::clicked, l, [l] { l->RadioButton3Click(); });
    // Every list that takes typed text settles it; a hot key's then goes to
    // its handler.
    const std::pair<Bound<ComboControl> C::*, void (SettingsDialog::*)()> hotKeys[] = {
        {&C::ComboBox1, &SettingsDialog::ComboBox1Change}, {&C::ComboBox2, &SettingsDialog::ComboBox2Change},
        {&C::ComboBox3, &SettingsDialog::ComboBox3Change}, {&C::ComboBox4, &SettingsDialog::ComboBox4Change},
        {&C::ComboBox5, &SettingsDialog::ComboBox5Change},
    };
    for (const auto& [control, widget] : w.controls) {
        auto* list = qobject_cast<QComboBox*>(widget);
        if (!list || !list->isEditable())
            continue;
        std::function<void()> changed;
        for (const auto& [hotKey, handler] : hotKeys)
            if (control->slot == ControlSlot(hotKey))
                changed = [l, handler] { (l->*handler)(); };
        SettleTypedText(list, changed);
    }
    connect(w.Of<QComboBox>(&C::cb_rd), &QComboBox::activated, l, [l](int row) { l->cb_rdChange(row); });
    connect(w.Of<QComboBox>(&C::cb_rdson), &QComboBox::activated, l, [l](int row) { l->cb_rdsonChange(row); });
    connect(w.Of<QSlider>(&C::tb_rd), &QSlider::valueChanged, l, [l](int position) { l->tb_rdChange(position); });
    connect(w.Named<QPushButton>("Button2"), &QPushButton::clicked, l, [l] { l->Button2Click(); });
    connect(w.lbl_web, &QLabel::linkActivated, l, [l] { l->lbl_webClick(); });
}

void SettingsWindow::ExpandOutputFormat()
{
    QTreeWidgetItem* output = m_w->nodes.front();
    output->setExpanded(true);
    for (int i = 0; i < output->childCount(); ++i)
        output->child(i)->setExpanded(true);
}

int SettingsWindow::SelectedNode() const
{
    const auto found = std::find(m_w->nodes.begin(), m_w->nodes.end(), m_w->tv->currentItem());
    return found == m_w->nodes.end() ? -1 : static_cast<int>(found - m_w->nodes.begin());
}

void SettingsWindow::SelectNode(int node)
{
    if (node < 0 || node >= static_cast<int>(m_w->nodes.size())) {
        m_w->tv->setCurrentItem(nullptr);
        return;
    }
    m_w->tv->setCurrentItem(m_w->nodes[static_cast<std::size_t>(node)]);
}

void SettingsWindow::ShowPanel(SetPage page)
{
    for (auto& [which, panel] : m_w->panels)
        panel->setVisible(which == page);
}

QWidget* SettingsWindow::Panel(SetPage page) const
{
    return m_w->panels.at(page);
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    // A window coming back from the task bar is no new show.
    if (!event->spontaneous() && m_logic)
        m_logic->FormShow();
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The dialog's load has applied the skin by now (its size included).
    PlaceContent();
    if (m_centreOn) {
        // Inside the screen the main window is on, title strip and all.
        const QScreen* screen = m_centreOn->screen();
        const QRect frame = WindowPlacement::Frame(frameGeometry(), geometry());
        const QRect main = WindowPlacement::Frame(m_centreOn->frameGeometry(), m_centreOn->geometry());
        move(WindowPlacement::CentreInside(frame, main, screen ? screen->availableGeometry() : QRect()).topLeft());
    }
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    if (m_logic)
        m_logic->FormCloseQuery();
    QWidget::closeEvent(event);
}
