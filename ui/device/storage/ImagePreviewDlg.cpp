/*
 * Fetches a picture, either through the machine connection into a temporary folder or over the
 * network, and shows it scaled in one label. previewRemoteFile starts the download and listens for
 * its end; onTransferFinished then hands the file to loadLocalImage. loadImage and
 * onImageDownloaded do the same for a network address, without a file. Both paths end in
 * showPixmap, or in an error text on the same label. The controller must be set before a machine
 * file is asked for.
 */
#include "ui/device/storage/ImagePreviewDlg.h"

#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

ImagePreviewDlg::ImagePreviewDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint)
{
    setWindowModality(Qt::ApplicationModal);
    resize(800, 600);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    // Made without a parent: the scroll area takes ownership in setWidget.
    m_label = new QLabel(tr("Loading..."));
    m_label->setObjectName(QStringLiteral("imageLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_label);
    layout->addWidget(m_scroll);
    m_network = new QNetworkAccessManager(this);
    // Connected once for the manager, so replies to loadImage end in this slot.
    connect(m_network, &QNetworkAccessManager::finished, this, &ImagePreviewDlg::onImageDownloaded);
}

ImagePreviewDlg::~ImagePreviewDlg()
{
    if (m_transferConnection)
        disconnect(m_transferConnection);
}

QString ImagePreviewDlg::text() const
{
    return m_label->text();
}

QSize ImagePreviewDlg::availableScreenSize() const
{
    // A default QSize is -1 x -1 and so not valid, which marks the size as not set.
    if (m_screenSize.isValid())
        return m_screenSize;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 800);
}

// "/sd/a b.jpg" as the first copy becomes "1_a_b.jpg" in the temporary folder. Leading dots go, so
// ".." ends up empty and is named "image". The counter keeps two machine files of the same name
// apart.
QString ImagePreviewDlg::newCopyPath(const QString& remotePath)
{
    // Only the last part of the machine's name, reduced to plain
    // characters, and numbered: nothing of it can leave the folder.
    QString name = remotePath.section(QLatin1Char('/'), -1);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("image");
    // The folder is joined outside the arg calls, so a "%1" in its path is not taken for a
    // placeholder.
    return m_copies.path() + QStringLiteral("/%1_%2").arg(++m_copyCount).arg(name);
}

bool ImagePreviewDlg::previewRemoteFile(const QString& remotePath)
{
    if (!m_controller) {
        m_label->setText(tr("Machine controller not available"));
        return true;
    }
    m_remotePath = remotePath;
    const QString kept = m_keptCopies.value(remotePath);
    // The copy may have gone from the disk since it was kept; then its entry is dropped below and
    // the file is downloaded anew.
    if (!kept.isEmpty() && QFile::exists(kept)) {
        m_localPath = kept;
        loadLocalImage(kept);
        return true;
    }
    m_keptCopies.remove(remotePath);
    // Not valid when the temporary folder could not be created, so there is nowhere to download
    // to.
    if (!m_copies.isValid()) {
        m_label->setText(tr("Failed to start download"));
        return true;
    }
    m_localPath = newCopyPath(remotePath);
    m_label->setText(tr("Downloading..."));
    ConnectionManager* connection = m_controller->connectionManager();
    if (!connection || !connection->downloadFile(remotePath, m_localPath, QString())) {
        m_label->setText(tr("Failed to start download"));
        return true;
    }
    // At most one connection is held; a second one would run the slot twice for one finished
    // download.
    if (m_transferConnection)
        disconnect(m_transferConnection);
    // The signal carries no file name, so the dialog listens only after its request was accepted,
    // and stops at the first download that ends.
    m_transferConnection = connect(m_controller, &MachineController::sigTransferFinished, this,
                                   &ImagePreviewDlg::onTransferFinished);
    return false;
}

void ImagePreviewDlg::onTransferFinished(const TransState& transState, const QString& message,
                                         const bool& isUpload)
{
    // The end of an upload is not the awaited answer; the connection stays for the download.
    if (isUpload)
        return;
    disconnect(m_transferConnection);
    m_transferConnection = QMetaObject::Connection();
    // DownloadSameMD5 counts as success too, but in both cases the file must really be there.
    if (transState == DownloadSuccess || transState == DownloadSameMD5) {
        if (QFile::exists(m_localPath))
            loadLocalImage(m_localPath);
        else
            m_label->setText(tr("Download completed but file not found"));
    } else if (transState == DownloadCanceledByUser) {
        m_label->setText(tr("Download cancelled"));
    } else {
        m_label->setText(tr("Download failed: %1").arg(message));
    }
    // previewRemoteFile returned false, so its caller left the dialog hidden; it appears now, with
    // the picture or with the error text.
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

// Fits the picture into 60 % of the screen's width and `heightShare` of its height, never
// enlarging it. On 1920 x 1080 with 0.6 the box is 1152 x 648: a 4000 x 3000 picture becomes 864 x
// 648 and the dialog 884 x 668. A 200 x 100 picture keeps its size in a dialog of 400 x 300.
void ImagePreviewDlg::showPixmap(const QPixmap& source, double heightShare)
{
    const QSize screen = availableScreenSize();
    const QSize box(int(screen.width() * 0.6), int(screen.height() * heightShare));
    QPixmap pixmap = source;
    if (pixmap.width() > box.width() || pixmap.height() > box.height())
        pixmap = pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_label->setPixmap(pixmap);
    resize(qMax(pixmap.width(), 380) + 20, qMax(pixmap.height(), 280) + 20);
}

void ImagePreviewDlg::loadLocalImage(const QString& path)
{
    // True only for files directly in the dialog's own folder; a file from anywhere else is shown
    // but never removed.
    const bool ours =
        QFileInfo(path).absolutePath() == QFileInfo(m_copies.path()).absoluteFilePath();
    QPixmap pixmap;
    if (!pixmap.load(path)) {
        m_label->setText(tr("Failed to load image"));
        // Kept, and shown again by the next preview of the same file.
        if (ours && !m_remotePath.isEmpty())
            m_keptCopies.insert(m_remotePath, path);
        return;
    }
    showPixmap(pixmap, 0.6);
    if (ours) {
        // The pixmap is in memory by now, so the file is no longer needed.
        QFile::remove(path);
        // Searches the hash by value, since `path` may belong to an earlier failed load; a copy
        // that was never kept has no entry to remove.
        m_keptCopies.remove(m_keptCopies.key(path));
    }
}

void ImagePreviewDlg::loadImage(const QString& url)
{
    m_label->setText(tr("Loading..."));
    // Returns at once; the picture or the error text follows in onImageDownloaded.
    m_network->get(QNetworkRequest(QUrl(url)));
}

void ImagePreviewDlg::onImageDownloaded(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Image download failed:" << reply->errorString();
        m_label->setText(tr("Failed to download image: %1").arg(reply->errorString()));
    } else {
        QPixmap pixmap;
        // Without a format given, Qt detects it from the data, not from the address.
        if (!pixmap.loadFromData(reply->readAll()))
            m_label->setText(tr("Failed to decode image"));
        else
            showPixmap(pixmap, 0.8);
    }
    // The manager leaves finished replies to their receiver. The deletion is deferred because this
    // slot runs inside a signal about that reply.
    reply->deleteLater();
}
