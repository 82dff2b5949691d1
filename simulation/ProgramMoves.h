#pragma once
// Cutting machine moves into the straight pieces the simulation follows, in
// the stock frame (the machine point turned about +X by -A).

#include "simulation/ParsedProgram.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tridexel {

// The largest move list a program may produce (a piece takes 152 bytes, so
// about 640 megabytes); a text that asks for more is refused before it can
// exhaust memory.
constexpr std::size_t kMaxProgramMoves = std::size_t{1} << 22;

// The stock frame of a machine point at rotary angle a (degrees).
glm::dvec3 toStockFrame(const glm::dvec3& machinePoint, double a);
// The stock's rotation at angle a: -a about +X, as w, x, y, z.
glm::dquat stockOrientation(double a);

// Where pieces go and how many the list may hold.
struct MoveSink
{
    std::vector<ProgramMove>& moves;
    std::size_t maxMoves = kMaxProgramMoves;

    // Appends one piece; throws std::length_error past maxMoves.
    void push(const ProgramMove& move);
};

// The pieces of one straight machine move from `start` at angle a0 to `end`
// at a1: nothing for a null move, a rapid or a feed split every 2 degrees of
// A (at most 65536 pieces), one piece without a turn. Source fields are left
// at 0, 0, 1.
void appendMove(MoveSink& sink, std::int32_t rapid, const glm::dvec3& start, const glm::dvec3& end,
                std::int32_t toolNumber, double a0, double a1);

// An XY arc (clockwise when `clockwise`) about `centre` from `start` to
// `end` as feed pieces of at most about 0.2 mm of arc, 4 to 4096 of them;
// z and A change linearly. A radius of at most 1e-10 is one straight feed.
void appendArc(MoveSink& sink, bool clockwise, const glm::dvec3& start, const glm::dvec3& end,
               double centreX, double centreY, std::int32_t toolNumber, double a0, double a1);

// The same arc in the plane of axes u and v (0 x, 1 y, 2 z) about the
// centre (centreU, centreV), turning clockwise in that (u, v) order; the
// third axis and A change linearly. `turns` (a G2/G3 line's P, 1 or more)
// adds a whole turn for each beyond the first, with up to 4096 pieces a
// turn.
void appendPlaneArc(MoveSink& sink, int u, int v, bool clockwise, const glm::dvec3& start,
                    const glm::dvec3& end, double centreU, double centreV, std::int32_t toolNumber,
                    double a0, double a1, std::int64_t turns = 1);

} // namespace tridexel
