#include "base/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before (or without) the application object the kernel still knows the
    // executable; the working folder would depend on how we were started.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString target = self.canonicalFilePath();
    if (!target.isEmpty())
        return QFileInfo(target).absolutePath();
    return QDir::currentPath();
}

} // namespace

QByteArray getAppDir()
{
    QString dir = executableDir();
    if (!dir.endsWith('/'))
        dir += '/';
    return dir.toUtf8();
}

QByteArray getAppDataPath(const QByteArray& relative)
{
    QString text = QDir::fromNativeSeparators(QString::fromUtf8(relative));
    while (text.startsWith('/'))
        text.remove(0, 1);
    while (text.startsWith(QLatin1String("./")))
        text.remove(0, 2);
    if (text.startsWith(QLatin1String("data/")))
        text.remove(0, 5);
    const QString dataDir = QDir(executableDir()).filePath(QStringLiteral("data"));
    return QDir::cleanPath(QDir(dataDir).filePath(text)).toUtf8();
}

QString appFontPath()
{
    return QString::fromUtf8(getAppDataPath("fonts/NotoSansCJK-Regular.ttc"));
}
