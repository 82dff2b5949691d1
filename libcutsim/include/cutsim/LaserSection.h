#pragma once
// The laser sections both G-code readers follow. M321 opens one, whose
// moves are the beam's (tool kLaserToolNumber); M322 closes it and gives
// the moves back to the tool in use before; M3 and M5 switch the beam
// within it. A T word picks a cutter, which ends a section: "T2 M321"
// picks T2 and then opens the beam's section.
#include "cutsim/ProgramCodes.h"
#include "cutsim/ProgramWords.h"

#include <cstdint>
#include <vector>

namespace cutsim {

struct LaserSection
{
    bool open = false;
    bool beamOn = false;
    std::int32_t toolBefore = 0;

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
        else if (open && hasMWord(words, 3))
            beamOn = true;
        if (hasMWord(words, 322)) {
            beamOn = false;
            open = false;
            if (tool == kLaserToolNumber)
                tool = toolBefore;
        }
    }
};

} // namespace cutsim
