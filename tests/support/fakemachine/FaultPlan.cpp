/*
 * Decides whether a fault rule hits a given outgoing frame, builds repeatable random plans, and
 * gives fault kinds printable names. A random plan is an ordinary list of rules, each hitting
 * once, that goes through the same matching as rules written by hand. Everything in it follows
 * from the seed and the two counts passed in.
 */
#include "tests/support/fakemachine/FaultPlan.h"

#include <random>

namespace fakemachine {

bool FaultRule::matches(Phase framePhase, int occurrence, int frameIndex) const
{
    // A rule for any phase counts over all frames, the others within their own phase. The range is
    // half open: first 2 with count 3 hits 2, 3 and 4; a count of 0 hits nothing.
    const int at = phase == Phase::Any ? frameIndex : occurrence;
    if (phase != Phase::Any && phase != framePhase)
        return false;
    return at >= first && (count < 0 || at < first + count);
}

FaultPlan FaultPlan::random(uint32_t seed, int faults, int frames)
{
    // Random plans draw from this table alone; RequestSeq, Disconnect, IgnoreEnd and
    // IgnoreWorkOrigin are absent and so are never drawn. Reordering or extending it changes the
    // plan that a seed gives.
    static const FaultKind kKinds[] = {
        FaultKind::Garbage,         FaultKind::DropBytes,      FaultKind::Chunked,
        FaultKind::Delay,           FaultKind::CrcFlip,        FaultKind::BadLength,
        FaultKind::BadFooter,       FaultKind::RequestRepeat,  FaultKind::RequestSkip,
        FaultKind::RequestBack,     FaultKind::RequestPastEnd, FaultKind::RequestZero,
        FaultKind::RequestNegative, FaultKind::Retry,          FaultKind::Cancel,
        FaultKind::Alarm,           FaultKind::Silence,
    };
    // The standard fixes this generator's output, and plain remainders avoid the library's
    // distributions, whose results may differ between implementations. Each draw moves the
    // sequence on, so an added or dropped draw alters the later rules of a seed.
    std::mt19937 random(seed);
    FaultPlan plan;
    plan.seed = seed;
    for (int i = 0; i < faults; ++i) {
        FaultRule rule;
        rule.kind = kKinds[random() % (sizeof kKinds / sizeof kKinds[0])];
        // The range test relies on the request kinds standing together in the enum, from
        // RequestRepeat to RequestSeq. Such faults make sense only for block requests, hence the
        // narrower phase.
        const bool request =
            rule.kind >= FaultKind::RequestRepeat && rule.kind <= FaultKind::RequestSeq;
        rule.phase = request ? Phase::UploadRequest : Phase::Any;
        // Gives 0 to frames - 1; the fallback to 1 avoids a remainder by zero when `frames` is
        // zero or negative.
        rule.first = int(random() % uint32_t(frames > 0 ? frames : 1));
        rule.count = 1;
        switch (rule.kind) {
        case FaultKind::Garbage:
            rule.value = 1 + int(random() % 40);
            break;
        case FaultKind::DropBytes:
            rule.value = 1 + int(random() % 6);
            break;
        case FaultKind::Chunked:
            // Adding 1 keeps the piece size from being 0; the range is 1 to 512.
            rule.value = 1 + int(random() % 512);
            break;
        case FaultKind::Delay:
            rule.value = int(random() % 60);
            break;
        case FaultKind::BadLength:
            rule.value = (random() & 1) ? 0 : 8201;
            break;
        case FaultKind::Cancel:
            rule.text = "Error: transfer aborted by machine";
            break;
        case FaultKind::Alarm:
            rule.text = "ALARM:3";
            break;
        default:
            break;
        }
        plan.rules.push_back(rule);
    }
    return plan;
}

const char* faultKindName(FaultKind kind)
{
    // Without a default label a compiler can warn about a kind that has no name here. The return
    // after the switch serves values outside the enum.
    switch (kind) {
    case FaultKind::Garbage:
        return "Garbage";
    case FaultKind::DropBytes:
        return "DropBytes";
    case FaultKind::Chunked:
        return "Chunked";
    case FaultKind::Delay:
        return "Delay";
    case FaultKind::CrcFlip:
        return "CrcFlip";
    case FaultKind::BadLength:
        return "BadLength";
    case FaultKind::BadFooter:
        return "BadFooter";
    case FaultKind::RequestRepeat:
        return "RequestRepeat";
    case FaultKind::RequestSkip:
        return "RequestSkip";
    case FaultKind::RequestBack:
        return "RequestBack";
    case FaultKind::RequestPastEnd:
        return "RequestPastEnd";
    case FaultKind::RequestZero:
        return "RequestZero";
    case FaultKind::RequestNegative:
        return "RequestNegative";
    case FaultKind::RequestSeq:
        return "RequestSeq";
    case FaultKind::Retry:
        return "Retry";
    case FaultKind::Cancel:
        return "Cancel";
    case FaultKind::Alarm:
        return "Alarm";
    case FaultKind::Silence:
        return "Silence";
    case FaultKind::Disconnect:
        return "Disconnect";
    case FaultKind::IgnoreEnd:
        return "IgnoreEnd";
    case FaultKind::IgnoreWorkOrigin:
        return "IgnoreWorkOrigin";
    }
    return "Unknown";
}

} // namespace fakemachine
