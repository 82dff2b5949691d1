#pragma once
// The helical passes of thread milling, shared by the 2D and the 3D thread
// generators: the helix of one radial layer, the layer points of an inner
// thread (from the centre) and of an outer thread (from outside the boss),
// the passes of a list of holes in visiting order, their cleaning and their
// move kinds.
//
// Points are single precision, as the preview stores them; radii, angles
// and heights are worked out in double first. Depths are positive
// downwards, so a depth d lies at z = -d.

#include "toolpath/engine/PathVertex.h"

#include <glm/vec3.hpp>

#include <vector>

namespace SpecialPaths {

using ThreadPass = std::vector<glm::vec3>;

// The symbols of one thread as the pass builders read them.
struct ThreadShape
{
    double toolRadius = 1.0;
    double nominalDiameter = 0.0; // D
    double pitch = 0.0;           // rise per turn; no helix at 0 or less
    float startDepth = 0.0f;      // ds
    float endDepth = 5.0f;        // de
    float startZ = 15.0f;         // zs: approach and retract height
    int layers = 1;               // radial layers; none at 0 or less
    bool leftHand = false;        // the helix turns clockwise seen from above
    double offsetXY = 0.0;        // radial allowance on the final radius
};

// The layer points of one hole and its repeat list; `cut` false when the
// hole gets no passes at all.
struct HoleLayers
{
    bool cut = false;
    glm::vec3 approach{0.0f};
    ThreadPass layers;
    ThreadPass repeat;
};

// Above this many points in one layer's helix the pitch is refused.
constexpr double kMaxHelixPoints = 10000000.0;

// The points of one layer's helix round (cx, cy): whole turns sampled every
// degree from -de, then, when a part turn remains, the part turn at the
// same pitch (every degree, the last step shorter) up to -ds.
ThreadPass helixPoints(double cx, double cy, double radius, const ThreadShape& shape);

// How many points one layer's helix has (0 without a helix).
double helixPointCount(const ThreadShape& shape);

// Throws std::invalid_argument "The thread pitch is too small for the
// thread depth." when a layer's helix would need more than
// kMaxHelixPoints points.
void checkHelixSize(const ThreadShape& shape);

// Inner thread: layer k of n at radius k·R/n, R = D/2 - tool radius -
// offsetXY, each a plunge at the centre, the helix, back to the centre at
// the start depth and up; no passes when R < 0.
HoleLayers innerHoleLayers(double cx, double cy, const ThreadShape& shape);

// Outer thread round a boss of radius `rc`: from S = (cx + rc + tool
// radius, cy) down once, one helix per layer out to the minor diameter of
// the thread, out and down again between layers, up at the end; no passes
// when the final radius lies outside the start radius.
HoleLayers outerHoleLayers(double cx, double cy, double rc, const ThreadShape& shape);

// Appends the passes of one hole: its main pass is the approach point and
// its layer points (the repeat list once more with `repeat`); the first hole
// gets its approach point as a pass of its own before, the last a one-point
// retract at start Z after. A hole without passes adds nothing.
void appendHolePasses(std::vector<ThreadPass>& passes, const HoleLayers& hole, bool first,
                      bool last, bool repeat, float startZ);

// Drops every point of a pass (after its first) that equals the point
// before it, x, y and z rounded to 0.01.
void cleanThreadPasses(std::vector<ThreadPass>& passes);

// One vertex per point. Inner kinds: the first pass rapid, the last cut,
// the others rapid at start Z and cut elsewhere. Outer kinds: the first
// point of every pass rapid, in the passes between the first and the last
// also the points at start Z; every other point cut.
std::vector<PathVertex> threadPassVertices(const std::vector<ThreadPass>& passes, float startZ,
                                           bool innerKinds);

// Visiting order: from `start`, always the nearest point not yet visited
// (squared distance in single precision), the earlier one on a tie.
std::vector<size_t> nearestNeighbourOrder(const std::vector<glm::vec3>& points,
                                          const glm::vec3& start);

// Rounding half away from zero to 0.01 in single precision.
float round2f(float value);

} // namespace SpecialPaths
