/*
 * Takes requests through a first-in, first-out queue and runs each as one network reply that fills
 * one work file. startDownload() queues, startNext() hands requests to begin() until one gets
 * going, and the reply's signals then write the bytes, check redirects and lead to finishNaming()
 * or fail(), which both go on to the next request. The reply, file, filePath, currentUrl and
 * received members describe the single running download. A set reply or the asking flag makes
 * isBusy() true, so requests that arrive while a question is open only queue up.
 */
#include "cloud/FileDownloader.h"

#include "base/AppSettings.h"
#include "cloud/DownloadFolder.h"
#include "geometry/SafeFileWrite.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

constexpr int kMaxRedirects = 10;
// A server that sends nothing for this long ends the download, so a stalled
// one cannot hold back the requests waiting behind it.
constexpr int kTransferTimeoutMs = 60000;

bool isWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// The address without what may carry a credential (user info, query), for
// the log.
QString forLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

QStringList listedHosts()
{
    const QVariant value = AppSettings::openConfig()->value(QStringLiteral("Cloud/downloadHosts"));
    QStringList hosts = value.toStringList();
    // One text such as "a.org, B.org" arrives as a list of one entry and is split here; trimming
    // and lower case then give "a.org" and "b.org", the form hostAllowed() compares with.
    if (hosts.size() == 1)
        hosts = hosts.first().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& host : hosts)
        host = host.trimmed().toLower();
    // Blank entries, as "a.org, ,b.org" leaves behind, are no hosts.
    hosts.removeAll(QString());
    return hosts;
}

} // namespace

FileDownloader::FileDownloader(QObject* parent)
    : QObject(parent), network(new QNetworkAccessManager(this))
{
}

FileDownloader::~FileDownloader()
{
    if (reply) {
        // abort() emits finished() at once, so the reply is disconnected first; otherwise
        // onFinished() would report an error and start the next request from within the
        // destructor.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
    file.reset(); // drops an unfinished work file
}

void FileDownloader::setQuestion(CloudPrompts::Question ask)
{
    question = std::move(ask);
}

bool FileDownloader::askYes(const QString& text)
{
    if (!question)
        return false;
    // The question may run its own event loop. The flag keeps isBusy() true meanwhile, so a
    // startDownload() arriving then does not start a second download.
    asking = true;
    const bool yes = question(tr("Download"), text);
    asking = false;
    return yes;
}

QString FileDownloader::localFileName(const QString& fileName)
{
    QString name = fileName;
    // Without a separator both searches give -1 and the whole name stays; "a/b\c.stl" gives
    // "c.stl".
    const int cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(cut + 1);
    // Control characters go before the test for "." and "..", so a name that turns into one of
    // these only by the removal is caught too.
    name.remove(QRegularExpression(QStringLiteral("[\\x{0000}-\\x{001F}\\x{007F}]")));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("downloaded_file");
    return name;
}

QString FileDownloader::getUniqueFilePath(const QString& dirPath, const QString& fileName)
{
    const QString first = dirPath + QLatin1Char('/') + fileName;
    // exists() follows links and is false for a link whose target is missing; the isSymLink() test
    // counts such a name as taken as well.
    if (!QFileInfo::exists(first) && !QFileInfo(first).isSymLink())
        return first;
    // Only the last dot splits the name: a taken "part.tar.gz" becomes "part.tar(1).gz", and
    // "README" becomes "README(1)".
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? fileName : fileName.left(dot);
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot + 1);
    for (int n = 1;; ++n) {
        QString candidate = dirPath + QLatin1Char('/') + base + QLatin1Char('(') +
                            QString::number(n) + QLatin1Char(')');
        if (!suffix.isEmpty())
            candidate += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

void FileDownloader::startDownload(const QString& url, const QString& fileName)
{
    queue.append(Request{url, fileName});
    if (!isBusy())
        startNext();
}

void FileDownloader::startNext()
{
    // Refused and declined requests are passed over until one starts. isBusy() is tested in each
    // round because a slot of downloadError() may itself have started a download.
    while (!isBusy() && !queue.isEmpty())
        if (begin(queue.takeFirst()))
            return;
}

bool FileDownloader::hostAllowed(const QUrl& url, bool redirected)
{
    const QString host = url.host().toLower();
    // The whole host name must match: listing "a.org" does not cover "files.a.org".
    if (listedHosts().contains(host))
        return true;
    const QString text = redirected ? tr("The server sends the download of \"%1\" on to %2.\n"
                                         "Download the file from this address?")
                                    : tr("A web page asks to download \"%1\" from %2 and open it.\n"
                                         "Download the file from this address?");
    // Both values go in with one arg() call, so a "%2" inside the file name stays as it is instead
    // of being replaced by the host.
    return askYes(text.arg(url.fileName(), host));
}

bool FileDownloader::replaceAllowed(const QString& path)
{
    return askYes(
        tr("A file named \"%1\" appeared in %2 while it was being downloaded.\n"
           "Replace that file with the download? No keeps it and saves the download under "
           "another name.")
            .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(QFileInfo(path).path())));
}

bool FileDownloader::commitWithoutReplacing()
{
    // The name was free when the download began; a file that took it since
    // is the user's (or another program's) and is replaced only on a yes.
    const QString folder = QFileInfo(filePath).path();
    const QString name = QFileInfo(filePath).fileName();
    QString path = filePath;
    // A further round is needed only when another file took the name between the search for a free
    // one and the commit; the bound keeps this from going on forever.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (file->commitAsNew(QFile::encodeName(path).toStdString())) {
            filePath = path;
            return true;
        }
        // Only a taken name is worth another try; any other error ends the attempt, and
        // finishNaming() reports it.
        if (file->errorNumber() != EEXIST)
            return false;
        // Just the first clash is put to the user. On yes, commit() replaces the file and filePath
        // stays right; on no, "part.stl" is left alone and the download tries "part(1).stl", with
        // no question about later clashes.
        if (attempt == 0 && replaceAllowed(path))
            return file->commit();
        path = getUniqueFilePath(folder, name);
    }
    return false;
}

