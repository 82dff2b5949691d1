// The firmware page's exchange with the firmware-update service: choosing
// the address by a probe, the check request and its answer, the download
// with its MD5 check, and the local-file alternative.

#include "ui/device/connection/ControlFirmwareUpdate.h"

#include "app/shell/UpdateCodec.h"
#include "app/shell/UpdateManager.h"
#include "base/AppSettings.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/connection/ControlUpdateLogDlg.h"
#include "ui/device/connection/LoadingSpinner.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <stdexcept>

namespace {

// Prefix of an answer that sendGetRequestValue gives up on after its time limit. The text is
// translated, so it can differ by language; pingResult passes this same function's result to
// probeAccepted rather than a literal, and both sides have to keep doing so for a failure to be
// recognised.
QString timeOutMarker()
{
    return ControlFirmwareUpdate::tr("time_out:");
}

// Prefix of an answer that failed or was too large. Like the time-out prefix, it travels inside
// the returned text, because sendGetRequestValue has no separate error result.
QString replyErrorMarker()
{
    return ControlFirmwareUpdate::tr("reply_error:");
}

// Aborts a reply whose announced or received size passes `limit`; `refused`
// is set first so that the finish can tell the abort from other errors.
void limitReply(QNetworkReply* reply, qint64 limit, bool* refused)
{
    // `refused` is written through a pointer, so the flag must stay valid for as long as the reply
    // can report progress. The reply is also the receiver, which ends the connection together with
    // it.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, limit, refused](qint64 received, qint64 total) {
                         // A size equal to the limit still passes. When the size is not announced,
                         // `total` is -1 and cannot trip the test, so the bytes received so far
                         // decide.
                         if (received > limit || total > limit) {
                             *refused = true;
                             reply->abort();
                         }
                     });
}

} // namespace

// Gathers what buildCheckRequest needs from the members as they stand at the call. updatePost
// therefore has to refresh model, serial number and system time first; otherwise the request would
// carry those of an earlier check.
firmware_exchange::MachineFacts ControlFirmwareUpdate::currentFacts()
{
    firmware_exchange::MachineFacts facts;
    facts.model = m_model;
    facts.controllerVersion = m_ctlVersionOld;
    facts.firmwareVersion = m_fwVersionOld;
    facts.factoryCode = m_factoryCode;
    facts.probeAddress = m_probeAddress;
    facts.osVersion = __getOsVersion();
    facts.wifiLink = connectionKind == CONN_WIFI;
    facts.machineType = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    facts.serialNumber = serialNumber;
    facts.systemTime = systemTime;
    return facts;
}

QString ControlFirmwareUpdate::__getOsVersion() const
{
    return UpdateManager::getOsVersion();
}

