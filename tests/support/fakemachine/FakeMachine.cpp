/*
 * Carries bytes between a socket or pseudo terminal and the protocol core on one serving thread.
 * run() hands what it reads to the core and writes the emissions that come back. Calls from other
 * threads queue emissions in m_outbox and write a byte to the wake pipe, so the loop need not wait
 * out its poll. m_mutex guards the core and the outbox; the link descriptors have no lock, which
 * is why stop() closes them only after joining the thread. Each pass of the loop notifies
 * m_changed, on which waitFor() and closeLink() sleep.
 */
#include "tests/support/fakemachine/FakeMachine.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace fakemachine {

namespace {

using SteadyClock = std::chrono::steady_clock;

void setNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

} // namespace

FakeMachine::FakeMachine()
{
    // The pipe lives as long as the object, so a new start after a stop reuses it. Both ends are
    // non-blocking: the loop reads until nothing is left, and a writer that meets a full pipe
    // moves on, since the bytes already waiting wake the loop anyway.
    if (::pipe(m_wake) == 0) {
        setNonBlocking(m_wake[0]);
        setNonBlocking(m_wake[1]);
    }
}

FakeMachine::~FakeMachine()
{
    stop();
    for (int fd : m_wake)
        if (fd >= 0)
            ::close(fd);
}

bool FakeMachine::startTcp(bool refuseSecondClient)
{
    return startTcpAt("127.0.0.1", 0, refuseSecondClient);
}

// Binds and listens before the thread starts, so a client can connect as soon as this returns
// true. It refuses while an earlier thread is still joinable, even one that has run out its
// lifetime; stop() has to join that one first.
bool FakeMachine::startTcpAt(const std::string& ipv4, uint16_t port, bool refuseSecondClient)
{
    if (m_thread.joinable())
        return false; // already serving
    m_refuseSecond = refuseSecondClient;
    m_stop = false;
    in_addr host{};
    if (::inet_pton(AF_INET, ipv4.c_str(), &host) != 1)
        return false;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        return false;
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = host;
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // getsockname() overwrites the address with the one really bound, so for port 0 m_port
    // receives the port the system picked.
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listen, 4) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    setNonBlocking(m_listen);
    // Set before the thread exists, so that a closeLink() right after the start waits for the
    // hang-up instead of finding nobody serving.
    m_serving = true;
    m_thread = std::thread(&FakeMachine::run, this);
    return true;
}

bool FakeMachine::startPty()
{
    m_pty = std::make_unique<PtyPair>();
    if (!m_pty->ok())
        return false;
    m_serving = true;
    m_thread = std::thread(&FakeMachine::run, this);
    return true;
}

double FakeMachine::serveCpuSeconds()
{
    // Without a thread to ask, before a start or after stop() has joined it, the answer is 0.
    if (!m_thread.joinable())
        return 0.0;
    clockid_t clock{};
    timespec spent{};
    if (::pthread_getcpuclockid(m_thread.native_handle(), &clock) != 0 ||
        ::clock_gettime(clock, &spent) != 0)
        return 0.0;
    return double(spent.tv_sec) + double(spent.tv_nsec) * 1e-9;
}

std::string FakeMachine::ptyPath() const
{
    return m_pty ? m_pty->slavePath() : std::string();
}

void FakeMachine::stop()
{
    m_stop = true;
    if (m_wake[1] >= 0) {
        const char byte = 1;
        (void)!::write(m_wake[1], &byte, 1);
    }
    if (m_thread.joinable())
        m_thread.join();
    if (m_client >= 0)
        ::close(m_client);
    if (m_listen >= 0)
        ::close(m_listen);
    m_client = m_listen = -1;
    m_pty.reset();
}

// These bytes bypass the core: no fault rule touches them, no frame is counted, and a later repeat
// does not bring them back.
void FakeMachine::sendRaw(Bytes bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outbox.push_back({std::move(bytes), 0, false});
    }
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
}

void FakeMachine::push(const Frame& frame)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Emission& e : m_core.push(frame))
            m_outbox.push_back(std::move(e));
    }
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
}

// `fn` runs with m_mutex held, and that mutex is not recursive, so `fn` must work on the core it
// is given and not call this object's locking methods.
void FakeMachine::act(const std::function<Emissions(FakeMachineCore&)>& fn)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Emission& e : fn(m_core))
            m_outbox.push_back(std::move(e));
    }
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
}

void FakeMachine::closeLink()
{
    m_hangUp = true;
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
    // The hang-up is done by the machine's thread; wait for it, bounded.
    std::unique_lock<std::mutex> lock(m_mutex);
    // m_serving is part of the condition because a thread that has ended would never clear
    // m_hangUp.
    m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return !m_hangUp || !m_serving; });
}

std::vector<RecordedFrame> FakeMachine::frames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core.received();
}

std::vector<std::string> FakeMachine::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core.lines();
}

std::vector<UploadVerdict> FakeMachine::verdicts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_core.verdicts();
}

// `done` is tested at once and again after each notification, with m_mutex held, so it should be
// quick and must not call methods that take the lock.
bool FakeMachine::waitFor(const std::function<bool(const FakeMachineCore&)>& done,
                          int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return done(m_core); });
}

// Runs on the serving thread, from write() or from the hang-up branch of the loop. The listening
// socket stays open, so a host can connect again afterwards.
void FakeMachine::dropLink()
{
    if (m_pty) {
        m_pty->closeMaster();
    } else if (m_client >= 0) {
        ::close(m_client);
        m_client = -1;
    } else if (m_listen >= 0) {
        // A host that connected a moment ago may still wait in the backlog:
        // the hang-up is meant for it.
        const int pending = ::accept(m_listen, nullptr, nullptr);
        if (pending >= 0) {
            ++m_accepted;
            ::close(pending);
        }
    }
}

