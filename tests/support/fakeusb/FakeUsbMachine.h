#pragma once
// The fake machine's core on the scripted USB bus: what the host writes to
// the device's bulk OUT endpoint goes to the core, and the core's answers
// come back as completions of the IN endpoint's polling reads. Served by a
// thread of its own; every wait is bounded and the thread stops by itself
// after its lifetime.

#include "tests/support/fakemachine/FakeMachineCore.h"
#include "tests/support/fakeusb/FakeUsbBus.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fakemachine {

class FakeUsbMachine
{
public:
    // IN completions carry at most this many bytes, below any polling read.
    static constexpr int kChunk = 512;

    FakeUsbMachine(usbtest::FakeUsbBus& bus, int device, uint8_t inEndpoint = 0x81,
                   uint8_t outEndpoint = 0x02);
    ~FakeUsbMachine();
    FakeUsbMachine(const FakeUsbMachine&) = delete;
    FakeUsbMachine& operator=(const FakeUsbMachine&) = delete;

    template <typename Fn> auto withCore(Fn&& fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return fn(m_core);
    }

    void push(const Frame& frame);
    void stop();
    void setSilenceMs(int milliseconds) { m_silenceMs = milliseconds; }

    std::vector<RecordedFrame> frames() const;
    std::vector<UploadVerdict> verdicts() const;
    // Waits until `done` holds for the core; false after `timeoutMs`, whose
    // default only ends a test that hangs.
    bool waitFor(const std::function<bool(const FakeMachineCore&)>& done,
                 int timeoutMs = 30000) const;

private:
    // What the host wrote, shared with the bus's sink, which may still run
    // a moment after the bridge is gone.
    struct Inbox
    {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<uint8_t> bytes;
        bool wake = false;
    };

    void run();
    void deliver(const Emissions& emissions);

    usbtest::FakeUsbBus& m_bus;
    const int m_device;
    const uint8_t m_in;
    const uint8_t m_out;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    FakeMachineCore m_core;
    std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    std::deque<Emission> m_outbox;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_silenceMs{150};
    std::atomic<int> m_lifetimeMs{120000};
};

} // namespace fakemachine
