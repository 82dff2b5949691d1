#pragma once
// The one seam through which the program opens every modal message box,
// modal dialog and file dialog. Normally it runs the dialog (exec) or the
// toolkit's file dialog. A test installs answerers instead: they see what
// would have been shown (title, text, button texts) and give the answer, so
// no test ever blocks in a modal loop. Closing a question box without a
// button answers 0, which callers read as "no", never as consent.
//
// The answerers are process-wide and used on the user-interface thread only.
//
// Usage in code: MyMessageBox's static helpers go through execBox already;
// other modal dialogs call ModalSeam::execDialog(dialog) instead of
// dialog.exec(), and file choices call the get... functions below instead of
// QFileDialog's.

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

namespace ModalSeam {

// What a modal box shows: its title, main text, the texts of its buttons
// from left to right, and its icon kind (MyMessageBox::Icon; 0 for dialogs
// that are not message boxes).
struct BoxRecord
{
    QString title;
    QString text;
    QStringList buttons;
    int icon = 0;
};

// Receives the dialog (not shown; the answerer may show and click it) and
// its record, and returns the dialog's result.
using BoxAnswerer = std::function<int(QDialog& dialog, const BoxRecord& record)>;

enum class FileDialogKind { OpenFile, OpenFiles, SaveFile, ExistingDirectory };

struct FileDialogRecord
{
    FileDialogKind kind = FileDialogKind::OpenFile;
    QString caption;
    QString directory;
    QString filter;
};

// The chosen paths; an empty list is a cancelled dialog.
using FileAnswerer = std::function<QStringList(const FileDialogRecord& record)>;

// Receives a context menu (built, not shown) and the global position it
// would open at, and returns the chosen action or null for none.
using MenuAnswerer = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

// Install an answerer (an empty function restores the real dialogs) and
// return the one it replaces.
BoxAnswerer setBoxAnswerer(BoxAnswerer answerer);
FileAnswerer setFileAnswerer(FileAnswerer answerer);
MenuAnswerer setMenuAnswerer(MenuAnswerer answerer);

// Runs a modal box whose record the caller has made.
int execBox(QDialog& dialog, const BoxRecord& record);
// Runs any other modal dialog; its record holds the window title.
int execDialog(QDialog& dialog);
// Runs a context menu modally at the global position; the chosen action
// (triggered) or null.
QAction* execMenu(QMenu& menu, const QPoint& globalPos);

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter);
QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter);
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                        const QString& filter);
QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& directory);

} // namespace ModalSeam
