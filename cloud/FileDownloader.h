#pragma once
// Fetches a file that a web page names into the download folder
// (cloud::downloadFolder()) and reports it once it is whole. Any web page
// can hand the program such a request, so everything in it is outside
// input:
// - only http and https addresses are fetched, and a redirect may lead
//   only to http or https, never from https down to http;
// - a host that is not listed in "Cloud/downloadHosts" (config.ini, empty
//   by default) is fetched only after the user agreed in a question box,
//   and so is each other host a redirect leads to; closing the box is no;
// - the name keeps only its last path component, so the file always lands
//   in the download folder, under a name that is free there;
// - at most maxBytes() (1 GiB) are fetched, announced or received;
// - the bytes go to a work file beside the target, which takes its name
//   only once the whole file has arrived; a failed download leaves no file;
// - the name was free when the download began: a file that appeared under
//   it meanwhile is replaced only when the user agrees, else the download
//   takes the next free name.
//
// One download runs at a time; a request that arrives meanwhile waits for
// the running one (and its question) to end.
//
// User-interface thread only; the network replies arrive through its event
// loop.

#include "cloud/CloudPrompts.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

namespace Utility {
class SafeFileWrite;
}

class FileDownloader : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kDefaultMaxBytes = qint64(1) << 30;

    explicit FileDownloader(QObject* parent = nullptr);
    ~FileDownloader() override;

    // Queues a download of `url` saved under (the last component of)
    // `fileName`; it starts at once when nothing else runs.
    void startDownload(const QString& url, const QString& fileName);

    // A path in `dirPath` that names no existing file: `fileName` itself,
    // else "base(n).suffix" with the first free n from 1.
    static QString getUniqueFilePath(const QString& dirPath, const QString& fileName);
    // The name a download is saved under: the last path component of
    // `fileName` ("/" and "\" both separate), control characters dropped;
    // "downloaded_file" when nothing usable is left.
    static QString localFileName(const QString& fileName);

    // Asks the questions about unlisted hosts and replaced files; without
    // one every question is answered no.
    void setQuestion(CloudPrompts::Question ask);
    qint64 maxBytes() const { return limit; }
    // Tests lower the size limit to reach it with small files.
    void setMaxBytes(qint64 bytes) { limit = bytes; }

    // A download (or its question) is under way.
    bool isBusy() const { return reply != nullptr || asking; }
    int waiting() const { return queue.size(); }

signals:
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished(QString filePath);
    void downloadError(QString errorMessage);

private slots:
    void onReadyRead();
    void onFinished();
    void onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal);

private:
    struct Request
    {
        QString url;
        QString fileName;
    };
    void startNext();
    // False when the request was refused or declined (already reported).
    bool begin(const Request& request);
    // Asks about a host that is not listed; `redirected`: reached through a
    // redirect of the running download.
    bool hostAllowed(const QUrl& url, bool redirected);
    bool replaceAllowed(const QString& path);
    // The question's answer (no without a question); downloads wait
    // meanwhile.
    bool askYes(const QString& text);
    // Names the finished file (see the class comment); false on failure.
    bool commitWithoutReplacing();
    // The end of a whole download: its name, then the report.
    void finishNaming();
    void onRedirected(const QUrl& target);
    // Refuses a download whose announced length is over the limit.
    bool announcedTooLarge();
    // Stops the running download, drops its work file and reports `text`.
    void fail(const QString& text);
    // Stops the running download and drops its work file, reporting nothing.
    void stop();
    void release();

    QNetworkAccessManager* network = nullptr;
    QNetworkReply* reply = nullptr;
    std::unique_ptr<Utility::SafeFileWrite> file;
    QString filePath;
    QUrl currentUrl;
    qint64 received = 0;
    qint64 limit = kDefaultMaxBytes;
    bool asking = false;
    QList<Request> queue;
    CloudPrompts::Question question;
};
