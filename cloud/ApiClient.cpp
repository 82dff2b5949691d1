/*
 * Sends the signed-in user's profile and library sync calls as JSON over HTTP and reports the
 * results as signals. Each operation builds a Call and a handler; request() records them as an
 * open Pending, dispatch() settles the token question, send() posts or gets, and replied() sorts
 * the answer into an Outcome. Failures, drops and answers all end in finish(), which runs the
 * handler at most once. The flag waitingForRefresh is shared by all requests, while combinedSync
 * links the official sync to the user pull that can follow it.
 */
#include "cloud/ApiClient.h"

#include "cloud/Auth0Manager.h"
#include "cloud/CloudSettings.h"
#include "library/DatabaseControl.h"
#include "library/LibrarySync.h"

#include "base/AppSettings.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace {

// Upper bound on what replied() reads of one answer, 67,108,864 bytes. A longer JSON object is cut
// there, no longer parses and so ends as Refused.
constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;

// Gives an empty string for a missing key and also for a value that is not a JSON string: a
// numeric "id" of 42 comes back empty, not as "42".
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

// One request from request() to finish(). The open list and the lambdas waiting for a refresh or a
// reply share ownership, so it outlives whichever of them lets go first.
struct ApiClient::Pending
{
    Call call;
    Handler handler;
    // Limits the 401 repeat to one: a second 401 finds it set and ends the request as Failed.
    bool repeatedAfter401 = false;
    bool done = false;
    // The two connections of a refresh wait, kept so that the signal arriving first can remove
    // both.
    QMetaObject::Connection refreshed;
    QMetaObject::Connection failed;
};

ApiClient::ApiClient(QObject* parent, Auth0Manager* account_)
    : QObject(parent), account(account_ ? account_ : Auth0Manager::instance())
{
}

ApiClient::~ApiClient()
{
    // Iterates over a copy because finish() removes each entry from the open list. This runs in
    // the destructor body, while the members and signals the handlers use still exist.
    const auto stillOpen = open;
    for (const auto& pending : stillOpen) {
        Outcome lost;
        lost.error = QStringLiteral("API request failed: the request was abandoned");
        finish(pending, lost);
    }
}

const QStringList& ApiClient::pushTables()
{
    static const QStringList tables{"t_DeletionQueue",         "t_CustomerMaterialList",
                                    "t_CustomerMaterialSpecs", "t_CustomerCutterGroup",
                                    "t_CustomCutterList",      "t_CustomerCutterProperties"};
    return tables;
}

DatabaseControl& ApiClient::database()
{
    // On the connection of the creating thread, as the sync's own.
    if (!control)
        control = std::make_unique<DatabaseControl>(LibrarySync::threadConnectionName());
    return *control;
}

// Without a stored stamp the current UTC time is sent, in ISO format, so the "since" field is
// never empty.
QString ApiClient::sinceOr(const QString& stored) const
{
    return stored.isEmpty() ? QDateTime::currentDateTimeUtc().toString(Qt::ISODate) : stored;
}

// The handler can run before this returns: a dropped request and one without an API address are
// finished on the spot. Callers must have their own state ready before calling.
void ApiClient::request(const Call& call, Handler handler)
{
    auto pending = std::make_shared<Pending>();
    pending->call = call;
    pending->handler = std::move(handler);
    open << pending;
    dispatch(pending);
}

// Three ways on: a valid token sends at once, even while another request waits for a refresh;
// without one, the first request starts the refresh and waits; a further one is finished as
// Dropped, not queued. Two operations started back to back on an expired token therefore give one
// waiting and one dropped request.
void ApiClient::dispatch(const std::shared_ptr<Pending>& pending)
{
    if (account->isTokenValid()) {
        send(pending, account->getAccessToken());
        return;
    }
    if (waitingForRefresh) {
        qDebug() << "ApiClient: a request while waiting for a token refresh was dropped";
        Outcome dropped;
        dropped.kind = Outcome::Dropped;
        dropped.error = QStringLiteral("API request failed: waiting for a token refresh");
        finish(pending, dropped);
        return;
    }
    waitingForRefresh = true;
    waitForRefresh(pending, false);
}

