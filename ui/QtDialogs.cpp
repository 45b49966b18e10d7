// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QUrl>

namespace {

// The program's window the user is acting in (the stay-on-top list or
// settings window when a click there caused the box), else the main window,
// so a box never opens behind one of the program's own windows.
QWidget* Owner(QWidget* fallback)
{
    QWidget* active = QApplication::activeWindow();
    return active && active->isVisible() ? active : fallback;
}

// A box with the program's name as its caption, wide enough for the caption
// on the window's title bar.
QMessageBox::StandardButton RunBox(QWidget* owner, QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton answer)
{
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, owner);
    box.setDefaultButton(answer);
    // The box sizes itself to its layout when shown: a row as wide as the
    // title needs makes it at least that wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(
            new QSpacerItem(QtDialogs::TitleWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void QtDialogs::ShowInformation(const QString& text)
{
    RunBox(Owner(m_parent), QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString& text)
{
    return RunBox(Owner(m_parent), QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString QtDialogs::GetSaveFileName(const QString& filter)
{
    // No overwrite prompt here: the recording asks its own question.
    return QFileDialog::getSaveFileName(Owner(m_parent), QString(), QString(), ToQtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QStringList QtDialogs::GetOpenFileNames(const QString& filter)
{
    return QFileDialog::getOpenFileNames(Owner(m_parent), QString(), QString(), ToQtFilter(filter));
}

void QtDialogs::OpenUrl(const QString& url)
{
    // Said here, not thrown: the error hook would stop a recording or a
    // playback for a web page that did not open.
    if (!QDesktopServices::openUrl(QUrl(url)))
        ShowInformation(QStringLiteral("No web browser could be started to open %1.").arg(url));
}

QFont QtDialogs::TitleBarFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * 5 / 4);
    else
        font.setPointSizeF(font.pointSizeF() * 1.25);
    return font;
}

int QtDialogs::TitleWidth(const QString& title)
{
    return QFontMetrics(TitleBarFont()).horizontalAdvance(title) + kTitleBarRoom;
}

QString QtDialogs::ToQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (description.isEmpty())
            continue;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}
