#pragma once
// The library sync's road to the cloud API. LibrarySync calls it on its own
// thread; each call runs ApiClient's request routine on the thread of the
// client (the user-interface thread, where the login manager lives) and
// answers on the thread that made the call, exactly once: also when the
// request is refused, fails, or the client is gone first.

#include "library/CloudLibraryTransport.h"

#include <QPointer>

class ApiClient;

class ApiLibraryTransport : public CloudLibraryTransport
{
public:
    // `client` lives on the user-interface thread and outlives no answer
    // it owes: its destruction answers what is open as failed.
    explicit ApiLibraryTransport(ApiClient* client);

    void requestOfficial(const QString& since, Answer answer) override;
    void pullUser(const QString& since, Answer answer) override;
    void pushUser(const QString& since, const QJsonObject& data, Answer answer) override;

private:
    void run(const QByteArray& path, const QJsonObject& body, bool isPush, Answer answer);

    QPointer<ApiClient> client;
};
