#pragma once
// One machine as its network announcements describe it.

#include <QMetaType>
#include <QString>

#include <ctime>
#include <string>

struct DiscoveredMachine
{
    // The announced address, ":" and the announced port.
    std::string machineId;
    std::string name;
    std::string ipAddress;
    int port = 0;
    bool isBusy = false;
    // The optional fifth field of the first announcement.
    QString extraInfo;
    // A machine leaves the table rather than going offline.
    bool isOnline = true;
    // Wall-clock seconds since the epoch of the last announcement.
    std::time_t lastSeen = 0;
};

Q_DECLARE_METATYPE(DiscoveredMachine)
