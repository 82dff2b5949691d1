#pragma once
// The cloud REST client. For now it has no cloud address to ask, so a
// profile request answers at once as a failed one: "Login/Register" with an
// empty id, and apiError. Owned by its parent; user-interface thread only.

#include <QObject>
#include <QString>

class ApiClient : public QObject
{
    Q_OBJECT

public:
    explicit ApiClient(QObject* parent = nullptr);

public slots:
    void getUserInfo();

signals:
    void sigGetUserInfo(QString userName, QString userId);
    void apiError(QString error);
};
