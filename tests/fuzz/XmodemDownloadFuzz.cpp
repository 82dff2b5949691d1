// A download from a hostile machine: the block transfer engine's receive
// side, driven through a byte stream that hands out the fuzz input as what
// the machine sends and takes whatever the engine writes. Time is virtual:
// a read that finds nothing left moves the engine's clock on by its whole
// time-out, as a silent line would, and pauses only move the clock.
//
// Invariants: the download ends (the bytes run out, then the engine's retry
// limit ends it); a failed download leaves the file that was there as it
// was and no stray file beside it; a download never writes more bytes than
// the machine sent.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ManualClock.h"

#include "machine/transport/BaseStream.h"
#include "machine/transport/XMODEM.h"
#include "machine/transport/XmodemFileTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

#include <algorithm>
#include <string>

namespace {

// The machine's side of the line is the fuzz input; nothing leaves the
// process.
class ScriptedStream : public BaseStream
{
public:
    explicit ScriptedStream(std::string fromMachine) : m_fromMachine(std::move(fromMachine)) {}

    bool open(const std::string&) override { return true; }
    void close() override {}
    bool isOpen() const override { return true; }
    bool send(const Bytes&) override { return true; }
    Bytes recv() override { return {}; }
    bool waitingForSend() const override { return false; }
    bool waitingForRecv() const override { return false; }
    ConnectionType getConnectionType() const override { return ConnectionType::WiFi; }
    std::string getConnectionInfo() const override { return "scripted"; }
    void pauseOtherOperations() override {}
    void resumeOtherOperations() override {}

    Bytes threadSafeGetc(size_t count, double timeout) override
    {
        ++reads;
        if (m_at >= m_fromMachine.size()) {
            clock->advance(timeout > 0 ? std::llround(timeout * 1000.0) : 0);
            return {};
        }
        // The machine's bytes arrive in pieces of at most 61, never more
        // than asked for.
        const size_t taken = std::min({count, m_fromMachine.size() - m_at, size_t(61)});
        Bytes bytes(m_fromMachine.begin() + std::ptrdiff_t(m_at),
                    m_fromMachine.begin() + std::ptrdiff_t(m_at + taken));
        m_at += taken;
        return bytes;
    }
    void threadSafePutc(const Bytes& bytes) override { sent += bytes.size(); }

    bool download(const std::string& filePath, const std::string& md5, Progress progress) override
    {
        XMODEM engine(
            [this](size_t count, double timeout) { return threadSafeGetc(count, timeout); },
            [this](XMODEM::Bytes& bytes) { threadSafePutc(bytes); }, m_mode, 26);
        engine.setClock(clock);
        engine.setPause([this](double seconds) { clock->advance(std::llround(seconds * 1000.0)); });
        return downloadFileWithXmodem(engine, filePath, md5, std::move(progress));
    }

    void setMode(std::string mode) { m_mode = std::move(mode); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(0);
    size_t reads = 0;
    size_t sent = 0;

private:
    std::string m_fromMachine;
    size_t m_at = 0;
    std::string m_mode = "wifiMode";
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        fuzz::silenceLogs();
        return true;
    }();
    (void)ready;

    fuzz::Input in(data, size);
    const std::uint8_t choice = in.byte();
    // The MD5 the program already holds: none, or one the machine may echo.
    const std::string md5 = (choice & 1) ? "d41d8cd98f00b204e9800998ecf8427e" : "";
    const char* const modes[] = {"wifiMode", "USBMode", "SerialPortMode"};
    const std::string fromMachine = in.rest();

    QDir folder(fuzz::privateFolder() + "/download");
    folder.removeRecursively();
    fuzz::require(QDir().mkpath(folder.path()), "download folder not made");
    const QString target = folder.filePath("job.nc");
    const QByteArray old = "the copy already on this computer\n";
    {
        QFile file(target);
        fuzz::require(file.open(QIODevice::WriteOnly) && file.write(old) == old.size(),
                      "old file not written");
    }

    ScriptedStream stream(fromMachine);
    stream.setMode(modes[(choice >> 1) % 3]);
    int progressCalls = 0;
    const bool done = stream.download(target.toStdString(), md5,
                                      [&progressCalls](int, int, int, int) { ++progressCalls; });

    const QStringList left = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    fuzz::require(left == QStringList{"job.nc"}, "a download left other files than its target");
    const QByteArray now = readAll(target);
    if (!done)
        fuzz::require(now == old, "a failed download changed the file");
    else
        fuzz::require(now == old || std::size_t(now.size()) <= fromMachine.size(),
                      "a download wrote more than the machine sent");
    fuzz::require(std::size_t(progressCalls) <= fromMachine.size(),
                  "progress reported for blocks that never came");
    return 0;
}
