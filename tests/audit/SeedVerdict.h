#pragma once
// Whether a seed's road ended as it should: with programs, every one
// audited, or stopped by a refusal its family expects for that part and
// names with the reason. A road that made no program and said nothing the
// family expects fails, however politely it stopped; so does one that went
// through on a part no road may machine.

#include <string>
#include <vector>

namespace audit {

// A refusal a family's part is expected to meet on a road: the start of
// what the road says, and why it is right for this part.
struct ExpectedStop
{
    std::string road; // empty: any road
    std::string said; // a piece of the road's last message
    std::string why;
};

inline const ExpectedStop* expectedStop(const std::vector<ExpectedStop>& stops,
                                        const std::string& road, const std::string& said)
{
    for (const ExpectedStop& stop : stops)
        if ((stop.road.empty() || stop.road == road) && !stop.said.empty() &&
            said.find(stop.said) != std::string::npos)
            return &stop;
    return nullptr;
}

enum class Verdict {
    Audited,  // the road went through and its programs were audited
    Expected, // it stopped with a refusal the family expects
    Stopped,  // it stopped with something the family does not expect
    Empty,    // it went through and left no program to audit
    Through,  // it went through on a part it must refuse
};

struct SeedRun
{
    bool stopped = false;    // the road stopped on its way
    std::string said;        // its last message where it stopped
    int programs = 0;        // programs exported and audited
    bool mustRefuse = false; // the part is one no road may machine
};

inline Verdict seedVerdict(const SeedRun& run, const std::vector<ExpectedStop>& stops,
                           const std::string& road, bool alsoExpected = false)
{
    if (run.stopped)
        return alsoExpected || expectedStop(stops, road, run.said) ? Verdict::Expected
                                                                   : Verdict::Stopped;
    if (run.mustRefuse)
        return Verdict::Through;
    return run.programs > 0 ? Verdict::Audited : Verdict::Empty;
}

} // namespace audit
