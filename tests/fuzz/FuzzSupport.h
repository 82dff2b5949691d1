#pragma once
// What every fuzz target shares: the invariant check that ends the run, a
// reader that cuts one input into the values a harness needs, the
// process's private folder for files, and quiet logs.
//
// The same entry point runs under libFuzzer (scripts/fuzz) and in the
// ordinary suite's corpus replay, so nothing here depends on libFuzzer.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace fuzz {

// Reports a broken invariant and aborts, so libFuzzer keeps the input and
// the replay test fails on it.
[[noreturn]] void fail(const std::string& what);

inline void require(bool holds, const char* what)
{
    if (!holds)
        fail(what);
}

// A reader's refusal must say why: one without words would reach the user
// as an empty box.
void requireReason(const std::exception& refusal);

// Takes values off the front of an input. Past its end every read gives
// zero or nothing, so a harness never needs to check the length first.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_at >= m_size; }
    std::size_t remaining() const { return m_size - m_at; }

    std::uint8_t byte() { return empty() ? 0 : m_data[m_at++]; }
    bool flag() { return (byte() & 1) != 0; }
    // Up to `count` bytes.
    std::string bytes(std::size_t count)
    {
        const std::size_t taken = count < remaining() ? count : remaining();
        std::string out(reinterpret_cast<const char*>(m_data + m_at), taken);
        m_at += taken;
        return out;
    }
    // A piece whose length (0 to 255) comes first.
    std::string piece() { return bytes(byte()); }
    std::string rest() { return bytes(remaining()); }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// A folder of this process's own below the system's temporary folder (the
// TMPDIR that scripts/fuzz points into its build folder), made on first use
// and removed when the process ends normally.
const QString& privateFolder();

// A core application for the code that needs timers or an event
// dispatcher; made once, lives for the whole process.
void ensureCoreApplication();

// Drops Qt's log output (the machine log lines go there too): millions of
// runs would otherwise spend their time writing text nobody reads.
void silenceLogs();

// Both of the above, once per process: the set-up of the targets that reach
// the machine code.
void prepareQuietCoreApplication();

} // namespace fuzz
