/*
 * Moves bytes between the USB endpoints and the stream's callers. Arriving bytes are appended to
 * m_buffer under m_mutex, which wakes a waiting getc; recv empties that buffer at once, while getc
 * takes a counted number. Writes reach the OUT endpoint under the device's io lock, and where both
 * locks are needed m_mutex is taken before io. While an own transfer runs, m_transferActive and
 * m_paused together shut out send and recv but leave getc and putc working. A loss found by send
 * is acted on only after the locks are released.
 */
#include "machine/transport/USBStream.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/ThreadCallRelay.h"
#include "machine/transport/XMODEM.h"
#include "machine/transport/XmodemFileTransfer.h"

#include "libusbport/QUsbDevice.h"
#include "libusbport/QUsbEndpoint.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <exception>

bool USBStream::isOpen() const
{
    const UsbDeviceLinkPtr device = link();
    return device && device->isConnected();
}

bool USBStream::waitingForSend() const
{
    // The local strong reference keeps the device object alive through the check, even if the
    // stream replaces its link meanwhile.
    const UsbDeviceLinkPtr device = link();
    if (!device || !device->isConnected())
        return false;
    // dropEndpoints deletes the endpoint under this same lock, so the pointer stays valid while
    // bytesToWrite runs.
    std::lock_guard<std::mutex> lock(device->io);
    QUsbEndpoint* out = device->out;
    return out && out->bytesToWrite() == 0;
}

bool USBStream::waitingForRecv() const
{
    const UsbDeviceLinkPtr device = link();
    // True also with nothing buffered: bytes move to the buffer as they arrive.
    return device && device->isConnected() && device->in != nullptr;
}

// ---- receive path -------------------------------------------------------------

void USBStream::onDataReceived()
{
    const UsbDeviceLinkPtr device = link();
    QUsbEndpoint* in = device ? device->in.load() : nullptr;
    if (!in) {
        Logger::error("onDataReceived: m_endpointIn is null");
        return;
    }
    if (!device->isConnected()) {
        Logger::error("onDataReceived: device not open");
        return;
    }
    if (in->bytesAvailable() < 1)
        return;
    while (in->bytesAvailable() > 0) {
        const QByteArray bytes = in->readAll();
        if (bytes.isEmpty()) {
            Logger::debug("onDataReceived: empty data");
            break; // nothing more can be taken now
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A copy, not a share of the arrived block: readers on other threads
            // detach and free the buffer under the lock, while the local here would
            // let go of a shared block outside it.
            m_buffer.append(bytes.constData(), bytes.size());
            m_dataArrived.notify_all();
        }
        // Emitted after the lock is released, because a directly connected slot that calls recv
        // would otherwise lock m_mutex twice and deadlock.
        emit dataReceived(bytes);
    }
}

BaseStream::Bytes USBStream::recv()
{
    // Both flags are needed to turn the caller away: a pause alone does not. During an own
    // transfer the buffered bytes are left for getc.
    if (m_paused && m_transferActive)
        return {};
    const UsbDeviceLinkPtr device = link();
    if (!device || !device->isConnected() || !device->in)
        return {};
    QByteArray taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Swapping with an empty array empties the buffer and keeps the lock short; the conversion
        // to Bytes happens outside it.
        taken.swap(m_buffer);
    }
    return Bytes(taken.begin(), taken.end());
}

