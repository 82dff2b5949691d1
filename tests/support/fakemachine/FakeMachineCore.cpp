/*
 * Plays the machine's side of the protocol as a state machine: host bytes go into onBytes(), and
 * what to send comes back as emissions. handle() answers text commands and passes transfer frames
 * to handleUpload() or handleDownload() according to m_state. In an upload the machine requests
 * each block; in a download it answers what the host asks for. Frames built here leave through
 * send(), which counts them, remembers the intended one for repeats and applies the fault plan.
 * There is no locking here, so callers must serialise their calls.
 */
#include "tests/support/fakemachine/FakeMachineCore.h"

#include "tests/support/fakemachine/FakeLzContainer.h"

#include <algorithm>

namespace fakemachine {

namespace {

// Compares enumerator positions, so the request faults must stay together in FaultKind, from
// RequestRepeat to RequestSeq. A kind inserted between them would be treated as one of them.
bool isRequestFault(FaultKind kind)
{
    return kind >= FaultKind::RequestRepeat && kind <= FaultKind::RequestSeq;
}

// These kinds take the place of the whole frame instead of altering its bytes. The test relies on
// enumerator order too, from Retry to Disconnect.
bool isReplacement(FaultKind kind)
{
    return kind >= FaultKind::Retry && kind <= FaultKind::Disconnect;
}

} // namespace

FakeMachineCore::FakeMachineCore() : m_random(1)
{
}

void FakeMachineCore::setReply(const std::string& command, std::vector<Frame> replies)
{
    m_replies[command] = std::move(replies);
}

void FakeMachineCore::putFile(const std::string& path, Bytes content, const std::string& time)
{
    m_files[path] = std::move(content);
    m_times[path] = time;
}

std::vector<std::string> FakeMachineCore::filePaths() const
{
    std::vector<std::string> paths;
    for (const auto& entry : m_files)
        paths.push_back(entry.first);
    return paths;
}

// An unknown path gives the same empty result as an empty file; filePaths() tells the two apart.
Bytes FakeMachineCore::file(const std::string& path) const
{
    const auto it = m_files.find(path);
    return it == m_files.end() ? Bytes{} : it->second;
}

// Reseeding makes a plan produce the same garbage bytes each time it is set. m_phaseCount and
// m_frameIndex are left running, so rules are matched against counts that include frames sent
// before the plan.
void FakeMachineCore::setFaultPlan(FaultPlan plan)
{
    m_plan = std::move(plan);
    m_random.seed(m_plan.seed);
}

Emissions FakeMachineCore::onBytes(const uint8_t* data, size_t size)
{
    Emissions out;
    m_decoder.feed(data, size);
    Frame frame;
    while (m_decoder.next(frame)) {
        m_received.push_back({frame, std::chrono::steady_clock::now()});
        // Any decoded frame, even one that handle() ignores, starts the count of silent rounds
        // afresh.
        m_silentRounds = 0;
        handle(frame, out);
    }
    return out;
}

Emissions FakeMachineCore::onSilence()
{
    Emissions out;
    // Only an upload waits for the host; a download is driven by the host.
    if (m_state != State::UploadWaitView && m_state != State::UploadData)
        return out;
    // With m_silenceRetries at 2, the first two silent rounds repeat the last frame and the third
    // fails the upload.
    if (m_silentRounds++ >= m_silenceRetries) {
        failUpload("host silent", out);
        return out;
    }
    // The repeat goes through send() like a new frame and gets the next occurrence number, so a
    // rule aimed at the first one alone lets it pass.
    if (m_haveIntended)
        send(m_lastPhase, m_lastIntended, out);
    return out;
}

Emissions FakeMachineCore::push(const Frame& frame)
{
    Emissions out;
    // Not remembered, so a pushed frame never becomes the one that a FileRetry or a silent round
    // repeats.
    send(Phase::Any, frame, out, false);
    return out;
}

void FakeMachineCore::handle(const Frame& frame, Emissions& out)
{
    switch (frame.type) {
    case TextCommand:
    case RealtimeChar:
        m_lines.push_back(frame.text());
        handleCommand(frame.text(), out);
        return;
    case FileCommand: {
        m_lines.push_back(frame.text());
        const std::string text = frame.text();
        if (text.rfind("upload ", 0) == 0) {
            // Nothing is sent yet: the machine waits for the host's MD5. What an earlier transfer
            // left is cleared, m_haveIntended included, so a FileRetry that comes too soon cannot
            // bring back an old frame.
            m_state = State::UploadWaitMd5;
            m_path = text.substr(7);
            m_hostMd5.clear();
            m_blockCount = m_blockSize = m_lastReceivedSeq = m_hostEnds = 0;
            m_blocks.clear();
            m_have.clear();
            m_haveIntended = false;
        } else if (text.rfind("download ", 0) == 0) {
            m_path = text.substr(9);
            const auto it = m_files.find(m_path);
            if (it == m_files.end()) {
                m_state = State::Idle;
                const std::string failure = "Error: failed to open file [" + m_path + "]";
                send(Phase::DownloadMd5, {FileCancel, Bytes(failure.begin(), failure.end())}, out,
                     false);
                return;
            }
            m_state = State::Download;
            m_content = it->second;
            const std::string md5 = storedMd5(m_content);
            send(Phase::DownloadMd5, {FileMd5, Bytes(md5.begin(), md5.end())}, out);
        }
        return;
    }
    default:
        break;
    }
    if (m_state == State::Download)
        handleDownload(frame, out);
    else if (m_state != State::Idle)
        handleUpload(frame, out);
}

void FakeMachineCore::handleCommand(const std::string& text, Emissions& out)
{
    m_overlay.onCommand(text);
    // The motion gets the work offset as it stood before this command, because m_origin is changed
    // only further down.
    if (m_followsMoves)
        m_motion.onCommand(text, workOffset());
    // A command taken by the play handling ends here and gets no scripted reply.
    if (m_play.onCommand(text) || handlePlay(text))
        return;
    if (FakeWorkOrigin::isOriginCommand(text)) {
        // Ignored commands are counted too, so a rule can single out the second one. An ignored
        // command still gets its reply below; only m_origin stays as it was.
        const int occurrence = m_originCommands++;
        bool ignored = false;
        for (const FaultRule& rule : m_plan.rules)
            ignored = ignored || (rule.kind == FaultKind::IgnoreWorkOrigin &&
                                  rule.matches(Phase::WorkOrigin, occurrence, occurrence));
        if (!ignored)
            m_origin.apply(text, machinePosition());
    } else if (FakeWorkOrigin::isShiftCommand(text)) {
        m_origin.apply(text, machinePosition());
    }
    // An active play builds its report from an empty text, even where a reply to `?` is scripted.
    if (text == "?" && m_play.active()) {
        const std::string report = statusText(std::string());
        send(Phase::Reply, {0x81, Bytes(report.begin(), report.end())}, out, false);
        return;
    }
    // Scripted replies come first, then probe cycles, then card commands, so setReply() overrides
    // the built-in answers. An empty reply list leaves the command unanswered.
    const auto it = m_replies.find(text);
    if (it == m_replies.end()) {
        std::vector<Frame> answers;
        if (m_probeCycles.handle(text, m_origin, answers)) {
            for (const Frame& answer : answers)
                send(Phase::Reply, answer, out, false);
            return;
        }
        handleCardCommand(text, out);
        return;
    }
    // Each reply is a copy. The scripted `?` report must stay unchanged, since workOffset() and
    // machinePosition() read it as well.
    for (Frame reply : it->second) {
        if (text == "?" && reply.type == 0x81) {
            const std::string report = statusText(reply.text());
            reply.payload = Bytes(report.begin(), report.end());
        }
        send(Phase::Reply, reply, out, false);
    }
}

// Starts from the offset in the scripted `?` report, if there is one, and lets the axes set in
// m_origin win. When only axis 2 was set, axes 0, 1 and 3 keep the scripted values.
FakeMotion::Axes FakeMachineCore::workOffset() const
{
    const auto rest = m_replies.find("?");
    FakeMotion::Axes offset{};
    if (rest != m_replies.end() && !rest->second.empty())
        offset = FakeMotion::reportOffset(rest->second.front().text());
    for (int axis = 0; axis < 4; ++axis)
        if (m_origin.isSet(axis))
            offset[size_t(axis)] = m_origin.offset(axis);
    return offset;
}

FakeMotion::Axes FakeMachineCore::machinePosition() const
{
    if (m_followsMoves)
        return m_motion.position();
    const auto rest = m_replies.find("?");
    if (rest == m_replies.end() || rest->second.empty())
        return FakeMotion::Axes{};
    return FakeMotion::reportPosition(rest->second.front().text());
}

// A frame that does not fit the current state is dropped without an answer. Once the host has been
// quiet long enough, onSilence() repeats the outstanding request.
void FakeMachineCore::handleUpload(const Frame& frame, Emissions& out)
{
    switch (frame.type) {
    case FileCancel:
        failUpload("cancelled by host", out);
        return;
    case FileRetry:
        if (m_haveIntended)
            send(m_lastPhase, m_lastIntended, out);
        return;
    case FileMd5:
        if (m_state == State::UploadWaitMd5) {
            m_hostMd5 = frame.text();
            m_state = State::UploadWaitView;
            send(Phase::UploadView, {FileView, {}}, out);
        }
        return;
    case FileView:
        if (m_state != State::UploadWaitView || frame.payload.size() < 6)
            return;
        // The count is four bytes, high byte first, and the block size two: 00 00 00 03 20 00
        // means 3 blocks of 8192 bytes.
        m_blockCount = readBe32(frame.payload);
        m_blockSize = frame.payload[4] << 8 | frame.payload[5];
        // The range is checked before the count is cast to size_t and sizes the vectors. More than
        // 1048576 blocks are refused.
        if (m_blockCount <= 0 || m_blockSize <= 0 || m_blockCount > (1 << 20)) {
            failUpload("bad file summary", out);
            return;
        }
        m_blocks.assign(size_t(m_blockCount), {});
        m_have.assign(size_t(m_blockCount), false);
        m_state = State::UploadData;
        send(Phase::UploadRequest, {FileData, be32(1)}, out);
        return;
    case FileData: {
        if (m_state != State::UploadData || frame.payload.size() < 5)
            return;
        const int seq = readBe32(frame.payload);
        const size_t size = frame.payload.size() - 4;
        // Block numbers start at 1. A number out of range or a block larger than announced is
        // ignored, which keeps the indexing below within the vectors.
        if (seq < 1 || seq > m_blockCount || size > size_t(m_blockSize))
            return;
        // A block that arrives twice overwrites the first copy, so it still appears once in the
        // joined content.
        m_blocks[size_t(seq - 1)].assign(frame.payload.begin() + 4, frame.payload.end());
        m_have[size_t(seq - 1)] = true;
        m_lastReceivedSeq = seq;
        requestNextBlock(seq, out);
        return;
    }
    case FileEnd:
        if (m_state != State::UploadData)
            return;
        if (std::find(m_have.begin(), m_have.end(), false) != m_have.end()) {
            requestNextBlock(0, out); // the host ended early: ask for what is missing
            return;
        }
        {
            // Counts only the ends that arrive with every block present, so occurrence 0 is the
            // first end that could finish the upload.
            const int occurrence = m_hostEnds++;
            for (const FaultRule& rule : m_plan.rules)
                if (rule.kind == FaultKind::IgnoreEnd &&
                    rule.matches(Phase::UploadEnd, occurrence, -1)) {
                    // Sends the same request as after the last block, one past the end, and stays
                    // in UploadData until the host sends another FileEnd.
                    send(Phase::UploadRequest, {FileData, be32(m_blockCount + 1)}, out);
                    return;
                }
        }
        finishUpload(out);
        return;
    default:
        return;
    }
}

// `received` starts at 1, so m_have[received] is the block after it. With 5 blocks and 1, 2 and 4
// present, receiving 2 asks for 3; receiving 3 then finds 4 present and the scan asks for 5. When
// nothing is missing the request is for 6, one past the end. A `received` of 0 goes straight to
// the scan.
void FakeMachineCore::requestNextBlock(int received, Emissions& out)
{
    int next = 0;
    if (received >= 1 && received < m_blockCount && !m_have[size_t(received)])
        next = received + 1;
    else {
        const auto missing = std::find(m_have.begin(), m_have.end(), false);
        next = missing == m_have.end() ? m_blockCount + 1 : int(missing - m_have.begin()) + 1;
    }
    send(Phase::UploadRequest, {FileData, be32(next)}, out);
}

// For a container this is the MD5 of the unpacked data, the same sum that finishUpload() compares
// with the host's. A container that does not decode falls back to the MD5 of its raw bytes.
std::string FakeMachineCore::storedMd5(const Bytes& content) const
{
    if (m_fileType == "lz" && looksLikeContainer(content)) {
        const ContainerContent decoded = decodeContainer(content);
        if (decoded.ok)
            return md5Hex(decoded.data);
    }
    return md5Hex(content);
}

// Joins the blocks in number order and records a verdict whether or not the sums match. The file
// is stored only on a match, so a failed upload leaves an earlier file at that path in place.
void FakeMachineCore::finishUpload(Emissions& out)
{
    UploadVerdict verdict;
    verdict.path = m_path;
    verdict.hostMd5 = m_hostMd5;
    verdict.complete = true;
    Bytes content;
    for (const Bytes& block : m_blocks)
        content.insert(content.end(), block.begin(), block.end());
    if (m_fileType == "lz" && looksLikeContainer(content)) {
        const ContainerContent decoded = decodeContainer(content);
        verdict.decodedContainer = decoded.ok;
        if (!decoded.ok)
            verdict.error = "container: " + decoded.error;
        else
            verdict.contentMd5 = md5Hex(decoded.data);
    } else {
        verdict.contentMd5 = md5Hex(content);
    }
    verdict.md5Match = verdict.error.empty() && verdict.contentMd5 == m_hostMd5;
    if (verdict.md5Match) {
        const bool unpacks = verdict.decodedContainer && m_path.size() > 3 &&
                             m_path.compare(m_path.size() - 3, 3, ".lz") == 0;
        // Has to be unpacked before the next line moves `content` away. A path such as part.nc.lz
        // qualifies; a bare .lz, only 3 characters long, does not.
        Bytes unpacked = unpacks ? decodeContainer(content).data : Bytes{};
        m_files[m_path] = std::move(content);
        m_times[m_path] = "20240101120000";
        // Emitted before decompress() runs, so the host sees the upload confirmed ahead of
        // anything the unpacking sends.
        send(Phase::UploadEnd, {FileEnd, {}}, out, false);
        if (unpacks)
            decompress(m_path, std::move(unpacked), out);
    } else {
        if (verdict.error.empty())
            verdict.error = "md5 mismatch";
        const std::string text = "Error: " + verdict.error;
        send(Phase::UploadEnd, {FileCancel, Bytes(text.begin(), text.end())}, out, false);
    }
    m_verdicts.push_back(verdict);
    m_state = State::Idle;
}

void FakeMachineCore::failUpload(const std::string& error, Emissions& out)
{
    UploadVerdict verdict;
    verdict.path = m_path;
    verdict.hostMd5 = m_hostMd5;
    verdict.error = error;
    m_verdicts.push_back(verdict);
    // The text acts as a switch and must stay equal to the one handleUpload() passes; otherwise
    // the host would get a FileCancel in answer to its own.
    if (error != "cancelled by host") {
        const std::string text = "Error: " + error;
        send(Phase::UploadEnd, {FileCancel, Bytes(text.begin(), text.end())}, out, false);
    }
    m_state = State::Idle;
}

// Keeps no position in the file: the host names each block, so it may ask in any order or ask for
// the same one again.
void FakeMachineCore::handleDownload(const Frame& frame, Emissions& out)
{
    // At least 1, so the division below cannot be by zero.
    const int bs = std::max(1, m_downloadBlockSize);
    // Rounds up: 20000 bytes in blocks of 8192 give (20000 + 8191) / 8192 = 3. An empty file has 0
    // blocks, so any block request for it is refused.
    const int count = int((m_content.size() + size_t(bs) - 1) / size_t(bs));
    switch (frame.type) {
    case FileMd5: {
        const std::string md5 = storedMd5(m_content);
        send(Phase::DownloadMd5, {FileMd5, Bytes(md5.begin(), md5.end())}, out);
        return;
    }
    case FileView: {
        Bytes summary = be32(count);
        summary.push_back(uint8_t(bs >> 8));
        summary.push_back(uint8_t(bs));
        send(Phase::DownloadView, {FileView, summary}, out);
        return;
    }
    case FileData: {
        if (frame.payload.size() < 4)
            return;
        const int seq = readBe32(frame.payload);
        if (seq < 1 || seq > count) {
            const std::string text = "Error: bad block request";
            send(Phase::DownloadData, {FileCancel, Bytes(text.begin(), text.end())}, out, false);
            m_state = State::Idle;
            return;
        }
        Bytes block = be32(seq);
        // For 20000 bytes in blocks of 8192, block 3 runs from 16384 to 20000, and the min() cuts
        // it to 3616 bytes.
        const size_t begin = size_t(seq - 1) * size_t(bs);
        const size_t end = std::min(m_content.size(), begin + size_t(bs));
        block.insert(block.end(), m_content.begin() + long(begin), m_content.begin() + long(end));
        send(Phase::DownloadData, {FileData, block}, out);
        return;
    }
    case FileRetry:
        if (m_haveIntended)
            send(m_lastPhase, m_lastIntended, out);
        return;
    case FileCancel:
        // The host's cancel is confirmed with a FileEnd, but the download is not added to
        // m_finishedDownloads.
        send(Phase::DownloadEnd, {FileEnd, {}}, out, false);
        m_state = State::Idle;
        return;
    case FileEnd:
        ++m_finishedDownloads;
        m_state = State::Idle;
        return;
    default:
        return;
    }
}

void FakeMachineCore::applyRequestFaults(const FaultRule& rule, Frame& frame) const
{
    int seq = readBe32(frame.payload);
    switch (rule.kind) {
    case FaultKind::RequestRepeat:
        // m_lastReceivedSeq is 0 until a block has arrived, so the first request still asks for 1.
        seq = std::max(1, m_lastReceivedSeq);
        break;
    case FaultKind::RequestSkip:
        seq += 1;
        break;
    case FaultKind::RequestBack:
        // A request for 5 becomes 3, while requests for 1 and 2 both become 1.
        seq = std::max(1, seq - 2);
        break;
    case FaultKind::RequestPastEnd:
        seq = m_blockCount + 1;
        break;
    case FaultKind::RequestZero:
        seq = 0;
        break;
    case FaultKind::RequestNegative:
        seq = -3;
        break;
    case FaultKind::RequestSeq:
        seq = rule.value;
        break;
    default:
        return;
    }
    frame.payload = be32(seq);
}

// Numbers the frame within its phase and over all frames. Both numbers are used up even when a
// fault then silences the frame.
void FakeMachineCore::send(Phase phase, Frame frame, Emissions& out, bool remember)
{
    const int occurrence = m_phaseCount[phase]++;
    const int index = m_frameIndex++;
    // Stored before any fault touches the frame, so a repeat starts from what the machine meant to
    // send and not from the damaged form.
    if (remember) {
        m_lastPhase = phase;
        m_lastIntended = frame;
        m_haveIntended = true;
    }
    std::vector<const FaultRule*> wire;
    // Rules are tried in plan order. Request faults change the frame at once and therefore add up:
    // two matching RequestSkip rules turn a request for 4 into 6.
    for (const FaultRule& rule : m_plan.rules) {
        if (!rule.matches(phase, occurrence, index))
            continue;
        if (isRequestFault(rule.kind)) {
            if (phase == Phase::UploadRequest)
                applyRequestFaults(rule, frame);
        } else if (isReplacement(rule.kind)) {
            if (!wire.empty() && isReplacement(wire.front()->kind))
                continue; // the first replacement wins
            // A replacement goes to the front, so looking at the first entry is enough to find it.
            // Rules in the order Chunked, Retry, Cancel leave Retry, Chunked in `wire`.
            wire.insert(wire.begin(), &rule);
        } else {
            wire.push_back(&rule);
        }
    }
    if (!wire.empty() && isReplacement(wire.front()->kind)) {
        const FaultRule& rule = *wire.front();
        switch (rule.kind) {
        case FaultKind::Silence:
            return;
        case FaultKind::Disconnect:
            out.push_back({{}, 0, true});
            return;
        case FaultKind::Retry:
            frame = {FileRetry, {}};
            break;
        case FaultKind::Cancel:
            frame = {FileCancel, Bytes(rule.text.begin(), rule.text.end())};
            break;
        case FaultKind::Alarm:
            frame = {AlarmInfo, Bytes(rule.text.begin(), rule.text.end())};
            break;
        default:
            break;
        }
        // The remaining faults act on the substituted frame, so with Retry and Chunked the
        // FileRetry itself leaves in pieces.
        wire.erase(wire.begin());
    }
    int delayMs = 0, chunk = 0;
    Bytes bytes = damage(wire, frame, delayMs, chunk);
    if (chunk <= 0) {
        out.push_back({std::move(bytes), delayMs, false});
        return;
    }
    // Ten bytes in chunks of 4 leave as 4, 4 and 2. The first piece carries the whole delay, and
    // each later one waits 5 ms to keep them apart on the link.
    for (size_t at = 0; at < bytes.size(); at += size_t(chunk)) {
        const size_t end = std::min(bytes.size(), at + size_t(chunk));
        out.push_back({Bytes(bytes.begin() + long(at), bytes.begin() + long(end)),
                       at == 0 ? delayMs : 5, false});
    }
}

// Faults act in plan order on the encoded frame. Bytes that go ahead of it are gathered in
// `prefix`, so positions counted within `bytes` do not shift.
Bytes FakeMachineCore::damage(const std::vector<const FaultRule*>& rules, const Frame& frame,
                              int& delayMs, int& chunk)
{
    Bytes bytes = encodeFrame(frame.type, frame.payload);
    Bytes prefix;
    for (const FaultRule* rule : rules) {
        switch (rule->kind) {
        case FaultKind::Garbage:
            for (int i = 0; i < rule->value; ++i)
                prefix.push_back(uint8_t(m_random()));
            break;
        case FaultKind::BadLength:
            // Puts four bytes ahead of the frame, the last two holding the rule's value with the
            // high byte first: 300 gives 0x01, 0x2C. The frame itself follows them.
            prefix.insert(prefix.end(),
                          {0x86, 0x68, uint8_t(rule->value >> 8), uint8_t(rule->value)});
            break;
        case FaultKind::DropBytes:
            if (bytes.size() > size_t(rule->value) + 4) {
                const auto middle = bytes.begin() + long(bytes.size() / 2);
                bytes.erase(middle, middle + rule->value);
            }
            break;
        case FaultKind::CrcFlip:
            // Counted from the end, so the payload's length does not matter. Two such rules on one
            // frame cancel out, because the same bit is flipped twice.
            bytes[bytes.size() - 3] ^= 0x01;
            break;
        case FaultKind::BadFooter:
            bytes.back() = 0xAB;
            break;
        case FaultKind::Delay:
            // Delays of several rules add up, whereas for chunks the last rule decides the size.
            delayMs += rule->value;
            break;
        case FaultKind::Chunked:
            chunk = std::max(1, rule->value);
            break;
        default:
            break;
        }
    }
    prefix.insert(prefix.end(), bytes.begin(), bytes.end());
    return prefix;
}

} // namespace fakemachine
