/*
 * Translates HTTP requests under "/api/" into calls on FakeCloud and its answers back into JSON
 * envelopes. Each request is recorded, then checked for its credentials, then given a scripted
 * response if one waits, and only then served from the profile or the cloud. The result is read
 * right after the cloud call, so this works only with a cloud that answers before it returns.
 */
#include "tests/support/fakecloud/FakeCloudApi.h"

#include <QJsonDocument>

namespace fakecloud {

namespace {

FakeHttpsServer::Response status(int code, const QByteArray& reason)
{
    FakeHttpsServer::Response response;
    response.status = code;
    response.reason = reason;
    response.body = "{}";
    response.contentType = "application/json";
    return response;
}

} // namespace

FakeCloudApi::FakeCloudApi(FakeHttpsServer& server, FakeCloud& cloud_, TokenCheck live_,
                           QString apiKey)
    : cloud(cloud_), live(std::move(live_)), key(std::move(apiKey))
{
    // The route keeps a pointer to this object, so the object must stay in place for as long as
    // the server can receive requests.
    server.route("/api/", [this](const FakeHttpsServer::Request& r) { return answer(r); });
}

// The code goes into the JSON body only; the HTTP status is not touched, so a refusal made here
// differs from one made by status().
FakeHttpsServer::Response FakeCloudApi::envelope(const QJsonObject& data, int code)
{
    FakeHttpsServer::Response response;
    response.contentType = "application/json";
    response.body = QJsonDocument(QJsonObject{{"code", code},
                                              {"message", code == 200 ? "ok" : "refused"},
                                              {"data", data}})
                        .toJson(QJsonDocument::Compact);
    return response;
}

FakeHttpsServer::Response FakeCloudApi::answer(const FakeHttpsServer::Request& request)
{
    seen << request;
    const QByteArray path = request.url().path().toLatin1();
    ++served[path];
    const QByteArray bearer = request.headers.value("authorization");
    // The token check runs only when the key and the prefix match; mid(7) drops "Bearer " with its
    // blank.
    if (request.headers.value("x-api-key") != key.toUtf8() || !bearer.startsWith("Bearer ") ||
        !live(QString::fromUtf8(bearer.mid(7))))
        return status(401, "Unauthorized");
    // Each scripted response is used once, in order, and comes before the method check, so the
    // cloud's tables and faults are not touched.
    if (!scripted.value(path).isEmpty())
        return scripted[path].takeFirst();
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString since = body.value("since").toString();
    CloudLibraryAnswer result;
    auto keep = [&result](const CloudLibraryAnswer& a) { result = a; };
    if (path == "/api/users/me" && request.method == "GET")
        return envelope(profile);
    if (request.method != "POST")
        return status(405, "Method Not Allowed");
    if (path == "/api/sync/official/data")
        cloud.requestOfficial(since, keep);
    else if (path == "/api/sync/user/pull")
        cloud.pullUser(since, keep);
    else if (path == "/api/sync/user/push")
        cloud.pushUser(since, body.value("data").toObject(), keep);
    else
        return status(404, "Not Found");
    // Errors are told apart by their text. A refused push holds neither "reached" nor "lost" and
    // ends as an envelope with code 200 and success false.
    if (!result.ok && result.error.contains("reached"))
        return status(503, "Service Unavailable");
    if (!result.ok && result.error.contains("lost")) {
        // Stored, but the connection drops before the answer is whole.
        FakeHttpsServer::Response cut = envelope({{"success", true}});
        cut.cutAfter = 3;
        return cut;
    }
    if (path == "/api/sync/user/push")
        return envelope({{"success", result.ok}, {"updated_at", result.updatedAt}});
    // Both reads share this shape, though a user pull sets neither of the metadata values.
    return envelope({{"has_updates", result.hasUpdates},
                     {"metadata", QJsonObject{{"last_updated_at", result.lastUpdatedAt},
                                              {"version", result.version}}},
                     {"data", result.data}});
}

} // namespace fakecloud