// Turns "aB3" into "Ab3". Only ASCII letters change; digits, signs and bytes of multi-byte
// characters pass through, and a second call restores the input.
QByteArray ControlFirmwareUpdate::__swapCase(const QByteArray& data)
{
    QByteArray out = data;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// Qt's default decoding skips characters outside the Base64 alphabet, so malformed text gives
// shorter or odd bytes rather than an error.
QByteArray ControlFirmwareUpdate::__base64Decode(const QString& text)
{
    return QByteArray::fromBase64(text.toUtf8());
}

// Gives a null document when decoding fails. Such a document is neither object nor array, so the
// isObject() test in sltUpdatesPostFinished turns away a failed decode and an array answer alike.
QJsonDocument ControlFirmwareUpdate::__decodeAndParseData(const QByteArray& data) const
{
    bool ok = false;
    const QJsonValue value = UpdateCodec::decodeServerValue(QString::fromLatin1(data), &ok);
    if (!ok) {
        qDebug() << "JSON parse error:"
                 << "the answer is no JSON object or array";
        return {};
    }
    return value.isObject() ? QJsonDocument(value.toObject()) : QJsonDocument(value.toArray());
}

// Gives 32 lower-case hex digits. __processCacheData compares them as text with the service's
// value, so the letter case counts.
QString ControlFirmwareUpdate::generateByteArrayMD5(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// Hashes in pieces of 1 MiB, so memory use does not grow with the file. An empty file skips the
// loop and gives the MD5 of no data.
QString ControlFirmwareUpdate::generateLoclaFileMD5(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            (QStringLiteral("无法打开文件计算MD5: ") + path).toUtf8().toStdString());
    constexpr qint64 chunk = 1048576;
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    while (!file.atEnd()) {
        // A failed read returns nothing while atEnd() may stay false; the test for an empty part
        // keeps that from looping for good.
        const QByteArray part = file.read(chunk);
        if (part.isEmpty())
            break;
        hash.addData(part);
        total += part.size();
        // Pauses whenever the running total is a whole number of chunks. With full reads, a file
        // of 2.5 MiB pauses at 1 and 2 MiB but not after the last half. The sleep blocks the
        // calling thread.
        if (total % chunk == 0)
            QThread::msleep(1); // lets a reader of the same disk in between
    }
    return QString::fromLatin1(hash.result().toHex());
}

QNetworkProxy ControlFirmwareUpdate::__getProxyFromEnv() const
{
    // The variable lookup is handed in as a function, so the rule itself does not read the
    // environment.
    const QNetworkProxy proxy =
        firmware_exchange::proxyFromEnvironment([](const char* name) { return qgetenv(name); });
    if (proxy.type() == QNetworkProxy::HttpProxy)
        qDebug() << "Using proxy:" << proxy.hostName() << proxy.port();
    return proxy;
}

// Reads the environment anew at each check and each download. If it names no HTTP proxy, the
// manager keeps the setting it already has.
void ControlFirmwareUpdate::applyProxy()
{
    const QNetworkProxy proxy = __getProxyFromEnv();
    if (proxy.type() == QNetworkProxy::HttpProxy)
        network->setProxy(proxy);
}

// Waits for a GET in a nested event loop and returns the body, or a marker followed by the reason.
// Clicks and timers are still handled during the wait, so callers must expect to be re-entered;
// updatePost guards against that with `probing`.
QString ControlFirmwareUpdate::sendGetRequestValue(const QUrl& url, int timeoutMs)
{
    QNetworkAccessManager access;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = access.get(request);
    bool oversized = false;
    limitReply(reply, firmware_exchange::kMaxAnswerBytes, &oversized);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // If the reply had already finished, its signal would be past and the loop would sit until the
    // timer ran out.
    if (!reply->isFinished())
        loop.exec();

    QString result;
    // The cause is tested in this order because abort() also leaves an error on the reply: an
    // oversized answer has to be recognised before the general error test, or it would be reported
    // as a cancelled operation.
    if (!reply->isFinished()) {
        qWarning() << "reply time out";
        // abort() emits finished at once; the loop has already ended, so its connection is cut
        // first.
        disconnect(reply, nullptr, &loop, nullptr);
        reply->abort();
        result = timeOutMarker() + tr("reply time out");
    } else if (oversized) {
        qDebug() << "reply_error:"
                 << "answer larger than 1 MiB";
        // The text names 1 MiB, while the limit itself is kMaxAnswerBytes; a change to one needs
        // the other.
        result = replyErrorMarker() + tr("answer larger than 1 MiB");
    } else if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "reply_error:" << reply->errorString();
        result = replyErrorMarker() + reply->errorString();
    } else {
        QByteArray body = reply->readAll();
        // The text ends at the first NUL byte: "ok", NUL, "xyz" is read as "ok".
        const int nul = body.indexOf('\0');
        if (nul >= 0)
            body.truncate(nul);
        result = QString::fromUtf8(body);
        qInfo() << "reply->readAll():" << result;
    }
    reply->deleteLater();
    return result;
}

// Appends "ping" directly, so a configured address has to end in "/": one ending in "/api" would
// be probed as "/apiping". updatePost appends its own path in the same way.
bool ControlFirmwareUpdate::pingResult(const QString& url)
{
    const QUrl address(url + QStringLiteral("ping"));
    if (!firmware_exchange::isAllowedAddress(address, firmware_exchange::httpAllowedBySettings())) {
        // An empty entry is just an unset setting and is passed over without a log line; an
        // address that is set but refused is logged.
        if (!url.isEmpty())
            qWarning() << "Firmware service address refused (https required):" << url;
        return false;
    }
    const QString body = sendGetRequestValue(address, timing.probeTimeoutMs);
    return firmware_exchange::probeAccepted(body, timeOutMarker(), replyErrorMarker());
}

