#include "base/FileDialogStart.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace filedialogstart {

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString startPath(const QString& remembered)
{
    if (remembered.isEmpty())
        return documentsFolder();
    const QFileInfo info(remembered);
    // A relative value would again be read against the working folder.
    if (info.isAbsolute() && (info.exists() || info.absoluteDir().exists()))
        return remembered;
    return documentsFolder();
}

QString startFile(const QString& path)
{
    const QString start = startPath(path);
    return start == path ? path : documentsFolder() + QFileInfo(path).fileName();
}

} // namespace filedialogstart
