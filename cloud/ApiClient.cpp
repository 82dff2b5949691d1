#include "cloud/ApiClient.h"

ApiClient::ApiClient(QObject* parent) : QObject(parent)
{
}

void ApiClient::getUserInfo()
{
    emit sigGetUserInfo(tr("Login/Register"), QString());
    emit apiError(QStringLiteral("API request failed: no cloud address is set"));
}
