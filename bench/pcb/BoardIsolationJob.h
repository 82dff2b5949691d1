#pragma once
// A seeded 100 x 100 mm board for the isolation verdict's benchmark: a
// grid of cells, each a track between two round pads whose gaps the seed
// draws narrower than the V-bit cuts at the copper's depth or clearly
// wider, pocketed by the path generator as the board's copper pocket is
// (the outline round the copper, offset clearing inside out, one V-bit
// 60 degrees with a 0.1 mm tip, 0.05 mm deep, its rings half its cutting
// width apart). The verdict sweeps the pocket's program over the copper
// face and names the copper items it leaves joined.

#include "geometry/clipper2/Clipper2.h"
#include "simulation/ParsedProgram.h"

#include <cstddef>
#include <cstdint>

struct BoardJob
{
    Clipper2Lib::PathsD copper;
    Clipper2Lib::PathsD outline;
    tridexel::ParsedProgram program; // the pocket's, as the writer writes it
    std::size_t narrowGaps = 0;      // gaps drawn narrower than the cut
};

class BoardIsolationJob
{
public:
    explicit BoardIsolationJob(std::uint32_t seed);

    // The pocket generated on a fresh scene; with `job`, its program read
    // back and the board. False when it made no toolpath.
    bool generate(BoardJob* job) const;

    // The verdict on `job`: the number of copper joins it names (the
    // sentence is made as the card makes it).
    static std::size_t judge(const BoardJob& job);

private:
    Clipper2Lib::PathsD copper_;
    std::size_t narrowGaps_ = 0;
};
