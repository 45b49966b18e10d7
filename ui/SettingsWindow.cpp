// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsWindow.h"

#include "mainwindow/WindowPlacement.h"
#include "settings/ProductInfo.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "ui/JpegImage.h"
#include "ui/QtControls.h"
#include "ui/SettingsPageLayouts.h"
#include "ui/SkinnedListPopups.h"
#include "ui/TypedDateTimeEdit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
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

QComboBox* List(QWidget* parent, const char* name, bool editable = false)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    if (editable) {
        // Typed text is never added as a row; it selects the row it names.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->lineEdit()->setObjectName(QLatin1String(name) + QStringLiteral("_edit"));
    }
    UseSkinnedListPopup(*box);
    box->setMinimumContentsLength(6);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

QRadioButton* Radio(QWidget* parent, const char* name, const char* text)
{
    auto* button = new QRadioButton(QString::fromLatin1(text), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QualityField* Quality(QWidget* parent, const char* name)
{
    auto* field = new QualityField(parent);
    field->setObjectName(QLatin1String(name));
    field->setAccelerated(true);
    return field;
}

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

    QRadioButton *rb_time, *rb_cust;
    QComboBox* cb_format;
    QLineEdit* ed_dir;
    QPushButton* Button2;

    QComboBox *cb_mp3_frequency, *cb_mp3_bitrate, *cb_mp3_channel, *cb_mp3_vbr;
    QualityField *edt_mp3_quality, *edt_mp3_vbr;
    QCheckBox* cb_vbr;

    QComboBox *cb_ogg_fre, *cb_ogg_channel, *cb_ogg_minbit, *cb_ogg_maxbit;
    QCheckBox* cb_ogg_quality;
    QualityField* edt_ogg_quality;

    QRadioButton *rb_cdquality, *rb_bestsuited, *rb_custom;
    QComboBox *cb_wav_frequency, *cb_wav_bit, *cb_wav_channel;

    QComboBox *cb_wma, *cb_rawformat, *cb_rawf, *cb_rawc, *cb_rawb;

    QComboBox *cb_rd, *cb_rdson;
    QSlider* tb_rd;

    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3;
    QDateTimeEdit *date_time, *Begintime, *endtime;

    QComboBox *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4;
    QLabel* lbl_web;

    explicit Widgets(QWidget* owner)
    {
        client = new QWidget(owner);
        client->setObjectName(QStringLiteral("client"));
        QWidget* c = client;
        rb_time = Radio(c, "rb_time", "Date + Time");
        rb_cust = Radio(c, "rb_cust", "Custom Name");
        cb_format = List(c, "cb_format");
        ed_dir = new QLineEdit(c);
        ed_dir->setObjectName(QStringLiteral("ed_dir"));
        ed_dir->setReadOnly(true);
        Button2 = new QPushButton(QStringLiteral("..."), c);
        Button2->setObjectName(QStringLiteral("Button2"));
        Button2->setFixedWidth(28);
        // "..." says nothing to a screen reader; the page names the rest.
        Button2->setAccessibleName(QStringLiteral("Choose the output directory"));

        cb_mp3_frequency = List(c, "cb_mp3_frequency");
        cb_mp3_bitrate = List(c, "cb_mp3_bitrate");
        cb_mp3_channel = List(c, "cb_mp3_channel", true);
        edt_mp3_quality = Quality(c, "edt_mp3_quality");
        cb_vbr = new QCheckBox(c);
        cb_vbr->setObjectName(QStringLiteral("cb_vbr"));
        cb_mp3_vbr = List(c, "cb_mp3_vbr");
        edt_mp3_vbr = Quality(c, "edt_mp3_vbr");

        cb_ogg_fre = List(c, "cb_ogg_fre");
        cb_ogg_channel = List(c, "cb_ogg_channel", true);
        cb_ogg_minbit = List(c, "cb_ogg_minbit");
        cb_ogg_maxbit = List(c, "cb_ogg_maxbit");
        cb_ogg_quality = new QCheckBox(QStringLiteral("Enable Quality"), c);
        cb_ogg_quality->setObjectName(QStringLiteral("cb_ogg_quality"));
        edt_ogg_quality = Quality(c, "edt_ogg_quality");

        rb_cdquality = Radio(c, "rb_cdquality", "CD quality WAV format .");
        rb_bestsuited = Radio(c, "rb_bestsuited", "Best suited WAV format");
        rb_custom = Radio(c, "rb_custom", "Custom format");
        cb_wav_frequency = List(c, "cb_wav_frequency");
        cb_wav_bit = List(c, "cb_wav_bit");
        cb_wav_channel = List(c, "cb_wav_channel");

        cb_wma = List(c, "cb_wma");
        cb_rawformat = List(c, "cb_rawformat");
        cb_rawf = List(c, "cb_rawf");
        cb_rawc = List(c, "cb_rawc");
        cb_rawb = List(c, "cb_rawb");

        cb_rd = List(c, "cb_rd");
        cb_rdson = List(c, "cb_rdson");
        // It shares its group with the device list, whose caption names that.
        cb_rdson->setAccessibleName(QStringLiteral("Input Line"));
        tb_rd = new QSlider(Qt::Horizontal, c);
        tb_rd->setObjectName(QStringLiteral("tb_rd"));
        tb_rd->setRange(0, SetControls::kLineVolumeMax);
        tb_rd->setTickPosition(QSlider::NoTicks);
        tb_rd->setPageStep(SetControls::kLineVolumeMax / 20);

        RadioButton1 = Radio(c, "RadioButton1", "Disabled schedule");
        RadioButton2 = Radio(c, "RadioButton2", "Every Day");
        RadioButton3 = Radio(c, "RadioButton3", "Special Day");
        const QDateTime now = QDateTime::currentDateTime();
        date_time = new TypedDateTimeEdit(now, c);
        date_time->setObjectName(QStringLiteral("date_time"));
        date_time->setDisplayFormat(SettingsIni::DateFormat(QLocale::system()));
        date_time->setCalendarPopup(true);
        Begintime = new TypedDateTimeEdit(now, c);
        Begintime->setObjectName(QStringLiteral("Begintime"));
        Begintime->setDisplayFormat(SettingsIni::TimeFormat(QLocale::system()));
        endtime = new TypedDateTimeEdit(now, c);
        endtime->setObjectName(QStringLiteral("endtime"));
        endtime->setDisplayFormat(SettingsIni::TimeFormat(QLocale::system()));

        ComboBox1 = List(c, "ComboBox1", true);
        ComboBox2 = List(c, "ComboBox2", true);
        ComboBox3 = List(c, "ComboBox3", true);
        ComboBox4 = List(c, "ComboBox4", true);

        lbl_web = new QLabel(c);
        lbl_web->setObjectName(QStringLiteral("lbl_web"));
        lb_name = new QLabel(owner);
        lb_name->setObjectName(QStringLiteral("lb_name"));
    }
};

// The controls as the dialog's logic sees them, each bound to its widget.
struct SettingsWindow::Bindings {
    explicit Bindings(Widgets& w)
        : lb_name(*w.lb_name),
          rb_time(*w.rb_time),
          rb_cust(*w.rb_cust),
          cb_format(*w.cb_format),
          ed_dir(*w.ed_dir),
          cb_mp3_frequency(*w.cb_mp3_frequency),
          cb_mp3_bitrate(*w.cb_mp3_bitrate),
          cb_mp3_channel(*w.cb_mp3_channel),
          ud_mp3_quality(*w.edt_mp3_quality),
          cb_vbr(*w.cb_vbr),
          cb_mp3_vbr(*w.cb_mp3_vbr),
          ud_mp3_vbr(*w.edt_mp3_vbr),
          cb_ogg_fre(*w.cb_ogg_fre),
          cb_ogg_channel(*w.cb_ogg_channel),
          cb_ogg_minbit(*w.cb_ogg_minbit),
          cb_ogg_maxbit(*w.cb_ogg_maxbit),
          cb_ogg_quality(*w.cb_ogg_quality),
          ud_ogg_quality(*w.edt_ogg_quality),
          edt_ogg_quality(*w.edt_ogg_quality),
          rb_cdquality(*w.rb_cdquality),
          rb_bestsuited(*w.rb_bestsuited),
          rb_custom(*w.rb_custom),
          cb_wav_frequency(*w.cb_wav_frequency),
          cb_wav_bit(*w.cb_wav_bit),
          cb_wav_channel(*w.cb_wav_channel),
          cb_wma(*w.cb_wma),
          cb_rawformat(*w.cb_rawformat),
          cb_rawf(*w.cb_rawf),
          cb_rawc(*w.cb_rawc),
          cb_rawb(*w.cb_rawb),
          cb_rd(*w.cb_rd),
          cb_rdson(*w.cb_rdson),
          tb_rd(*w.tb_rd),
          RadioButton1(*w.RadioButton1),
          RadioButton2(*w.RadioButton2),
          RadioButton3(*w.RadioButton3),
          date_time(*w.date_time),
          Begintime(*w.Begintime),
          endtime(*w.endtime),
          ComboBox1(*w.ComboBox1),
          ComboBox2(*w.ComboBox2),
          ComboBox3(*w.ComboBox3),
          ComboBox4(*w.ComboBox4)
    {
    }

    LabelTextControl lb_name;
    ButtonCheckControl rb_time, rb_cust;
    ComboBoxControl cb_format;
    LineEditTextControl ed_dir;
    ComboBoxControl cb_mp3_frequency, cb_mp3_bitrate, cb_mp3_channel;
    UpDownSpinControl ud_mp3_quality;
    ButtonCheckControl cb_vbr;
    ComboBoxControl cb_mp3_vbr;
    UpDownSpinControl ud_mp3_vbr;
    ComboBoxControl cb_ogg_fre, cb_ogg_channel, cb_ogg_minbit, cb_ogg_maxbit;
    ButtonCheckControl cb_ogg_quality;
    UpDownSpinControl ud_ogg_quality;
    WidgetEnabledControl edt_ogg_quality;
    ButtonCheckControl rb_cdquality, rb_bestsuited, rb_custom;
    ComboBoxControl cb_wav_frequency, cb_wav_bit, cb_wav_channel;
    ComboBoxControl cb_wma, cb_rawformat, cb_rawf, cb_rawc, cb_rawb;
    ComboBoxControl cb_rd, cb_rdson;
    SliderControl tb_rd;
    ButtonCheckControl RadioButton1, RadioButton2, RadioButton3;
    DateTimeEditControl date_time, Begintime, endtime;
    ComboBoxControl ComboBox1, ComboBox2, ComboBox3, ComboBox4;

    SetControls controls{
        lb_name,         rb_time,        rb_cust,        cb_format,     ed_dir,           cb_mp3_frequency,
        cb_mp3_bitrate,  cb_mp3_channel, ud_mp3_quality, cb_vbr,        cb_mp3_vbr,       ud_mp3_vbr,
        cb_ogg_fre,      cb_ogg_channel, cb_ogg_minbit,  cb_ogg_maxbit, cb_ogg_quality,   ud_ogg_quality,
        edt_ogg_quality, rb_cdquality,   rb_bestsuited,  rb_custom,     cb_wav_frequency, cb_wav_bit,
        cb_wav_channel,  cb_wma,         cb_rawformat,   cb_rawf,       cb_rawc,          cb_rawb,
        cb_rd,           cb_rdson,       tb_rd,          RadioButton1,  RadioButton2,     RadioButton3,
        date_time,       Begintime,      endtime,        ComboBox1,     ComboBox2,        ComboBox3,
        ComboBox4};
};

SettingsWindow::SettingsWindow(QWidget* parent)
    // The skin draws the frame, so the window has none of the platform's.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_w(std::make_unique<Widgets>(this)),
      m_bindings(std::make_unique<Bindings>(*m_w))
{
    setObjectName(QStringLiteral("fm_set"));
    setWindowTitle(QStringLiteral("fm_set"));
    setAccessibleName(QStringLiteral("Settings"));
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
    return m_bindings->controls;
}

void SettingsWindow::BuildTree()
{
    QTreeWidget* tv = m_w->tv = new QTreeWidget(m_w->client);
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
        BuildPage(layout, *panel, *m_w->client);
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
    connect(w.cb_vbr, &QCheckBox::clicked, l, [l] { l->cb_vbrClick(); });
    connect(w.cb_ogg_quality, &QCheckBox::clicked, l, [l] { l->cb_ogg_qualityClick(); });
    for (QRadioButton* mode : {w.rb_cdquality, w.rb_bestsuited, w.rb_custom})
        connect(mode, &QRadioButton::clicked, l, [l] { l->rb_customClick(); });
    connect(w.RadioButton1, &QRadioButton::clicked, l, [l] { l->RadioButton1Click(); });
    connect(w.RadioButton2, &QRadioButton::clicked, l, [l] { l->RadioButton2Click(); });
    connect(w.RadioButton3, &QRadioButton::clicked, l, [l] { l->RadioButton3Click(); });
    SettleTypedText(w.ComboBox1, [l] { l->ComboBox1Change(); });
    SettleTypedText(w.ComboBox2, [l] { l->ComboBox2Change(); });
    SettleTypedText(w.ComboBox3, [l] { l->ComboBox3Change(); });
    SettleTypedText(w.ComboBox4, [l] { l->ComboBox4Change(); });
    SettleTypedText(w.cb_mp3_channel, nullptr);
    SettleTypedText(w.cb_ogg_channel, nullptr);
    connect(w.cb_rd, &QComboBox::activated, l, [l](int row) { l->cb_rdChange(row); });
    connect(w.cb_rdson, &QComboBox::activated, l, [l](int row) { l->cb_rdsonChange(row); });
    connect(w.tb_rd, &QSlider::valueChanged, l, [l](int position) { l->tb_rdChange(position); });
    connect(w.Button2, &QPushButton::clicked, l, [l] { l->Button2Click(); });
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
