// GcodeViewer: the display position (a source line), the cutter placed at
// it, playback values kept in the mesh, and the cutting-time estimate.
#include "render/gcodepreview/GcodeViewer.h"

#include "render/gcodepreview/CuttingTimeEstimate.h"
#include "render/gcodepreview/PreviewMesh.h"
#include "render/gcodepreview/ToolMeshManager.h"

#include "cutsim/CNC.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Controller {

namespace {

float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

std::int32_t lineOf(const cutsim::CNCMove& move)
{
    return static_cast<std::int32_t>(move.lineNumber);
}

} // namespace

// A fractional position is cut toward zero, so 12.9 shows position 12, while progress keeps the
// fraction: 12.9 of 100 gives 0.129. Without a known segment count progress keeps its old value,
// because there is nothing to divide by.
void GcodeViewer::setDisplayPos(float pos)
{
    if (!mesh)
        return;
    mesh->setDisplayPos(static_cast<int>(std::trunc(pos)));
    if (totalSegCount > 0)
        progress = clamp01(pos / static_cast<float>(totalSegCount));
    updateToolPosition();
}

// The argument is a fraction from 0 to 1, not a number up to 100. With 250 segments, 0.25 gives
// 62.5 and so position 62.
void GcodeViewer::setDisplayPosPercent(float fraction)
{
    if (!mesh)
        return;
    // The mesh's own range stands in while no segment count is known.
    const int n = totalSegCount > 0 ? totalSegCount : mesh->getDisplayPos().second;
    mesh->setDisplayPos(static_cast<int>(std::trunc(static_cast<float>(n) * fraction)));
    progress = clamp01(fraction);
    updateToolPosition();
}

void GcodeViewer::setDisplayLine(int line)
{
    if (!mesh)
        return;
    mesh->setDisplayLine(line);
    if (totalSegCount > 0)
        progress = clamp01(static_cast<float>(line) / static_cast<float>(totalSegCount));
    updateToolPosition();
}

// The line number goes to the mesh as a position, not through the mesh's setDisplayLine(). The
// second argument is ignored.
void GcodeViewer::setDistanceByLineIdx(int line, float)
{
    if (!mesh)
        return;
    mesh->setDisplayPos(line);
    if (totalSegCount > 0)
        progress = clamp01(static_cast<float>(line) / static_cast<float>(totalSegCount));
    updateToolPosition();
}

void GcodeViewer::setPosByDistance(float distance)
{
    if (!mesh)
        return;
    // A path without length would divide by zero, so it goes to the start instead.
    if (totalDistance <= 0.0f) {
        mesh->setDisplayPos(0);
        if (totalSegCount > 0)
            progress = 0.0f;
    } else {
        const float f = clamp01(distance / totalDistance);
        const int n = totalSegCount > 0 ? totalSegCount : mesh->getDisplayPos().second;
        mesh->setDisplayPos(static_cast<int>(std::trunc(static_cast<float>(n) * f)));
        progress = f;
    }
    updateToolPosition();
}

void GcodeViewer::showAll()
{
    if (!mesh)
        return;
    mesh->setDisplayPos(mesh->getDisplayPos().second);
    progress = 1.0f;
    updateToolPosition();
}

void GcodeViewer::reset()
{
    if (!mesh)
        return;
    mesh->setDisplayPos(0);
    progress = 0.0f;
    updateToolPosition();
}

// Gives the current position and the end of its range, the same pair the setters use as a fallback
// for the segment count. Without a mesh both are zero.
std::pair<float, std::int32_t> GcodeViewer::getCurPosIndex() const
{
    if (!mesh)
        return {0.0f, 0};
    const auto [position, range] = mesh->getDisplayPos();
    return {static_cast<float>(position), range};
}

// Adds the full lengths of the segments before index, then the given part of the segment that ends
// at index. With segments of 10, 20 and 30, index 2 and fraction 0.5 give 10 + 10 = 20. Each call
// sums from the start, so its cost grows with index.
float GcodeViewer::getDistanceByLineIdx(int index, float fraction) const
{
    if (!program || program->moves.size() < 2)
        return 0.0f;
    const std::vector<cutsim::CNCMove>& moves = program->moves;
    const int last = static_cast<int>(moves.size()) - 1;
    // Segment m runs from move m - 1 to move m, so the smallest usable index is 1. Index 0 or
    // below counts as the first segment, and an index past the end as the last one.
    index = std::clamp(index, 1, last);
    float sum = 0.0f;
    for (int m = 1; m < index; ++m)
        sum += glm::distance(moves[static_cast<std::size_t>(m - 1)].programPosition,
                             moves[static_cast<std::size_t>(m)].programPosition);
    const auto i = static_cast<std::size_t>(index);
    return sum + clamp01(fraction) *
                     glm::distance(moves[i - 1].programPosition, moves[i].programPosition);
}

