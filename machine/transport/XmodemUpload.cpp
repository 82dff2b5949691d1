// The upload side of the block transfer engine: the machine asks, the
// engine answers with the summary and the blocks.
#include "machine/transport/XMODEM.h"

#include "machine/protocol/Logger.h"
#include "machine/transport/XmodemDetail.h"

#include <algorithm>
#include <istream>

using namespace xmodem_detail;

// The state of one upload, created on send()'s stack and passed by reference to the handlers, so
// nothing carries over to the next transfer. The input is held by reference and must outlive the
// send() call.
struct XMODEM::Upload
{
    Upload(std::istream& in, int size, ProgressFunction report)
        : input(in), blockSize(size), progress(std::move(report))
    {
    }
    std::istream& input;
    // Bytes of file data per block, without the four-byte number in front.
    int blockSize;
    ProgressFunction progress;
    uint8_t lastType = FILE_MD5; // what a FILE_RETRY repeats
    // For FILE_DATA this is the whole payload, block number included, so it can go out again
    // without touching the stream.
    Bytes lastPayload;
    // Zero until calcViewData has run; the handlers take a value below 1 to mean that no summary
    // exists yet.
    int blockCount = 0;
    // Number of the block sent last. Blocks count from 1, so 0 means none has gone out.
    int lastSeq = 0;
    // FILE_END packets sent in a row; sending or repeating a block sets it back to 0.
    int endCount = 0;
    bool allSent = false;
    // Kept apart from lastPayload, which the blocks overwrite, so a repeated VIEW request can
    // still be answered.
    Bytes summary;
};

// Sends the MD5, then only reacts: each pass waits for one packet and answers it, and the machine
// decides which block comes next. Returns 6 when the machine reports the end, 7 on a local abort,
// 8 on a failure, 9 on an alarm and 10 when the machine cancels. kContinue stays internal and
// keeps the loop going.
int XMODEM::send(std::istream& input, const std::string& md5, int, double timeout, bool,
                 ProgressFunction progress)
{
    m_abort.store(false);
    m_linkLost = false;
    m_phase = WAIT_MD5;
    // Cleared so that a reason left by an earlier transfer is not taken for this one's.
    m_machineResponse.clear();
    // A size of 0 marks an unknown mode, refused before anything is sent to the machine.
    const int blockSize = getPacketSize(m_mode);
    if (blockSize == 0) {
        Logger::error("Invalid mode: " + m_mode);
        return 8;
    }
    Logger::info("XMODEM::send start, mode: " + m_mode + ", MD5: " + md5);

    Upload up(input, blockSize, std::move(progress));
    // The MD5 is the first thing a FILE_RETRY can ask for, so it is recorded before any packet
    // arrives.
    up.lastPayload.assign(md5.begin(), md5.end());
    SendFileTransCommand(FILE_MD5, up.lastPayload);
    double lastActivity = now();

    while (!m_abort.load()) {
        // No wait outlasts the silence limit: a machine that stopped
        // answering is said to have stopped once the limit is reached.
        const double silenceLeft = m_uploadSilenceLimit - (now() - lastActivity);
        // With a limit of 9 and a timeout of 1, the first wait is 8 and the second 1.01. The extra
        // 0.01 takes the silence past the limit, so the strict comparison below holds after that
        // second wait instead of needing another round.
        const bool got = recvPacket(std::max(0.01, std::min(8 * timeout, silenceLeft + 0.01)));
        const double t = now();
        if (!got) {
            if (m_linkLost) {
                // Nothing can carry a cancel any more; the caller says what
                // the card holds.
                Logger::error("send: the link to the machine is gone, aborting.");
                return 8;
            }
            if (t - lastActivity > m_uploadSilenceLimit) {
                SendFileTransCommand(FILE_CANCEL, {});
                Logger::error("send: no response for 9s, aborting.");
                return 8;
            }
            continue;
        }
        Bytes payload;
        // The swap takes the packet's bytes over without a copy and leaves the member empty for
        // the next one.
        payload.swap(m_lastPayload);
        int result = kContinue;
        switch (m_lastPacketType) {
        case ALARM_INFO:
            Logger::info("send: alarm info received during transfer");
            SendFileTransCommand(FILE_CANCEL, {});
            return 9;
        case FILE_MD5:
            Logger::info("Received MD5 echo from device (acknowledgment), ignoring");
            SendFileTransCommand(FILE_MD5, Bytes(md5.begin(), md5.end()));
            break;
        case FILE_VIEW:
            result = handleUploadView(up);
            break;
        case FILE_DATA:
            result = handleUploadData(up, payload);
            break;
        // The machine's word alone decides success; the blocks sent are not counted here.
        case FILE_END:
            Logger::info("Transmission successful (FILE end flag received).");
            return 6;
        case FILE_CANCEL:
            // The machine's reason, when it gives one, is the user's answer.
            m_machineResponse.assign(payload.begin(), payload.end());
            Logger::info(
                "send: transmission canceled by machine." +
                (m_machineResponse.empty() ? std::string() : " It said: " + m_machineResponse));
            SendFileTransCommand(FILE_CANCEL, {});
            return 10;
        // FILE_END is never recorded as the last command, so a retry after it brings back the last
        // block or summary.
        case FILE_RETRY:
            Logger::info("Received RETRY, resending last command");
            SendFileTransCommand(up.lastType, up.lastPayload);
            break;
        default:
            if (m_lastPacketType < FILE_MD5)
                Logger::debug("Ignoring command < FILE_MD5");
            break;
        }
        if (result != kContinue)
            return result;
        // A packet that was merely ignored also restarts the silence clock. The time is the one
        // taken on arrival, so the time spent answering counts towards the next silence.
        lastActivity = t;
    }
    // Reached only through m_abort, which is tested between packets. The flag is then lowered
    // again, as the request has been served.
    SendFileTransCommand(FILE_CANCEL, {});
    Logger::info("Transmission canceled by user.");
    m_abort.store(false);
    return 7;
}

