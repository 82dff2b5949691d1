// The download side of the block transfer engine: the engine asks for the
// MD5, the summary and each block, and writes the blocks as they arrive.
#include "machine/transport/XMODEM.h"

#include "machine/protocol/Logger.h"
#include "machine/transport/XmodemDetail.h"

#include <cstdio>
#include <iostream>

using namespace xmodem_detail;

namespace {
// Start of the machine's message that turns a cancel into result 13 instead of 4. It is compared
// letter by letter, the bracket included.
constexpr const char* kOpenFailure = "Error: failed to open file [";
} // namespace

// Progress of one download; it lives on the stack of recv and is handed to each step by reference.
struct XMODEM::Download
{
    Download(const std::string& expected, int limit, double timeout, ProgressFunction report)
        : md5(expected), retries(limit), packetTimeout(timeout), progress(std::move(report))
    {
    }
    // Compared byte for byte with the machine's payload, so it must have the same spelling, letter
    // case included.
    std::string md5;
    int retries;
    double packetTimeout;
    ProgressFunction progress;
    uint8_t lastType = FILE_MD5; // what a FILE_RETRY from the machine repeats
    Bytes lastPayload;
    // Failed reads and repeated requests since the last expected frame; reaching retries ends the
    // download.
    int failures = 0;
    // Frames that did not fit the phase; enough of them make one repeated request and one failure.
    int strikes = 0;
    int blockCount = 0;
    // Passed on to progress only; the bytes written follow from each payload's own size.
    int announcedSize = 0;
    // Number of the block awaited, counted from 1.
    int seq = 0;
    long long total = 0;
};

void XMODEM::sendAndRemember(Download& down, uint8_t type, const Bytes& payload)
{
    SendFileTransCommand(type, payload);
    down.lastType = type;
    down.lastPayload = payload;
}

// Waits for the machine to speak first and answers a failed read with FILE_RETRY. With 50 retries
// of 5 s, a silent machine is given up after more than 250 seconds. Result 5 covers a lost link,
// used-up retries and a failed write; linkLost() singles out the first.
int XMODEM::recv(std::ostream& output, const std::string& md5, int, int retries,
                 double packetTimeout, double delay, bool, ProgressFunction progress)
{
    // A stop request made before this call is dropped here.
    m_abort.store(false);
    m_linkLost = false;
    m_machineResponse.clear();
    m_phase = WAIT_MD5;
    Logger::info("XMODEM::recv start, mode: " + m_mode + ", md5: " + (md5.empty() ? "empty" : md5));

    const int delayMs = static_cast<int>(1000 * delay);
    Download down(md5, retries, packetTimeout, std::move(progress));

    while (!m_abort.load()) {
        bool counted = false;
        if (!recvPacket(packetTimeout)) {
            if (m_linkLost) {
                Logger::error("recv: the link to the machine is gone, aborting.");
                m_phase = WAIT_MD5;
                return 5;
            }
            sendAndRemember(down, FILE_RETRY, {});
            ++down.failures;
            down.strikes = 0;
            counted = true;
        } else {
            // Type and size only: a file's bytes (the machine's configuration
            // holds Wi-Fi credentials) never reach the log.
            logFrame("[XMODEM::recv RX] cmdType=0x");

            // Tested ahead of the rest because ALARM_INFO lies below FILE_MD5 and would otherwise
            // be passed over.
            if (m_lastPacketType == ALARM_INFO) {
                Logger::info("recv: alarm info received during transfer");
                SendFileTransCommand(FILE_CANCEL, {});
                return 2;
            }
            if (m_lastPacketType == FILE_RETRY) {
                Logger::info("recv: device sent RETRY, resending last request");
                // Repeats the request without counting a failure or taking the delay.
                SendFileTransCommand(down.lastType, down.lastPayload);
            } else if (m_lastPacketType == FILE_CANCEL) {
                m_machineResponse.assign(m_lastPayload.begin(), m_lastPayload.end());
                Logger::info("recv: transmission canceled by machine.");
                if (!m_machineResponse.empty())
                    Logger::warn("recv: machine response: " + m_machineResponse);
                // Must be worked out before m_phase is reset, since the same message in a later
                // phase is an ordinary cancel.
                const bool openFailure =
                    m_phase == WAIT_MD5 && m_machineResponse.rfind(kOpenFailure, 0) == 0;
                m_phase = WAIT_MD5;
                return openFailure ? 13 : 4;
            } else if (m_lastPacketType >= FILE_MD5) {
                // Types below FILE_MD5 do not get here and are ignored without being counted.
                const int result = handleDownloadFrame(down, output);
                if (result != kContinue)
                    return result;
                counted = true;
            }
        }
        if (counted) {
            if (down.failures >= down.retries) {
                SendFileTransCommand(FILE_CANCEL, {});
                Logger::error("recv: retry_count reached " + std::to_string(down.retries) +
                              ", aborting.");
                m_phase = WAIT_MD5;
                return 5;
            }
            // Taken after good blocks too, so a delay of 0.1 s allows at most ten blocks a second.
            if (delay > 0 && delayMs > 0)
                pause(delayMs / 1000.0);
        }
    }
    // Needed when only m_abort was set, as that alone sends nothing; after abort() the machine
    // gets a second cancel.
    SendFileTransCommand(FILE_CANCEL, {});
    Logger::info("Transmission canceled by user.");
    m_abort.store(false);
    return 3;
}

