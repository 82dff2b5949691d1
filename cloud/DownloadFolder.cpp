/*
 * Names a fixed subfolder of the download location; creating it is the caller's job.
 */
#include "cloud/DownloadFolder.h"

#include <QStandardPaths>

namespace cloud {

QString downloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
           QStringLiteral("/Brenwick");
}

} // namespace cloud
