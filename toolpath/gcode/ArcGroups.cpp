#include "toolpath/gcode/ArcFitter.h"

#include <cmath>
#include <iostream>

namespace Fitter {

namespace {

const char* const badPointCountMessage = "输入数据点的数目错误！\n";

bool badSegmentCount(std::size_t count)
{
    return count < 2 || count % 2 != 0;
}

} // namespace

void ArcFitter::trans_points_to_groups(const std::vector<glm::vec3>& points,
                                       const std::vector<glm::vec3>& colors,
                                       std::vector<PointGroup>& groups,
                                       std::vector<PointGroup>& colorGroups)
{
    const std::size_t n = points.size();
    if (badSegmentCount(n) || colors.size() != n) {
        std::cout << badPointCountMessage;
        return;
    }
    // Connected segments of one colour join into runs. A colour change
    // starts a new run at the point where it happens; where the points do
    // not touch, the new run starts at the segment's own start (its end, for
    // a change inside one segment, keeps the segment whole), so no move is
    // ever dropped. Segments of one colour that do not touch are runs of
    // their own too.
    std::vector<PointGroup> runs, runColors;
    PointGroup run{points[0], points[1]};
    PointGroup runColor{colors[0], colors[1]};
    // A run of one point moves nowhere and is left out.
    auto startRun = [&](PointGroup first, PointGroup firstColors) {
        if (run.size() >= 2) {
            runs.push_back(run);
            runColors.push_back(runColor);
        }
        run = std::move(first);
        runColor = std::move(firstColors);
    };
    for (std::size_t i = 2; i < n; ++i) {
        const bool sameColor = colors[i] == colors[i - 1];
        const bool samePoint = points[i] == points[i - 1];
        // A segment that starts away from where the last one ended leaves a
        // gap, which the tool crosses above the work, never cutting.
        const bool gap = i % 2 == 0 && !samePoint;
        if (sameColor && gap) {
            startRun({points[i]}, {colors[i]});
        } else if (sameColor && !samePoint) {
            run.push_back(points[i]);
            runColor.push_back(colors[i]);
        } else if (!sameColor && samePoint) {
            startRun({points[i]}, {colors[i]});
        } else if (!sameColor && i % 2 == 0) {
            startRun({points[i]}, {colors[i]});
        } else if (!sameColor) {
            startRun({points[i - 1], points[i]}, {colors[i], colors[i]});
        }
    }
    if (run.size() >= 2) {
        runs.push_back(run);
        runColors.push_back(runColor);
    }
    // A point where the run turns from level to sloped (or back) ends one
    // group and starts the next.
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const PointGroup& pts = runs[r];
        const PointGroup& cols = runColors[r];
        PointGroup group{pts.front()}, groupColor{cols.front()};
        for (std::size_t j = 1; j + 1 < pts.size(); ++j) {
            const bool levelBefore = std::fabs(pts[j].z - pts[j - 1].z) < 0.001f;
            const bool levelAfter = std::fabs(pts[j].z - pts[j + 1].z) < 0.001f;
            group.push_back(pts[j]);
            groupColor.push_back(cols[j]);
            if (levelBefore != levelAfter) {
                groups.push_back(group);
                colorGroups.push_back(groupColor);
                group = {pts[j]};
                groupColor = {cols[j]};
            }
        }
        group.push_back(pts.back());
        groupColor.push_back(cols.back());
        groups.push_back(group);
        colorGroups.push_back(groupColor);
    }
}

PointGroup ArcFitter::remove_duplicate_point(const PointGroup& points)
{
    if (badSegmentCount(points.size())) {
        std::cout << badPointCountMessage;
        return {};
    }
    PointGroup result{points[0], points[1]};
    for (std::size_t i = 2; i < points.size(); ++i) {
        if (points[i] != points[i - 1])
            result.push_back(points[i]);
    }
    return result;
}

void ArcFitter::remove_duplicate_point(std::vector<PointGroup>& groups)
{
    for (PointGroup& group : groups) {
        if (badSegmentCount(group.size())) {
            std::cout << badPointCountMessage;
            return;
        }
        group = remove_duplicate_point(group);
    }
}

} // namespace Fitter