// Handles one frame according to m_phase and returns kContinue or the final result of recv. An
// expected frame sends the next request and clears both counters; others lead to a repeat of the
// current request.
int XMODEM::handleDownloadFrame(Download& down, std::ostream& output)
{
    const Bytes& payload = m_lastPayload;
    const uint8_t type = m_lastPacketType;

    if (m_phase == WAIT_MD5) {
        if (type == FILE_MD5) {
            // The caller already has this content. Waiting for the acknowledgement takes the
            // machine's remaining frames off the link before recv returns 1.
            if (!down.md5.empty() && payload == Bytes(down.md5.begin(), down.md5.end())) {
                SendFileTransCommand(FILE_CANCEL, {});
                waitForDownloadCancellation(down.packetTimeout);
                return 1;
            }
            sendAndRemember(down, FILE_VIEW, {});
            m_phase = WAIT_FILE_VIEW;
            Logger::info("XMODEM: WAIT_MD5 -> WAIT_FILE_VIEW");
            down.failures = down.strikes = 0;
            return kContinue;
        }
        // With retries at 50, the 50th stray frame in a row repeats the request and so does each
        // one after it, so the 99th brings the 50th failure.
        down.lastType = FILE_MD5;
        down.lastPayload.clear();
        // Not reset after the request: every later stray frame repeats it.
        if (++down.strikes >= down.retries) {
            SendFileTransCommand(down.lastType, down.lastPayload);
            ++down.failures;
        }
        return kContinue;
    }

    // With retries at 3, two stray frames are let pass and the third repeats the request, so nine
    // in a row make three failures.
    auto strayFrame = [&] {
        if (down.strikes + 1 < down.retries) {
            ++down.strikes;
        } else {
            SendFileTransCommand(down.lastType, down.lastPayload);
            ++down.failures;
            down.strikes = 0;
        }
    };

    if (m_phase == WAIT_FILE_VIEW) {
        // Four bytes of block count and two of block size are read without further checks, so a
        // shorter payload must not pass.
        if (type == FILE_VIEW && payload.size() >= 6) {
            down.blockCount = readBe32(payload);
            down.announcedSize = payload[4] << 8 | payload[5];
            if (down.blockCount <= 0)
                Logger::warn("Device reported total_packet=0, will request DATA anyway to let "
                             "device report error");
            if (m_mode != "wifiMode")
                pause(0.02);
            sendAndRemember(down, FILE_DATA, be32(1));
            m_phase = READ_FILE_DATA;
            Logger::info("XMODEM: WAIT_FILE_VIEW -> READ_FILE_DATA, total_packet=" +
                         std::to_string(down.blockCount) +
                         ", packet_size=" + std::to_string(down.announcedSize));
            down.seq = 1;
            down.strikes = down.failures = 0;
            return kContinue;
        }
        // A failed read has left FILE_RETRY as the remembered request, so the request of this
        // phase is put back before it may be repeated.
        down.lastType = FILE_VIEW;
        down.lastPayload.clear();
        strayFrame();
        return kContinue;
    }

    // READ_FILE_DATA
    if (type == FILE_DATA && payload.size() >= 4 && readBe32(payload) == down.seq) {
        if (payload.size() == 4)
            return kContinue; // an empty block is neither written nor asked for again
        output.write(reinterpret_cast<const char*>(payload.data() + 4),
                     std::streamsize(payload.size() - 4));
        // Checked before the next request, so a failed write stops the transfer at this block.
        if (output.fail() || output.bad()) {
            Logger::error("recv: stream write failed at seq=" + std::to_string(down.seq));
            SendFileTransCommand(FILE_CANCEL, {});
            return 5;
        }
        if (down.progress)
            down.progress(down.announcedSize, down.seq, down.blockCount, 0);
        down.total += static_cast<long long>(payload.size() - 4);
        // A block count of 0 or less is not met by seq, which starts at 1; such a download is left
        // to end by the machine's cancel or another failure.
        if (down.seq == down.blockCount) {
            SendFileTransCommand(FILE_END, {});
            std::cout << "Transmission complete, " << down.total << " bytes" << std::endl;
            Logger::info("XMODEM::recv success, total bytes: " + std::to_string(down.total));
            return 0;
        }
        // Raised before the request, so that the number asked for, the one remembered and the one
        // compared next agree.
        ++down.seq;
        sendAndRemember(down, FILE_DATA, be32(down.seq));
        down.strikes = down.failures = 0;
        return kContinue;
    }
    down.lastType = FILE_DATA;
    down.lastPayload = be32(down.seq);
    strayFrame();
    return kContinue;
}
