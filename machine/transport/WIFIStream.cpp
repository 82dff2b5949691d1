#include "machine/transport/WIFIStream.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QStringList>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <utility>

WIFIStream::WIFIStream(QObject* parent) : BaseStream(parent), m_socketThread(new QThread)
{
    m_socket = new QTcpSocket(this);
    m_relay = new ThreadCallRelay(this);
    m_waitTimer = new QTimer(this);
    m_waitTimer->setSingleShot(true);
    m_waitTimer->setTimerType(Qt::PreciseTimer);
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QTcpSocket::connected, this, &WIFIStream::onConnected);
    connect(m_socket, &QTcpSocket::disconnected, this, &WIFIStream::onDisconnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &WIFIStream::onError);
    connect(m_socket, &QTcpSocket::readyRead, this, &WIFIStream::onReadyRead);
    m_socketThread->setObjectName("WifiSocketThread");
    moveToThread(m_socketThread);
    ThreadCallRelay::startThread(m_socketThread);
}

WIFIStream::~WIFIStream()
{
    m_stopRequested = true;
    wakeReaders();
    if (m_socketThread->isRunning()) {
        m_relay->call([this] {
            if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
                m_socket->abort();
            delete m_socket;
            m_socket = nullptr;
            delete m_waitTimer;
            m_waitTimer = nullptr;
        });
        m_relay->quitThread();
        m_socketThread->wait(3000);
    }
    delete m_socketThread;
}

void WIFIStream::wakeReaders()
{
    // Taken once, so that a reader between its check and its wait is woken.
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
    }
    m_dataReady.notify_all();
}

bool WIFIStream::parseAddress(const std::string& address, QString& host, int& port)
{
    const QString text = QString::fromStdString(address);
    // An IPv6 host is written in brackets, whose colons are its own.
    if (text.startsWith(QLatin1Char('['))) {
        const int close = text.indexOf(QLatin1Char(']'));
        host = close > 1 ? text.mid(1, close - 1) : QString();
        const QString rest = close < 0 ? QString() : text.mid(close + 1);
        port = kDefaultPort;
        bool ok = rest.isEmpty();
        if (rest.startsWith(QLatin1Char(':')))
            port = rest.mid(1).toInt(&ok, 10);
        return ok && port > 0 && port <= 65535 && !host.isEmpty();
    }
    const QStringList parts = text.split(':', Qt::KeepEmptyParts);
    if (parts.isEmpty())
        return false;
    host = parts[0];
    port = kDefaultPort;
    if (parts.size() >= 2) {
        bool ok = false;
        port = parts[1].toInt(&ok, 10);
        if (!ok)
            port = 0;
    }
    // A port beyond 16 bits would be cut to another one on its way.
    return port > 0 && port <= 65535 && !host.isEmpty();
}

bool WIFIStream::open(const std::string& address)
{
    bool result = false;
    m_relay->call([&] { result = openOnSocketThread(address); });
    return result;
}

