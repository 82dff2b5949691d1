/*
 * Walks the words of one line in order and returns the text for the first F or S word that breaks
 * a limit; other letters pass unchecked.
 */
#include "machine/control/LineLimits.h"

#include "machine/protocol/CommandNumberText.h"

namespace {

std::string number(double value)
{
    return command_number::sixSignificant(value);
}

} // namespace

std::string lineLimitRefusal(const std::vector<cutsim::Word>& words, double unitScale,
                             const LineLimits& limits)
{
    for (const cutsim::Word& word : words) {
        if (word.letter == 'F') {
            const std::string said = "the feed F" + number(word.value);
            // Written so that a feed that is no number is refused as well.
            if (!(word.value > 0))
                return said + " is at or below 0: a feed must be above 0";
            // F40 under G20 is 40 * 25.4 = 1016 mm/min, so a ceiling of 1000 refuses it; the
            // message still quotes F40 as written.
            const double mmPerMinute = word.value * unitScale;
            if (mmPerMinute > limits.feedCeiling)
                return said + " passes the feed ceiling of " + number(limits.feedCeiling) +
                       " mm/min";
        } else if (word.letter == 'S') {
            const std::string said = "the spindle speed S" + number(word.value);
            // S0 passes, while a value that is no number fails the comparison and is refused.
            if (!(word.value >= 0))
                return said + " is below 0";
            if (word.value > limits.spindleCeiling)
                return said + " passes the spindle's ceiling of " + number(limits.spindleCeiling) +
                       " rpm";
        }
    }
    return {};
}