// Tries the addresses in list order and stops at the first that answers acceptably, so order is
// preference. Each silent address costs a full probe time-out: with the default 5000 ms, three of
// them take about 15 s. If none answers, `chosen` stays empty, which updatePost takes as failure.
void ControlFirmwareUpdate::updateUrl()
{
    chosen.clear();
    for (const QString& address : addresses) {
        if (pingResult(address)) {
            chosen = address;
            return;
        }
    }
}

// Starts a check: finds an address, refreshes the machine's facts, posts the request and leaves
// the answer to sltUpdatesPostFinished. Every early return after __startLoading has to call
// __stopLoading itself, since no reply will come to do it.
void ControlFirmwareUpdate::updatePost()
{
    // The probes run nested event loops, so a second click can arrive here before the first call
    // has returned. It is refused before the spinner is touched, which still belongs to the first
    // call.
    if (probing) {
        qWarning() << "A firmware check is already waiting for the service; this one is refused.";
        return;
    }
    __startLoading();
    // Nothing to ask: said plainly on the page and in the log, and no
    // address is made up.
    noServer = firmware_exchange::noServiceAddress(addresses);
    if (noServer) {
        qInfo() << "Unable to connect to the server. No firmware update server is set: "
                   "\"ServerUrl/url\" to \"ServerUrl/url4\" of setting.ini are empty.";
        // A version found by an earlier check stays on the page; the notice fills the label only
        // when there is none.
        if (m_fwVersionNew.isEmpty())
            latestVersionData->setText(noServerText());
        __stopLoading();
        return;
    }
    probing = true;
    updateUrl();
    probing = false;
    if (chosen.isEmpty()) {
        qDebug() << "Unable to connect to the server. The request for firmware update "
                    "information failed!";
        __stopLoading();
        return;
    }
    // From here on `chosen`, and so chosenAddress(), holds the full request address and no longer
    // the configured one. The next updateUrl() clears it.
    chosen += QStringLiteral("BrenwickAccess");
    qDebug() << "# strUrl = " << chosen;
    qDebug() << "send post request";

    // Cleared only once a service has answered the probe, so a failed probe leaves the last known
    // version in place.
    m_fwVersionNew.clear();
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    m_model = QString::fromStdString(status.info.modelName);
    const int type = status.info.modelCode;
    if (type == MachineTypeOrvik || type == MachineTypeOrvikPro) {
        serialNumber = CNCStateManager::getInstance().getMachingSN();
        systemTime = CNCStateManager::getInstance().getSystime();
    } else {
        // Cleared so that values read from a machine of one of the two types above are not sent
        // with the facts of another machine.
        serialNumber.clear();
        systemTime.clear();
    }
    const QJsonObject record = firmware_exchange::buildCheckRequest(currentFacts());
    qDebug() << "POST dataObj : " << record;

    // The encoded record travels in the query; the body of the POST is empty.
    QUrl url(chosen);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("AccessLog"),
                       UpdateCodec::encodeClientValue(QString::fromUtf8(
                           QJsonDocument(record).toJson(QJsonDocument::Compact))));
    url.setQuery(query);
    qDebug() << "Post request URL:" << url.toString();
    applyProxy();

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // An older check gives way to this one. Its link to this page is cut before abort(), because
    // abort() emits finished and would otherwise run sltUpdatesPostFinished for it and stop the
    // new check's spinner.
    if (checkReply) {
        checkReply->disconnect(this);
        checkReply->abort();
        checkReply->deleteLater();
    }
    // Both flags are members shared by successive checks, so they are reset after the old reply is
    // gone and before the new one can set them.
    checkTimedOut = false;
    checkOversized = false;
    QNetworkReply* reply = network->post(request, QByteArray());
    checkReply = reply;
    limitReply(reply, firmware_exchange::kMaxAnswerBytes, &checkOversized);
    // Without a limit a service that never answers would keep the check
    // (and its spinner) running for good.
    auto* limit = new QTimer(reply);
    limit->setSingleShot(true);
    // The timer is a child of the reply and goes with it, so the captured pointer is valid
    // whenever this runs. A finished reply may still be waiting for its deletion, hence the first
    // test.
    connect(limit, &QTimer::timeout, this, [this, reply] {
        if (reply->isFinished())
            return;
        qWarning() << "reply time out";
        // Set before abort(), which calls sltUpdatesPostFinished before returning; that slot reads
        // the flag.
        checkTimedOut = true;
        reply->abort();
    });
    limit->start(timing.checkTimeoutMs);
    connect(reply, &QNetworkReply::finished, this, &ControlFirmwareUpdate::sltUpdatesPostFinished);
}