bool FileDownloader::begin(const Request& request)
{
    const QUrl url(request.url, QUrl::TolerantMode);
    if (!url.isValid()) {
        emit downloadError(tr("Invalid URL address"));
        return false;
    }
    if (!isWebScheme(url) || url.host().isEmpty()) {
        emit downloadError(tr("Download Error: ") +
                           tr("only http and https addresses can be downloaded"));
        return false;
    }
    // The question comes before any file or connection is made. A declined request leaves a log
    // line but emits no signal.
    if (!hostAllowed(url, false)) {
        qDebug() << "download declined:" << forLog(url);
        return false;
    }

    const QString folder = cloud::downloadFolder();
    const QString path = getUniqueFilePath(folder, localFileName(request.fileName));
    auto target = std::make_unique<Utility::SafeFileWrite>(QFile::encodeName(path).toStdString());
    if (!QDir().mkpath(folder) || !target->open()) {
        emit downloadError(tr("Unable to create local file: ") + path);
        return false;
    }
    // The members change only once the work file is open, so a request refused above leaves no
    // state behind.
    file = std::move(target);
    filePath = path;
    currentUrl = url;
    received = 0;

    QNetworkRequest networkRequest(url);
    // With this policy Qt holds each redirect until redirectAllowed() is emitted, which gives
    // onRedirected() its say.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::UserVerifiedRedirectPolicy);
    networkRequest.setMaximumRedirectsAllowed(kMaxRedirects);
    networkRequest.setTransferTimeout(kTransferTimeoutMs);
    reply = network->get(networkRequest);
    connect(reply, &QNetworkReply::readyRead, this, &FileDownloader::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &FileDownloader::onFinished);
    connect(reply, &QNetworkReply::downloadProgress, this, &FileDownloader::onDownloadProgress);
    connect(reply, &QNetworkReply::redirected, this, &FileDownloader::onRedirected);
    // Headers alone can end the download here, before any body is read.
    connect(reply, &QNetworkReply::metaDataChanged, this, &FileDownloader::announcedTooLarge);
    qDebug() << "开始下载:" << forLog(url) << "保存到:" << path;
    return true;
}

