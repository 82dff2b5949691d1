// The QUsb object: watches the bus through hot-plug events or by polling.
#include "libusbport/QUsb.h"
#include "libusbport/UsbBackend.h"
#include "libusbport/UsbLog.h"

#include <QTimer>

using usbport::usbBackend;

class QUsbPrivate
{
public:
    explicit QUsbPrivate(QUsb* q);

    static int LIBUSB_CALL hotplugCallback(libusb_context* ctx, libusb_device* device,
                                           libusb_hotplug_event event, void* userData);

    void connectTimer();
    void startTimer(int interval);
    void stopTimer();

    QUsb* q;
    bool hasHotplug = false;
    libusb_context* ctx = nullptr;
    // Kept per object: a second monitoring object must not deregister the
    // registration of the first on the wrong context.
    libusb_hotplug_callback_handle hotplugHandle = 0;
    // Lives on the object's thread, where checkDevices runs: the timer and
    // the device tables are only ever touched there.
    QTimer timer;
};

QUsbPrivate::QUsbPrivate(QUsb* owner) : q(owner)
{
    timer.setInterval(250);
    timer.setSingleShot(false);
    timer.start();
}

void QUsbPrivate::connectTimer()
{
    QObject::connect(&timer, &QTimer::timeout, q, &QUsb::checkDevices, Qt::UniqueConnection);
}

void QUsbPrivate::startTimer(int interval)
{
    if (!timer.isActive())
        timer.start(interval);
}

void QUsbPrivate::stopTimer()
{
    if (!timer.isActive())
        return;
    timer.stop();
    QObject::disconnect(&timer, &QTimer::timeout, q, &QUsb::checkDevices);
}

int LIBUSB_CALL QUsbPrivate::hotplugCallback(libusb_context*, libusb_device* device,
                                             libusb_hotplug_event event, void* userData)
{
    QUsb* q = static_cast<QUsb*>(userData);
    USBPORT_TRACE(q->logLevel());
    if (q->logLevel() >= QUsb::levelDebug)
        qDebug("hotplugCallback");
    const quint8 bus = usbBackend().getBusNumber(device);
    const quint8 port = usbBackend().getPortNumber(device);
    libusb_device_descriptor desc{};
    usbBackend().getDeviceDescriptor(device, &desc);
    const QUsb::Id id(desc.idProduct, desc.idVendor, bus, port, desc.bDeviceClass,
                      desc.bDeviceSubClass);
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED) {
        emit q->deviceInserted(id);
        return 0;
    }
    if (event == LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT) {
        emit q->deviceRemoved(id);
        return 0;
    }
    if (q->logLevel() >= QUsb::levelWarning)
        qWarning("Unhandled hotplug event %d", static_cast<int>(event));
    return -1;
}

QUsb::QUsb(QObject* parent)
    : QObject(parent), m_logLevel(levelInfo), d(std::make_unique<QUsbPrivate>(this))
{
    qRegisterMetaType<QUsb::Id>("QUsb::Id");
    qRegisterMetaType<QUsb::Config>("QUsb::Config");
    qRegisterMetaType<QUsb::IdList>("QUsb::IdList");
    qRegisterMetaType<QUsb::ConfigList>("QUsb::ConfigList");
    qRegisterMetaType<QUsbDeviceInfo>("QUsbDeviceInfo");

    const int rc = usbBackend().init(&d->ctx);
    if (rc != 0) {
        qCritical("LibUsb Init Error %d", rc);
        d->ctx = nullptr;
        return;
    }
    usbBackend().setLogLevel(d->ctx, LIBUSB_LOG_LEVEL_ERROR);
    m_systemList = devices();
    d->hasHotplug = usbBackend().hasCapability(LIBUSB_CAP_HAS_HOTPLUG) != 0;
    if (d->hasHotplug) {
        const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
        const int registered = usbBackend().hotplugRegister(
            d->ctx, events, 0, LIBUSB_HOTPLUG_MATCH_ANY, LIBUSB_HOTPLUG_MATCH_ANY,
            LIBUSB_HOTPLUG_MATCH_ANY, &QUsbPrivate::hotplugCallback, this, &d->hotplugHandle);
        if (registered != LIBUSB_SUCCESS) {
            qWarning("Error creating hotplug callback");
            usbBackend().exit(d->ctx);
            d->ctx = nullptr;
            d->hotplugHandle = 0;
            return;
        }
    }
    d->connectTimer();
}

QUsb::~QUsb()
{
    USBPORT_TRACE(m_logLevel);
    if (d->ctx) {
        if (d->hasHotplug) {
            timeval zero{0, 0};
            usbBackend().handleEventsTimeoutCompleted(d->ctx, &zero, nullptr);
            usbBackend().hotplugDeregister(d->ctx, d->hotplugHandle);
        }
        usbBackend().exit(d->ctx);
        d->ctx = nullptr;
    }
    m_knownDevices.clear();
    m_list.clear();
    m_systemList.clear();
    d.reset();
}

