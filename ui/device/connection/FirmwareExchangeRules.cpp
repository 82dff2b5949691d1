/*
 * Supplies the decisions around a firmware check: it reads the addresses and the http switch from
 * the settings, admits or refuses an address, judges a probe body, builds the request and compares
 * versions. The functions send nothing over the network and share no state; the caller passes in
 * what it has fetched. The environment is reached only through the lookup given to
 * proxyFromEnvironment.
 */
#include "ui/device/connection/FirmwareExchangeRules.h"

#include "base/AppSettings.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>

namespace firmware_exchange {

bool isAllowedAddress(const QUrl& address, bool allowHttp)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") || (allowHttp && scheme == QLatin1String("http"));
}

bool httpAllowedBySettings()
{
    return AppSettings::openServerSettings()
        ->value(QStringLiteral("FirmwareUpdate/allowHttp"), false)
        .toBool();
}

QStringList readServiceAddresses()
{
    const auto settings = AppSettings::openServerSettings();
    QStringList addresses;
    // A missing key still adds an empty string, so the list has four entries and a position always
    // belongs to the same key.
    for (const char* key : {"ServerUrl/url", "ServerUrl/url2", "ServerUrl/url3", "ServerUrl/url4"})
        addresses << settings->value(QString::fromLatin1(key)).toString();
    return addresses;
}

bool noServiceAddress(const QStringList& addresses)
{
    // all_of is true for an empty list, so a list without entries also counts as having no
    // address.
    return std::all_of(addresses.begin(), addresses.end(),
                       [](const QString& address) { return address.trimmed().isEmpty(); });
}

QString readDownloadPageAddress()
{
    return AppSettings::openServerSettings()
        ->value(QStringLiteral("ServerUrl/download"))
        .toString();
}

bool probeAccepted(const QString& body, const QString& timeOutMarker,
                   const QString& replyErrorMarker)
{
    // The search is case-sensitive, so "Success" does not count. The markers must not be empty:
    // every text contains the empty string, and each body would be refused.
    return !body.isEmpty() && !body.contains(timeOutMarker) && !body.contains(replyErrorMarker) &&
           body.contains(QLatin1String("success"));
}

QJsonObject buildCheckRequest(const MachineFacts& facts)
{
    // These defaults stand for unknown facts; "null" is a string here, not a JSON null. Other
    // machine types send them even when the facts are filled in.
    QString serial = QStringLiteral("null");
    QString firstPowerOn = QStringLiteral("1900/01/01 00:00:00");
    QString totalPowerOn = QStringLiteral("0");
    QString totalRunning = QStringLiteral("0");
    if (facts.machineType == 2 || facts.machineType == 3) {
        if (!facts.serialNumber.isEmpty())
            serial = facts.serialNumber;
        // The list may be shorter than three, and each missing entry keeps its default. A first
        // entry ending in 08:30 goes out ending in 08:30:00, the shape of the default.
        const QStringList& times = facts.systemTime;
        if (times.size() >= 1)
            firstPowerOn = times[0] + QStringLiteral(":00");
        if (times.size() >= 2)
            totalPowerOn = times[1];
        if (times.size() >= 3)
            totalRunning = times[2];
    }
    QJsonObject request;
    request.insert(QStringLiteral("Device_Type"), facts.model);
    request.insert(QStringLiteral("Controller_Ver"), facts.controllerVersion);
    request.insert(QStringLiteral("Firmware_Ver"), facts.firmwareVersion);
    request.insert(QStringLiteral("Device_Configuration"), facts.factoryCode);
    request.insert(QStringLiteral("Probe_Address"), facts.probeAddress);
    request.insert(QStringLiteral("OS_Version"), facts.osVersion);
    request.insert(QStringLiteral("Connection_Type"),
                   facts.wifiLink ? QStringLiteral("WiFi") : QStringLiteral("USB"));
    request.insert(QStringLiteral("Machine_SN"), serial);
    request.insert(QStringLiteral("FIRST_POWER_ON"), firstPowerOn);
    request.insert(QStringLiteral("TOTAL_POWER_ON"), totalPowerOn);
    request.insert(QStringLiteral("TOTAL_RUNNING"), totalRunning);
    return request;
}

QNetworkProxy proxyFromEnvironment(const std::function<QByteArray(const char*)>& lookup)
{
    static const QRegularExpression pattern(QStringLiteral("(https?://)?([^:/]+)(?::(\\d+))?"));
    for (const char* name : {"HTTPS_PROXY", "https_proxy", "HTTP_PROXY", "http_proxy"}) {
        const QString value = QString::fromLocal8Bit(lookup(name));
        if (value.isEmpty())
            continue;
        const QRegularExpressionMatch match = pattern.match(value);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        quint16 port = match.captured(3).toUShort(&ok);
        if (!ok || port == 0)
            port = 8080;
        return QNetworkProxy(QNetworkProxy::HttpProxy, match.captured(2), port);
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

bool updateAvailable(const QString& machineVersion, const QString& offeredVersion)
{
    // An empty machine version differs from any non-empty offer, which then counts as an update.
    return !offeredVersion.isEmpty() && machineVersion != offeredVersion;
}

} // namespace firmware_exchange
