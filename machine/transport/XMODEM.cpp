/*
 * Turns a raw byte link into checked frames and back, as the ground on which uploads and downloads
 * run. recvPacket pulls bytes through m_getc and a four-state receiver, process_packet has the
 * finished frame checked, and the result stays in m_lastPacketType and m_lastPayload for the
 * caller; SendFileTransCommand goes the other way through m_putc. A false from recvPacket can mean
 * a time-out, a damaged frame, a stop request or a lost link; m_abort and m_linkLost single out
 * the last two. Time-outs are measured on m_clock and waits go through m_pause, so a virtual clock
 * needs a matching pause.
 */
#include "machine/transport/XMODEM.h"

#include "machine/protocol/Logger.h"
#include "machine/protocol/PacketProcessor.h"
#include "machine/transport/TransState.h"
#include "machine/transport/XmodemDetail.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <thread>

using namespace xmodem_detail;

std::string stateToString(RevPacketState state)
{
    switch (state) {
    case WAIT_HEADER:
        return "WAIT_HEADER";
    case READ_LENGTH:
        return "READ_LENGTH";
    case READ_DATA:
        return "READ_DATA";
    case CHECK_FOOTER:
        return "CHECK_FOOTER";
    }
    return "UNKNOWN";
}

// The mode is kept as text, and an exact match with "wifiMode" is what switches off the pause
// after each sent frame.
XMODEM::XMODEM(GetcFunction getc, PutcFunction putc, const std::string& mode, uint8_t fillByte)
    : m_getc(std::move(getc)), m_putc(std::move(putc)), m_mode(mode), m_fillByte(fillByte)
{
    resetReceiver();
    registerTransStateMetaType();
}

int XMODEM::getPacketSize(const std::string& mode)
{
    if (mode == "USBMode" || mode == "wifiMode")
        return 8192;
    if (mode == "SerialPortMode")
        return 128;
    return 0;
}

void XMODEM::abort(int, double)
{
    // The flag is set before the frame goes out, so a transfer loop on another thread can see the
    // stop while this send still pauses. recvPacket looks at the flag between reads; setting it
    // does not by itself break off a read that is already waiting.
    m_abort.store(true);
    SendFileTransCommand(FILE_CANCEL, {});
}

void XMODEM::clear_mode_set()
{
    m_modeSet = false;
}

void XMODEM::setClock(std::shared_ptr<Clock> clock)
{
    // m_clock must never become null, because now() dereferences it without a check.
    m_clock = clock ? std::move(clock) : Clock::steady();
}

void XMODEM::setPause(Pause pause)
{
    m_pause = std::move(pause);
}

double XMODEM::now() const
{
    return static_cast<double>(m_clock->now()) / 1000.0;
}