// Returns true once every byte is written. A full buffer is waited out in steps of 20 ms, until 5
// seconds have passed since the call began or a stop is requested.
bool FakeMachine::writeAll(int fd, const uint8_t* data, size_t size)
{
    const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
    size_t done = 0;
    while (done < size) {
        // MSG_NOSIGNAL turns a write to a closed socket into an error instead of a SIGPIPE that
        // could end the process. On a pseudo terminal send() fails with ENOTSOCK and plain write()
        // takes over.
        const ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        const ssize_t written =
            n >= 0 || errno != ENOTSOCK ? n : ::write(fd, data + done, size - done);
        if (written > 0) {
            done += size_t(written);
            m_sentBytes += size_t(written);
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (SteadyClock::now() > deadline || m_stop)
            return false;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, 20);
    }
    return true;
}

// Sends in order and gives up the rest at the first disconnect or failed write. It is called
// without m_mutex, so the delays do not hold up threads that read the core.
void FakeMachine::write(int fd, const Emissions& emissions)
{
    for (const Emission& e : emissions) {
        if (e.disconnect) {
            dropLink();
            return;
        }
        // Delays are capped at one second: 5000 ms sleeps for 1000.
        if (e.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(e.delayMs, 1000)));
        if (fd < 0 || !writeAll(fd, e.bytes.data(), e.bytes.size()))
            return;
    }
}

void FakeMachine::run()
{
    // The lifetime is read once here, so setLifetimeMs() has to be called before the start to have
    // an effect.
    const auto end = SteadyClock::now() + std::chrono::milliseconds(m_lifetimeMs.load());
    auto lastHostByte = SteadyClock::now();
    uint8_t buffer[65536];

    // Each pass deals with a hang-up, then a new client, then host bytes, then the outbox. poll()
    // only paces the loop: its results are not examined.
    while (!m_stop && SteadyClock::now() < end) {
        const int link = m_pty ? m_pty->masterFd() : m_client;
        pollfd fds[3];
        nfds_t count = 0;
        fds[count++] = {m_wake[0], POLLIN, 0};
        if (m_listen >= 0)
            fds[count++] = {m_listen, POLLIN, 0};
        if (link >= 0)
            fds[count++] = {link, POLLIN, 0};
        ::poll(fds, count, 20);

        char drain[64];
        while (::read(m_wake[0], drain, sizeof drain) > 0) {
        }
        if (m_hangUp) {
            dropLink();
            {
                // Cleared under the lock, so a closeLink() that has just tested its condition
                // cannot miss the notification.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_hangUp = false;
            }
            m_changed.notify_all();
            continue;
        }

        if (m_listen >= 0) {
            const int incoming = ::accept(m_listen, nullptr, nullptr);
            if (incoming >= 0) {
                // Without Nagle's algorithm small pieces leave at once, which keeps chunked and
                // delayed emissions apart.
                const int yes = 1;
                ::setsockopt(incoming, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                setNonBlocking(incoming);
                if (m_client >= 0 && m_refuseSecond) {
                    // Counted before the alarm goes out, so a client that has
                    // read the alarm always sees itself counted.
                    ++m_refused;
                    const Bytes alarm = encodeFrame(FakeMachineCore::AlarmInfo,
                                                    std::string(FakeMachineCore::kMaxClientsText));
                    writeAll(incoming, alarm.data(), alarm.size());
                    ::close(incoming);
                } else {
                    if (m_client >= 0)
                        ::close(m_client);
                    m_client = incoming;
                    ++m_accepted;
                    lastHostByte = SteadyClock::now();
                }
            }
        }

        // Fetched again because the accept above may have changed m_client since `link` was read.
        const int current = m_pty ? m_pty->masterFd() : m_client;
        if (current >= 0) {
            const ssize_t n = ::read(current, buffer, sizeof buffer);
            if (n > 0) {
                Emissions out;
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    out = m_core.onBytes(buffer, size_t(n));
                }
                m_changed.notify_all();
                lastHostByte = SteadyClock::now();
                write(current, out);
            } else if (n == 0 && !m_pty) {
                ::close(m_client); // the host went away
                m_client = -1;
            }
        }

        Emissions pending;
        {
            // The outbox is emptied under the lock but written after its release, so a slow link
            // does not block push() or frames().
            std::lock_guard<std::mutex> lock(m_mutex);
            pending.assign(m_outbox.begin(), m_outbox.end());
            m_outbox.clear();
            // Silence is counted from the last host byte or the last call of onSilence(). With the
            // default of 150 ms, a host that stops during a transfer triggers it a little after
            // 150 ms and again after 300.
            if (SteadyClock::now() - lastHostByte > std::chrono::milliseconds(m_silenceMs.load()) &&
                m_core.transferActive()) {
                for (Emission& e : m_core.onSilence())
                    pending.push_back(std::move(e));
                lastHostByte = SteadyClock::now();
            }
        }
        m_changed.notify_all();
        // The write above may have dropped the link, so the descriptor is read anew; with -1,
        // write() discards the bytes.
        const int target = m_pty ? m_pty->masterFd() : m_client;
        if (!pending.empty())
            write(target, pending);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_serving = false;
    }
    m_changed.notify_all();
}

} // namespace fakemachine
