/*
 * Sends a single delayed GET to the update service and emits the decoded answer if it is a JSON
 * object. The constructor starts a timer that leads to callUpdateInfo, which builds and checks the
 * address before sending. The network manager's finished signal then brings the reply, whether
 * complete, failed or aborted, to onReplyFinished, which disposes of it on each path.
 */
#include "app/shell/UpdateManager.h"

#include "app/shell/UpdateCodec.h"
#include "base/AppSettings.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>
#include <QUrlQuery>

UpdateManager::UpdateManager(QObject* parent)
    : UpdateManager(Options{readServiceAddress(), 10000, 10000}, parent)
{
}

UpdateManager::UpdateManager(const Options& options, QObject* parent)
    : QObject(parent), network(new QNetworkAccessManager(this)), baseUrl(options.baseUrl),
      systemValue(getOsVersion()), timeoutMs(options.timeoutMs)
{
    connect(network, &QNetworkAccessManager::finished, this, &UpdateManager::onReplyFinished);
    // The timer is bound to this object, so nothing fires if the manager is destroyed during the
    // delay.
    QTimer::singleShot(options.startDelayMs, this, &UpdateManager::startUpdateCheck);
}

QString UpdateManager::getOsVersion()
{
    return QStringLiteral("Linux") + QSysInfo::productVersion();
}

QString UpdateManager::readServiceAddress()
{
    return AppSettings::openServerSettings()->value(QStringLiteral("ServerUrl/update")).toString();
}

bool UpdateManager::isAllowedAddress(const QUrl& address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = address.host().toLower();
    // A host name other than localhost does not parse as an IP address; the resulting null address
    // is not loopback and is refused.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

void UpdateManager::startUpdateCheck()
{
    callUpdateInfo();
}

// By default the key is repeated inside the encoded value: for "Linux22.04" the text
// "systype=Linux22.04" is encoded, giving "C3LZDhLWzt1mAw51EdiYlJa0".
QString UpdateManager::buildParamValue() const
{
    if (!encodeParam)
        return systemValue;
    const QString text =
        includeKeyInValue ? QStringLiteral("%1=%2").arg(paramKey, systemValue) : systemValue;
    return UpdateCodec::encodeClientValue(text);
}

QUrl UpdateManager::buildRequestUrl() const
{
    QString base = baseUrl;
    // Trailing slashes are dropped because `path` begins with one; a base ending in "//" would
    // otherwise put three in a row.
    while (base.endsWith('/'))
        base.chop(1);
    QUrl url(base + path);
    // For example, a value ending in "=" is sent ending in "%3D".
    QUrlQuery query;
    // Base64 carries "+", "/" and "=", which must reach the service intact.
    query.addQueryItem(paramKey, QString::fromLatin1(QUrl::toPercentEncoding(buildParamValue())));
    url.setQuery(query);
    return url;
}

bool UpdateManager::callUpdateInfo()
{
    if (baseUrl.trimmed().isEmpty()) {
        logInfo(QStringLiteral("Update check skipped: no update service address."));
        return false;
    }
    const QUrl url = buildRequestUrl();
    // The check runs on the finished URL, the same object that is requested below. The log line
    // leaves out the query.
    if (!isAllowedAddress(url)) {
        logError(QStringLiteral("Update check refused: not an https address: %1")
                     .arg(url.toString(QUrl::RemoveQuery)));
        return false;
    }
    QNetworkReply* reply = network->get(QNetworkRequest(url));
    // Stop reading an answer that outgrows the limit instead of buffering it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxReplyBytes) {
            // The mark must be set before abort(), because aborting finishes the reply and
            // onReplyFinished reads the mark to tell this case from a network error.
            reply->setProperty("tooLarge", true);
            reply->abort();
        }
    });
    auto* timer = new QTimer(reply); // dies with the reply
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    // Started once and not renewed by progress, so it limits the whole exchange, not just a silent
    // stretch.
    timer->start(timeoutMs);
    return true;
}

void UpdateManager::onReplyFinished(QNetworkReply* reply)
{
    // Stays 0 when no HTTP answer arrived, since the attribute is then missing.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The second test catches a body that is over the limit without having been marked. Exactly
    // 65536 bytes are still accepted, 65537 are not.
    if (reply->property("tooLarge").toBool() || reply->bytesAvailable() > kMaxReplyBytes) {
        logError(QStringLiteral("Update reply refused: larger than 64 KiB."));
        reply->deleteLater();
        return;
    }
    const QString body = QString::fromUtf8(reply->readAll());
    logInfo(QStringLiteral("HTTP status: %1").arg(status));
    logInfo(QStringLiteral("Raw response: %1").arg(body));
    // UnknownContentError is let through, so the body of such an answer is still decoded.
    if (reply->error() != QNetworkReply::NoError &&
        reply->error() != QNetworkReply::UnknownContentError) {
        logError(QStringLiteral("Network error: %1").arg(reply->errorString()));
        reply->deleteLater();
        return;
    }
    bool ok = false;
    QJsonValue value;
    try {
        value = UpdateCodec::decodeServerValue(body, &ok);
    } catch (const std::exception&) {
        logError(QStringLiteral("Decode response failed."));
        reply->deleteLater();
        return;
    }
    if (ok && value.isObject()) {
        // The expectations only write log lines; the signal follows whether or not they match.
        checkExpectations(value.toObject());
        emit sigReplyFinished(value.toObject());
    } else {
        logInfo(QStringLiteral("Decoded response text: %1").arg(value.toString()));
    }
    reply->deleteLater();
}

// Compares the answer with the expected members, stopping at the first mismatch. An empty
// expectation is skipped, so with the default members nothing is checked. Going through QVariant
// lets a JSON number 3 match the text "3".
void UpdateManager::checkExpectations(const QJsonObject& object) const
{
    if (!expectedResult.isEmpty()) {
        const QString actual = object.value(QStringLiteral("Result")).toVariant().toString();
        if (actual != expectedResult) {
            logInfo(QStringLiteral("Result mismatch. expected=%1 actual=%2")
                        .arg(expectedResult, actual));
            return;
        }
    }
    if (!expectedVersion.isEmpty()) {
        const QString actual = object.value(QStringLiteral("Version")).toVariant().toString();
        if (actual != expectedVersion) {
            logInfo(QStringLiteral("Version mismatch. expected=%1 actual=%2")
                        .arg(expectedVersion, actual));
            return;
        }
    }
    if (urlRequired && object.value(QStringLiteral("URL")).toVariant().toString().isEmpty())
        logInfo(QStringLiteral("URL is required but decoded response URL is empty."));
}

void UpdateManager::logError(const QString& text)
{
    qDebug().noquote() << text;
}

void UpdateManager::logInfo(const QString& text)
{
    qDebug().noquote() << text;
}
