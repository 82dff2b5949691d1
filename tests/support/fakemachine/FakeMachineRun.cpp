// The fake machine's side of running a job: "play" of a file on the card,
// the status report with what a test raised (an alarm, the tool state, an
// upgrade status), and the unpacking of a compressed upload with its
// "decompart" and "upload success:" lines.
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <algorithm>
#include <vector>

namespace fakemachine {

namespace {

constexpr uint8_t kStatusReport = 0x81;
constexpr uint8_t kNormalInfo = 0x90;
constexpr size_t kDecompressBlock = 4096;

Frame infoFrame(const std::string& text)
{
    return {kNormalInfo, Bytes(text.begin(), text.end())};
}

// The 1-based numbers of the lines that command the machine: neither
// blank nor a comment (";" or "(" first).
std::vector<int> commandLines(const Bytes& file)
{
    // Spaces, tabs and carriage returns leave a line blank, and its first other character decides
    // whether it is a comment. So "  ;x" is left out, while "G1 X2 ;x" counts.
    std::vector<int> lines;
    int number = 1;
    bool blank = true;
    bool comment = false;
    for (uint8_t c : file) {
        if (c == '\n') {
            if (!blank && !comment)
                lines.push_back(number);
            ++number;
            blank = true;
            comment = false;
        } else if (blank && c != ' ' && c != '\t' && c != '\r') {
            blank = false;
            comment = c == ';' || c == '(';
        }
    }
    // A last line without a newline is taken here; after a closing newline `blank` is true again
    // and nothing is added.
    if (!blank && !comment)
        lines.push_back(number);
    return lines;
}

} // namespace

void FakeMachineCore::setPlayPlan(const PlayPlan& plan)
{
    m_playPlan = plan;
    m_havePlayPlan = true;
}

bool FakeMachineCore::handlePlay(const std::string& text)
{
    if (text.rfind("play ", 0) != 0)
        return false;
    // The key is everything after "play ", so it must match the card's path character for
    // character.
    const auto it = m_files.find(text.substr(5));
    // A file the card does not hold plays nothing.
    if (it == m_files.end())
        return true;
    PlayPlan plan = m_playPlan;
    if (!m_havePlayPlan) {
        const int lines =
            std::max(1, int(std::count(it->second.begin(), it->second.end(), uint8_t('\n'))));
        plan.firstLine = 1;
        plan.lastLine = lines;
        plan.lines = commandLines(it->second);
        // A file of nothing but comments and blanks falls back to its newline count, so the step
        // below still has a length to divide. With 100 command lines a report covers 5 of them;
        // with 15 the division gives 0 and is raised to 1.
        const int played = plan.lines.empty() ? lines : int(plan.lines.size());
        plan.linesPerReport = std::max(1, played / 20);
    }
    // The offset is read once, so the whole job is placed by the origin in force at its start. The
    // moves also begin from the distance mode and motion that earlier commands left in m_motion.
    if (m_followsMoves) {
        // Where the job cuts: its moves at the work offset it runs under.
        const FakeMotion::Axes offset = workOffset();
        std::string line;
        for (const uint8_t c : it->second) {
            if (c != '\n') {
                line += char(c);
                continue;
            }
            m_motion.onCommand(line, offset);
            line.clear();
        }
        // Text after the last newline is a line too; when it is empty it moves nothing.
        m_motion.onCommand(line, offset);
    }
    m_play.start(plan);
    return true;
}

void FakeMachineCore::raiseAlarm(int haltReason)
{
    m_overlay.raiseAlarm(haltReason);
    m_play.onCommand("abort");
}

std::string FakeMachineCore::statusText(const std::string& atRest)
{
    std::string report = atRest;
    if (m_play.active()) {
        // During a job the report is built on the stored "?" reply and `atRest` is not used.
        const auto rest = m_replies.find("?");
        const std::string idle = rest != m_replies.end() && !rest->second.empty()
                                     ? rest->second.front().text()
                                     : std::string("<Idle|MPos:0,0,0,0|WPos:0,0,0,0>");
        report = m_origin.report(m_play.report(idle));
    } else {
        // The reached position goes in first, because FakeMotion::report keeps the difference
        // between MPos and WPos it finds; the origin is then applied to that result.
        if (m_followsMoves)
            report = m_motion.report(report);
        if (m_origin.isSet())
            report = m_origin.report(report);
    }
    return m_overlay.apply(report);
}

Emissions FakeMachineCore::reportStatus()
{
    Emissions out;
    std::string atRest;
    const auto rest = m_replies.find("?");
    if (rest != m_replies.end() && !rest->second.empty())
        atRest = rest->second.front().text();
    else
        atRest = "<Idle|MPos:0,0,0,0|WPos:0,0,0,0>";
    const std::string report = statusText(atRest);
    send(Phase::Any, {kStatusReport, Bytes(report.begin(), report.end())}, out, false);
    return out;
}

void FakeMachineCore::decompress(const std::string& path, Bytes content, Emissions& out)
{
    // Cuts three characters without looking at them, so callers must pass a path ending in ".lz".
    const std::string target = path.substr(0, path.size() - 3);
    // Rounds up, and has to be worked out before `content` is moved from below. 4097 bytes make 2
    // blocks; an empty file still makes 1, which leaves a line to carry a joined success.
    const size_t blocks =
        std::max<size_t>(1, (content.size() + kDecompressBlock - 1) / kDecompressBlock);
    m_files.erase(path);
    m_times.erase(path);
    m_files[target] = std::move(content);
    m_times[target] = "20240101120000";
    std::vector<Frame> lines;
    for (size_t block = 1; block <= blocks; ++block) {
        std::string line = "decompart = " + std::to_string(block);
        if (block == blocks && m_decompressionJoined)
            line += " upload success: " + target;
        lines.push_back(infoFrame(line));
    }
    if (!m_decompressionJoined)
        lines.push_back(infoFrame("upload success: " + target));
    if (m_decompressionHeld) {
        // Appended, so the lines of several held uploads wait in the order they came. The file
        // itself is already on the card under its new name.
        m_heldDecompression.insert(m_heldDecompression.end(), lines.begin(), lines.end());
        return;
    }
    for (const Frame& line : lines)
        send(Phase::Any, line, out, false);
}

Emissions FakeMachineCore::releaseDecompression()
{
    Emissions out;
    for (const Frame& line : m_heldDecompression)
        send(Phase::Any, line, out, false);
    // Emptied once sent, so a second release sends nothing and decompressionWaiting() turns false.
    m_heldDecompression.clear();
    return out;
}

} // namespace fakemachine
