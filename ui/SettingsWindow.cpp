// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SettingsWindow.h"

#include "settings/ProductInfo.h"
#include "settings/SettingsDialog.h"
#include "settings/SettingsIni.h"
#include "ui/JpegImage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QSvgRenderer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

namespace {

// Inside a group box: room for its frame, and rows close enough that the
// tallest page (MP3) fits.
const QMargins kGroupMargins(6, 3, 6, 5);

// The tree's and the pages' one background colour.
const QColor kBackground(238, 237, 246);
const QColor kNoteText(0x5d, 0x66, 0x73);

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

// A group box whose caption line carries a check box at its start; the
// caption leaves blanks for it. The box's own contents stay enabled.
class CaptionCheckGroup : public QGroupBox {
public:
    CaptionCheckGroup(const QString& title, QCheckBox* check, QWidget* parent)
        : QGroupBox(title, parent), m_check(check)
    {
        m_check->setParent(this);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QGroupBox::resizeEvent(event);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        m_check->adjustSize();
        m_check->move(label.left(), label.center().y() - m_check->height() / 2 + 1);
        m_check->raise();
    }

private:
    QCheckBox* m_check;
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
    box->setMaxVisibleItems(12);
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

QLabel* Note(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    QFont font = label->font();
    font.setPixelSize(10);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, kNoteText);
    label->setPalette(palette);
    // The notes are written as lines; a narrower font may still need a wrap.
    label->setWordWrap(true);
    return label;
}

QGroupBox* Group(const char* title, QWidget* page)
{
    auto* group = new QGroupBox(QString::fromLatin1(title), page);
    return group;
}

QGridLayout* Rows(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(kGroupMargins);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    return grid;
}

void AddRow(QGridLayout* grid, const char* label, QWidget* control)
{
    const int row = grid->rowCount();
    auto* text = new QLabel(QString::fromLatin1(label));
    text->setBuddy(control);
    grid->addWidget(text, row, 0);
    grid->addWidget(control, row, 1);
}

void AddWide(QGridLayout* grid, QWidget* widget)
{
    grid->addWidget(widget, grid->rowCount(), 0, 1, 2);
}

QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(5);
    return layout;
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
        tb_rd = new QSlider(Qt::Horizontal, c);
        tb_rd->setObjectName(QStringLiteral("tb_rd"));
        tb_rd->setRange(0, kLineVolumeMax);
        tb_rd->setTickPosition(QSlider::NoTicks);
        tb_rd->setPageStep(kLineVolumeMax / 20);

        RadioButton1 = Radio(c, "RadioButton1", "Disabled schedule");
        RadioButton2 = Radio(c, "RadioButton2", "Every Day");
        RadioButton3 = Radio(c, "RadioButton3", "Special Day");
        const QDateTime now = QDateTime::currentDateTime();
        date_time = new QDateTimeEdit(now, c);
        date_time->setObjectName(QStringLiteral("date_time"));
        date_time->setDisplayFormat(SettingsIni::DateFormat(QLocale::system()));
        date_time->setCalendarPopup(true);
        Begintime = new QDateTimeEdit(now, c);
        Begintime->setObjectName(QStringLiteral("Begintime"));
        Begintime->setDisplayFormat(SettingsIni::TimeFormat(QLocale::system()));
        endtime = new QDateTimeEdit(now, c);
        endtime->setObjectName(QStringLiteral("endtime"));
        endtime->setDisplayFormat(SettingsIni::TimeFormat(QLocale::system()));

        ComboBox1 = List(c, "ComboBox1", true);
        ComboBox2 = List(c, "ComboBox2", true);
        ComboBox3 = List(c, "ComboBox3", true);
        ComboBox4 = List(c, "ComboBox4", true);

        lbl_web = new QLabel(c);
        lbl_web->setObjectName(QStringLiteral("lbl_web"));
    }
};