void XMODEM::pause(double seconds) const
{
    if (seconds <= 0)
        return;
    if (m_pause)
        m_pause(seconds);
    else
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Tells a silent link from a lost one after m_getc returned nothing. A 5 s read that came back
// after 0.002 s is followed by a pause of 0.008 s; one that waited 0.01 s or longer gets none, and
// a timeout of 0 asks the probe alone.
bool XMODEM::linkGoneAfterEmptyRead(double askedAt, double timeout)
{
    if (m_linkProbe && !m_linkProbe()) {
        m_linkLost = true;
        return true;
    }
    // A read that gave up well before its time-out without the link being
    // gone: a pause, short against any time-out, in place of its wait.
    constexpr double kBreath = 0.01;
    const double waited = now() - askedAt;
    if (timeout > 0 && waited < std::min(timeout, kBreath))
        pause(std::min(timeout, kBreath) - waited);
    return false;
}

void XMODEM::SendFileTransCommand(uint8_t type, const Bytes& payload)
{
    if (type == FILE_MD5 && !payload.empty()) {
        std::string hex;
        char digits[3];
        // The limit of 16 bytes applies to the log line; a longer payload is still sent whole.
        for (size_t i = 0; i < payload.size() && i < 16; ++i) {
            std::snprintf(digits, sizeof digits, "%02x", payload[i]);
            hex += digits;
        }
        Logger::info("MD5 data (hex): " + hex);
    }
    Bytes frame = PacketProcessor::buildPacket(type, payload);
    m_putc(frame);
    pauseAfterSend();
}

void XMODEM::pauseAfterSend() const
{
    // USB and serial machines need a breath between frames; Wi-Fi does not.
    if (m_mode != "wifiMode")
        pause(0.05);
}

void XMODEM::logFrame(const char* prefix) const
{
    if (Logger::getLevel() > LogLevel::Debug)
        return;
    char type[3];
    std::snprintf(type, sizeof type, "%02x", m_lastPacketType);
    Logger::debug(prefix + std::string(type) +
                  " payload.size=" + std::to_string(m_lastPayload.size()));
}

// Clearing the windows keeps the last byte of an abandoned frame from pairing with the first byte
// of the next read. m_expectedLength may stay, since it is written again before it is used.
void XMODEM::resetReceiver()
{
    m_rxState = WAIT_HEADER;
    m_rxBuffer.clear();
    m_headerWindow[0] = m_headerWindow[1] = 0;
    m_footerWindow[0] = m_footerWindow[1] = 0;
    m_remaining = 2;
}

// The timeout covers the whole frame, skipped noise included, so each read is given only what is
// left of it. A failure leaves m_lastPayload empty but m_lastPacketType at its previous value, so
// both may be used only after true.
bool XMODEM::recvPacket(double timeout)
{
    const double start = now();
    resetReceiver();
    m_lastPayload.clear();

    for (;;) {
        if (m_abort.load()) {
            Logger::debug("recvPacket: canceled");
            return false;
        }
        const double elapsed = now() - start;
        if (elapsed > timeout) {
            Logger::debug("recvPacket: timeout after " + fixed6(elapsed) + "s");
            return false;
        }
        const double left = timeout - elapsed;
        // Catches elapsed equal to timeout, which the test above lets through: 5.0 of 5.0 seconds
        // leaves 0.
        if (left <= 0) {
            std::cout << "recvPacket: remaining timeout <= 0 -> timeout" << std::endl;
            return false;
        }
        const double askedAt = now();
        const Bytes one = m_getc(1, left);
        if (one.empty()) {
            Logger::debug("recvPacket: getc returned empty");
            linkGoneAfterEmptyRead(askedAt, left);
            return false;
        }
        const uint8_t byte = one[0];

        switch (m_rxState) {
        case WAIT_HEADER:
            // The window slides by one byte, so a header is found at any offset, even right after
            // a stray kMagic0.
            m_headerWindow[0] = m_headerWindow[1];
            m_headerWindow[1] = byte;
            if (m_headerWindow[0] == PacketProcessor::kMagic0 &&
                m_headerWindow[1] == PacketProcessor::kMagic1) {
                m_rxState = READ_LENGTH;
                m_remaining = 2;
                m_rxBuffer.clear();
            }
            break;
        case READ_LENGTH:
            m_rxBuffer.push_back(byte);
            if (--m_remaining == 0) {
                m_expectedLength = static_cast<uint16_t>(m_rxBuffer[0] << 8 | m_rxBuffer[1]);
                // Length bytes 0x01 0x02 give 258. Zero must be refused because READ_DATA takes
                // one byte before it looks at m_remaining, and the unsigned count would wrap; the
                // upper limit keeps noise from demanding up to 65535 bytes.
                if (m_expectedLength >= 1 && m_expectedLength <= kMaxFrameLength) {
                    m_rxState = READ_DATA;
                    m_remaining = m_expectedLength;
                } else {
                    Logger::warn("READ_LENGTH: invalid expectedLength, resetting");
                    // Keep searching in this call; the bytes seen so far
                    // cannot start the next header.
                    resetReceiver();
                }
            }
            break;
        case READ_DATA:
            // The first byte came from the one-byte read above; the rest is fetched in bulk. With
            // a length of 1 the loop is skipped and the footer follows.
            m_rxBuffer.push_back(byte);
            --m_remaining;
            while (m_remaining > 0) {
                const double rest = timeout - (now() - start);
                if (rest <= 0) {
                    Logger::debug("READ_DATA: timeout, remaining bytes: " +
                                  std::to_string(m_remaining));
                    return false;
                }
                // An empty read is the time-out itself, or a link that has
                // gone: asking again at once would spin (and log) until the
                // time-out ran out.
                const Bytes chunk = m_getc(m_remaining, rest);
                if (chunk.empty()) {
                    Logger::debug("READ_DATA: m_getc returned empty, remaining bytes: " +
                                  std::to_string(m_remaining));
                    // A timeout of 0 leaves out the short pause, so this call only records whether
                    // the link has gone.
                    linkGoneAfterEmptyRead(now(), 0);
                    return false;
                }
                // Guards the unsigned m_remaining against a read that hands back more than was
                // asked; the surplus is dropped.
                const size_t taken = std::min(chunk.size(), m_remaining);
                m_rxBuffer.insert(m_rxBuffer.end(), chunk.begin(), chunk.begin() + taken);
                m_remaining -= taken;
            }
            m_rxState = CHECK_FOOTER;
            m_remaining = 2;
            break;
        case CHECK_FOOTER:
            m_footerWindow[0] = m_footerWindow[1];
            m_footerWindow[1] = byte;
            if (--m_remaining == 0) {
                m_rxState = WAIT_HEADER;
                if (m_footerWindow[0] == PacketProcessor::kTail0 &&
                    m_footerWindow[1] == PacketProcessor::kTail1) {
                    if (!process_packet())
                        return false;
                    logFrame("[recvPacket parsed] type=0x");
                    return true;
                }
                char footer[5];
                std::snprintf(footer, sizeof footer, "%04x",
                              unsigned(m_footerWindow[0]) << 8 | m_footerWindow[1]);
                Logger::warn(
                    std::string("CHECK_FOOTER: invalid frame end, expected 0x55AA, got 0x") +
                    footer);
                // Gives up on the frame instead of searching on, so the caller can ask for a
                // repeat at once.
                return false;
            }
            break;
        }
    }
}

// Puts the markers back around m_rxBuffer, which still begins with the two length bytes, because
// parsePacket takes a whole frame. A length field of 3 gives 2 + 3 + 4 = 9 bytes. The last type
// and payload change only when the check succeeds.
bool XMODEM::process_packet()
{
    Bytes frame;
    frame.reserve(m_rxBuffer.size() + 4);
    frame.push_back(PacketProcessor::kMagic0);
    frame.push_back(PacketProcessor::kMagic1);
    frame.insert(frame.end(), m_rxBuffer.begin(), m_rxBuffer.end());
    frame.push_back(PacketProcessor::kTail0);
    frame.push_back(PacketProcessor::kTail1);
    m_rxBuffer.clear();
    uint8_t type = 0;
    Bytes payload;
    if (!PacketProcessor::parsePacket(frame, type, payload)) {
        Logger::warn("process_packet: frame check failed, dropped");
        return false;
    }
    m_lastPacketType = type;
    m_lastPayload = std::move(payload);
    return true;
}

// The timeout is a budget for all frames together. Valid frames of other types, such as a block
// already under way, are read and dropped, while the first failed receive ends the wait. The
// caller is not told which way it ended.
void XMODEM::waitForDownloadCancellation(double timeout)
{
    const double start = now();
    while (!m_abort.load()) {
        const double left = timeout - (now() - start);
        if (left <= 0 || !recvPacket(left))
            break;
        if (m_lastPacketType == FILE_END || m_lastPacketType == FILE_CANCEL) {
            Logger::info("Cached download cancellation acknowledged by machine.");
            return;
        }
    }
    Logger::warn("No cancellation acknowledgement received for cached download.");
}

XMODEM::Bytes XMODEM::calcViewData(std::istream& input, int& count, int packetSize)
{
    // A stream left at end of file or in a failed state would refuse the seek, so its flags are
    // cleared first.
    input.clear();
    input.seekg(0, std::ios::end);
    if (input.fail()) {
        Logger::error("calcViewData: seekg to end failed");
        return {};
    }
    const std::streamoff size = input.tellg();
    input.clear();
    input.seekg(0, std::ios::beg);
    if (input.fail()) {
        Logger::error("calcViewData: seekg to beg failed");
        return {};
    }
    if (size <= 0) {
        Logger::error("calcViewData: file is empty");
        return {};
    }
    // Rounds up so that a short last block counts: 20000 bytes in blocks of 8192 give 3 and the
    // summary 00 00 00 03 20 00. A packetSize of 0 or less gives no blocks and ends in the error
    // below.
    const double blocks = packetSize > 0 ? std::ceil(double(size) / packetSize) : 0.0;
    // A count the 32-bit summary cannot carry is as invalid as none.
    count = blocks > 0 && blocks <= std::numeric_limits<int32_t>::max() ? int(blocks) : 0;
    if (count <= 0) {
        Logger::error("calcViewData: invalid packet count " + std::to_string(count));
        return {};
    }
    Bytes summary = be32(count);
    summary.push_back(uint8_t(packetSize >> 8));
    summary.push_back(uint8_t(packetSize));
    return summary;
}
