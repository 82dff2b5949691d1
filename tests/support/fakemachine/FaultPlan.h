#pragma once
// What the fake machine does wrong, and when. A rule matches the machine's
// outgoing frames of one phase (or of all, by frame index) from the
// occurrence `first` on, `count` times (-1: for ever). Every matching rule
// applies: prefixes and damage add up, the first replacement wins.

#include <cstdint>
#include <string>
#include <vector>

namespace fakemachine {

enum class Phase {
    Any,           // every outgoing frame; occurrences are frame indices
    Reply,         // answers to text commands and "?"
    UploadView,    // the summary request of an upload
    UploadRequest, // block requests of an upload
    UploadEnd,     // the verdict of an upload
    DownloadMd5,   // the file's MD5 of a download
    DownloadView,  // the summary of a download
    DownloadData,  // blocks of a download
    DownloadEnd,   // acknowledgement of a cancelled download
    WorkOrigin,    // the host's work-origin commands ("G10L2P0X...Y...")
};

enum class FaultKind {
    // damage on the wire
    Garbage,   // `value` random bytes before the frame
    DropBytes, // `value` bytes cut out of the frame's middle
    Chunked,   // the frame in pieces of `value` bytes, 5 ms apart
    Delay,     // the frame after `value` ms
    CrcFlip,   // one CRC bit flipped
    BadLength, // a bare header with length `value` before the frame
    BadFooter, // footer bytes wrong
    // block requests of an upload
    RequestRepeat,   // ask again for the block just received
    RequestSkip,     // ask for the block after the one wanted
    RequestBack,     // ask for an earlier block
    RequestPastEnd,  // ask for block count + 1
    RequestZero,     // ask for block 0
    RequestNegative, // ask for a negative block
    RequestSeq,      // ask for block `value`
    // replacements of the frame
    Retry,      // FILE_RETRY instead
    Cancel,     // FILE_CANCEL with `text` instead
    Alarm,      // alarm information with `text` instead
    Silence,    // nothing
    Disconnect, // the link is dropped
    // the host's FILE_END at the end of an upload (phase UploadEnd)
    IgnoreEnd, // not taken: the machine asks for the block past the end again
    // the host's work-origin command (phase WorkOrigin)
    IgnoreWorkOrigin, // not taken: the reports keep the old origin
};

struct FaultRule
{
    Phase phase = Phase::Any;
    int first = 0;
    int count = 1;
    FaultKind kind = FaultKind::Silence;
    int value = 0;
    std::string text;

    bool matches(Phase framePhase, int occurrence, int frameIndex) const;
};

struct FaultPlan
{
    std::vector<FaultRule> rules;
    uint32_t seed = 1; // for garbage bytes

    FaultPlan& add(FaultRule rule)
    {
        rules.push_back(std::move(rule));
        return *this;
    }

    // A few faults of every kind except Disconnect, spread over the first
    // `frames` outgoing frames, the same for the same seed.
    static FaultPlan random(uint32_t seed, int faults, int frames);
};

const char* faultKindName(FaultKind kind);

} // namespace fakemachine
