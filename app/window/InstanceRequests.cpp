/*
 * Turns program URLs into requests and back, and masks them for the log. Prefixes are compared as
 * plain text and only the query goes through QUrl, so a URL counts by how it starts. codeOf serves
 * both messageForArgument here and the callback handling in InstanceGuard.
 */
#include "app/window/InstanceRequests.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace InstanceRequests {

const char* const kLogoutMessage = "logout_brenwick_user";

namespace {

bool startsWith(const QString& text, const char* prefix)
{
    return text.startsWith(QLatin1String(prefix), Qt::CaseSensitive);
}

QUrlQuery queryOf(const QString& text)
{
    return QUrlQuery(QUrl(text));
}

} // namespace

QString messageForArgument(const QString& argument)
{
    if (startsWith(argument, "brenwick://callback"))
        return codeOf(argument).isEmpty() ? QString() : argument;
    if (startsWith(argument, "brenwick://logout"))
        return QString::fromLatin1(kLogoutMessage);
    if (startsWith(argument, "brenwick://bridge/start") || startsWith(argument, "brenwick://open"))
        return argument;
    return QString();
}

bool parseBridgeStart(const QString& message, BridgeStart& start)
{
    if (!startsWith(message, "brenwick://bridge/start"))
        return false;
    const QUrlQuery query = queryOf(message);
    bool ok = false;
    const int version = query.queryItemValue(QStringLiteral("protocolVersion")).toInt(&ok, 10);
    // toInt reports failure for missing text as well as bad text: "2" gives 2, while "2a" or no
    // item gives -1.
    start.protocolVersion = ok ? version : -1;
    start.requestId = query.queryItemValue(QStringLiteral("requestId"), QUrl::FullyDecoded);
    start.token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    start.origin = query.queryItemValue(QStringLiteral("origin"), QUrl::FullyDecoded);
    return true;
}

void parseOpen(const QString& message, QString& url, QString& name)
{
    const QUrlQuery query = queryOf(message);
    // Fully decoded: a page must percent-encode an address inside the
    // query, and the downloader needs it back whole ("https://...").
    url = query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
    name = query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded);
}

QString codeOf(const QString& url)
{
    return queryOf(url).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
}

QString forLog(const QString& request)
{
    if (startsWith(request, "brenwick://")) {
        QUrl url(request);
        QUrlQuery query(url);
        for (const char* secret : {"code", "state", "token"}) {
            const QString key = QString::fromLatin1(secret);
            if (query.hasQueryItem(key)) {
                query.removeAllQueryItems(key);
                query.addQueryItem(key, QStringLiteral("***"));
            }
        }
        url.setQuery(query);
        return url.toString();
    }
    if (request == QLatin1String(kLogoutMessage) || QFileInfo(request).isFile())
        return request;
    // A login code can arrive as bare text without a URL around it, so unknown text is never
    // shown.
    return QStringLiteral("(withheld)");
}

} // namespace InstanceRequests