// Collects up to count bytes over several rounds and returns what it has on time-out, cancel or
// loss of the device, so the result may be short. Those bytes have already left the buffer. With
// count 10, 4 bytes buffered and 8 arriving later, it takes 4, then 6, and leaves 2 for the next
// reader.
BaseStream::Bytes USBStream::getc(size_t count, double timeout)
{
    const UsbDeviceLinkPtr device = link();
    if (count == 0 || !device || !device->in || !device->isConnected()) {
        Logger::warn("usbGetcWrapper: invalid parameters or device not open");
        return {};
    }
    QElapsedTimer clock;
    clock.start();
    // The time-out comes in seconds: 1.5 becomes 1500 ms.
    const qint64 limit = qint64(timeout * 1000.0);
    const bool ownThread = isOwnThread();
    Bytes result;
    for (;;) {
        // A time-out that truncates to 0 ms has passed on the first look.
        if (clock.elapsed() >= limit) {
            Logger::warn("usbGetcWrapper: timeout");
            return result;
        }
        // On the stream's own thread the queued endpoint signals are delivered only when events
        // run, so without this call the buffer would not fill while getc loops. Those events may
        // also close the stream, hence the checks that follow.
        if (ownThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        if (m_cancelled) {
            Logger::info("usbGetcWrapper: cancelled");
            return result;
        }
        if (!isOpen()) {
            Logger::warn("usbGetcWrapper: device not open");
            return result;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Limited by the buffer's own size, so the value fits an int; with an empty buffer it
            // is 0 and the round takes nothing.
            const int take = int(std::min<size_t>(count - result.size(), size_t(m_buffer.size())));
            result.insert(result.end(), m_buffer.constData(), m_buffer.constData() + take);
            m_buffer.remove(0, take);
        }
        if (result.size() == count)
            return result;
        const qint64 remaining = limit - clock.elapsed();
        if (remaining <= 0)
            return result;
        {
            // The emptiness check and the wait share the lock, so bytes appended in between cannot
            // be missed. Each wait lasts at most 100 ms because cancelling sets its flag without
            // notifying.
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_buffer.isEmpty() &&
                m_dataArrived.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(
                                                 remaining, 100))) == std::cv_status::timeout)
                Logger::debug("usbGetcWrapper: wait timeout");
        }
        if (m_cancelled || !isOpen())
            return result;
        if (!ownThread)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (result.size() == count)
            return result;
    }
}

BaseStream::Bytes USBStream::threadSafeGetc(size_t count, double timeout)
{
    return getc(count, timeout);
}

// ---- send path ------------------------------------------------------------------

qint64 USBStream::writeToEndpoint(QUsbEndpoint* endpoint, const char* data, qint64 size)
{
    return endpoint->write(data, size);
}

bool USBStream::send(const Bytes& bytes)
{
    LossCheck loss;
    const bool ok = sendChecked(bytes, loss);
    followUpLoss(loss);
    return ok;
}

// Leaves a loss in the out parameter instead of handling it, since threadSafeSend calls this with
// m_mutex held. An empty message succeeds, but only on a connected device with an OUT endpoint.
bool USBStream::sendChecked(const Bytes& bytes, LossCheck& loss)
{
    if (m_paused && m_transferActive)
        return false;
    const UsbDeviceLinkPtr device = link();
    if (!device || !device->isConnected() || !device->out) {
        Logger::error("Cannot send: USB device not connected or no output endpoint");
        return false;
    }
    if (bytes.empty())
        return true;
    try {
        return writeAll(device, bytes, loss);
    } catch (const std::exception& e) {
        Logger::error(std::string("USB send error: ") + e.what());
        return false;
    }
}

// Gives a short write one second try. If 60 of 100 bytes are taken, the second write starts at
// offset 60 and must take exactly 40 for success.
bool USBStream::writeAll(const UsbDeviceLinkPtr& device, const Bytes& bytes, LossCheck& loss)
{
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    const qint64 size = qint64(bytes.size());
    // Stays -1 when the endpoint is already gone, which then counts as a failed write.
    qint64 written = -1;
    {
        std::lock_guard<std::mutex> lock(device->io);
        if (QUsbEndpoint* out = device->out)
            written = writeToEndpoint(out, data, size);
    }
    if (written == size)
        return true;
    if (written == -1) {
        Logger::error("USB write failed");
        // A closed device settles the loss at once. If it still counts as connected, the failure
        // alone proves nothing, so the presence check decides.
        if (!device->isConnected())
            loss = {LossCheck::Removed,
                    QStringLiteral("USB write failed and device is disconnected")};
        else
            loss = {LossCheck::CheckPresence,
                    QStringLiteral("USB write failed and device is gone")};
        return false;
    }
    Logger::error("USB write incomplete: wrote " + std::to_string(written) + " of " +
                  std::to_string(size) + " bytes");
    if (written < 1)
        return false;
    qint64 rest = -1;
    {
        std::lock_guard<std::mutex> lock(device->io);
        // Loaded again because io was released in between and dropEndpoints may have set the
        // pointer to null.
        if (QUsbEndpoint* out = device->out)
            rest = writeToEndpoint(out, data + written, size - written);
    }
    if (rest != size - written)
        return false;
    Logger::info("Successfully wrote remaining data");
    return true;
}

