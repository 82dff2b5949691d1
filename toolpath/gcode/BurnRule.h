#pragma once
// Which moves of a program burn, the one rule every reader of a laser's
// burns follows (the export's question, the simulation, the preview, the
// Device page and libcutsim's sweep), which cutsim::LaserSection states: a
// line's feeds and arcs burn within the laser section (M321 to M322) with
// the beam on (M3 or M4, off again at M5) and the power in force (the last
// S word, the line's own included) above 0; a rapid never burns, whatever
// the beam. A line that homes (G28) or sets where A stands (G92.4) is a
// set-up the beam is not meant to burn on, though it moves the axes on.
// Where the moves go (G91, G92, G20) is the line interpreter's to say, not
// this rule's.

#include "cutsim/LaserSection.h"
#include "cutsim/ProgramWords.h"

#include <cstdint>
#include <istream>
#include <vector>

namespace gcode {

class BurnRule
{
public:
    // Takes in a line's words before its moves are followed: its T and M
    // words on `tool`, the tool in use (a laser section makes it the
    // beam's and gives it back), and its S word.
    void read(const std::vector<cutsim::Word>& words, std::int32_t& tool);
    void read(const std::vector<cutsim::Word>& words) { read(words, m_tool); }

    // The feeds and arcs of the line read last burn.
    bool feedsBurn() const { return m_feedsBurn; }

private:
    cutsim::LaserSection m_laser;
    std::int32_t m_tool = 0;
    bool m_feedsBurn = false;
};

// Whether each line's feeds burn, by line number (from 1; entry 0 is
// false), read through the word reader the program readers share. A line
// the reader refuses burns nothing and changes nothing in force.
std::vector<bool> burningLines(std::istream& program);

// The entry of `line` in what burningLines gave; false past its end.
inline bool lineBurns(const std::vector<bool>& lines, std::uint64_t line)
{
    return line < lines.size() && lines[static_cast<std::size_t>(line)];
}

} // namespace gcode
