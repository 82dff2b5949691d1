#pragma once
// The cloud API on the loopback HTTPS test server over FakeCloud's tables:
// "/api/users/me" and the three sync requests in their envelopes. Each
// request must carry the API key and a bearer token the identity provider
// still counts as live; otherwise it is answered 401. Scripted answers per
// path go first.

#include "tests/support/fakecloud/FakeCloud.h"
#include "tests/support/fakehttps/FakeHttpsServer.h"

#include <QJsonObject>
#include <QList>
#include <QMap>

#include <functional>

namespace fakecloud {

class FakeCloudApi
{
public:
    using TokenCheck = std::function<bool(const QString& accessToken)>;

    FakeCloudApi(FakeHttpsServer& server, FakeCloud& cloud, TokenCheck live, QString apiKey);

    static FakeHttpsServer::Response envelope(const QJsonObject& data, int code = 200);

    QJsonObject profile{{"nick_name", "Ada Fake"},
                        {"id", "u-42"},
                        {"email", "ada@fake.test"},
                        {"auth0_id", "fake|42"}};
    // Answers taken before the cloud's own, by path.
    QMap<QByteArray, QList<FakeHttpsServer::Response>> scripted;
    QMap<QByteArray, int> served; // by path, 401s included
    QList<FakeHttpsServer::Request> seen;

private:
    FakeHttpsServer::Response answer(const FakeHttpsServer::Request& request);

    FakeCloud& cloud;
    TokenCheck live;
    QString key;
};

} // namespace fakecloud