void USBStream::followUpLoss(const LossCheck& loss)
{
    if (loss.action == LossCheck::Removed)
        handleDeviceRemoved(loss.reason);
    else if (loss.action == LossCheck::CheckPresence)
        reportRemovalIfDeviceGone(loss.reason);
}

// Ignores the pause flags, unlike send, so a transfer can write while other traffic is held back.
// The time-out is unused and the write's result is not passed on.
void USBStream::putc(const Bytes& bytes, double)
{
    if (bytes.empty())
        return;
    // Holds the device while it writes, so a close on another thread cannot
    // free it underneath.
    const UsbDeviceLinkPtr device = link();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!device || !device->isConnected())
        return;
    std::lock_guard<std::mutex> io(device->io);
    if (QUsbEndpoint* out = device->out)
        writeToEndpoint(out, reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

void USBStream::threadSafePutc(const Bytes& bytes)
{
    putc(bytes, 1.0);
}

bool USBStream::threadSafeSend(const Bytes& bytes)
{
    if (m_paused && m_transferActive)
        return false;
    if (isOwnThread()) {
        // Under the buffer lock so that it does not interleave with putc; a
        // loss found meanwhile is reported once the lock is released.
        LossCheck loss;
        bool ok = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ok = sendChecked(bytes, loss);
        }
        followUpLoss(loss);
        return ok;
    }
    bool result = false;
    // The lambda writes to a local by reference, so this relies on call returning only once it has
    // finished. If it is not run, the result stays false.
    m_relay->call([&] { result = send(bytes); });
    return result;
}

BaseStream::Bytes USBStream::threadSafeRecv()
{
    if (m_paused && m_transferActive)
        return {};
    if (isOwnThread())
        return recv();
    Bytes result;
    m_relay->call([&] { result = recv(); });
    return result;
}

// ---- pausing and cancelling ----------------------------------------------------------

void USBStream::pauseOtherOperations()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = true;
        // Cleared in the same locked step as the pause, so leftovers of ordinary traffic are not
        // read by getc as part of the transfer.
        m_buffer.clear();
    }
    Logger::debug("USB other operations paused");
}

void USBStream::resumeOtherOperations()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = false;
    }
    Logger::debug("USB other operations resumed");
}

// A getc in progress sees the flag at its next check and returns the bytes it has so far.
void USBStream::cancelUpload()
{
    m_cancelled = true;
}

void USBStream::cancelProcess()
{
    // Two flags are set: one on the transfer engine, the other to end a getc that is still
    // waiting.
    m_xmodem->m_abort = true;
    m_cancelled = true;
}

// ---- the stream's own transfers ----------------------------------------------------------

XmodemTransferHooks USBStream::ownTransferHooks()
{
    // The first function marks the transfer before pausing, so the gate in send and recv shuts as
    // the buffer is cleared. The second reopens it in reverse order. Both capture this, so the
    // stream must outlive the transfer.
    return {[this] {
                m_transferActive = true;
                pauseOtherOperations();
            },
            [this] {
                resumeOtherOperations();
                m_transferActive = false;
            }};
}

bool USBStream::upload(const std::string& filePath, const std::string& md5, Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot upload: USB device not open");
        return false;
    }
    return uploadFileWithXmodem(*m_xmodem, filePath, md5, std::move(progress), ownTransferHooks());
}

bool USBStream::download(const std::string& filePath, const std::string& md5, Progress progress)
{
    if (!isOpen()) {
        Logger::error("Cannot download: USB device not open");
        return false;
    }
    return downloadFileWithXmodem(*m_xmodem, filePath, md5, std::move(progress),
                                  ownTransferHooks());
}
