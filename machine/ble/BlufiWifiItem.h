#pragma once
// One network of a machine's Wi-Fi list, as its BluFi report names it.

#include <QList>
#include <QMetaType>
#include <QString>

struct BlufiWifiItem
{
    QString ssid;
    int rssi = 0; // dBm
};

Q_DECLARE_METATYPE(BlufiWifiItem)
Q_DECLARE_METATYPE(QList<BlufiWifiItem>)