void ApiClient::waitForRefresh(const std::shared_ptr<Pending>& pending, bool plainRefresh)
{
    // Both connections go before the request continues. Left in place, a later refresh signal
    // would send the same request again, and their lambdas would keep the Pending alive.
    auto release = [this, pending] {
        disconnect(pending->refreshed);
        disconnect(pending->failed);
        waitingForRefresh = false;
    };
    pending->refreshed = connect(account, &Auth0Manager::tokenRefreshed, this, [=] {
        release();
        // The token this refresh gave, even if its life is short.
        send(pending, account->issuedAccessToken());
    });
    pending->failed =
        connect(account, &Auth0Manager::authorizationFailed, this, [=](const QString& error) {
            release();
            Outcome failed;
            failed.error = QStringLiteral("API request failed: ") + error;
            finish(pending, failed);
        });
    // Called after both connects, so an answer signalled from within the call is still heard. The
    // plain refresh is used after a 401, where the server refused a token that could still pass
    // the local validity check.
    if (plainRefresh)
        account->refreshToken();
    else
        account->refreshTokenIfNeeded();
}

void ApiClient::send(const std::shared_ptr<Pending>& pending, const QString& token)
{
    if (pending->done)
        return;
    const QString base = CloudSettings::apiAddress();
    if (base.isEmpty()) {
        qDebug() << "ApiClient: no https cloud API address is set; nothing sent";
        Outcome failed;
        failed.error = QStringLiteral("API request failed: no cloud API address is set");
        finish(pending, failed);
        return;
    }
    if (!network)
        network = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(base + pending->call.path)};
    request.setRawHeader("x-api-key", CloudSettings::apiKey().toUtf8());
    request.setRawHeader("Authorization", QStringLiteral("Bearer %1").arg(token).toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = nullptr;
    // Any method other than "POST" is sent as a GET and its body is ignored.
    if (pending->call.method == "POST") {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QByteArray body = QJsonDocument(pending->call.body).toJson(QJsonDocument::Compact);
        qDebug() << "ApiClient: POST" << pending->call.path << body.size() << "bytes";
        reply = network->post(request, body);
    } else {
        qDebug() << "ApiClient: GET" << pending->call.path;
        reply = network->get(request);
    }
    connect(reply, &QNetworkReply::finished, this, [=] { replied(pending, reply); });
}

void ApiClient::replied(const std::shared_ptr<Pending>& pending, QNetworkReply* reply)
{
    // Comes before the early returns, so the reply is released on every path, including a request
    // already finished and a 401 repeat.
    reply->deleteLater();
    if (pending->done)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400) {
        // The flag is set before waiting, and waitingForRefresh is raised here because this path
        // does not pass through dispatch().
        if (status == 401 && !pending->repeatedAfter401) {
            pending->repeatedAfter401 = true;
            waitingForRefresh = true;
            waitForRefresh(pending, true);
            return;
        }
        Outcome failed;
        failed.error = QStringLiteral("API request failed: ") + reply->errorString();
        finish(pending, failed);
        return;
    }
    const QByteArray body = reply->read(kMaxReplyBytes);
    qDebug() << "ApiClient: answer of" << pending->call.path << body.size() << "bytes";
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Refused stands unless all three checks pass. A missing or non-numeric "code" reads as -1 and
    // is refused; {"code":200,"data":[]} is Ok with empty data, since "data" is not an object.
    Outcome outcome;
    outcome.kind = Outcome::Refused;
    if (parseError.error != QJsonParseError::NoError) {
        qWarning() << "JSON parse error:" << parseError.errorString();
    } else if (!document.isObject()) {
        qWarning() << "Invalid JSON format: root is not an object";
    } else if (document.object().value(QStringLiteral("code")).toInt(-1) != 200) {
        qWarning() << "API returned error:" << text(document.object(), "message");
    } else {
        outcome.kind = Outcome::Ok;
        outcome.data = document.object().value(QStringLiteral("data")).toObject();
    }
    finish(pending, outcome);
}

void ApiClient::finish(const std::shared_ptr<Pending>& pending, const Outcome& outcome)
{
    if (pending->done)
        return;
    // Marked done and taken off the list before the handler runs, because a handler may start a
    // new request, as the official sync does with the user pull. Moving the handler out also frees
    // its captures once it returns.
    pending->done = true;
    open.removeAll(pending);
    if (outcome.kind == Outcome::Failed)
        qDebug() << "ApiClient:" << pending->call.path << "failed:" << outcome.error;
    const Handler handler = std::move(pending->handler);
    if (handler)
        handler(outcome);
}

// --- The operations

