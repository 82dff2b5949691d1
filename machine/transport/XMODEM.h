#pragma once

#include "base/Clock.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// State of the engine's frame receiver.
enum RevPacketState : int {
    WAIT_HEADER = 0,
    READ_LENGTH = 1,
    READ_DATA = 2,
    CHECK_FOOTER = 3,
};

// The enumerator's name; "UNKNOWN" for any other value.
std::string stateToString(RevPacketState state);

// Block transfer engine: moves one file between this program and a machine
// in numbered blocks, each inside one machine frame (not classic XMODEM:
// there are no SOH/ACK/NAK bytes). The machine drives an upload by asking for
// the summary and then each block by number; on a download the engine asks
// and the machine answers. The engine knows no stream or thread: it reads and
// writes raw link bytes through the two functions it is given and runs on
// the caller's thread. Results are TransState values.
class XMODEM
{
public:
    using Bytes = std::vector<uint8_t>;
    // Up to `count` bytes that arrived within `timeout` seconds; empty when none.
    using GetcFunction = std::function<Bytes(size_t count, double timeout)>;
    using PutcFunction = std::function<void(Bytes& bytes)>;
    // (block size, sequence number, number of blocks, 0)
    using ProgressFunction = std::function<void(int, int, int, int)>;

    enum PacketType : uint8_t {
        FILE_COMMAND = 0xB0,
        FILE_MD5 = 0xB1,
        FILE_VIEW = 0xB2,
        FILE_DATA = 0xB3,
        FILE_END = 0xB4,
        FILE_CANCEL = 0xB5,
        FILE_RETRY = 0xB6,
        FILE_QUERY = 0xB7,
        ALARM_INFO = 0x91,
    };

    enum Phase : int {
        WAIT_MD5 = 0,
        WAIT_FILE_VIEW = 1,
        READ_FILE_DATA = 2,
    };

    // Largest length field accepted: an 8192-byte block with its sequence
    // number, type byte and CRC fits.
    static constexpr uint16_t kMaxFrameLength = 8200;

    XMODEM(GetcFunction getc, PutcFunction putc, const std::string& mode, uint8_t fillByte);
    XMODEM(const XMODEM&) = delete;
    XMODEM& operator=(const XMODEM&) = delete;

    // "USBMode" and "wifiMode" 8192, "SerialPortMode" 128, anything else 0.
    static int getPacketSize(const std::string& mode);

    // Upload of `input` (seekable). The int and the bool are not used.
    int send(std::istream& input, const std::string& md5, int, double timeout, bool,
             ProgressFunction progress);
    // Download into `output`; an empty md5 never matches. The first int and the
    // bool are not used.
    int recv(std::ostream& output, const std::string& md5, int, int retries, double packetTimeout,
             double delay, bool, ProgressFunction progress);

    // Sets the stop request and sends FILE_CANCEL at once.
    void abort(int, double);
    void clear_mode_set();

    void SendFileTransCommand(uint8_t type, const Bytes& payload);
    // One frame within `timeout`; on true its type and payload are in
    // lastPacketType() and lastPayload().
    bool recvPacket(double timeout);
    bool process_packet();
    void waitForDownloadCancellation(double timeout);
    // Six bytes: block count (32-bit) and block size (16-bit), big-endian; empty
    // when the input is empty or cannot seek. Leaves the input at its start.
    Bytes calcViewData(std::istream& input, int& count, int packetSize);

    uint8_t lastPacketType() const { return m_lastPacketType; }
    const Bytes& lastPayload() const { return m_lastPayload; }
    // The machine's words with its cancel of the last transfer, if any.
    const std::string& machineResponse() const { return m_machineResponse; }
    int phase() const { return m_phase; }

    // Silence after which an upload gives up (9 s); tests shorten it.
    void setUploadSilenceLimit(double seconds) { m_uploadSilenceLimit = seconds; }

    // Whether the link under the transfer is still there. A read that finds
    // nothing on a link that has gone ends the transfer at once (upload 8,
    // download 5) and linkLost() then holds: asking such a link again would
    // only come back empty at once, over and over, until a time-out ran out.
    // No probe: the link counts as there.
    using LinkProbe = std::function<bool()>;
    void setLinkProbe(LinkProbe probe) { m_linkProbe = std::move(probe); }
    // The last transfer ended because its link had gone.
    bool linkLost() const { return m_linkLost; }

    // The clock of the time-outs, and the pause between frames and after a
    // failed one. The defaults are the steady clock and a real sleep; a
    // caller that feeds the engine from memory runs it in virtual time
    // through these (its read function then moves the clock on by the
    // time-out when it has no bytes, as a real line would have waited that
    // long). No clock: the steady clock.
    using Pause = std::function<void(double seconds)>;
    void setClock(std::shared_ptr<Clock> clock);
    void setPause(Pause pause);

    // The stop request: any thread may set it.
    std::atomic<bool> m_abort{false};

private:
    struct Upload;
    struct Download;
    int sendBlock(Upload& up, int seq, const Bytes& requestHead);
    int answerPastEnd(Upload& up, const std::string& text, const std::string& abortText);
    int handleUploadData(Upload& up, const Bytes& payload);
    int handleUploadView(Upload& up);
    int handleDownloadFrame(Download& down, std::ostream& output);
    void sendAndRemember(Download& down, uint8_t type, const Bytes& payload);
    void pauseAfterSend() const;
    // One line per frame received (type and size, never the bytes): a
    // 50 MB transfer receives some 6 000, so only when the log level asks
    // for debug detail.
    void logFrame(const char* prefix) const;
    void resetReceiver();
    // After a read that came back empty: whether the link has gone (then
    // linkLost() holds), else a short wait when the read did not wait
    // itself, so that no loop asks a silent link without pause.
    bool linkGoneAfterEmptyRead(double askedAt, double timeout);
    double now() const;
    void pause(double seconds) const;

    GetcFunction m_getc;
    PutcFunction m_putc;
    std::string m_mode;
    bool m_modeSet = false;
    uint8_t m_fillByte;
    std::string m_machineResponse;
    RevPacketState m_rxState = WAIT_HEADER;
    Bytes m_rxBuffer;
    uint8_t m_headerWindow[2] = {0, 0};
    uint8_t m_footerWindow[2] = {0, 0};
    size_t m_remaining = 2;
    uint16_t m_expectedLength = 0;
    int m_phase = WAIT_MD5;
    uint8_t m_lastPacketType = 0;
    Bytes m_lastPayload;
    double m_uploadSilenceLimit = 9.0;
    LinkProbe m_linkProbe;
    bool m_linkLost = false;
    std::shared_ptr<Clock> m_clock = Clock::steady();
    Pause m_pause;
};
