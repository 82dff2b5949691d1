/*
 * Words and shows the warning about refused files; tell() calls text() only when the list has
 * entries.
 */
#include "widgets/RefusedFiles.h"

#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace RefusedFiles {

// For "/tmp/a.gif" the first line names just a.gif.
QString text(const QStringList& refused, const QString& takes)
{
    QStringList lines;
    for (const QString& path : refused)
        lines << QCoreApplication::translate("RefusedFiles", "\"%1\" cannot be opened here.")
                     .arg(QFileInfo(path).fileName());
    lines << QCoreApplication::translate("RefusedFiles", "This project takes: %1").arg(takes);
    return lines.join(QLatin1Char('\n'));
}

void tell(QWidget* parent, const QStringList& refused, const QString& takes)
{
    if (refused.isEmpty())
        return;
    // Two single buttons select the two-button form of warning(), where NoButton means that Ok
    // stands alone.
    MyMessageBox::warning(parent, QCoreApplication::translate("RefusedFiles", "Tips"),
                          text(refused, takes), QMessageBox::Ok, QMessageBox::NoButton);
}

} // namespace RefusedFiles
