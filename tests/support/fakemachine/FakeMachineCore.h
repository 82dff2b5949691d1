#pragma once
// The fake machine without a transport: bytes from the host in, bytes for
// the host out. It answers text commands and "?" from a reply table, plays
// the machine's side of block uploads and downloads over an in-memory SD
// card, and misbehaves as its fault plan says. Single-threaded: the
// transport (or a test) serialises every call.

#include "tests/support/fakemachine/FakeFrameCodec.h"
#include "tests/support/fakemachine/FakeMotion.h"
#include "tests/support/fakemachine/FakePlayState.h"
#include "tests/support/fakemachine/FakeProbeCycles.h"
#include "tests/support/fakemachine/FakeStatusOverlay.h"
#include "tests/support/fakemachine/FakeWorkOrigin.h"
#include "tests/support/fakemachine/FaultPlan.h"

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace fakemachine {

// One piece of output: wait `delayMs`, then write `bytes`; or drop the link.
struct Emission
{
    Bytes bytes;
    int delayMs = 0;
    bool disconnect = false;
};
using Emissions = std::vector<Emission>;

struct RecordedFrame
{
    Frame frame;
    std::chrono::steady_clock::time_point at;
};

// How an upload ended on the machine's side.
struct UploadVerdict
{
    std::string path;
    std::string hostMd5;
    std::string contentMd5; // of the received bytes, decoded when a container
    bool complete = false;  // every block arrived and the host said so
    bool md5Match = false;
    bool decodedContainer = false;
    std::string error; // why it was refused or broken off
};

class FakeMachineCore
{
public:
    enum Type : uint8_t {
        RealtimeChar = 0xA1,
        TextCommand = 0xA2,
        FileCommand = 0xB0,
        FileMd5 = 0xB1,
        FileView = 0xB2,
        FileData = 0xB3,
        FileEnd = 0xB4,
        FileCancel = 0xB5,
        FileRetry = 0xB6,
        AlarmInfo = 0x91,
    };
    static constexpr const char* kMaxClientsText = "The maximum number of client connections has "
                                                   "been reached. Please close other client first.";

    FakeMachineCore();

    // Frames answered to a text command or realtime text (exact match).
    void setReply(const std::string& command, std::vector<Frame> replies);
    void setFileType(const std::string& type) { m_fileType = type; }
    const std::string& fileType() const { return m_fileType; }
    // The SD card holds files and folders by their machine path as commands
    // carry it (names escaped, space as 0x01 and so on); a folder's path has
    // no trailing "/". A file's folders exist implicitly. "ls", "mkdir",
    // "mv" and "rm" work on it (see handleCardCommand).
    void putFile(const std::string& path, Bytes content,
                 const std::string& time = "20240101120000");
    bool hasFile(const std::string& path) const { return m_files.count(path) != 0; }
    Bytes file(const std::string& path) const;
    void putFolder(const std::string& path) { m_folders.insert(path); }
    // An empty card: no files, no folders, not even the job folder.
    void clearCard()
    {
        m_files.clear();
        m_times.clear();
        m_folders.clear();
    }
    bool hasFolder(const std::string& path) const;
    // The card's files, by path.
    std::vector<std::string> filePaths() const;
    void setDownloadBlockSize(int size) { m_downloadBlockSize = size; }
    void setFaultPlan(FaultPlan plan);
    // Times the machine repeats its request to a silent host before giving up.
    void setSilenceRetries(int retries) { m_silenceRetries = retries; }

    // Plays a job: "?" answers with the play's report from then on (the
    // "?" reply at rest lends it its other fields), until the job ends.
    void startPlay(const PlayPlan& plan) { m_play.start(plan); }
    const FakePlayState& play() const { return m_play; }
    // The job ends at the machine with no word to the host, as a reset at
    // the machine's own panel or a power cut while the link is down.
    void endPlayUnreported() { m_play = FakePlayState(); }
    // "play PATH" of a file on the card plays it by `plan`; without one
    // the job's lines are the file's, reported in about twenty steps.
    void setPlayPlan(const PlayPlan& plan);
    // The spindle's temperature in the play's reports (the fifth "S"
    // value); negative leaves it out.
    void setSpindleTemperature(int celsius) { m_play.setSpindleTemperature(celsius); }
    // The states a test raises (see FakeStatusOverlay). An alarm halts a
    // playing job.
    void raiseAlarm(int haltReason);
    void setToolState(const std::string& group) { m_overlay.setToolState(group); }
    void setOtaStatus(int status, int progress) { m_overlay.setOtaStatus(status, progress); }
    const FakeStatusOverlay& overlay() const { return m_overlay; }
    // The status report the machine would answer to "?" now, sent unasked.
    Emissions reportStatus();
    // Moves sent to the machine move its reported position (FakeMotion),
    // at the work offset; so do the moves of a job it plays, all at once
    // as play starts. Off unless asked for, so that scripted reports stand
    // as set.
    void setFollowsMoves(bool follows) { m_followsMoves = follows; }
    const FakeMotion& motion() const { return m_motion; }
    // After a compressed upload (a container sent to a path ending in
    // ".lz") the machine unpacks it beside, without ".lz", and reports
    // "decompart = N" per 4096-byte block of the content, then
    // "upload success: PATH". Held, the report waits for
    // releaseDecompression; joined, the last block's line carries the
    // success too.
    void setDecompressionHeld(bool held) { m_decompressionHeld = held; }
    void setDecompressionSuccessJoined(bool joined) { m_decompressionJoined = joined; }
    bool decompressionWaiting() const { return !m_heldDecompression.empty(); }
    Emissions releaseDecompression();
    // Where "G10L2P0X...Y..." put the work origin; the fault plan's
    // IgnoreWorkOrigin rules leave it where it was.
    const FakeWorkOrigin& workOrigin() const { return m_origin; }
    // The machine restarted without its offsets: no work origin, no job.
    void restartWithoutOrigin()
    {
        m_origin.clear();
        m_play = FakePlayState();
    }
    // The machine took this origin or shift command by itself (from its
    // own panel, or a restart that kept part of its offsets): as if it
    // had been sent, with no reply.
    void applyOrigin(const std::string& command) { m_origin.apply(command, machinePosition()); }
    // The camera's resolution, the probing cycles and the vision
    // calibration, answered by plan.
    FakeProbeCycles& probeCycles() { return m_probeCycles; }

    Emissions onBytes(const uint8_t* data, size_t size);
    // The host has been silent for a while.
    Emissions onSilence();
    // A frame sent outside any exchange (an alarm, a status report).
    Emissions push(const Frame& frame);

    const std::vector<RecordedFrame>& received() const { return m_received; }
    const std::vector<std::string>& lines() const { return m_lines; }
    const std::vector<UploadVerdict>& verdicts() const { return m_verdicts; }
    int finishedDownloads() const { return m_finishedDownloads; }
    int sentFrames() const { return m_frameIndex; }
    bool transferActive() const { return m_state != State::Idle; }

private:
    enum class State { Idle, UploadWaitMd5, UploadWaitView, UploadData, Download };

    void handle(const Frame& frame, Emissions& out);
    void handleCommand(const std::string& text, Emissions& out);
    // True when `text` is a card command, answered into `out`.
    bool handleCardCommand(const std::string& text, Emissions& out);
    void listFolder(const std::string& path, Emissions& out);
    std::string removeEntry(const std::string& path);
    std::string moveEntry(const std::string& from, const std::string& to);
    void handleUpload(const Frame& frame, Emissions& out);
    void handleDownload(const Frame& frame, Emissions& out);
    void requestNextBlock(int received, Emissions& out);
    void finishUpload(Emissions& out);
    // Unpacks a compressed upload's content at its path without ".lz".
    void decompress(const std::string& path, Bytes content, Emissions& out);
    std::string statusText(const std::string& atRest);
    // The machine position of work zero: the origin "G10L2P0" put, on the
    // axes it names, else the offset of the report at rest.
    FakeMotion::Axes workOffset() const;
    // Where the machine stands: where it moved to when it follows moves,
    // else the position its report at rest gives.
    FakeMotion::Axes machinePosition() const;
    bool handlePlay(const std::string& text);
    void failUpload(const std::string& error, Emissions& out);
    void send(Phase phase, Frame frame, Emissions& out, bool remember = true);
    void applyRequestFaults(const FaultRule& rule, Frame& frame) const;
    Bytes damage(const std::vector<const FaultRule*>& rules, const Frame& frame, int& delayMs,
                 int& chunk);
    std::string storedMd5(const Bytes& content) const;

    std::map<std::string, std::vector<Frame>> m_replies;
    FakePlayState m_play;
    FakeStatusOverlay m_overlay;
    PlayPlan m_playPlan;
    bool m_havePlayPlan = false;
    bool m_decompressionHeld = false;
    bool m_decompressionJoined = false;
    std::vector<Frame> m_heldDecompression;
    FakeWorkOrigin m_origin;
    FakeMotion m_motion;
    bool m_followsMoves = false;
    FakeProbeCycles m_probeCycles;
    int m_originCommands = 0;
    std::map<std::string, Bytes> m_files;
    std::map<std::string, std::string> m_times; // yyyyMMddhhmmss per file
    std::set<std::string> m_folders;
    std::string m_fileType;
    int m_downloadBlockSize = 8192;
    FaultPlan m_plan;
    std::mt19937 m_random;
    int m_silenceRetries = 20;

    FrameDecoder m_decoder;
    std::vector<RecordedFrame> m_received;
    std::vector<std::string> m_lines;
    std::vector<UploadVerdict> m_verdicts;
    int m_finishedDownloads = 0;
    int m_frameIndex = 0;
    std::map<Phase, int> m_phaseCount;

    State m_state = State::Idle;
    std::string m_path;
    Phase m_lastPhase = Phase::Any;
    Frame m_lastIntended;
    bool m_haveIntended = false;
    int m_silentRounds = 0;
    // upload
    std::string m_hostMd5;
    int m_blockCount = 0;
    int m_blockSize = 0;
    std::vector<Bytes> m_blocks;
    std::vector<bool> m_have;
    int m_lastReceivedSeq = 0;
    int m_hostEnds = 0;
    // download
    Bytes m_content;
};

} // namespace fakemachine