void QUsb::checkDevices()
{
    USBPORT_TRACE(m_logLevel);
    if (d->hasHotplug) {
        if (d->ctx) {
            timeval zero{0, 0};
            usbBackend().handleEventsTimeoutCompleted(d->ctx, &zero, nullptr);
        }
        return;
    }
    if (!m_knownDevices.isEmpty()) {
        quint16 vid = 0, pid = 0;
        for (auto it = m_knownDevices.cbegin(); it != m_knownDevices.cend(); ++it) {
            if (vid == 0 && it.value().vid() != 0)
                vid = it.value().vid();
            if (pid == 0 && it.value().pid() != 0)
                pid = it.value().pid();
        }
        scanForDevices(vid, pid);
        return;
    }
    monitorDevices(devices());
}

void QUsb::scanForDevices(quint16 vid, quint16 pid)
{
    const QList<QUsbDeviceInfo> found = findDevices(vid, pid, 0xFF);
    QHash<QString, QUsbDeviceInfo> table;
    for (const QUsbDeviceInfo& info : found)
        table.insert(info.deviceId(), info);

    for (const QUsbDeviceInfo& info : found) {
        if (m_knownDevices.contains(info.deviceId()))
            continue;
        if (m_logLevel >= levelInfo)
            qInfo("New device found: %s", info.label().toLocal8Bit().constData());
        emit deviceFound(info);
        emit deviceInserted(Id(info.pid(), info.vid(), info.bus(), info.port(), info.deviceClass(),
                               info.deviceSubClass()));
    }
    for (auto it = m_knownDevices.cbegin(); it != m_knownDevices.cend(); ++it) {
        if (table.contains(it.key()))
            continue;
        const QUsbDeviceInfo& info = it.value();
        if (m_logLevel >= levelInfo)
            qInfo("Device removed: %s", info.label().toLocal8Bit().constData());
        emit deviceLost(it.key());
        emit deviceRemoved(Id(info.pid(), info.vid(), info.bus(), info.port(), info.deviceClass(),
                              info.deviceSubClass()));
    }
    m_knownDevices = table;
}

void QUsb::startMonitoring(quint16 vid, quint16 pid)
{
    scanForDevices(vid, pid);
    d->connectTimer();
    d->startTimer(1000);
}

void QUsb::stopMonitoring()
{
    d->stopTimer();
    m_knownDevices.clear();
}

bool QUsb::addDevice(QUsb::Id id)
{
    USBPORT_TRACE(m_logLevel);
    if (findDevice(id, m_list) != -1)
        return false;
    m_list.append(id);
    return true;
}

bool QUsb::removeDevice(QUsb::Id id)
{
    USBPORT_TRACE(m_logLevel);
    const int index = findDevice(id, m_list);
    if (index != -1)
        m_list.removeAt(index);
    return true;
}

void QUsb::monitorDevices(QUsb::IdList list)
{
    USBPORT_TRACE(m_logLevel);
    IdList inserted, removed;
    for (const Id& id : list)
        if (findDevice(id, m_systemList) == -1)
            inserted << id;
    for (const Id& id : m_systemList)
        if (findDevice(id, list) == -1)
            removed << id;
    for (const Id& id : inserted)
        emit deviceInserted(id);
    for (const Id& id : removed)
        emit deviceRemoved(id);
    m_systemList = list;
}

int QUsb::findDevice(const Id& id, const IdList& list) const
{
    USBPORT_TRACE(m_logLevel);
    const bool anyLocation = id.bus == 0xFF && id.port == 0xFF;
    for (int i = 0; i < list.size(); ++i) {
        const Id& entry = list.at(i);
        if (entry.pid != id.pid || entry.vid != id.vid)
            continue;
        if (anyLocation || (entry.bus == id.bus && entry.port == id.port))
            return i;
    }
    return -1;
}

bool QUsb::isPresent(const Id& id) const
{
    USBPORT_TRACE(m_logLevel);
    return findDevice(id, m_systemList) != -1;
}

void QUsb::setLogLevel(LogLevel level)
{
    USBPORT_TRACE(m_logLevel);
    m_logLevel = level;
    if (d->ctx)
        usbBackend().setLogLevel(d->ctx, level >= levelDebug ? LIBUSB_LOG_LEVEL_DEBUG
                                                             : LIBUSB_LOG_LEVEL_ERROR);
}

QUsb::LogLevel QUsb::logLevel() const
{
    return m_logLevel;
}
