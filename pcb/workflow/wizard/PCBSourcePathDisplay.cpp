/*
 * Turns archive member keys into readable paths and plain text into tool tips that Qt will not
 * render as markup.
 */
#include "pcb/workflow/wizard/PCBSourcePathDisplay.h"

#include <QTextDocument>
#include <QUrl>

QString displaySourcePath(const QString& path)
{
    const QString prefix = QStringLiteral("zip:");
    const QString separator = QStringLiteral("!/");
    if (!path.startsWith(prefix))
        return path;
    const int split = path.indexOf(separator, prefix.size());
    if (split < 0)
        return path;
    // The key splits at the first "!/" after the prefix, so a member "top%20cu.gbr" is shown as
    // "top cu.gbr" behind the archive's path.
    const QUrl archive(path.mid(prefix.size(), split - prefix.size()), QUrl::StrictMode);
    if (!archive.isValid() || !archive.isLocalFile())
        return path;
    const QString member = QUrl::fromPercentEncoding(path.mid(split + separator.size()).toUtf8());
    return archive.toLocalFile() + separator + member;
}

QString plainTextToolTip(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNoWrap);
}
