/*
 * Turns a finished network reply into plain fields in one pass: first the transport result, then
 * the JSON body, with tokens taken from 2xx answers only.
 */
#include "cloud/TokenReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

constexpr int kMaxTokenReplyBytes = 256 * 1024;

} // namespace

TokenReply TokenReply::read(QNetworkReply& reply)
{
    TokenReply answer;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP status the attribute is invalid, and httpStatus becomes 0.
    answer.reachedProvider = status.isValid();
    answer.httpStatus = status.toInt();
    if (reply.error() != QNetworkReply::NoError)
        answer.errorText = reply.errorString();
    else if (!answer.reachedProvider)
        answer.errorText = QStringLiteral("no answer");
    // A body that is not a JSON object yields an empty one, so its fields read as empty texts and
    // 0. The error field is read whatever the status, since refusedGrant() needs it from a 400 or
    // 401.
    const QJsonObject body = QJsonDocument::fromJson(reply.read(kMaxTokenReplyBytes)).object();
    answer.error = body.value(QStringLiteral("error")).toString();
    // Fills in a text only when the network layer gave none, so its more specific message wins.
    if (answer.httpStatus >= 400 && answer.errorText.isEmpty())
        answer.errorText = QStringLiteral("HTTP %1").arg(answer.httpStatus);
    if (answer.httpStatus >= 200 && answer.httpStatus < 300) {
        answer.accessToken = body.value(QStringLiteral("access_token")).toString();
        answer.idToken = body.value(QStringLiteral("id_token")).toString();
        answer.refreshToken = body.value(QStringLiteral("refresh_token")).toString();
        answer.expiresIn = body.value(QStringLiteral("expires_in")).toInt(0);
    }
    return answer;
}
