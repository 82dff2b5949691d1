#pragma once
// The holding tabs of one group of outlines, built from the operation's
// tab records into the result holder, which owns them. A record counts
// when its marker mesh hangs under one of the group's outlines; its tab
// stands at the record's position taken through its outline mesh into the
// active work coordinate system, on the end depth, as long as the record's
// length plus the path's offset on both sides and as wide as the band the
// path's offset needs.

#include "toolpath/engine/ContourParam.h"

#include <vector>

class Mesh;
class PathHelper;
class Scene;

namespace GroupTabs {

struct Rules
{
    // Skip a record whose outline mesh is gone (else its position is used
    // as it stands).
    bool needsOutlineMesh = false;
    // Every record sets the tab thickness, also one that builds no tab.
    bool thicknessFromEveryRecord = false;
};

// The tabs of `records` (the operation's own list unless a caller keeps
// its own).
void build(Scene& scene, PathHelper& helper, const ContourParam& param,
           const std::vector<support>& records, const std::vector<Mesh*>& group, float offset,
           Rules rules);

} // namespace GroupTabs