// Takes the check's answer. On any failure it logs and returns without a message box, leaving the
// buttons as they are. It finds its reply through sender(), so a direct call only stops the
// spinner.
void ControlFirmwareUpdate::sltUpdatesPostFinished()
{
    __stopLoading();
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (reply == checkReply)
        checkReply = nullptr;
    reply->deleteLater();
    // Tested before error(), because a time-out and an oversized answer both end in abort() and
    // would otherwise be logged as a plain cancelled request.
    if (checkTimedOut) {
        qDebug() << "Update check error:" << tr("reply time out");
        return;
    }
    if (checkOversized) {
        qWarning() << "Update check error:"
                   << "answer larger than 1 MiB refused";
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        qDebug() << "Update check error:" << reply->errorString();
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        qDebug() << "Request succeeded but returned a different status:" << status;
        return;
    }
    const QJsonDocument document = __decodeAndParseData(reply->readAll());
    if (!document.isObject())
        return;
    logDialog->clear();
    m_jsonUpdateFormateInfo = document.object();
    // The answer is keyed by model name, using the m_model that updatePost read from the machine.
    // No entry for it gives an empty list, and the version cleared by updatePost stays empty.
    const QJsonArray releases = m_jsonUpdateFormateInfo.value(m_model).toArray();
    if (releases.isEmpty())
        return;
    // The first entry counts as the latest; the list is not sorted here, so the service's order
    // decides.
    const QJsonObject latest = releases.first().toObject();
    // Going through QVariant lets a number be read as text too, 3 as "3"; a field that is absent
    // gives an empty string.
    const auto field = [&latest](const char* name) {
        return latest.value(QString::fromLatin1(name)).toVariant().toString();
    };
    const QString published = field(UITEM_Publish_Datetime);
    const QString note = field(UITEM_ReleaseNote);
    const QString type = field(UITEM_Type);
    const QString address = field("URL");
    const QString version = field(UITEM_Version);
    qDebug() << "Publish_Datetime:" << published;
    qDebug() << "Type:" << type;
    qDebug() << "Version:" << version;

    latestVersionData->setText(version);
    // Digest and address are kept from the same entry for a later sltUpdateUrlClicked; they have
    // to change together, or a good download would fail its comparison.
    expectedMd5 = field("MD5");
    logDialog->clear();
    logDialog->setPlainTextEditText(note);
    downloadAddress = address;
    m_fwVersionNew = version;
    // Compares text and does not rank versions: "1.2" and "1.2.0" count as different.
    const bool need = m_fwVersionOld != m_fwVersionNew;
    emit sigControlFirmware_isNeedUpdate(need);
    logDialog->setBtnUrlUpdateEnabled(need);
    btnMainURLUpdate->setEnabled(need);
    btnUpdateNotes->setEnabled(true);
}

// May be called when no dialog is open, so each exit of the download can call it, and
// onDownloadReadyRead does so for every part.
void ControlFirmwareUpdate::closePreparing()
{
    if (preparing) {
        preparing->close();
        preparing->deleteLater();
        preparing = nullptr;
    }
}

void ControlFirmwareUpdate::dropDownload()
{
    if (downloadReply) {
        QNetworkReply* old = downloadReply;
        // Cleared before abort(), so that a download slot reached from it would find no reply and
        // return.
        downloadReply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
    }
    if (downloadFile) {
        // Ends the temporary file without renaming it; "firmware.bin" is not created.
        downloadFile->cancelWriting();
        downloadFile.reset();
    }
}

