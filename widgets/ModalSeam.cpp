#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>

namespace ModalSeam {

namespace {

BoxAnswerer& boxAnswerer()
{
    static BoxAnswerer answerer;
    return answerer;
}

FileAnswerer& fileAnswerer()
{
    static FileAnswerer answerer;
    return answerer;
}

MenuAnswerer& menuAnswerer()
{
    static MenuAnswerer answerer;
    return answerer;
}

// A closed box hands the keyboard back to the window it stood over when no
// other window has taken it: a progress box closed just before leaves the
// application with no active window, and the window's shortcuts (Ctrl+N,
// Ctrl+S) would stop answering until the user clicked into it.
void returnKeyboard(const QDialog& dialog)
{
    QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    const QWidget* active = QApplication::activeWindow();
    if (!active || active == &dialog || !active->isVisible())
        owner->activateWindow();
}

// The scripted answer when a test has installed an answerer; otherwise
// nothing and the caller opens the real dialog.
bool scripted(const FileDialogRecord& record, QStringList* answer)
{
    if (!fileAnswerer())
        return false;
    *answer = fileAnswerer()(record);
    return true;
}

} // namespace

BoxAnswerer setBoxAnswerer(BoxAnswerer answerer)
{
    BoxAnswerer previous = std::move(boxAnswerer());
    boxAnswerer() = std::move(answerer);
    return previous;
}

FileAnswerer setFileAnswerer(FileAnswerer answerer)
{
    FileAnswerer previous = std::move(fileAnswerer());
    fileAnswerer() = std::move(answerer);
    return previous;
}

MenuAnswerer setMenuAnswerer(MenuAnswerer answerer)
{
    MenuAnswerer previous = std::move(menuAnswerer());
    menuAnswerer() = std::move(answerer);
    return previous;
}

QAction* execMenu(QMenu& menu, const QPoint& globalPos)
{
    if (!menuAnswerer())
        return menu.exec(globalPos);
    // As a real menu does: the chosen entry is triggered.
    QAction* chosen = menuAnswerer()(menu, globalPos);
    if (!chosen || !chosen->isEnabled())
        return nullptr;
    chosen->trigger();
    return chosen;
}

int execBox(QDialog& dialog, const BoxRecord& record)
{
    // The box may go with its owner while it is open (a page destroyed by
    // what the answer set off): then nothing is handed back.
    const QPointer<QDialog> box(&dialog);
    const int result = boxAnswerer() ? boxAnswerer()(dialog, record) : dialog.exec();
    if (box)
        returnKeyboard(*box);
    return result;
}

int execDialog(QDialog& dialog)
{
    BoxRecord record;
    record.title = dialog.windowTitle();
    return execBox(dialog, record);
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter)
{
    QStringList answer;
    if (scripted({FileDialogKind::OpenFile, caption, directory, filter}, &answer))
        return answer.value(0);
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter)
{
    QStringList answer;
    if (scripted({FileDialogKind::OpenFiles, caption, directory, filter}, &answer))
        return answer;
    return QFileDialog::getOpenFileNames(parent, caption, directory, filter);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter)
{
    QStringList answer;
    if (scripted({FileDialogKind::SaveFile, caption, directory, filter}, &answer))
        return answer.value(0);
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory)
{
    QStringList answer;
    if (scripted({FileDialogKind::ExistingDirectory, caption, directory, QString()}, &answer))
        return answer.value(0);
    return QFileDialog::getExistingDirectory(parent, caption, directory);
}

} // namespace ModalSeam
