// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include "ui/WindowStacking.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QShowEvent>
#include <QSpacerItem>
#include <QUrl>

namespace {

// The windows a box or file dialog opened now goes with.
struct Owners {
    // The program's window the user is acting in (the stay-on-top list or
    // settings window when a click there caused the box), else the main
    // window: the dialog is centred on it.
    QWidget* centreOn;
    // The program's stay-on-top window shown now, if any: the dialog belongs
    // to it, and stays on top itself, so that it comes above it.
    QWidget* onTop;
    QWidget* Parent() const { return onTop ? onTop : centreOn; }
};

// Where a file dialog opens: the folder asked for while it exists, else
// the user's home (never the folder the program happened to start in).
QString StartFolder(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

Owners OwnersFor(QWidget* mainWindow)
{
    QWidget* active = QApplication::activeWindow();
    return {active && active->isVisible() ? active : mainWindow, WindowStacking::ShownOnTopWindow()};
}

// A dialog made with Owners::Parent() as its parent, centred on the window
// the user acts in (kept on the screen as Qt keeps a dialog on its parent),
// above every window of the program's.
template <class Dialog>
class Stacked : public Dialog {
public:
    template <class... Arguments>
    explicit Stacked(const Owners& owners, Arguments&&... arguments)
        : Dialog(std::forward<Arguments>(arguments)...), m_centreOn(owners.centreOn)
    {
        this->setWindowFlag(Qt::WindowStaysOnTopHint, owners.onTop != nullptr);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        const bool place = !event->spontaneous() && !this->testAttribute(Qt::WA_Moved);
        // Qt centres the dialog on its parent here.
        Dialog::showEvent(event);
        if (place && m_centreOn && m_centreOn != this->parentWidget()) {
            this->adjustPosition(m_centreOn);
            this->setAttribute(Qt::WA_Moved, false);
        }
    }

private:
    QPointer<QWidget> m_centreOn;
};

QMessageBox::StandardButton Ask(QWidget* mainWindow, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const Owners owners = OwnersFor(mainWindow);
    Stacked<QMessageBox> box(owners, icon, QApplication::applicationDisplayName(), text, buttons, owners.Parent());
    box.setDefaultButton(defaultButton);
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
    Ask(m_parent, QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString& text)
{
    return Ask(m_parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString QtDialogs::GetSaveFileName(const QString& filter, const QString& folder)
{
    const Owners owners = OwnersFor(m_parent);
    Stacked<QFileDialog> dialog(owners, owners.Parent(), QString(), StartFolder(folder), ToQtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // No overwrite prompt here: the recording asks its own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QStringList QtDialogs::GetOpenFileNames(const QString& filter, const QString& folder)
{
    const Owners owners = OwnersFor(m_parent);
    Stacked<QFileDialog> dialog(owners, owners.Parent(), QString(), StartFolder(folder), ToQtFilter(filter));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

void QtDialogs::OpenUrl(const QString& url)
{
    // Said here, not thrown: the error hook would stop a recording or a
    // playback for a web page that did not open.
    if (!QDesktopServices::openUrl(QUrl(url)))
        ShowInformation(QStringLiteral("No web browser could be started to open %1.").arg(url));
}

void QtDialogs::OpenFolder(const QString& folder)
{
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        ShowInformation(QStringLiteral("No file manager could be started to show the folder %1.").arg(folder));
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