// Answers a VIEW request by the stage of the upload: the first one computes the summary, later
// ones repeat it, and once the last block is out the answer is FILE_END. The fourth such request
// in a row gives up with 8.
int XMODEM::handleUploadView(Upload& up)
{
    if (up.allSent) {
        if (up.endCount > 2) {
            Logger::error(
                "send: sent FILE_END 3 times after completion, device keeps requesting VIEW");
            SendFileTransCommand(FILE_CANCEL, {});
            return 8;
        }
        ++up.endCount;
        Logger::info("Upload already completed, device re-requested VIEW, sending FILE_END (" +
                     std::to_string(up.endCount) + "/3)");
        SendFileTransCommand(FILE_END, {});
        return kContinue;
    }
    if (up.blockCount < 1) {
        // Fills in blockCount as well as returning the summary. Block 1 is later read without a
        // seek, so the stream has to be left at the start of the data.
        up.summary = calcViewData(up.input, up.blockCount, up.blockSize);
        if (up.summary.empty()) {
            SendFileTransCommand(FILE_CANCEL, {});
            return 8;
        }
        SendFileTransCommand(FILE_VIEW, up.summary);
        up.lastType = FILE_VIEW;
        up.lastPayload = up.summary;
        Logger::info("VIEW sent, total packets=" + std::to_string(up.blockCount) +
                     ", waiting for device DATA request");
        return kContinue;
    }
    Logger::info("Device re-requested VIEW, resending VIEW data (packetno=" +
                 std::to_string(up.blockCount) + ", lastseq=" + std::to_string(up.lastSeq) + ")");
    SendFileTransCommand(FILE_VIEW, up.summary);
    return kContinue;
}

// Answers a request beyond the last block with FILE_END, up to three times, then cancels. It
// shares endCount with handleUploadView, so both kinds of request use up the same three tries. The
// text must end in an open bracket, which the count closes, as in "(2/3)".
int XMODEM::answerPastEnd(Upload& up, const std::string& text, const std::string& abortText)
{
    if (up.endCount <= 2) {
        ++up.endCount;
        Logger::info(text + std::to_string(up.endCount) + "/3)");
        SendFileTransCommand(FILE_END, {});
        return kContinue;
    }
    Logger::error(abortText);
    SendFileTransCommand(FILE_CANCEL, {});
    return 8;
}

// Reads one block at the current stream position and sends it; the caller makes sure that position
// belongs to seq and that requestHead has at least four bytes. Returns the file bytes sent, -2 on
// a read error or -3 when nothing was left. Both failures leave the recorded last command as it
// was.
int XMODEM::sendBlock(Upload& up, int seq, const Bytes& requestHead)
{
    // The block number goes back as the very bytes the machine asked with.
    Bytes block(requestHead.begin(), requestHead.begin() + 4);
    block.resize(4 + size_t(up.blockSize));
    up.input.read(reinterpret_cast<char*>(block.data() + 4), up.blockSize);
    const auto count = static_cast<size_t>(up.input.gcount());
    // A short last block sets both fail and eof, which is normal; fail without eof is an error.
    if (up.input.bad() || (up.input.fail() && !up.input.eof()))
        return -2;
    if (count == 0)
        return -3;
    // The last block is not padded: 10 bytes in blocks of 4 end with a payload of 4 + 2 = 6 bytes.
    block.resize(4 + count);
    SendFileTransCommand(FILE_DATA, block);
    up.lastType = FILE_DATA;
    up.lastPayload = std::move(block);
    if (up.progress)
        up.progress(up.blockSize, seq, up.blockCount, 0);
    return int(count);
}

