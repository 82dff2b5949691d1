/*
 * Plays the device's end of the link on a thread of its own. Bytes the host writes reach the inbox
 * through the bus's OUT sink; run feeds them to m_core, and deliver queues the answers as IN
 * outcomes on the bus. The inbox mutex guards incoming bytes and the wake flag, while m_mutex
 * guards m_core and m_outbox. The two are never held together, and deliver runs with neither.
 */
#include "tests/support/fakeusb/FakeUsbMachine.h"

#include <algorithm>
#include <chrono>

namespace fakemachine {

using SteadyClock = std::chrono::steady_clock;

FakeUsbMachine::FakeUsbMachine(usbtest::FakeUsbBus& bus, int device, uint8_t inEndpoint,
                               uint8_t outEndpoint)
    : m_bus(bus), m_device(device), m_in(inEndpoint), m_out(outEndpoint)
{
    // Runs on the bus's event thread without the bus's lock: only queue here.
    m_bus.setOutSink(m_device, m_out, [inbox = m_inbox](const QByteArray& bytes) {
        {
            // The sink captures the inbox and not `this`, so a late call touches no other member
            // of the machine.
            std::lock_guard<std::mutex> lock(inbox->mutex);
            inbox->bytes.insert(inbox->bytes.end(), bytes.begin(), bytes.end());
        }
        inbox->arrived.notify_all();
    });
    m_thread = std::thread(&FakeUsbMachine::run, this);
}

FakeUsbMachine::~FakeUsbMachine()
{
    stop();
}

void FakeUsbMachine::stop()
{
    // The sink goes first so that no new bytes are routed here while the thread winds down.
    m_bus.setOutSink(m_device, m_out, nullptr);
    m_stop = true;
    {
        // Setting the flag under the lock keeps the thread from missing it between testing its
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(m_inbox->mutex);
        m_inbox->wake = true;
    }
    m_inbox->arrived.notify_all();
    // Makes a second stop harmless, such as the destructor's after an explicit one. The join also
    // waits for a delivery in progress, including its delays.
    if (m_thread.joinable())
        m_thread.join();
}

void FakeUsbMachine::push(const Frame& frame)
{
    {
        // Only queued here; the worker thread does the sending, so pushed frames cannot cut into
        // an answer being delivered.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Emission& e : m_core.push(frame))
            m_outbox.push_back(std::move(e));
    }
    {
        std::lock_guard<std::mutex> lock(m_inbox->mutex);
        m_inbox->wake = true;
    }
    m_inbox->arrived.notify_all();
}

std::vector<RecordedFrame> FakeUsbMachine::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core.received();
}

std::vector<UploadVerdict> FakeUsbMachine::verdicts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core.verdicts();
}

bool FakeUsbMachine::waitFor(const std::function<bool(const FakeMachineCore&)>& done,
                             int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // `done` runs with m_mutex held, so it must look only at the core it is given: calling frames
    // or verdicts from it would deadlock. On time-out its final result is returned.
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return done(m_core); });
}

void FakeUsbMachine::deliver(const Emissions& emissions)
{
    for (const Emission& e : emissions) {
        if (e.disconnect) {
            m_bus.unplug(m_device);
            // The emissions after a disconnect are dropped.
            return;
        }
        if (e.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(e.delayMs, 1000)));
        // Each chunk becomes one IN transfer: 2 * kChunk + 1 bytes make three outcomes, the last
        // with a single byte.
        for (size_t at = 0; at < e.bytes.size(); at += kChunk) {
            const size_t count = std::min<size_t>(kChunk, e.bytes.size() - at);
            usbtest::FakeOutcome outcome;
            outcome.data =
                QByteArray(reinterpret_cast<const char*>(e.bytes.data() + at), int(count));
            m_bus.queueOutcome(m_device, m_in, outcome);
        }
    }
}

void FakeUsbMachine::run()
{
    // Read once at the start, so later changes do not move the end. The thread finishes by then
    // even without a stop, apart from a delivery under way.
    const auto end = SteadyClock::now() + std::chrono::milliseconds(m_lifetimeMs.load());
    auto lastHostByte = SteadyClock::now();
    while (!m_stop && SteadyClock::now() < end) {
        std::vector<uint8_t> bytes;
        {
            std::unique_lock<std::mutex> lock(m_inbox->mutex);
            // The 20 ms limit lets the loop check silence, lifetime and m_stop even when no bytes
            // arrive.
            m_inbox->arrived.wait_for(lock, std::chrono::milliseconds(20),
                                      [this] { return m_inbox->wake || !m_inbox->bytes.empty(); });
            bytes.assign(m_inbox->bytes.begin(), m_inbox->bytes.end());
            m_inbox->bytes.clear();
            m_inbox->wake = false;
        }
        Emissions out;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!bytes.empty()) {
                out = m_core.onBytes(bytes.data(), bytes.size());
                lastHostByte = SteadyClock::now();
            }
            // Answers to the host's bytes go out ahead of pushed frames.
            for (Emission& e : m_outbox)
                out.push_back(std::move(e));
            m_outbox.clear();
            if (SteadyClock::now() - lastHostByte > std::chrono::milliseconds(m_silenceMs.load()) &&
                m_core.transferActive()) {
                for (Emission& e : m_core.onSilence())
                    out.push_back(std::move(e));
                // Restarts the clock, so onSilence is called once per silent period and not on
                // each pass.
                lastHostByte = SteadyClock::now();
            }
        }
        // Waiters are woken before delivery, so they can see the new core state while delayed
        // answers are still to come.
        m_changed.notify_all();
        if (!out.empty())
            deliver(out);
    }
    m_changed.notify_all();
}

} // namespace fakemachine
