#pragma once
// The machines the user has added or reached over Wi-Fi, by name with the
// last address they answered at: the table t_MyDeviceList of the library
// file and the device dialog's copy of it. Only the interface thread uses
// an instance; each change reaches the copy only after its statement
// succeeded, so the copy keeps matching the table.

#include "ui/device/connection/DeviceInfo.h"

#include <QString>
#include <QVector>

class KnownMachineStore
{
public:
    // Opens Qt's default connection on the library file (a missing file is
    // logged and stays missing) and creates t_MyDeviceList when absent.
    static bool initDatabase();

    // The list refresh's read of the table into the copy, sorted by name.
    // The copy counts as loaded only after a successful read, so a failed
    // read is tried again by the next refresh.
    bool loadKnownDevices();

    void addDeviceToDatabase(const QString& name, const QString& address);
    void updateDeviceIPInDatabase(const QString& name, const QString& address);
    void deleteDeviceFromSQL(const QString& name);
    // True when the address was cleared; the dialog then shows the machine
    // as not reachable.
    bool clearDeviceIP(const QString& name);
    bool isDeviceInDatabase(const QString& name) const;

    bool isDatabaseLoaded() const { return m_databaseLoaded; }
    void setDatabaseLoaded(bool loaded) { m_databaseLoaded = loaded; }

    const QVector<DeviceInfo>& knownDevices() const { return m_knownDevices; }
    // The background scan heard the machine (found) and how busy it is.
    void notePresence(const QString& name, bool found, bool busy);

private:
    DeviceInfo* firstNamed(const QString& name);

    QVector<DeviceInfo> m_knownDevices;
    bool m_databaseLoaded = false;
};