// Chooses the answer by comparing the requested number with the last one sent. With 5 blocks and
// block 3 sent last, 3 is repeated from memory, 4 is read straight on, 2 or 5 needs a seek, and 6
// or more gets FILE_END.
int XMODEM::handleUploadData(Upload& up, const Bytes& payload)
{
    // Without a summary there is no block count to check the number against, so the machine gets
    // the summary and has to ask again.
    if (up.blockCount < 1) {
        Logger::info("DATA received before VIEW, calculating file info and sending VIEW");
        up.summary = calcViewData(up.input, up.blockCount, up.blockSize);
        if (up.summary.empty()) {
            SendFileTransCommand(FILE_CANCEL, {});
            return 8;
        }
        SendFileTransCommand(FILE_VIEW, up.summary);
        up.lastType = FILE_VIEW;
        up.lastPayload = up.summary;
        Logger::info("VIEW sent (DATA-before-VIEW), total packets=" +
                     std::to_string(up.blockCount) + ", waiting for device DATA request");
        return kContinue;
    }
    // Too short to hold a block number; the request is dropped and the transfer goes on.
    if (payload.size() < 4)
        return kContinue;
    const int seq = readBe32(payload);
    const std::string seqText = std::to_string(seq), countText = std::to_string(up.blockCount);

    // Tested before the check for seq <= 0, so a request for 0 ahead of the first block is ignored
    // instead of ending the transfer.
    if (seq == up.lastSeq) {
        if (up.lastSeq < 1) {
            Logger::debug("Duplicate request for seq=" + seqText + " in initial state, ignoring");
        } else {
            // Sent from memory: the stream stays just behind this block, where the next one
            // starts.
            SendFileTransCommand(FILE_DATA, up.lastPayload);
            up.endCount = 0;
        }
        return kContinue;
    }
    // No seek is needed, as the stream already stands behind block lastSeq.
    if (seq == up.lastSeq + 1 && seq <= up.blockCount) {
        const int sent = sendBlock(up, seq, payload);
        if (sent == -2)
            Logger::error("send: stream read failed at seq=" + seqText);
        else if (sent == -3)
            Logger::error("send: failed to read packet " + seqText + " from file");
        if (sent < 0) {
            SendFileTransCommand(FILE_CANCEL, {});
            return 8;
        }
        if (seq >= up.blockCount) {
            Logger::info("All " + countText + " packets sent, waiting for FILE_END");
            // From here on a VIEW request is answered with FILE_END instead of the summary.
            up.allSent = true;
        }
        up.lastSeq = seq;
        up.endCount = 0;
        return kContinue;
    }
    if (seq == up.lastSeq + 1)
        return answerPastEnd(up,
                             "All packets sent (seq=" + seqText + " > packetno=" + countText +
                                 "), sending FILE_END (",
                             "send: sent FILE_END 3 times without device confirmation");
    if (seq <= 0) {
        Logger::error("Device requested invalid seq <= 0: " + seqText);
        SendFileTransCommand(FILE_CANCEL, {});
        return 8;
    }
    if (seq > up.blockCount)
        return answerPastEnd(up,
                             "Device requests seq=" + seqText + " > packetno=" + countText +
                                 ", sending FILE_END (",
                             "send: sent FILE_END 3 times, aborting");

    // A jump back or forward: the machine resumes from another block.
    up.input.clear();
    // Block 1 starts at offset 0, so block 3 of 1024-byte blocks starts at 2048. The cast comes
    // before the multiplication to keep large offsets from overflowing an int. The clear() above
    // is needed because a short last block leaves the fail bit set, and seekg would then fail.
    up.input.seekg(std::streamoff(seq - 1) * up.blockSize, std::ios::beg);
    if (up.input.fail()) {
        Logger::error("send: seekg failed at seq=" + seqText);
        SendFileTransCommand(FILE_CANCEL, {});
        return 8;
    }
    const int sent = sendBlock(up, seq, payload);
    if (sent < 0) {
        SendFileTransCommand(FILE_CANCEL, {});
        return 8;
    }
    Logger::info("Re-sent packet seq=" + seqText + " (jump/resume), bytes=" + std::to_string(sent));
    // The next request in sequence now reads on from the block after this one.
    up.lastSeq = seq;
    up.endCount = 0;
    return kContinue;
}