void ApiClient::getUserInfo()
{
    request({"GET", QStringLiteral("/api/users/me"), {}}, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Dropped)
            return;
        if (outcome.kind != Outcome::Ok) {
            // A refused profile ends a login as a failed one does: the page
            // must not keep "Logging in ..." for ever.
            emit sigGetUserInfo(tr("Login/Register"), QString());
            if (outcome.kind == Outcome::Failed)
                emit apiError(outcome.error);
            return;
        }
        // The settings are written out before the signal, so a listener that reads them back finds
        // the new profile.
        auto settings = AppSettings::openConfig();
        settings->setValue(QStringLiteral("UserInfor/user_name"), text(outcome.data, "nick_name"));
        settings->setValue(QStringLiteral("UserInfor/user_id"), text(outcome.data, "id"));
        settings->setValue(QStringLiteral("UserInfor/user_email"), text(outcome.data, "email"));
        settings->setValue(QStringLiteral("UserInfor/auth0_id"), text(outcome.data, "auth0_id"));
        settings->sync();
        emit sigGetUserInfo(text(outcome.data, "nick_name"), text(outcome.data, "id"));
    });
}

void ApiClient::getProjects()
{
    // Fetches the same profile as getUserInfo() but only announces it: nothing is stored, and a
    // refused answer stays silent.
    request({"GET", QStringLiteral("/api/users/me"), {}}, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Ok)
            emit sigGetUserInfo(text(outcome.data, "nick_name"), text(outcome.data, "id"));
        else if (outcome.kind == Outcome::Failed)
            emit apiError(outcome.error);
    });
}

void ApiClient::syncOfficialAndCustomerDataBase()
{
    // Must be set before the request, as its handler may run at once. An Ok answer with empty data
    // clears it and starts the user pull.
    combinedSync = true;
    syncOfficialDataBase();
}

void ApiClient::syncOfficialDataBase()
{
    QJsonObject body{{"since", sinceOr(database().getstrTovrinLastUpdate())}};
    request({"POST", QStringLiteral("/api/sync/official/data"), body},
            [this](const Outcome& outcome) {
                if (outcome.kind == Outcome::Failed)
                    emit apiError(outcome.error);
                if (outcome.kind != Outcome::Ok)
                    return;
                if (outcome.data.isEmpty()) {
                    if (combinedSync) {
                        combinedSync = false;
                        syncCustomerDataBaseRequest();
                    }
                    return;
                }
                // The update sits one level deeper than the envelope:
                // {"code":200,"data":{"metadata":{...},"has_updates":true,"data":{...}}}. A
                // missing "has_updates" counts as false, so only the stamp and version are
                // announced.
                const QJsonObject metadata = outcome.data.value("metadata").toObject();
                officialLastUpdate = text(metadata, "last_updated_at");
                officialVersion = text(metadata, "version");
                if (outcome.data.value("has_updates").toBool())
                    emit sigSyncOfficalDatabse(outcome.data.value("data").toObject());
                else
                    emit sigSyncOfficalLastUpdate(officialLastUpdate, officialVersion);
            });
}

void ApiClient::syncCustomerDataBaseRequest()
{
    QJsonObject body{{"since", sinceOr(database().getstrCustomerLastUpdate())}};
    request({"POST", QStringLiteral("/api/sync/user/pull"), body}, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Failed) {
            emit apiError(outcome.error);
            return;
        }
        if (outcome.kind == Outcome::Ok && outcome.data.value("has_updates").toBool())
            emit sigSyncCustomerDatabase(outcome.data.value("data").toObject());
    });
}

void ApiClient::syncCustomerDataBaseReply()
{
    // The tables are exported now, not when the request leaves. A wait for a refresh or a repeat
    // after a 401 sends this same snapshot, without edits made in between.
    QJsonObject body{{"since", sinceOr(database().getstrCustomerLastUpdate())},
                     {"data", database().exportTablesToJson(pushTables())}};
    request({"POST", QStringLiteral("/api/sync/user/push"), body}, [this](const Outcome& outcome) {
        if (outcome.kind == Outcome::Failed) {
            emit apiError(outcome.error);
            emit sigSyncFinished(false,
                                 QStringLiteral("An error occurred during the synchronization "
                                                "process：") +
                                     outcome.error);
            return;
        }
        if (outcome.kind == Outcome::Ok && !outcome.data.isEmpty() &&
            outcome.data.value("success").toBool()) {
            // The server's stamp is announced before the success message, so directly connected
            // listeners handle the new stamp first.
            emit sigSyncCustomerDatabaseFinshed(text(outcome.data, "updated_at"));
            emit sigSyncFinished(true, QStringLiteral("Database synchronization successful!"));
        }
    });
}
