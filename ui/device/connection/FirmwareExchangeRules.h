#pragma once
// The pure rules of the firmware-update exchange, apart from the page that
// runs it: which addresses may be used, what a probe answer means, how the
// machine's facts become the check request, the proxy the environment
// names, and when an update is on offer.
//
// The firmware is flashed after an MD5 check whose expected value arrives
// with the file's address, so the MD5 only guards against corruption: the
// channel is the only guard against a forged file. Hence https with
// certificate checks everywhere, and plain http only where "setting.ini"
// says "FirmwareUpdate/allowHttp" is true.

#include <QJsonObject>
#include <QNetworkProxy>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace firmware_exchange {

constexpr qint64 kMaxAnswerBytes = qint64(1) << 20;
constexpr qint64 kMaxFirmwareBytes = qint64(64) << 20;

// The facts a check sends, as the page holds them.
struct MachineFacts
{
    QString model;
    QString controllerVersion;
    QString firmwareVersion;
    QString factoryCode;
    QString probeAddress;
    QString osVersion;
    bool wifiLink = true;
    int machineType = -1;
    QString serialNumber;   // used for machine types 2 and 3 only
    QStringList systemTime; // first power-on, total power-on, total running
};

// https with a host; plain http only when allowed.
bool isAllowedAddress(const QUrl& address, bool allowHttp);
// Reads "FirmwareUpdate/allowHttp" of "setting.ini" (false when absent).
bool httpAllowedBySettings();
// The four "ServerUrl" addresses of "setting.ini", empty where missing.
QStringList readServiceAddresses();
// No address to ask at all: every one of them empty or blank.
bool noServiceAddress(const QStringList& addresses);
// The maker's software web page, "ServerUrl/download" of "setting.ini";
// empty until the maker's is filled in.
QString readDownloadPageAddress();

// A probe body counts when it holds "success" and neither error marker.
bool probeAccepted(const QString& body, const QString& timeOutMarker,
                   const QString& replyErrorMarker);

// The eleven members of the check request, every value a string.
QJsonObject buildCheckRequest(const MachineFacts& facts);

// The proxy of the first of HTTPS_PROXY, https_proxy, HTTP_PROXY,
// http_proxy that is set, not empty and names a host; no proxy otherwise.
// `lookup` returns a variable's value (empty when unset).
QNetworkProxy proxyFromEnvironment(const std::function<QByteArray(const char*)>& lookup);

// Any text other than the machine's is an update; no ordering of versions.
bool updateAvailable(const QString& machineVersion, const QString& offeredVersion);

} // namespace firmware_exchange
