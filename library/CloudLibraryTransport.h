#pragma once
// The library's road to the maker's cloud for a sync: the official-data
// request, the pull of the user's own data and the push of the user's
// tables. The cloud client implements it over its HTTP requests; tests use
// an in-process fake. Nothing here knows the network.
//
// Each call is answered exactly once, on the thread that made the call
// (directly inside the call or later from that thread's event loop).

#include <QJsonObject>
#include <QString>

#include <functional>

struct CloudLibraryAnswer
{
    bool ok = false;         // the request reached the cloud and was taken
    bool hasUpdates = false; // official request and pull: "data" carries tables
    QJsonObject data;        // the changed tables, handed on whole
    QString lastUpdatedAt;   // official request: the official data's time
    QString version;         // official request: the official data's version
    QString updatedAt;       // push: the cloud's time of the upload
    QString error;           // why it failed, when !ok
};

class CloudLibraryTransport
{
public:
    using Answer = std::function<void(const CloudLibraryAnswer&)>;

    virtual ~CloudLibraryTransport() = default;

    // Official tables changed since `since` (ISO 8601 text).
    virtual void requestOfficial(const QString& since, Answer answer) = 0;
    // The user's tables changed since `since`.
    virtual void pullUser(const QString& since, Answer answer) = 0;
    // The export document of the user tables' copies.
    virtual void pushUser(const QString& since, const QJsonObject& data, Answer answer) = 0;
};
