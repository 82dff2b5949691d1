// The machine's file query: a running machine offers the file it plays
// ("path|md5"), to be opened on the computer. A local copy with the same
// checksum is loaded as it is; otherwise the file is fetched first. The
// machine names the path, so only a path inside the local mirror is taken.

#include "ui/device/ControlWidget.h"

#include "base/AppSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "machine/transfer/MachineMirror.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/FileStorageRequests.h"

#include <QFileInfo>
#include <QtDebug>

#include <exception>

namespace {

// The checksum of a local copy; empty when it cannot be read, which counts
// as a different copy.
QString localChecksum(const QString& path)
{
    try {
        return FileTransferManager::generateLoclaFileMD5(path);
    } catch (const std::exception& error) {
        qWarning() << "Could not read the local copy" << path << error.what();
        return QString();
    }
}

} // namespace

void ControlWidget::sltQueryInfoReceived(QString queryDataMessage)
{
    const QStringList fields = queryDataMessage.split(QLatin1Char('|'));
    if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty())
        return;
    const QString machinePath = fields[0];
    const QString checksum = fields[1];
    if (!isMirrorableMachineFile(machinePath)) {
        qWarning() << "Refused the file query of a path outside the local mirror:"
                   << machinePath.toUtf8();
        return;
    }
    showBlockingDialog(
        tr("Information"), tr("Do you want to download and open the remote file?"), tr("Confirm"),
        tr("Cancel"), [this, machinePath, checksum] {
            QString root = AppSettings::appDataDir() + QStringLiteral("/GCodes");
            root.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const QString local = root + QLatin1Char('/') +
                                  machinePath.mid(machinePath.lastIndexOf(QLatin1Char('/')) + 1);
            const QString held = QFileInfo::exists(local) ? localChecksum(local) : QString();
            if (!held.isEmpty() && held.compare(checksum, Qt::CaseInsensitive) == 0) {
                if (panel->loadGCode(local)) {
                    panel->setSelectLocalFilePath(local);
                    localFile = local;
                    CNCStateManager::getInstance().setStrSelectFilePath(machinePath.toStdString());
                }
                return;
            }
            fileHandlers->handleDownloadRequest(Select, machinePath.toUtf8());
            CNCStateManager::getInstance().setStrSelectFilePath(machinePath.toStdString());
        });
}
