#pragma once
// Asks the update service once, a while after it is made, which program
// version is current, and hands the answer to its owner as a JSON object
// (sigReplyFinished). It shows nothing itself and only logs.
//
// The service address is "ServerUrl/update" in setting.ini; when it is empty
// no request is made. The answer decides a link the user may open, so the
// address must be https (plain http only to a loopback host, for tests) and
// an answer larger than 64 KiB is refused.

#include <QJsonObject>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class UpdateManager : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString baseUrl;
        int startDelayMs = 10000;
        int timeoutMs = 10000;
    };

    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    // Reads the address from setting.ini and starts the timer.
    explicit UpdateManager(QObject* parent = nullptr);
    UpdateManager(const Options& options, QObject* parent);

    static QString getOsVersion();
    static QString readServiceAddress();
    // https anywhere, http only to a loopback host.
    static bool isAllowedAddress(const QUrl& address);

    QString buildParamValue() const;
    QUrl buildRequestUrl() const;
    // Sends the request; false when there is no address or it is not allowed.
    bool callUpdateInfo();
    void checkExpectations(const QJsonObject& object) const;

signals:
    void sigReplyFinished(QJsonObject doc);

public slots:
    void startUpdateCheck();
    void onReplyFinished(QNetworkReply* reply);

private:
    static void logError(const QString& text);
    static void logInfo(const QString& text);

    QNetworkAccessManager* network = nullptr;
    QString baseUrl;
    QString path = QStringLiteral("/UpdateInfo");
    QString paramKey = QStringLiteral("systype");
    QString systemValue;
    bool encodeParam = true;
    bool includeKeyInValue = true;
    int timeoutMs = 10000;
    QString expectedResult;
    QString expectedVersion;
    bool urlRequired = false;
};
