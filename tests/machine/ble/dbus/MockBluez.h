#pragma once
// BlueZ mocked on a private system bus, for the tests of the Qt Bluetooth
// backend: a dbus-daemon of the test's own and python-dbusmock's BlueZ
// template with our provisioning machine added. The host's system bus is
// never touched: the process's system bus address is pointed at the private
// one before anything in the process connects to a system bus.
//
// Qt keeps its system bus connection for the process's life, so the bus and
// the mock start once per process; each test resets the mock's objects.
// ctest runs every test in a process of its own.

#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariantList>

#include <string>
#include <sys/types.h>

namespace ble_dbus_test {

class MockBluez
{
public:
    // Started on first use; a failure to start is in failure().
    static MockBluez& instance();
    // Whether this process already has the private bus as its system bus.
    static bool running();

    ~MockBluez();
    MockBluez(const MockBluez&) = delete;
    MockBluez& operator=(const MockBluez&) = delete;

    bool ok() const { return failure_.empty(); }
    const std::string& failure() const { return failure_; }

    // The mock's reply; an error reply is returned as it came.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {});

    // Back to the template's objects only (no adapter, no device).
    void reset();
    QString addAdapter(const QString& name, const QString& alias);
    void removeAdapter(const QString& name);
    // A machine with the provisioning service 0xFFFF; returns its path.
    QString addMachine(const QString& adapter, const QString& address, const QString& name,
                       int rssi);
    // A plain device without services.
    QString addDevice(const QString& adapter, const QString& address, const QString& name);
    // The arguments of every call of `method` on the object at `path`.
    QList<QVariantList> methodCalls(const QString& path, const QString& method);
    QVariant property(const QString& path, const QString& interface, const QString& name);

private:
    MockBluez();
    void start();
    bool mockExited();

    std::string folder;
    std::string failure_;
    pid_t daemon = -1;
    pid_t mock = -1;
};

} // namespace ble_dbus_test
