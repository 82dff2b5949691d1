#pragma once
// Shared pieces of the link tests: an application object, a log capture
// and an in-process link between the block transfer engine and the fake
// machine's core.

#include "machine/transport/XMODEM.h"
#include "tests/machine/support/MachineTestSupport.h"
#include "tests/machine/support/MessageCapture.h"
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace link_test {

using fakemachine::Bytes;

// Every line written through Qt's message channel while it lives.
using LogCapture = machine_test::MessageCapture;

// Declared before the streams of a fixture: a stream starts its worker
// thread at once, and the thread's event loop wants the application object.
struct ApplicationFirst
{
    ApplicationFirst() { machine_test::ensureCoreApplication(); }
};

// Counts a signal of an object that lives on another thread, on the thread
// that made the count: each emission arrives as a queued call, so the count
// is only ever touched here (a QSignalSpy records on the emitting thread,
// under the reader's feet). Read it while pumping this thread's events.
class QueuedSignalCount : public QObject
{
public:
    template <typename Sender, typename Signal>
    QueuedSignalCount(const Sender* sender, Signal signal)
    {
        connect(
            sender, signal, this, [this] { ++m_count; }, Qt::QueuedConnection);
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// The engine talks straight to the fake core: what the engine writes is fed
// to the core at once, what the core answers waits in an inbox. An empty
// inbox stands for a silent line: the core is told so (it may repeat its
// request) and the read returns what there is, without waiting.
struct CoreLink
{
    fakemachine::FakeMachineCore core;
    std::deque<uint8_t> inbox;
    bool dropped = false;
    // Called when a read finds the inbox empty, before the core is asked.
    std::function<void()> onSilentRead;

    void take(const fakemachine::Emissions& emissions)
    {
        for (const auto& e : emissions) {
            if (e.disconnect)
                dropped = true;
            if (!dropped)
                inbox.insert(inbox.end(), e.bytes.begin(), e.bytes.end());
        }
    }
    XMODEM::GetcFunction getc()
    {
        return [this](size_t count, double) {
            if (inbox.empty()) {
                if (onSilentRead)
                    onSilentRead();
                take(core.onSilence());
            }
            Bytes bytes;
            while (!inbox.empty() && bytes.size() < count) {
                bytes.push_back(inbox.front());
                inbox.pop_front();
            }
            return bytes;
        };
    }
    XMODEM::PutcFunction putc()
    {
        return [this](Bytes& bytes) { take(core.onBytes(bytes.data(), bytes.size())); };
    }
    // Frames the host sent, of one type.
    std::vector<fakemachine::Frame> hostFrames(uint8_t type) const
    {
        std::vector<fakemachine::Frame> frames;
        for (const auto& r : core.received())
            if (r.frame.type == type)
                frames.push_back(r.frame);
        return frames;
    }
};

inline Bytes patternBytes(size_t size, uint32_t seed = 7)
{
    Bytes bytes(size);
    uint32_t x = seed;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = uint8_t(x >> 24);
    }
    return bytes;
}

} // namespace link_test