void FileDownloader::onRedirected(const QUrl& target)
{
    if (!reply)
        return;
    // currentUrl moves along with each accepted redirect, so the comparison is with the previous
    // hop: https to http is refused even on the same host, http to https is not.
    const bool downgrade = currentUrl.scheme().toLower() == QLatin1String("https") &&
                           target.scheme().toLower() != QLatin1String("https");
    if (!isWebScheme(target) || target.host().isEmpty() || downgrade) {
        fail(tr("Download Error: ") +
             tr("the server redirected to an address that is not allowed: %1").arg(forLog(target)));
        return;
    }
    if (target.host().compare(currentUrl.host(), Qt::CaseInsensitive) == 0) {
        currentUrl = target;
        emit reply->redirectAllowed();
        return;
    }
    // Another host is asked about as the first one was (unless listed);
    // the reply waits for the answer. The question opens after this signal
    // has returned, not inside the reply's own signal.
    asking = true;
    // The reply can fail, time out or be deleted before the queued call runs; the guarded pointer
    // and the comparison with the reply member detect that.
    const QPointer<QNetworkReply> waiting = reply;
    QMetaObject::invokeMethod(
        this,
        [this, waiting, target] {
            asking = false;
            // The order matters: the user is not asked about a download that has already ended.
            const bool allowed = waiting && reply == waiting && hostAllowed(target, true);
            // Tested again, since the download may have ended while the question was open.
            if (waiting && reply == waiting) {
                if (allowed) {
                    currentUrl = target;
                    emit reply->redirectAllowed();
                    return;
                }
                qDebug() << "download declined at a redirect:" << forLog(target);
                stop();
            }
            // Reached after a decline, and also when the download failed during the wait: fail()
            // could not start the next request then, because asking was still set.
            startNext();
        },
        Qt::QueuedConnection);
}

void FileDownloader::onReadyRead()
{
    if (!reply || !file)
        return;
    if (announcedTooLarge())
        return;
    const QByteArray bytes = reply->readAll();
    received += bytes.size();
    // Counted before writing, so the excess never reaches the work file. With a limit of 10,
    // pieces of 6 and 4 bytes pass, while 6 and 5 make 11 and fail.
    if (received > limit) {
        fail(tr("Download Error: ") + tr("the file is larger than %1 bytes").arg(limit));
        return;
    }
    if (!file->write(bytes.constData(), std::size_t(bytes.size())))
        fail(tr("Download Error: ") + QString::fromStdString(file->errorText()));
}

bool FileDownloader::announcedTooLarge()
{
    if (!reply)
        return false;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    // A reply without an announced length passes here and is held to the limit by the count in
    // onReadyRead().
    if (!announced.isValid() || announced.toLongLong() <= limit)
        return false;
    fail(tr("Download Error: ") + tr("the file is larger than %1 bytes").arg(limit));
    return true;
}

void FileDownloader::onDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    emit downloadProgress(bytesReceived, bytesTotal);
    // Qt gives -1 for an unknown total, which does not trip this test.
    if (reply && bytesTotal > limit)
        fail(tr("Download Error: ") + tr("the file is larger than %1 bytes").arg(limit));
}

void FileDownloader::onFinished()
{
    if (!reply)
        return;
    // A transfer timeout ends here too, as Qt aborts the reply with an error.
    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("Download Error: ") + reply->errorString());
        return;
    }
    onReadyRead(); // whatever arrived with the end
    if (!reply)
        return;
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() != received) {
        fail(tr("Download Error: ") + tr("the connection ended before the whole file arrived"));
        return;
    }
    // Naming may ask the user: after the reply's signal has returned.
    asking = true;
    QMetaObject::invokeMethod(this, &FileDownloader::finishNaming, Qt::QueuedConnection);
}

void FileDownloader::finishNaming()
{
    asking = false;
    if (!reply || !file) {
        startNext();
        return;
    }
    if (!commitWithoutReplacing()) {
        // The error text is read before fail() runs, because fail() destroys the file object.
        fail(tr("Download Error: ") + QString::fromStdString(file->errorText()));
        return;
    }
    // release() clears filePath, so the path is copied first. Releasing before the signal lets a
    // slot call startDownload() and have it start at once.
    const QString path = filePath;
    release();
    qDebug() << "下载成功:" << path;
    emit downloadFinished(path);
    startNext();
}

void FileDownloader::fail(const QString& text)
{
    stop();
    qDebug() << "download failed:" << forLog(currentUrl); // the text may quote the query
    emit downloadError(text);
    startNext();
}

void FileDownloader::stop()
{
    if (reply) {
        // Disconnected first for the same reason as in the destructor: the finished() that abort()
        // emits would lead back into fail().
        reply->disconnect(this);
        reply->abort();
    }
    if (file)
        file->discard();
    release();
}

// Also ends a successful download, so it neither aborts nor discards. currentUrl is kept, since
// fail() still logs it after stop().
void FileDownloader::release()
{
    if (reply)
        reply->deleteLater();
    reply = nullptr;
    file.reset();
    filePath.clear();
    received = 0;
}
