// MD5 of a local file, read a MiB at a time so that hashing a large file
// offers the processor to the other threads and notices a cancellation.
#include "machine/transfer/FileTransferManager.h"

#include <QCryptographicHash>
#include <QFile>

#include <functional>
#include <stdexcept>

namespace {

constexpr qint64 kPieceBytes = 1 << 20;

QString md5OfFile(const QString& filePath, const std::function<bool()>& cancelled)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("无法打开文件计算MD5: " + filePath.toUtf8().toStdString());
    QCryptographicHash hash(QCryptographicHash::Md5);
    QByteArray piece(int(kPieceBytes), Qt::Uninitialized);
    qint64 total = 0;
    while (!file.atEnd()) {
        if (cancelled && cancelled()) {
            file.close();
            throw std::runtime_error("MD5计算被取消");
        }
        const qint64 count = file.read(piece.data(), kPieceBytes);
        if (count < 0)
            throw std::runtime_error("Failed to read the file for its MD5: " +
                                     filePath.toUtf8().toStdString());
        if (count == 0)
            break;
        hash.addData(piece.constData(), int(count));
        total += count;
        // Offered, not imposed: a pause of a millisecond a MiB idled the
        // hash a third of its time on a large file while nothing waited.
        if ((total & (kPieceBytes - 1)) == 0)
            QThread::yieldCurrentThread();
    }
    file.close();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QString FileTransferManager::calculateFileMD5(const QString& filePath)
{
    return md5OfFile(filePath, [this] { return m_cancelRequested.load(); });
}

QString FileTransferManager::generateLoclaFileMD5(const QString& filePath)
{
    return md5OfFile(filePath, {});
}
