#pragma once
// The check that follows a toolpath's generation: does the tool of a read
// program enter the part it machines? The part is the model's triangles in
// the program's frame (A at 0), and the tool is its cutter from the tip up
// its flute length. A move counts when the cutter, shrunk by the tolerance
// all round, still meets a triangle somewhere along it: the tool is then
// more than the tolerance inside the part. Rapids count like cuts (a rapid
// through the part is the worst case of all); laser beams do not.
//
// Moves are checked at poses no more than a quarter of the cutter's radius
// (at most 0.5 mm) apart along their path and their turn, so a gouge
// shallower than about half that step beyond the tolerance may pass between
// two poses; every deeper one is found.

#include "simulation/ParsedProgram.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace tridexel {

struct PartCollision
{
    bool found = false;
    std::uint64_t sourceLine = 0; // of the first move that meets the part
    bool rapid = false;
    double depth = 0.0; // how far the cutter reaches into the part there
};

// How the poses of a move are tried: each walking the part's tree on its
// own (kept to measure the other against), or a few together over the
// triangles gathered once within their reach. Both find the same.
enum class PoseWalk { PoseByPose, Together };

// The part's triangles, built once and read by any number of checks.
class PartSolid
{
public:
    // Every three corners form a triangle; one or two trailing corners and
    // corners that are not finite are passed over.
    explicit PartSolid(const std::vector<glm::dvec3>& corners);
    ~PartSolid();
    PartSolid(const PartSolid&) = delete;
    PartSolid& operator=(const PartSolid&) = delete;

    bool empty() const;

    struct Data;

private:
    friend PartCollision findPartCollision(const ParsedProgram&, const PartSolid&, double,
                                           PoseWalk);
    std::unique_ptr<Data> data;
};

// The first move of the program (in program order, whatever the thread
// count) whose tool goes deeper than `tolerance` into the part, with how
// deep it goes at the first pose found. The check starts at the program's
// first known position (`knownFrom`): the machine holds its own position
// until then.
PartCollision findPartCollision(const ParsedProgram& program, const PartSolid& part,
                                double tolerance, PoseWalk walk = PoseWalk::Together);

} // namespace tridexel
