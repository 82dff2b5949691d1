/*
 * Opens a pseudo-terminal pair and moves bytes through its master end with time limits. The master
 * does not block, so both transfer methods try first and poll only when nothing moves. Closing
 * sets both descriptors to -1, which ok() and the transfer loops take as the end of the line.
 */
#include "tests/support/fakemachine/PtyPair.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace fakemachine {

PtyPair::PtyPair()
{
    // Raw mode turns off echo, line editing and newline translation, so binary frames pass
    // unchanged.
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = name;
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    closeMaster();
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    // Resetting both lets the destructor run after an explicit close without closing a reused
    // descriptor number.
    m_master = m_slave = -1;
}

bool PtyPair::writeMaster(const Bytes& bytes, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < bytes.size() && m_master >= 0) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // The limit is checked only when a write makes no progress, so even a limit of 0 sends
        // what fits. On false, part of the bytes may already have gone out.
        if (left <= 0)
            return false;
        pollfd p{m_master, POLLOUT, 0};
        ::poll(&p, 1, int(std::min<long long>(left, 50)));
    }
    return done == bytes.size();
}

Bytes PtyPair::readMaster(size_t max, int timeoutMs)
{
    Bytes bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (bytes.size() < max && m_master >= 0) {
        uint8_t buffer[4096];
        // Never asks for more than is still wanted, so surplus bytes stay in the line for the next
        // call.
        const ssize_t n = ::read(m_master, buffer, std::min(sizeof buffer, max - bytes.size()));
        if (n > 0) {
            bytes.insert(bytes.end(), buffer, buffer + n);
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // A short or empty result means that time ran out or the line is closed; short of `max`,
        // the call waits out the whole limit.
        if (left <= 0)
            break;
        pollfd p{m_master, POLLIN, 0};
        ::poll(&p, 1, int(std::min<long long>(left, 50)));
    }
    return bytes;
}

} // namespace fakemachine