SettingsWindow::SettingsWindow(QWidget* parent)
    // The skin draws the frame, so the window has none of the platform's.
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_w(std::make_unique<Widgets>(this)),
      m_lb_name(*(m_w->lb_name = new QLabel(this))),
      m_rb_time(*m_w->rb_time),
      m_rb_cust(*m_w->rb_cust),
      m_cb_format(*m_w->cb_format),
      m_ed_dir(*m_w->ed_dir),
      m_cb_mp3_frequency(*m_w->cb_mp3_frequency),
      m_cb_mp3_bitrate(*m_w->cb_mp3_bitrate),
      m_cb_mp3_channel(*m_w->cb_mp3_channel),
      m_ud_mp3_quality(*m_w->edt_mp3_quality),
      m_cb_vbr(*m_w->cb_vbr),
      m_cb_mp3_vbr(*m_w->cb_mp3_vbr),
      m_ud_mp3_vbr(*m_w->edt_mp3_vbr),
      m_cb_ogg_fre(*m_w->cb_ogg_fre),
      m_cb_ogg_channel(*m_w->cb_ogg_channel),
      m_cb_ogg_minbit(*m_w->cb_ogg_minbit),
      m_cb_ogg_maxbit(*m_w->cb_ogg_maxbit),
      m_cb_ogg_quality(*m_w->cb_ogg_quality),
      m_ud_ogg_quality(*m_w->edt_ogg_quality),
      m_edt_ogg_quality(*m_w->edt_ogg_quality),
      m_rb_cdquality(*m_w->rb_cdquality),
      m_rb_bestsuited(*m_w->rb_bestsuited),
      m_rb_custom(*m_w->rb_custom),
      m_cb_wav_frequency(*m_w->cb_wav_frequency),
      m_cb_wav_bit(*m_w->cb_wav_bit),
      m_cb_wav_channel(*m_w->cb_wav_channel),
      m_cb_wma(*m_w->cb_wma),
      m_cb_rawformat(*m_w->cb_rawformat),
      m_cb_rawf(*m_w->cb_rawf),
      m_cb_rawc(*m_w->cb_rawc),
      m_cb_rawb(*m_w->cb_rawb),
      m_cb_rd(*m_w->cb_rd),
      m_cb_rdson(*m_w->cb_rdson),
      m_tb_rd(*m_w->tb_rd),
      m_RadioButton1(*m_w->RadioButton1),
      m_RadioButton2(*m_w->RadioButton2),
      m_RadioButton3(*m_w->RadioButton3),
      m_date_time(*m_w->date_time),
      m_Begintime(*m_w->Begintime),
      m_endtime(*m_w->endtime),
      m_ComboBox1(*m_w->ComboBox1),
      m_ComboBox2(*m_w->ComboBox2),
      m_ComboBox3(*m_w->ComboBox3),
      m_ComboBox4(*m_w->ComboBox4)
{
    setObjectName(QStringLiteral("fm_set"));
    setWindowTitle(QStringLiteral("fm_set"));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setFixedSize(kDefaultSize);
    BuildTree();
    BuildPages();
    PlaceContent();
    ShowPanel(SetPage::pl_out);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::BuildTree()
{
    QTreeWidget* tv = m_w->tv = new QTreeWidget(m_w->client);
    tv->setObjectName(QStringLiteral("tv"));
    tv->setHeaderHidden(true);
    tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tv->setIndentation(14);
    tv->setFrameShape(QFrame::StyledPanel);
    QPalette palette = tv->palette();
    palette.setColor(QPalette::Base, kBackground);
    tv->setPalette(palette);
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

void SettingsWindow::BuildPages()
{
    Widgets& w = *m_w;
    w.strip = new TitleStrip(w.client);
    w.strip->setObjectName(QStringLiteral("title_strip"));
    w.lb_name->setParent(w.strip);
    w.lb_name->setObjectName(QStringLiteral("lb_name"));
    QFont title;
    title.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    title.setPixelSize(12);
    title.setBold(true);
    w.lb_name->setFont(title);
    QPalette titlePalette = w.lb_name->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0xe6, 0xeb, 0xf0));
    w.lb_name->setPalette(titlePalette);
    w.lb_name->setGeometry(10, 0, kPageWidth - 20, kTitleHeight - 2);
    w.lb_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto page = [&](SetPage which, const char* name) {
        auto* panel = new QWidget(w.client);
        panel->setObjectName(QLatin1String(name));
        panel->setAutoFillBackground(true);
        QPalette p = panel->palette();
        p.setColor(QPalette::Window, kBackground);
        panel->setPalette(p);
        w.panels[which] = panel;
        return panel;
    };

    {
        QWidget* pl_out = page(SetPage::pl_out, "pl_out");
        QVBoxLayout* layout = PageLayout(pl_out);
        QGroupBox* name = Group("Output Name:", pl_out);
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(kGroupMargins);
        nameRow->setSpacing(4);
        nameRow->addWidget(w.rb_time);
        nameRow->addWidget(w.rb_cust);
        layout->addWidget(name);
        QGroupBox* format = Group("Output Format:", pl_out);
        AddWide(Rows(format), w.cb_format);
        layout->addWidget(format);
        QGroupBox* directory = Group("Output Directory:", pl_out);
        auto* dirRow = new QHBoxLayout(directory);
        dirRow->setContentsMargins(kGroupMargins);
        dirRow->setSpacing(4);
        dirRow->addWidget(w.ed_dir, 1);
        w.Button2->setFixedWidth(28);
        dirRow->addWidget(w.Button2);
        layout->addWidget(directory);
        layout->addStretch();
    }
    {
        QWidget* pl_mp3 = page(SetPage::pl_mp3, "pl_mp3");
        QVBoxLayout* layout = PageLayout(pl_mp3);
        QGroupBox* general = Group("General Options", pl_mp3);
        QGridLayout* rows = Rows(general);
        AddRow(rows, "Frequency:  ", w.cb_mp3_frequency);
        AddRow(rows, "Bitrate:  ", w.cb_mp3_bitrate);
        AddRow(rows, "Channet:  ", w.cb_mp3_channel);
        AddRow(rows, "Quality:  ", w.edt_mp3_quality);
        AddWide(rows, Note("8Kbps - poor quality, small file, ", general));
        AddWide(rows, Note("320Kbps  - good quality, big file", general));
        layout->addWidget(general);
        auto* vbr = new CaptionCheckGroup(QStringLiteral("      Enable VBR(Variable Bit Rate)"), w.cb_vbr, pl_mp3);
        QGridLayout* vbrRows = Rows(vbr);
        AddRow(vbrRows, "VBR Bitrate:  ", w.cb_mp3_vbr);
        AddRow(vbrRows, "VBR Quality:  ", w.edt_mp3_vbr);
        layout->addWidget(vbr);
        layout->addStretch();
    }
    {
        QWidget* pl_ogg = page(SetPage::pl_ogg, "pl_ogg");
        QVBoxLayout* layout = PageLayout(pl_ogg);
        QGroupBox* general = Group("General Options  ", pl_ogg);
        QGridLayout* rows = Rows(general);
        AddRow(rows, "Frequency:  ", w.cb_ogg_fre);
        AddRow(rows, "Channet:  ", w.cb_ogg_channel);
        AddRow(rows, "Min Bitrate:  ", w.cb_ogg_minbit);
        AddRow(rows, "Max Bitrate:  ", w.cb_ogg_maxbit);
        AddWide(rows, Note("8Kbps - poor quality, small file, ", general));
        AddWide(rows, Note("350Kbps  - good quality, big file", general));
        layout->addWidget(general);
        QGroupBox* vbr = Group("VBR (Variable Bit Rate) ", pl_ogg);
        QGridLayout* vbrRows = Rows(vbr);
        AddWide(vbrRows, w.cb_ogg_quality);
        AddRow(vbrRows, "VBR Quality:  ", w.edt_ogg_quality);
        layout->addWidget(vbr);
        layout->addStretch();
    }
    {
        QWidget* pl_wav = page(SetPage::pl_wav, "pl_wav");
        QVBoxLayout* layout = PageLayout(pl_wav);
        QGroupBox* mode = Group("Mode", pl_wav);
        QGridLayout* modes = Rows(mode);
        AddWide(modes, w.rb_cdquality);
        AddWide(modes, w.rb_bestsuited);
        AddWide(modes, w.rb_custom);
        layout->addWidget(mode);
        QGroupBox* general = Group("General Options", pl_wav);
        QGridLayout* rows = Rows(general);
        AddRow(rows, "Frequency:", w.cb_wav_frequency);
        AddRow(rows, "Bit Per Sample:", w.cb_wav_bit);
        AddRow(rows, "Channel:", w.cb_wav_channel);
        layout->addWidget(general);
        layout->addStretch();
    }
    {
        QWidget* pl_raw = page(SetPage::pl_raw, "pl_raw");
        QVBoxLayout* layout = PageLayout(pl_raw);
        QGroupBox* wma = Group("WMA Settings", pl_raw);
        AddWide(Rows(wma), w.cb_wma);
        layout->addWidget(wma);
        QGroupBox* raw = Group("RAW Settings", pl_raw);
        QGridLayout* rows = Rows(raw);
        AddRow(rows, "Format:   ", w.cb_rawformat);
        AddRow(rows, "Frequency:   ", w.cb_rawf);
        AddRow(rows, "Channel:   ", w.cb_rawc);
        AddRow(rows, "Bit Per Sample:   ", w.cb_rawb);
        layout->addWidget(raw);
        layout->addStretch();
    }
    {
        QWidget* pl_mixer = page(SetPage::pl_mixer, "pl_mixer");
        QVBoxLayout* layout = PageLayout(pl_mixer);
        QGroupBox* device = Group("Recording Device ", pl_mixer);
        QGridLayout* devices = Rows(device);
        AddWide(devices, w.cb_rd);
        AddWide(devices, w.cb_rdson);
        layout->addWidget(device);
        QGroupBox* volume = Group("Recording Volume", pl_mixer);
        QGridLayout* rows = Rows(volume);
        AddWide(rows, w.tb_rd);
        AddWide(rows, Note("Please low the volume as possible. The", volume));
        AddWide(rows, Note("lower the volume, the better the quality. ", volume));
        rows->setVerticalSpacing(2);
        layout->addWidget(volume);
        layout->addStretch();
    }
    {
        QWidget* pl_sched = page(SetPage::pl_sched, "pl_sched");
        QVBoxLayout* layout = PageLayout(pl_sched);
        QGroupBox* date = Group("Schedule Date", pl_sched);
        QGridLayout* dates = Rows(date);
        AddWide(dates, w.RadioButton1);
        AddWide(dates, w.RadioButton2);
        AddWide(dates, w.RadioButton3);
        AddWide(dates, w.date_time);
        layout->addWidget(date);
        QGroupBox* time = Group("Schedule Time", pl_sched);
        QGridLayout* times = Rows(time);
        AddRow(times, "Begin time:", w.Begintime);
        AddRow(times, "End time:", w.endtime);
        layout->addWidget(time);
        layout->addStretch();
    }
    {
        QWidget* pl_ht = page(SetPage::pl_ht, "pl_ht");
        QVBoxLayout* layout = PageLayout(pl_ht);
        auto* keys = new QGroupBox(pl_ht);
        QGridLayout* rows = Rows(keys);
        rows->setContentsMargins(8, 8, 8, 8);
        rows->setVerticalSpacing(6);
        AddRow(rows, "Recorder", w.ComboBox1);
        AddRow(rows, "Play", w.ComboBox2);
        AddRow(rows, "Pause", w.ComboBox3);
        AddRow(rows, "Stop", w.ComboBox4);
        layout->addWidget(keys);
        layout->addStretch();
    }
    {
        QWidget* pl_about = page(SetPage::pl_about, "pl_about");
        QVBoxLayout* layout = PageLayout(pl_about);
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
}

void SettingsWindow::PlaceContent()
{
    Widgets& w = *m_w;
    const QRect area = m_clientArea ? m_clientArea() : kDefaultClientArea;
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
}

void SettingsWindow::Connect(SettingsDialog& logic)
{
    Widgets& w = *m_w;
    SettingsDialog* l = &logic;
    connect(w.tv, &QTreeWidget::itemClicked, l, [l] { l->tvClick(); });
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
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // The dialog's load has applied the skin by now (its size included).
    PlaceContent();
    if (m_centreOn) {
        QRect frame = frameGeometry();
        frame.moveCenter(m_centreOn->frameGeometry().center());
        move(frame.topLeft());
    }
}
