#include "ui/device/UploadReports.h"

#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "widgets/QuietProgress.h"

#include <QStringList>
#include <QWidget>
#include <QtDebug>

#include <string>

namespace {

const QLatin1String kSuccessMarker("upload success:");

// The machine path after "upload success:", unescaped and without the
// ".lz" of the compressed transfer; empty when the line names none.
QString reportedUploadPath(const QString& line)
{
    QString path = line.mid(line.indexOf(kSuccessMarker) + kSuccessMarker.size()).trimmed();
    if (path.endsWith(QLatin1String(".lz")))
        path.chop(3);
    const std::string raw = path.toUtf8().toStdString();
    return QString::fromStdString(FileSystemNetworkManager::unescapeString(raw));
}

bool selectsOnMachine(UploadPurpose purpose)
{
    return purpose == UploadPurpose::LoadAndUpload || purpose == UploadPurpose::RunUpload;
}

bool decompressedOnMachine(UploadPurpose purpose)
{
    return selectsOnMachine(purpose) || purpose == UploadPurpose::StorageUpload;
}

void forgetMachineSelection()
{
    CNCStateManager::getInstance().setStrSelectFilePath(std::string());
}

} // namespace

UploadReports::UploadReports(QWidget* page) : m_page(page)
{
}

bool UploadReports::read(const QString& line, UploadPurpose purpose, const QString& expectedPath)
{
    const bool selects = selectsOnMachine(purpose);
    const bool success = line.contains(kSuccessMarker);
    if (line.contains(QLatin1String("decompart =")) && decompressedOnMachine(purpose)) {
        qInfo() << "# contains the decompart -> res = " << line;
        showDecompression(line, selects, success);
        if (!success)
            return false;
    }
    if (!success) {
        if (selects)
            forgetMachineSelection();
        return false;
    }
    if (!endsThisUpload(line, purpose, expectedPath))
        return false;
    if (purpose == UploadPurpose::LoadAndUpload)
        CNCStateManager::getInstance().setStrSelectFilePath(expectedPath.toUtf8().toStdString());
    return true;
}

void UploadReports::closeDialog()
{
    if (m_pDecompressDialog)
        m_pDecompressDialog->close();
}

void UploadReports::showDecompression(const QString& line, bool selects, bool success)
{
    QProgressDialog& dialog = decompressDialog();
    const QStringList parts = line.split(QLatin1Char('='));
    // Without a block count there is no share to show: a busy bar.
    int percent = -1;
    if (parts.size() >= 2 && m_nTotalFileBlocks > 0) {
        const int block = parts[1].trimmed().section(QLatin1Char(' '), 0, 0).toInt();
        percent = qMin(block * 100 / m_nTotalFileBlocks, 100);
        qInfo() << "# progress = " << percent;
    }
    // The last block's line ends the line's handling, unless it carries
    // the success report too: that is taken after, or the run would wait
    // for a report already given. A line below it means the file is not
    // on the machine yet.
    const bool last = parts.size() < 2 || percent == 100;
    if (!success && !last && selects)
        forgetMachineSelection();
    dialog.show();
    if (percent >= 0) {
        dialog.setRange(0, 100);
        setProgressQuietly(dialog, percent);
    } else if (parts.size() >= 2) {
        dialog.setRange(0, 0);
    }
}

QProgressDialog& UploadReports::decompressDialog()
{
    if (!m_pDecompressDialog) {
        m_pDecompressDialog =
            new QProgressDialog(tr("Decompressing file..."), QString(), 0, 100, m_page);
        m_pDecompressDialog->setObjectName(QStringLiteral("DecompressDialog"));
        m_pDecompressDialog->setWindowTitle(tr("Decompress"));
        m_pDecompressDialog->setWindowModality(Qt::WindowModal);
        m_pDecompressDialog->setAutoClose(false);
        m_pDecompressDialog->setAutoReset(false);
        m_pDecompressDialog->setMinimumDuration(0);
    }
    return *m_pDecompressDialog;
}

bool UploadReports::endsThisUpload(const QString& line, UploadPurpose purpose,
                                   const QString& expectedPath) const
{
    if (purpose == UploadPurpose::Firmware)
        return false;
    // The report of another file is not this upload's end: the run's wait
    // and the selection stay as they are.
    const QString reported = reportedUploadPath(line);
    if (selectsOnMachine(purpose) && !reported.isEmpty() && !expectedPath.isEmpty() &&
        reported != expectedPath) {
        qInfo() << "# upload report of another file:" << reported;
        return false;
    }
    return true;
}
