// The single-tab entry points of the cuboid and triangle tabs: the whole
// path lifted over one tab by the tab-profile engine, which finds the
// path's turns by itself.
#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/SupportPathProcessing.h"
#include "toolpath/engine/TriangleSupport.h"

namespace {

using SupportPathProcessingNewNew::SupportProfile;

// Lifts the path over one profile and fills the three indices. They start at -1 and stay there
// when nothing is raised; in that case `out` comes back empty, so a caller has to keep using its
// own path.
bool liftOverOne(const SupportProfile& profile, const std::vector<PathVertex>& path,
                 std::vector<PathVertex>& out, int& nearestIndex, int& entryIndex, int& exitIndex)
{
    nearestIndex = -1;
    entryIndex = -1;
    exitIndex = -1;
    SupportPathProcessingNewNew::SupportPathResult result =
        SupportPathProcessingNewNew::processTurns(path, {profile});
    if (!result.lifted) {
        out.clear();
        return false;
    }
    // The hit list may be empty although the path was lifted, hence the test. Otherwise this is
    // the index of the vertex that opens the first listed hit's segment.
    nearestIndex = result.hits.empty() ? -1 : result.hits.front().segmentFirst;
    entryIndex = 0;
    // Entry and exit span the whole input path, not the stretch under the tab: 5 vertices give 0
    // and 4. They index `path`, not `out`, which can hold extra vertices.
    exitIndex = static_cast<int>(path.size()) - 1;
    out = std::move(result.path);
    return true;
}

// The tab's x size becomes the width measured along the path, its y size the band across it.
template <typename Tab> SupportProfile profileOf(const Tab& tab, int shape)
{
    SupportProfile profile;
    profile.centerX = static_cast<double>(tab.position.x);
    profile.centerY = static_cast<double>(tab.position.y);
    profile.width = static_cast<double>(tab.size.x);
    profile.topZ = static_cast<double>(tab.topHeight);
    profile.footZ = static_cast<double>(tab.footHeight);
    profile.shape = shape;
    // Half the y size: with size.y 6, a pass whose nearest point lies more than 3 from the tab's
    // centre is left alone.
    profile.reach = static_cast<double>(tab.size.y) / 2.0;
    return profile;
}

} // namespace

// The unnamed last argument has no effect on the result.
bool CuboidSupport::isIntersectYKNewNew(const std::vector<PathVertex>& path,
                                        std::vector<PathVertex>& out, int& nearestIndex,
                                        int& entryIndex, int& exitIndex, int) const
{
    return liftOverOne(profileOf(*this, 0), path, out, nearestIndex, entryIndex, exitIndex);
}

bool CuboidSupport::isIntersectNewNewNew(const std::vector<PathVertex>& path,
                                         std::vector<PathVertex>& out, int& nearestIndex,
                                         int& entryIndex, int& exitIndex) const
{
    return isIntersectYKNewNew(path, out, nearestIndex, entryIndex, exitIndex, 0);
}

bool TriangleSupport::isIntersectYKNewNew(const std::vector<PathVertex>& path,
                                          std::vector<PathVertex>& out, int& nearestIndex,
                                          int& entryIndex, int& exitIndex, int) const
{
    // Shape 1 adds a break at the tab's centre and requires the top to lie above the foot; shape 0
    // needs neither.
    return liftOverOne(profileOf(*this, 1), path, out, nearestIndex, entryIndex, exitIndex);
}

bool TriangleSupport::isIntersectNewNewNew(const std::vector<PathVertex>& path,
                                           std::vector<PathVertex>& out, int& nearestIndex,
                                           int& entryIndex, int& exitIndex) const
{
    return isIntersectYKNewNew(path, out, nearestIndex, entryIndex, exitIndex, 0);
}
