#include "machine/control/BlufiClient.h"

namespace {

BlufiClient::Factory& factorySlot()
{
    static BlufiClient::Factory factory;
    return factory;
}

} // namespace

BlufiClient::Factory BlufiClient::setFactory(Factory factory)
{
    Factory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

BlufiClient* BlufiClient::create()
{
    BlufiClient* client = factorySlot() ? factorySlot()() : new BlufiClient;
    // Publishes the finished object to the thread it is moved to next.
    {
        std::lock_guard<std::mutex> lock(client->mutex);
    }
    return client;
}

bool BlufiClient::event(QEvent* event)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
    }
    return QObject::event(event);
}

void BlufiClient::registerMetaTypes()
{
    qRegisterMetaType<BlufiWifiItem>("BlufiWifiItem");
    qRegisterMetaType<QList<BlufiWifiItem>>("QList<BlufiWifiItem>");
    qRegisterMetaType<uint8_t>("uint8_t");
}

BlufiClient::BlufiClient(QObject* parent) : QObject(parent)
{
}

BlufiClient::~BlufiClient() = default;

void BlufiClient::abort()
{
    std::lock_guard<std::mutex> lock(mutex);
    aborted = true;
}

bool BlufiClient::isAborted() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return aborted;
}

void BlufiClient::clearAborted()
{
    std::lock_guard<std::mutex> lock(mutex);
    aborted = false;
}

QVariantMap BlufiClient::getWifiState() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return wifiState;
}

void BlufiClient::setWifiState(const QVariantMap& state)
{
    std::lock_guard<std::mutex> lock(mutex);
    wifiState = state;
}

void BlufiClient::connectToDevice(QString)
{
    clearAborted();
    // No scanner has seen any device yet, so no address is in the cache.
    emit logMessage(QStringLiteral("Error: Device address not found in scan cache!"));
    emit disconnected();
}

void BlufiClient::disconnectDevice()
{
    abort();
    emit disconnected();
}

void BlufiClient::requestWifiScan()
{
    if (!secured) {
        emit logMessage(QStringLiteral("Error: Cannot scan WiFi before security negotiation."));
        return;
    }
    emit logMessage(QStringLiteral("Requesting device to scan WiFi networks..."));
}

void BlufiClient::postStaWifiInfo(QString, QString)
{
    // Without a link nothing can be sent; the password goes nowhere.
    emit logMessage(QStringLiteral("Setting Operation Mode to STA..."));
}

void BlufiClient::checkWifiStatus()
{
    emit logMessage(QStringLiteral("Querying WiFi Status..."));
}

void BlufiClient::startBleScan()
{
    emit logMessage(QStringLiteral("Init failed."));
}
