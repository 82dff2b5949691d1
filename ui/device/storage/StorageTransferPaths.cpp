/*
 * Remembers the folder offered for downloads.
 */
#include "ui/device/storage/StorageTransferPaths.h"

void StorageTransferPaths::setLastDownloadFilePath(const QString& path)
{
    if (m_lastDownload.isEmpty()) {
        m_lastDownload = path;
        return;
    }
    // After "/home/a.nc", a path "/tmp/b.nc" gives "/home/b.nc"; without a slash only the name
    // remains.
    const int slash = m_lastDownload.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    m_lastDownload = m_lastDownload.left(slash + 1) + name;
}
