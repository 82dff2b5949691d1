#pragma once
// The cloud REST client: the signed-in user's profile into "config.ini"
// ("UserInfor/..."), and the three library sync requests (official data,
// the pull of the user's data, the push of the user's tables).
//
// Every request goes through one routine (request()): the access token is
// checked first, and without a valid one the request waits for one refresh
// of the login manager and then goes with the token that refresh gave, so
// a provider that hands out short lives cannot make it refresh forever; a
// failed refresh fails the waiting request. An HTTP 401 refreshes and
// repeats the request once. Requests carry "x-api-key" (the "ServerUrl/
// apiKey" setting) and the bearer token; the API's address is
// "ServerUrl/api" (https only; without it nothing is sent). Bodies are
// logged by size only, header values never.
//
// Owned by its parent; user-interface thread only. A request still open
// when the client goes is answered as failed.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Auth0Manager;
class DatabaseControl;
class QNetworkAccessManager;

class ApiClient : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        QByteArray method; // "GET" or "POST"
        QString path;      // below the API's address
        QJsonObject body;  // POST only
    };
    struct Outcome
    {
        enum Kind {
            Ok,      // "code" 200: `data` is the reply's "data"
            Refused, // a reply that is no JSON object or has another "code"
            Failed,  // the network, an HTTP error, the refresh or the client gone
            Dropped, // sent while this client already waits for a refresh
        };
        Kind kind = Failed;
        QJsonObject data;
        QString error; // "API request failed: ..." for Failed
    };
    using Handler = std::function<void(const Outcome&)>;

    // `account` null: the program's login manager.
    explicit ApiClient(QObject* parent = nullptr, Auth0Manager* account = nullptr);
    ~ApiClient() override;

    // The request routine shared by every operation; `handler` hears the
    // outcome once.
    void request(const Call& call, Handler handler);

    // The user's tables a push carries, in this order.
    static const QStringList& pushTables();

public slots:
    void getUserInfo();
    void syncOfficialAndCustomerDataBase();
    void syncOfficialDataBase();
    void syncCustomerDataBaseRequest();
    void syncCustomerDataBaseReply();
    void getProjects();

signals:
    void sigGetUserInfo(QString userName, QString userId);
    void sigSyncOfficalDatabse(QJsonObject jsonData);
    void sigSyncOfficalLastUpdate(QString lastUpdatedAt, QString version);
    void sigSyncCustomerDatabase(QJsonObject jsonData);
    void sigSyncCustomerDatabaseFinshed(QString updateTime);
    void sigSyncFinished(bool success, QString message);
    void apiError(QString error);

private:
    struct Pending;
    void dispatch(const std::shared_ptr<Pending>& pending);
    void send(const std::shared_ptr<Pending>& pending, const QString& token);
    void waitForRefresh(const std::shared_ptr<Pending>& pending, bool plainRefresh);
    void finish(const std::shared_ptr<Pending>& pending, const Outcome& outcome);
    void replied(const std::shared_ptr<Pending>& pending, class QNetworkReply* reply);
    QString sinceOr(const QString& stored) const;
    DatabaseControl& database();

    Auth0Manager* account;
    QNetworkAccessManager* network = nullptr;
    std::unique_ptr<DatabaseControl> control;
    bool combinedSync = false;
    QString officialLastUpdate;
    QString officialVersion;
    bool waitingForRefresh = false;
    QList<std::shared_ptr<Pending>> open;
};
