#pragma once
// The fake machine on a real link: its core behind loopback TCP
// (127.0.0.1, ephemeral port) or a pseudo-terminal pair, served by a thread
// of its own. Every wait is bounded and the thread stops by itself after its
// lifetime.

#include "tests/support/fakemachine/FakeMachineCore.h"
#include "tests/support/fakemachine/PtyPair.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace fakemachine {

class FakeMachine
{
public:
    FakeMachine();
    ~FakeMachine();
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    // Configure or read the core under the machine's lock.
    template <typename Fn> auto withCore(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return fn(m_core);
    }

    // Listens on 127.0.0.1 at an ephemeral port. A second client is either
    // refused with the maximum-clients alarm or takes the first one's place.
    bool startTcp(bool refuseSecondClient = false);
    // Listens at a chosen loopback address and port, as a machine at its
    // own address and its usual port does. After a stop the machine may
    // listen again, its core as it was: a machine back on the network.
    bool startTcpAt(const std::string& ipv4, uint16_t port, bool refuseSecondClient = false);
    uint16_t port() const { return m_port; }
    bool startPty();
    std::string ptyPath() const;
    void stop();

    void sendRaw(Bytes bytes);
    void push(const Frame& frame);
    // Runs `fn` on the core under the machine's lock and sends what it
    // emits, as for raiseAlarm-then-reportStatus or a held decompression.
    void act(const std::function<Emissions(FakeMachineCore&)>& fn);
    // Drops the client, or hangs up the pseudo terminal.
    void closeLink();

    void setSilenceMs(int milliseconds) { m_silenceMs = milliseconds; }
    void setLifetimeMs(int milliseconds) { m_lifetimeMs = milliseconds; }

    std::vector<RecordedFrame> frames() const;
    std::vector<std::string> lines() const;
    std::vector<UploadVerdict> verdicts() const;
    int refusedClients() const { return m_refused; }
    int acceptedClients() const { return m_accepted; }
    // Bytes written to the link so far, counted once they are written.
    size_t sentBytes() const { return m_sentBytes; }
    // Processor time the machine's serving thread has used so far, in
    // seconds; 0 before it starts. A benchmark tells the machine's share
    // of a transfer from the program's with it.
    double serveCpuSeconds();
    // Waits until `done` holds for the core; false after `timeoutMs`, whose
    // default only ends a test that hangs.
    bool waitFor(const std::function<bool(const FakeMachineCore&)>& done,
                 int timeoutMs = 30000) const;

private:
    void run();
    void serveLink(int fd, bool pty);
    void write(int fd, const Emissions& emissions);
    void dropLink();
    bool writeAll(int fd, const uint8_t* data, size_t size);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    FakeMachineCore m_core;
    std::deque<Emission> m_outbox;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_wake[2] = {-1, -1};
    int m_listen = -1;
    int m_client = -1;
    bool m_refuseSecond = false;
    uint16_t m_port = 0;
    std::unique_ptr<PtyPair> m_pty;
    std::atomic<bool> m_hangUp{false};
    std::atomic<bool> m_serving{false}; // the machine's thread runs its loop
    std::atomic<int> m_silenceMs{150};
    std::atomic<int> m_lifetimeMs{120000};
    std::atomic<int> m_refused{0};
    std::atomic<int> m_accepted{0};
    std::atomic<size_t> m_sentBytes{0};
};

} // namespace fakemachine
