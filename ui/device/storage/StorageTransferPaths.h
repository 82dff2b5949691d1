#pragma once
// The local paths of the machine file transfer under way, kept between the
// Device page's request and the machine's answer: where the next download
// is offered to be saved, the local file an upload sends, and where a
// compressed upload's plain copy lies.

#include <QString>

class StorageTransferPaths
{
public:
    QString lastDownloadFilePath() const { return m_lastDownload; }
    // The first download is offered at `path`; each later one in the folder
    // the one before was offered in, under its own name.
    void setLastDownloadFilePath(const QString& path);
    QString localSourceFilePath() const { return m_localSource; }
    void setLocalSourceFilePath(const QString& path) { m_localSource = path; }
    QString localDecompressPath() const { return m_localDecompress; }
    void setLocalDecompressPath(const QString& path) { m_localDecompress = path; }

private:
    QString m_lastDownload;
    QString m_localSource;
    QString m_localDecompress;
};
