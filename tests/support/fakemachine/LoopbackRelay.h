#pragma once
// A loopback TCP relay in front of a machine, as a network bridge is: it
// accepts every client and carries its bytes to the machine and back. When
// the machine behind it goes away the relay stays: it goes on accepting,
// and a client whose machine went is either dropped (the bridge resets
// the connection) or held open in silence (the bridge keeps it while its
// controller restarts). A client that comes when no machine listens is
// held in silence too: the socket accepts, nothing answers. One thread of
// its own serves it; every wait is bounded and it stops by itself after
// its lifetime.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace fakemachine {

class LoopbackRelay
{
public:
    enum class AfterMachineLoss {
        DropClient, // the client's connection is closed
        HoldClient, // the client's connection stays, silent
    };

    explicit LoopbackRelay(uint16_t machinePort,
                           AfterMachineLoss after = AfterMachineLoss::DropClient);
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    // Listens on 127.0.0.1 at an ephemeral port.
    bool start();
    void stop();
    uint16_t port() const { return m_port; }

    int acceptedClients() const { return m_accepted; }
    // Clients whose machine went away while they were connected.
    int machineLosses() const { return m_losses; }
    // Clients accepted while no machine listened.
    int clientsWithoutMachine() const { return m_orphans; }

private:
    struct Pair
    {
        int client = -1;
        int machine = -1; // -1: no machine behind this client
    };
    void run();
    void accept();
    void carry(Pair& pair, bool fromClient);
    void machineGone(Pair& pair);
    void closePair(Pair& pair);

    const uint16_t m_machinePort;
    const AfterMachineLoss m_after;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    uint16_t m_port = 0;
    std::vector<Pair> m_pairs; // the relay's thread's only
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_losses{0};
    std::atomic<int> m_orphans{0};
    int m_lifetimeMs = 120000;
};

} // namespace fakemachine