// Checks the address kept from the last answer, opens the target and starts the download. The rest
// happens in the onDownload slots. Each refusal closes the "Preparing" dialog before its message,
// so the two do not stack.
void ControlFirmwareUpdate::sltUpdateUrlClicked()
{
    closePreparing();
    preparing = new QProgressDialog(tr("Preparing for download..."), QString(), 0, 0, this);
    preparing->setCancelButton(nullptr);
    preparing->setWindowModality(Qt::WindowModal);
    preparing->setMinimumDuration(0);
    preparing->setWindowTitle(tr("Firmware Upgrade"));
    preparing->setWindowFlags(preparing->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    preparing->setMinimumWidth(320);
    preparing->show();

    if (downloadAddress.isEmpty()) {
        closePreparing();
        MyMessageBox::information(this, tr("Tips"), tr("The URL is Null!"), QMessageBox::Ok);
        return;
    }
    const QUrl address(downloadAddress);
    if (!address.isValid()) {
        closePreparing();
        MyMessageBox::information(this, tr("Tips"), tr("Invalid URL:") + downloadAddress,
                                  QMessageBox::Ok);
        return;
    }
    if (!firmware_exchange::isAllowedAddress(address, firmware_exchange::httpAllowedBySettings())) {
        qWarning() << "Firmware address refused (https required):" << downloadAddress;
        closePreparing();
        MyMessageBox::information(this, tr("Tips"), tr("Invalid URL:") + downloadAddress,
                                  QMessageBox::Ok);
        return;
    }

    // A download still running would otherwise write into the new file.
    dropDownload();
    downloadBuffer.clear();
    downloadRefusal.clear();
    const QString folder = AppSettings::appDataDir();
    QDir().mkpath(folder);
    m_savePath = folder + QStringLiteral("/firmware.bin");
    qDebug() << "# m_savePath : " << m_savePath;
    // An older "firmware.bin" is not left looking like this download's result.
    if (QFile::exists(m_savePath))
        QFile::remove(m_savePath);
    // QSaveFile writes to a temporary file and gives it the final name only in commit(), so an
    // interrupted download does not leave a partial "firmware.bin".
    downloadFile = std::make_unique<QSaveFile>(m_savePath);
    if (!downloadFile->open(QIODevice::WriteOnly)) {
        closePreparing();
        // The text is copied first, since reset() destroys the object that holds it.
        const QString error = downloadFile->errorString();
        downloadFile.reset();
        MyMessageBox::information(this, tr("Tips"), tr("Could not open file for writing: ") + error,
                                  QMessageBox::Ok);
        return;
    }

    applyProxy();
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    // Built once and reused for later downloads; only the range is set anew.
    if (!progress) {
        progress = new QProgressDialog(this);
        progress->setWindowFlags(Qt::Window);
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setCancelButton(nullptr);
        progress->setCancelButtonText(QString());
        progress->setWindowTitle(tr("Progressing..."));
        progress->setMinimumWidth(420);
        // Reaching 100 does not close the dialog; it stays until the MD5 has been checked or the
        // download has failed, and the code closes it.
        progress->setAutoClose(false);
        progress->close();
    }
    progress->setRange(0, 0); // busy until the total is known

    downloadReply = network->get(request);
    qDebug() << "# start get request!";
    connect(downloadReply, &QNetworkReply::readyRead, this,
            &ControlFirmwareUpdate::onDownloadReadyRead);
    connect(downloadReply, &QNetworkReply::downloadProgress, this,
            &ControlFirmwareUpdate::onDownloadProgress);
    connect(downloadReply, &QNetworkReply::finished, this,
            &ControlFirmwareUpdate::onDownloadFinished);
    // Qt emits errorOccurred before finished, so a failure shows its message in onDownloadError
    // and its file is discarded in __processCacheData.
    connect(downloadReply, &QNetworkReply::errorOccurred, this,
            &ControlFirmwareUpdate::onDownloadError);
}

// Puts the same bytes into the file and the buffer. The MD5 is later taken from the buffer alone,
// so the two have to stay in step.
void ControlFirmwareUpdate::onDownloadReadyRead()
{
    if (!downloadReply)
        return;
    qDebug() << "# onDownloadReadyRead";
    const QByteArray part = downloadReply->readAll();
    // Tested before the part is stored: 63 MiB held plus a part of 2 MiB is refused, and neither
    // copy grows past the limit.
    if (downloadBuffer.size() + part.size() > firmware_exchange::kMaxFirmwareBytes) {
        failDownload(tr("the firmware is larger than 64 MiB"));
        return;
    }
    // The result of write() is not needed here: QSaveFile remembers a write error, and commit()
    // then returns false.
    if (downloadFile)
        downloadFile->write(part);
    downloadBuffer.append(part);
    closePreparing();
}

void ControlFirmwareUpdate::onDownloadProgress(qint64 received, qint64 total)
{
    if (!downloadReply || !progress)
        return;
    // Refuses by the announced size, before the bytes themselves have been loaded. An unknown size
    // is -1 and is left to the count in onDownloadReadyRead.
    if (total > firmware_exchange::kMaxFirmwareBytes) {
        failDownload(tr("the firmware is larger than 64 MiB"));
        return;
    }
    if (received <= 0)
        return;
    if (total <= 0) {
        progress->setRange(0, 0);
        return;
    }
    progress->setRange(0, 100);
    // Fractions are cut off: 1 MiB of 3 MiB shows 33, and 100 appears only when all bytes are in.
    setProgressQuietly(*progress, int(double(received) / double(total) * 100.0));
}

void ControlFirmwareUpdate::failDownload(const QString& reason)
{
    qWarning() << "# Error!" << reason;
    downloadRefusal = reason;
    closePreparing();
    if (progress)
        progress->close();
    // Done before the message box, whose event loop would otherwise go on delivering data from the
    // refused download.
    dropDownload();
    MyMessageBox::information(this, tr("Tips"), tr("URL DownLoad Failed : ") + reason,
                              QMessageBox::Ok);
}

void ControlFirmwareUpdate::onDownloadFinished()
{
    __processCacheData();
}

void ControlFirmwareUpdate::onDownloadError(QNetworkReply::NetworkError)
{
    closePreparing();
    if (progress)
        progress->close();
    qDebug() << "# Error!";
    if (downloadReply) {
        const QString error = downloadReply->errorString();
        MyMessageBox::information(this, tr("Tips"), tr("URL DownLoad Failed : ") + error,
                                  QMessageBox::Ok);
    }
}

// Settles a finished download: only bytes whose MD5 matched are committed and handed on.
void ControlFirmwareUpdate::__processCacheData()
{
    if (!downloadReply)
        return;
    QNetworkReply* reply = downloadReply;
    // Cleared before the signal and the message box below, so isDownloading() is already false for
    // code that runs from them.
    downloadReply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        if (downloadFile) {
            downloadFile->cancelWriting();
            downloadFile.reset();
        }
        // No message here; onDownloadError shows the one for a network error.
        return;
    }
    qDebug() << "# cache data size: " << downloadBuffer.size();
    const QString md5 = generateByteArrayMD5(downloadBuffer);
    // The order of the tests matters: commit() creates "firmware.bin", so it may run only after
    // the digest matched. An empty expectedMd5 cannot equal 32 digits, so an entry without a
    // digest is refused.
    if (md5 == expectedMd5 && downloadFile && downloadFile->commit()) {
        downloadFile.reset();
        if (progress)
            progress->close();
        emit sigUpdateFirmwareFromByteArray(downloadBuffer);
        return;
    }
    // Reached by a wrong digest and by a failed commit() alike; both get the same message.
    if (downloadFile) {
        downloadFile->cancelWriting();
        downloadFile.reset();
    }
    if (progress)
        progress->close();
    MyMessageBox::information(this, tr("Tips"), tr("Url resource download error!"),
                              QMessageBox::Ok);
}

// The alternative without the service: hands over the chosen path through sigUpdateFirmware, not
// the bytes. "No" is the default button, so pressing Enter by habit does not start an update.
void ControlFirmwareUpdate::sltSelectDownloadFirmware()
{
    const QString path =
        ModalSeam::getOpenFileName(this, QStringLiteral("选择BIN文件"), QDir::homePath(),
                                   QStringLiteral("Binary Files (*.bin)"));
    if (path.isEmpty()) {
        qDebug() << "User cancelled the operation.";
        return;
    }
    const int answer = MyMessageBox::question(this, tr("Success!"), tr("File selected:\n") + path,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        emit sigUpdateFirmware(path);
    else
        MyMessageBox::information(this, tr("Tips"), tr("User cancelled the operation."),
                                  QMessageBox::Ok);
}
