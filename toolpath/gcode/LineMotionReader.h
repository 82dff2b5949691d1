#pragma once
// What a line of our own writers' programs does to the tool, as the one
// line interpreter (cutsim/LineInterpreter.h) that the simulation, the
// header time and the cut check follow says it: the motion in force
// carried from line to line, so that "G00X1", "G1X5" and a line of axis
// words alone read as the moves they are, whatever their spelling. The
// four-axis pipeline reads its stage programs through it (the display, the
// engagement check, the combined program); each of those reads a moving
// line's coordinates by its own rules and words their errors its own way.

#include "cutsim/LineInterpreter.h"
#include "cutsim/WordReader.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace gcode {

class LineMotionReader
{
public:
    // An arc has no reader in the four-axis pipeline, whose writers write
    // none: it is followed to its end as a feed would be.
    enum class Motion { None, Rapid, Feed, Arc };

    LineMotionReader();

    // The motion of `line`, number `lineNumber` from 1, after the lines
    // read before it. G0 or G1 without an end point is that motion to
    // where the tool stands, as our readers always read it. A line that
    // homes (G28) is a set-up, read as no move, as the time and the cut
    // check read it. A line the interpreter refuses (a number past range)
    // is the motion it names, for its reader to refuse by its own rules.
    Motion read(std::string_view line, std::uint64_t lineNumber);

    // The same for a line whose words a caller has read already, by rules
    // that give the words read() would; words() is left as it was. A
    // reader of its own coordinates need then read each line once.
    Motion follow(const std::vector<cutsim::Word>& words, std::uint64_t lineNumber);

    // The words of the line read last: upper case words; a lower case
    // letter, a letter without its number or a comment is none.
    const std::vector<cutsim::Word>& words() const { return words_; }

private:
    Motion motionInForce() const;

    cutsim::WordReader reader_;
    std::vector<cutsim::Word> words_;
    std::vector<std::int32_t> tenths_; // reused from line to line
    cutsim::ProgramState<double> state_;
};

} // namespace gcode
