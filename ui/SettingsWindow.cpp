#include "ui/SettingsWindow.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QSlider>

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_cb_rd(new QComboBox(this)),
      m_cb_rdson(new QComboBox(this)),
      m_tb_rd(new QSlider(Qt::Horizontal, this)),
      m_deviceControl(*m_cb_rd),
      m_lineControl(*m_cb_rdson),
      m_volumeControl(*m_tb_rd),
      m_date_time(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_Begintime(new QDateTimeEdit(QDateTime::currentDateTime(), this)),
      m_endtime(new QDateTimeEdit(QDateTime::currentDateTime(), this))
{
    setObjectName(QStringLiteral("fm_set"));
    setWindowTitle(QStringLiteral("fm_set"));
    m_cb_rd->setObjectName(QStringLiteral("cb_rd"));
    m_cb_rdson->setObjectName(QStringLiteral("cb_rdson"));
    m_tb_rd->setObjectName(QStringLiteral("tb_rd"));
    m_tb_rd->setRange(0, kLineVolumeMax);
    m_tb_rd->setTickPosition(QSlider::NoTicks);

    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Recording device:"), m_cb_rd);
    layout->addRow(tr("Input line:"), m_cb_rdson);
    layout->addRow(tr("Volume:"), m_tb_rd);
    m_date_time->setObjectName(QStringLiteral("date_time"));
    m_date_time->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    m_Begintime->setObjectName(QStringLiteral("Begintime"));
    m_Begintime->setDisplayFormat(QLocale::system().timeFormat(QLocale::LongFormat));
    m_endtime->setObjectName(QStringLiteral("endtime"));
    m_endtime->setDisplayFormat(QLocale::system().timeFormat(QLocale::LongFormat));
    layout->addRow(tr("Date:"), m_date_time);
    layout->addRow(tr("Begin:"), m_Begintime);
    layout->addRow(tr("End:"), m_endtime);

    connect(m_cb_rd, &QComboBox::activated, this, &SettingsWindow::cb_rdChange);
    connect(m_cb_rdson, &QComboBox::activated, this, &SettingsWindow::cb_rdsonChange);
    connect(m_tb_rd, &QSlider::valueChanged, this, &SettingsWindow::tb_rdChange);
}

QDateTime SettingsWindow::date_time() const
{
    return m_date_time->dateTime();
}

QDateTime SettingsWindow::Begintime() const
{
    return m_Begintime->dateTime();
}

QDateTime SettingsWindow::endtime() const
{
    return m_endtime->dateTime();
}