bool WIFIStream::openOnSocketThread(const std::string& address)
{
    if (isOpen())
        close();
    m_stopRequested = false;

    QString host;
    int port = 0;
    if (!parseAddress(address, host, port) || !m_socket) {
        Logger::error("Invalid address format: " + address);
        return false;
    }
    Logger::info("Connecting to " + host.toStdString() + ":" + std::to_string(port));

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QString lastError;
    const auto onError = connect(m_socket, &QAbstractSocket::errorOccurred, &loop,
                                 [&](QAbstractSocket::SocketError) {
                                     lastError = m_socket->errorString();
                                     loop.quit();
                                 });
    const auto onConnected = connect(m_socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    const auto onTimeout = connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(m_connectTimeoutMs.load());
    m_socket->connectToHost(host, quint16(port), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    // An error raised synchronously by connectToHost has already been seen.
    if (m_socket->state() != QAbstractSocket::ConnectedState && lastError.isEmpty())
        loop.exec();
    disconnect(onError);
    disconnect(onConnected);
    disconnect(onTimeout);

    if (m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    std::string line = "WiFi connect failed: state=" + std::to_string(int(m_socket->state())) +
                       " error=" + m_socket->errorString().toStdString();
    line += lastError.isEmpty() ? " (no error signal within timeout)"
                                : " lastError=" + lastError.toStdString();
    Logger::error(line);
    m_socket->abort();
    return false;
}

void WIFIStream::close()
{
    m_stopRequested = true;
    m_connected = false;
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        m_readBuffer.clear();
    }
    m_dataReady.notify_all();
    m_relay->call([this] {
        if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->abort();
    });
}

bool WIFIStream::isOpen() const
{
    return m_connected;
}

bool WIFIStream::writeDirect(const QByteArray& data)
{
    return writeDirect(data.constData(), data.size());
}

bool WIFIStream::writeDirect(const char* data, qint64 size)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // Written at once rather than on the socket's next turn of the event
    // loop: the machine answers a block only once it has it. What the kernel
    // does not take yet goes out from the thread's event loop, which a
    // transfer's getc on this thread keeps running.
    const bool whole = m_socket->write(data, size) == size;
    m_socket->flush();
    return whole;
}

bool WIFIStream::onSocketThread() const
{
    return QThread::currentThread() == m_socketThread;
}

bool WIFIStream::writeOnSocketThread(const QByteArray& data)
{
    bool written = false;
    m_relay->call([&] { written = writeDirect(data); });
    return written;
}

bool WIFIStream::send(const Bytes& bytes)
{
    if (m_paused || !m_connected)
        return false;
    return writeOnSocketThread(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

BaseStream::Bytes WIFIStream::recv()
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    const int count = std::min(m_readBuffer.size(), kRecvChunk);
    Bytes bytes(m_readBuffer.constData(), m_readBuffer.constData() + count);
    m_readBuffer.remove(0, count);
    return bytes;
}

bool WIFIStream::waitingForSend() const
{
    return m_connected;
}

int WIFIStream::bufferedBytes() const
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    return m_readBuffer.size();
}

bool WIFIStream::waitingForRecv() const
{
    std::lock_guard<std::mutex> lock(m_bufferMutex);
    return !m_readBuffer.isEmpty();
}

BaseStream::Bytes WIFIStream::takeBuffered(size_t count)
{
    Bytes bytes(m_readBuffer.constData(), m_readBuffer.constData() + count);
    m_readBuffer.remove(0, int(count));
    return bytes;
}

BaseStream::Bytes WIFIStream::getc(size_t count, double timeout)
{
    if (count == 0)
        return {};
    if (onSocketThread())
        return getcOnSocketThread(count, timeout);
    using namespace std::chrono;
    const auto deadline =
        steady_clock::now() + milliseconds(static_cast<long long>(timeout * 1000));
    std::unique_lock<std::mutex> lock(m_bufferMutex);
    bool waited = false;
    for (;;) {
        if (size_t(m_readBuffer.size()) >= count)
            return takeBuffered(count);
        if (m_stopRequested || !m_connected)
            return {};
        const auto left = deadline - steady_clock::now();
        if (left <= nanoseconds(999999))
            return {};
        // Fewer than `count` bytes are never handed out: a late, partial
        // arrival stays for the next call.
        if (!std::exchange(waited, true))
            ++m_readWaits;
        m_dataReady.wait_for(lock, duration_cast<milliseconds>(left));
    }
}

BaseStream::Bytes WIFIStream::getcOnSocketThread(size_t count, double timeout)
{
    using namespace std::chrono;
    const auto deadline =
        steady_clock::now() + milliseconds(static_cast<long long>(timeout * 1000));
    bool waited = false;
    for (;;) {
        nanoseconds left{};
        {
            std::lock_guard<std::mutex> lock(m_bufferMutex);
            if (size_t(m_readBuffer.size()) >= count)
                return takeBuffered(count);
            left = deadline - steady_clock::now();
        }
        if (m_stopRequested || !m_connected) {
            // An exchange that goes on asking a link that has gone would
            // otherwise hold back the calls relayed to this thread (the
            // close, a reconnect, the stream's end) until it gives up.
            QCoreApplication::processEvents();
            return {};
        }
        if (left <= nanoseconds(999999))
            return {};
        if (!std::exchange(waited, true))
            ++m_readWaits;
        // The bytes arrive on this very thread: its events run until one of
        // them could end the wait (bytes, the link's end, a relayed call,
        // the deadline's timer), and the checks above look again.
        if (!m_waitTimer)
            return {};
        m_waitTimer->start(int(std::min<long long>(duration_cast<milliseconds>(left).count(),
                                                   std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (m_waitTimer) // gone when the stream's end ran meanwhile
            m_waitTimer->stop();
    }
}

void WIFIStream::putc(const Bytes& bytes, double)
{
    if (m_paused || !m_connected)
        return;
    writeOnSocketThread(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
}

BaseStream::Bytes WIFIStream::threadSafeGetc(size_t count, double timeout)
{
    return getc(count, timeout);
}

void WIFIStream::threadSafePutc(const Bytes& bytes)
{
    if (!m_connected)
        return;
    if (onSocketThread()) {
        // The exchange runs here: the frame goes out before it waits for
        // the answer, with no copy and no turn of the event loop.
        writeDirect(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return;
    }
    // Handed over without waiting: the transfer goes on to wait for the
    // machine's answer while the socket's thread writes. Relayed calls run
    // in turn, so the frames keep their order with every other write.
    m_relay->post([this, data = QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                           int(bytes.size()))] { writeDirect(data); });
}

void WIFIStream::runTransfer(const std::function<void()>& exchange)
{
    bool ran = false;
    std::exception_ptr failure;
    m_relay->call([&] {
        ran = true;
        try {
            exchange();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // A socket thread that does not run: the exchange on the caller's own,
    // through the hand-overs (a dead link fails it there as anywhere).
    if (!ran)
        exchange();
    if (failure)
        std::rethrow_exception(failure);
}

ConnectionType WIFIStream::getConnectionType() const
{
    return ConnectionType::WiFi;
}

std::string WIFIStream::getConnectionInfo() const
{
    return m_connected ? "WiFi Stream - Connected" : "WiFi Stream - Not connected";
}

void WIFIStream::pauseOtherOperations()
{
    m_paused = true;
    Logger::debug("WIFIStream: other operations paused");
}

void WIFIStream::resumeOtherOperations()
{
    m_paused = false;
    Logger::debug("WIFIStream: other operations resumed");
}

bool WIFIStream::threadSafeSend(const Bytes& bytes)
{
    return send(bytes);
}

BaseStream::Bytes WIFIStream::threadSafeRecv()
{
    if (m_paused)
        return {};
    return recv();
}

void WIFIStream::onConnected()
{
    Logger::info("WiFi socket connected");
    m_connected = true;
    m_stopRequested = false;
    emit connected();
}

void WIFIStream::onDisconnected()
{
    Logger::info("WiFi socket disconnected");
    m_connected = false;
    wakeReaders();
    emit disconnected();
}

void WIFIStream::onReadyRead()
{
    const QByteArray data = m_socket->readAll();
    {
        std::lock_guard<std::mutex> lock(m_bufferMutex);
        // A copy, not a share of the arrived block: readers on other threads
        // detach and free the buffer under the lock, while the local here would
        // let go of a shared block outside it.
        m_readBuffer.append(data.constData(), data.size());
    }
    m_dataReady.notify_all();
}

void WIFIStream::onError(QAbstractSocket::SocketError error)
{
    const std::string text = m_socket ? m_socket->errorString().toStdString() : std::string();
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
        Logger::warn("Network error: " + text);
        m_connected = false;
        break;
    case QAbstractSocket::RemoteHostClosedError:
        Logger::warn("Remote host closed connection, will be detected by heartbeat");
        m_connected = false;
        break;
    case QAbstractSocket::SocketTimeoutError:
        break;
    default:
        Logger::error("Fatal socket error: " + text);
        m_connected = false;
        emit errorOccurred(QString::fromStdString(text));
        break;
    }
    wakeReaders();
}
