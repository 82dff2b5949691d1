/*
 * Turns three library sync requests into POST calls on the client's thread and brings each result
 * back to the calling thread. The public methods differ only in path, body and the push flag, and
 * all go through run, which wraps the caller's callback in a shared AnswerOnce. fromOutcome
 * translates the client's reply, and whichever comes first, a reply or the loss of the last
 * reference, settles the answer.
 */
#include "cloud/ApiLibraryTransport.h"

#include "cloud/ApiClient.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// Delivers one answer on the caller's thread through a context object
// made there; a second delivery, or one after the caller's thread is gone,
// does nothing.
class AnswerOnce
{
public:
    explicit AnswerOnce(CloudLibraryTransport::Answer answer_)
        : answer(std::move(answer_)), context(std::make_unique<QObject>())
    {
    }
    ~AnswerOnce()
    {
        // The atomic exchange lets one side win: after give has answered, the destructor finds
        // true and posts nothing.
        if (!given.exchange(true)) {
            CloudLibraryAnswer lost;
            lost.error = QStringLiteral("The cloud request was lost.");
            post(lost);
        }
        // Deleting the context here would discard the call just queued on it, and may happen on
        // another thread. deleteLater is queued behind that call, so the answer runs first.
        QObject* owned = context.release();
        owned->deleteLater();
    }
    void give(const CloudLibraryAnswer& result)
    {
        if (!given.exchange(true))
            post(result);
    }

private:
    void post(const CloudLibraryAnswer& result)
    {
        QMetaObject::invokeMethod(
            context.get(), [call = answer, result] { call(result); }, Qt::QueuedConnection);
    }

    CloudLibraryTransport::Answer answer;
    std::unique_ptr<QObject> context;
    std::atomic<bool> given{false};
};

CloudLibraryAnswer fromOutcome(const ApiClient::Outcome& outcome, bool isPush)
{
    CloudLibraryAnswer result;
    if (outcome.kind != ApiClient::Outcome::Ok) {
        result.error = outcome.error.isEmpty() ? QStringLiteral("The cloud refused the request.")
                                               : outcome.error;
        return result;
    }
    const QJsonObject& data = outcome.data;
    if (isPush) {
        // An empty reply or a missing "success" counts as a refused upload; updatedAt is filled
        // either way.
        result.ok = !data.isEmpty() && data.value("success").toBool();
        result.updatedAt = data.value("updated_at").toString();
        if (!result.ok)
            result.error = QStringLiteral("The cloud did not take the upload.");
        return result;
    }
    // A pull is ok as soon as the request is; missing fields simply read as false, empty text or
    // an empty object.
    result.ok = true;
    result.hasUpdates = data.value("has_updates").toBool();
    result.data = data.value("data").toObject();
    const QJsonObject metadata = data.value("metadata").toObject();
    result.lastUpdatedAt = metadata.value("last_updated_at").toString();
    result.version = metadata.value("version").toString();
    return result;
}

} // namespace

ApiLibraryTransport::ApiLibraryTransport(ApiClient* client_) : client(client_)
{
}

void ApiLibraryTransport::requestOfficial(const QString& since, Answer answer)
{
    run("/api/sync/official/data", QJsonObject{{"since", since}}, false, std::move(answer));
}

void ApiLibraryTransport::pullUser(const QString& since, Answer answer)
{
    run("/api/sync/user/pull", QJsonObject{{"since", since}}, false, std::move(answer));
}

void ApiLibraryTransport::pushUser(const QString& since, const QJsonObject& data, Answer answer)
{
    run("/api/sync/user/push", QJsonObject{{"since", since}, {"data", data}}, true,
        std::move(answer));
}

void ApiLibraryTransport::run(const QByteArray& path, const QJsonObject& body, bool isPush,
                              Answer answer)
{
    // Must be made here, on the caller's thread, because the context object inside takes the
    // thread it is created on.
    auto once = std::make_shared<AnswerOnce>(std::move(answer));
    ApiClient* target = client.data();
    if (!target)
        return; // `once` answers as lost
    ApiClient::Call call{"POST", QString::fromLatin1(path), body};
    // The handler holds the only lasting reference: when the client
    // answers, or drops the request unanswered, `once` answers.
    QMetaObject::invokeMethod(
        target,
        [target, call, once, isPush] {
            target->request(call, [once, isPush](const ApiClient::Outcome& outcome) {
                once->give(fromOutcome(outcome, isPush));
            });
        },
        Qt::QueuedConnection);
}
