#pragma once
// The host's one socket on the machines' announcement port. A "QUERY"
// reply comes back by unicast to that port, and the kernel hands such a
// datagram to only one of the sockets sharing a port; so one socket is
// bound, sends the queries, and hands every datagram with its sender to
// everyone listening (name queries, the background scan), who each pick
// what concerns them.
//
// While a discovery window is open the detector also records the
// machines that announce themselves, one record per announced address and
// port, kept across windows. An announcement counts only when the address
// it gives is the one it came from, so no host can point the list (and
// the connection that follows) at another; the table holds at most
// kMaxMachines records.

#include "base/Clock.h"
#include "machine/discovery/DeviceLinkSettings.h"
#include "machine/discovery/DiscoveredMachine.h"
#include "machine/protocol/ModuleBase.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QTimer;
class QUdpSocket;

class MachineDetector : public ModuleBase
{
    Q_OBJECT

public:
    static constexpr int kMaxMachines = 1024;
    static constexpr int kCleanupIntervalMs = 10000;
    static constexpr int kOfflineAgeSeconds = 30;
    // Wall-clock milliseconds since the epoch, for the records' lastSeen
    // stamps; ages run on the steady clock, so that a step of the wall
    // clock neither drops machines nor keeps them. Tests put in their own.
    using WallClock = std::function<qint64()>;

    // On the program's link settings.
    explicit MachineDetector(QObject* parent = nullptr);
    MachineDetector(const DeviceLinkSettings& settings, QObject* parent = nullptr);
    ~MachineDetector() override;

    void initialize() override {}
    void cleanup() override {}

    void setWallClock(WallClock clock);
    void setClock(std::shared_ptr<Clock> clock);

    // ---- the shared socket ----
    // Binds the port for a listener, who keeps it bound from then on (also
    // outside discovery windows); true when bound.
    bool ensureBound();
    bool isBound() const;
    // The bound port (the chosen one when the settings ask for 0).
    quint16 boundPort() const;
    const DeviceLinkSettings& settings() const { return m_settings; }
    // Sends "QUERY" to the host's query port; false when the send failed.
    bool sendQuery(const QHostAddress& host);
    // The sender's address as text, an IPv4 sender seen through the
    // dual-stack socket ("::ffff:a.b.c.d") in its dotted form.
    static QString senderText(const QHostAddress& sender);

    // ---- discovery windows ----
    // Opens a window of that many milliseconds; false while one is open or
    // when the port cannot be bound. The table is kept.
    bool startDiscovery(int windowMs);
    // Closes the window (if any) and emits sigDiscoveryStopped in any case.
    void stopDiscovery();
    bool isDiscovering() const;
    // The length of the last window opened, in milliseconds.
    int discoveryWindowMs() const;

    // ---- the machine table ----
    std::string generateMachineId(const std::string& address, int port) const;
    // Records one announcement from sender (dotted text); what a window
    // does with each datagram it hears.
    void processAnnouncement(const QByteArray& datagram, const QString& sender);
    void updateMachinePresence(const std::string& machineId);
    // Removes the machines not heard from for more than maxAgeSeconds.
    void cleanupOfflineMachines(int maxAgeSeconds);
    void refreshMachinePresence();
    void clearDiscoveredMachines();
    // Copies, most recently seen first.
    std::vector<DiscoveredMachine> getDiscoveredMachines() const;
    std::vector<DiscoveredMachine> getOnlineMachines(int maxAgeSeconds) const;
    bool isMachineOnline(const std::string& machineId, int maxAgeSeconds) const;
    // Announcements recorded since construction (each naming its sender).
    int announcementsCounted() const { return m_counted; }

    // Sends "QUERY" to address:port through the shared socket and waits, in
    // a nested event loop, for the reply from that address and port; the
    // name it gives, or an empty string after timeoutMs.
    std::string queryMachineName(const std::string& address, int port, int timeoutMs);

public slots:
    void onUdpDataReceived();
    void onDiscoveryTimeout();
    void onCleanupTimeout();

signals:
    void datagramReceived(const QByteArray& data, const QString& sender, quint16 senderPort);
    void sigDiscoveryStarted();
    void sigDiscoveryStopped();
    void sigFindWifiMachine(int nWifiCount);
    void machineDiscovered(DiscoveredMachine machine);
    void machineUpdated(DiscoveredMachine machine);
    void machineLost(std::string machineId);

private:
    bool bindSocket();
    // Closes the socket unless a listener keeps it.
    void releaseSocket();
    // The steady clock's milliseconds, which ages are counted in.
    qint64 nowMs() const;
    // The wall clock's seconds since the epoch, for lastSeen.
    std::time_t wallSeconds() const;
    // Whole seconds since the machine was last heard, rounded toward zero.
    qint64 ageSeconds(const std::string& machineId, qint64 now) const;
    std::vector<DiscoveredMachine> newestFirst(std::vector<DiscoveredMachine> machines) const;

    DeviceLinkSettings m_settings;
    WallClock m_wallClock;
    std::shared_ptr<Clock> m_clock;
    QUdpSocket* m_socket = nullptr;
    bool m_keptByListener = false;
    int m_counted = 0;
    QTimer* m_discoveryTimer = nullptr;
    QTimer* m_cleanupTimer = nullptr;
    std::unordered_map<std::string, DiscoveredMachine> m_machines;
    // When each machine was last heard, in milliseconds, for its age.
    std::unordered_map<std::string, qint64> m_heardAtMs;
};
