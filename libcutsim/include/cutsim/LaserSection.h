#pragma once
// The laser sections both G-code readers follow. M321 opens one, whose
// moves are the beam's (tool kLaserToolNumber); M322 closes it and gives
// the moves back to the tool in use before; M3 and M4 switch the beam on
// within it (M4 is the same beam at a power that follows the feed, as the
// machine reads it), M5 off. A T word picks a cutter, which ends a
// section: "T2 M321" picks T2 and then opens the beam's section.
//
// What burns is one rule for every reader of a laser's burns (the export's
// question, both program readers, the preview): a line's feeds and arcs
// burn within a section with the beam on and the power in force (the last
// S word, the line's own included; none before the first) above 0. A line
// that homes (G28) or sets where A stands (G92.4) is a set-up the beam is
// not meant to burn on.
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramWords.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace cutsim {

struct LaserSection
{
    bool open = false;
    bool beamOn = false;
    std::int32_t toolBefore = 0;
    double power = 0.0; // the S word in force
    bool burns = false; // the feeds of the line applied last burn

    // The line's T word, then its M words, on `tool`, the tool in use.
    void apply(const std::vector<Word>& words, std::int32_t& tool)
    {
        if (const Word* word = findWord(words, 'T')) {
            tool = toolNumberOf(word->value);
            open = false;
            beamOn = false;
        }
        if (hasMWord(words, 321)) {
            // A second M321 keeps the first one's cutter.
            if (!open)
                toolBefore = tool;
            open = true;
            tool = kLaserToolNumber;
            beamOn = false;
        }
        if (open && hasMWord(words, 5))
            beamOn = false;
        else if (open && (hasMWord(words, 3) || hasMWord(words, 4)))
            beamOn = true;
        if (hasMWord(words, 322)) {
            beamOn = false;
            open = false;
            if (tool == kLaserToolNumber)
                tool = toolBefore;
        }
        if (const Word* s = findWord(words, 'S'))
            power = s->value;
        burns = open && beamOn && power > 0.0 && !setsUp(words);
    }

    // G28 homes and G92.4 sets where A stands.
    static bool setsUp(const std::vector<Word>& words)
    {
        for (const Word& word : words) {
            if (word.letter != 'G')
                continue;
            const double tenths = std::round(word.value * 10.0);
            if (tenths == 280.0 || tenths == 924.0)
                return true;
        }
        return false;
    }
};

} // namespace cutsim