void GcodeViewer::play(bool on)
{
    if (mesh)
        mesh->playing = on;
}

void GcodeViewer::togglePlay()
{
    if (mesh)
        mesh->playing = !mesh->playing;
}

void GcodeViewer::setMoveSpeed(float speed)
{
    if (mesh)
        mesh->moveSpeed = static_cast<int>(std::trunc(speed));
}

int GcodeViewer::getMoveSpeed() const
{
    return mesh ? mesh->moveSpeed : 0;
}

// The origin shifts both the drawn model, through the model matrix in Mesh::draw(), and the
// cutter, through updateToolPosition().
void GcodeViewer::setDisplayOrigin(const glm::vec3& origin)
{
    if (mesh)
        mesh->displayOrigin = origin;
}

void GcodeViewer::setDisplayMask(float mask)
{
    if (mesh)
        mesh->setToolMask(static_cast<int>(std::trunc(mask)));
}

// Finds the move for the mesh's current position by two binary searches, first over the ranges and
// then inside one. Both need line numbers that do not fall from one entry to the next. The setters
// call this after they move the mesh, since the position is read back from there.
void GcodeViewer::updateToolPosition()
{
    if (!toolManager || !program || !mesh || segmentRanges.empty())
        return;
    const std::vector<cutsim::CNCMove>& moves = program->moves;
    const int p = mesh->getDisplayPos().first;
    // The last range whose first move's line is at most p.
    const auto after = std::upper_bound(segmentRanges.begin(), segmentRanges.end(), p,
                                        [&moves](int position, const SegmentRange& r) {
                                            return lineOf(moves[r.first]) > position;
                                        });
    // Cleared before the next test, so that a position ahead of the first range leaves no cutter
    // at its former place.
    toolManager->clearToolPositions();
    if (p < 1 || after == segmentRanges.begin())
        return;
    const SegmentRange& range = *(after - 1);
    // The last move of the range whose line is at most p.
    std::size_t lo = range.first, hi = range.second;
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (lineOf(moves[mid]) <= p)
            lo = mid;
        else
            hi = mid;
    }
    const cutsim::CNCMove& move = moves[lo];
    toolManager->setToolPosition(move.toolNumber, move.programPosition + mesh->displayOrigin,
                                 -move.a);
}

float GcodeViewer::recomputeEstimate()
{
    // The fast move speed serves as the default feed when no positive maximum feed is known.
    const float defaultFeed = maxFeedRate > 0.0f ? maxFeedRate : fastMoveSpeed;
    return estimateCuttingSeconds(timeSegments, defaultFeed, rotaryMoveSpeed,
                                  debugCacheCuttingTime ? &lineAtSecond : nullptr);
}

// The table of lines by second is emptied first, so entries of an earlier estimate do not mix with
// the new ones.
float GcodeViewer::calculateEstimatedTotalCuttingTime()
{
    lineAtSecond.clear();
    return recomputeEstimate();
}

// Zero or a negative speed falls back to 3000. The estimate is renewed at once, but only when
// there are time segments to work on.
void GcodeViewer::setFastMoveSpeed(float speed)
{
    fastMoveSpeed = speed > 0.0f ? speed : 3000.0f;
    if (!timeSegments.empty())
        estimatedTime = calculateEstimatedTotalCuttingTime();
}

void GcodeViewer::setRotaryMoveSpeed(float speed)
{
    rotaryMoveSpeed = speed > 0.0f ? speed : 1800.0f;
    if (!timeSegments.empty())
        estimatedTime = calculateEstimatedTotalCuttingTime();
}

// Switching off drops the table and leaves the estimated time alone. Switching on has to run the
// estimate again, as the table is filled only during that run.
void GcodeViewer::SetDebugCacheCuttingTime(bool on)
{
    debugCacheCuttingTime = on;
    lineAtSecond.clear();
    if (on && !timeSegments.empty())
        estimatedTime = calculateEstimatedTotalCuttingTime();
}

} // namespace Controller
