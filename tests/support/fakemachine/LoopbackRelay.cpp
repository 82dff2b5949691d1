/*
 * Accepts clients on a loopback port, opens one machine connection for each, and copies bytes both
 * ways on a single thread. start() prepares the listening socket and launches run(), which polls
 * the sockets and hands ready ones to accept() and carry(). stop() wakes and joins that thread
 * before it touches the pairs, which is why they need no lock. When the lifetime ends the thread
 * returns, but the sockets stay open until stop() or the destructor.
 */
#include "tests/support/fakemachine/LoopbackRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace fakemachine {

namespace {

void relayNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

sockaddr_in relayAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A blocking connect: on loopback it succeeds or is refused at once.
int connectToMachine(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in address = relayAddress(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // Set only after connecting, so that connect() gives its final result at once instead of "in
    // progress".
    relayNonBlocking(fd);
    return fd;
}

// Writes everything, waiting a bounded time for room; false when the
// other end has gone.
bool relayWriteAll(int fd, const char* data, size_t size)
{
    // Only waits for room are counted, up to 1000 of 10 ms, so one call may last about 10 s and
    // then fails as if the peer had gone. The relay's one thread serves nobody else meanwhile, and
    // stop() has to wait for it.
    for (int spins = 0; size > 0 && spins < 1000;) {
        // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE and by default
        // end the whole process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room{fd, POLLOUT, 0};
            ::poll(&room, 1, 10);
            ++spins;
            continue;
        }
        return false;
    }
    return size == 0;
}

} // namespace

LoopbackRelay::LoopbackRelay(uint16_t machinePort, AfterMachineLoss after)
    : m_machinePort(machinePort), m_after(after)
{
    // If the pipe cannot be made, both ends stay -1: poll() skips them, stop() writes nothing, and
    // the thread notices `m_stop` at its next 50 ms timeout.
    if (::pipe(m_wake) == 0) {
        relayNonBlocking(m_wake[0]);
        relayNonBlocking(m_wake[1]);
    }
}

LoopbackRelay::~LoopbackRelay()
{
    // The thread polls the wake pipe, so it must have ended before the pipe is closed.
    stop();
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool LoopbackRelay::start()
{
    // Also refuses after the lifetime has run out, until stop() has joined; assigning over a
    // joinable std::thread would terminate the process.
    if (m_thread.joinable())
        return false;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        return false;
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the system choose a free port; getsockname() then reads back which one it was.
    sockaddr_in address = relayAddress(0);
    socklen_t length = sizeof address;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 8) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    relayNonBlocking(m_listen);
    m_stop = false;
    m_thread = std::thread(&LoopbackRelay::run, this);
    return true;
}

void LoopbackRelay::stop()
{
    // The flag is set before the wake byte, so the thread finds it whichever of the two it sees
    // first.
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    for (Pair& pair : m_pairs)
        closePair(pair);
    m_pairs.clear();
    if (m_listen >= 0)
        ::close(m_listen);
    m_listen = -1;
}

void LoopbackRelay::run()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_lifetimeMs);
    while (!m_stop && std::chrono::steady_clock::now() < end) {
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        // Entry 2 + 2i is pair i's client, 3 + 2i its machine (-1 is skipped by poll).
        for (const Pair& pair : m_pairs) {
            fds.push_back({pair.client, POLLIN, 0});
            fds.push_back({pair.machine, POLLIN, 0});
        }
        // A timeout or an interrupted poll just goes back to check the flag and the lifetime.
        if (::poll(fds.data(), nfds_t(fds.size()), 50) <= 0)
            continue;
        if (fds[0].revents)
            break;
        if (fds[1].revents & POLLIN)
            accept();
        // accept() may have appended pairs that have no poll entries yet. With 6 entries, (6 - 2)
        // / 2 = 2 pairs are served and a third waits for the next round.
        const size_t served = std::min(m_pairs.size(), (fds.size() - 2) / 2);
        for (size_t i = 0; i < served; ++i) {
            // Any event counts, hang-ups and errors included, since recv() then reports the end.
            // The descriptors are checked again because serving the machine side may just have
            // closed the client.
            if (fds[3 + 2 * i].revents && m_pairs[i].machine >= 0)
                carry(m_pairs[i], false);
            if (fds[2 + 2 * i].revents && m_pairs[i].client >= 0)
                carry(m_pairs[i], true);
        }
        // Erasing waits until the loop is over so that pair indices keep matching the poll
        // entries. A pair that lost only its machine stays.
        m_pairs.erase(std::remove_if(m_pairs.begin(), m_pairs.end(),
                                     [](const Pair& p) { return p.client < 0; }),
                      m_pairs.end());
    }
}

void LoopbackRelay::accept()
{
    // The listening socket does not block, so this takes all waiting clients and ends when
    // accept() fails. A client that finds no machine is never connected to one later.
    for (;;) {
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            return;
        relayNonBlocking(client);
        ++m_accepted;
        Pair pair;
        pair.client = client;
        pair.machine = connectToMachine(m_machinePort);
        if (pair.machine < 0)
            ++m_orphans;
        m_pairs.push_back(pair);
    }
}

void LoopbackRelay::carry(Pair& pair, bool fromClient)
{
    char buffer[16384];
    const int from = fromClient ? pair.client : pair.machine;
    // One read per event is enough: poll() reports bytes left over again in the next round.
    const ssize_t n = ::recv(from, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (n <= 0) {
        if (fromClient)
            closePair(pair);
        else
            machineGone(pair);
        return;
    }
    if (fromClient) {
        // Without a machine the bytes go nowhere, as into a bridge whose
        // controller does not listen.
        if (pair.machine >= 0 && !relayWriteAll(pair.machine, buffer, size_t(n)))
            machineGone(pair);
    } else if (!relayWriteAll(pair.client, buffer, size_t(n))) {
        // A client that cannot be written to takes its machine connection along, and this is not
        // counted as a machine loss.
        closePair(pair);
    }
}

void LoopbackRelay::machineGone(Pair& pair)
{
    // Counted before the client is closed, so whoever sees the connection drop can already read
    // the new count. Callers make sure that `pair.machine` is open.
    ++m_losses;
    ::close(pair.machine);
    pair.machine = -1;
    if (m_after == AfterMachineLoss::DropClient) {
        ::close(pair.client);
        pair.client = -1;
    }
}

void LoopbackRelay::closePair(Pair& pair)
{
    if (pair.client >= 0)
        ::close(pair.client);
    if (pair.machine >= 0)
        ::close(pair.machine);
    pair.client = pair.machine = -1;
}

} // namespace fakemachine
