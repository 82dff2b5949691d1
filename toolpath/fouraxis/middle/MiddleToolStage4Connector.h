#pragma once
// The middle tool's stage-4 connector: its collision checks and the
// connections over the safety cylinder. A thin facade; the work is done by
// the free functions of the headers below.

#include "Stage4CollisionContext.h"
#include "Stage4Connection.h"
#include "Stage4SafetyCylinder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Path4d {

class MiddleToolStage4Connector
{
public:
    static bool PassSweepClear(const Stage4CollisionContext& context, const Stage4Pass& pass)
    {
        return Stage4PassSweepClear(context, pass);
    }

    static bool DirectLinkClear(const Stage4LinkPose& from, const Stage4LinkPose& to,
                                const Stage4CollisionContext& context, double step)
    {
        return Stage4DirectLinkClear(from, to, context, step);
    }

    static void AppendSegment(std::vector<Stage4ConnectedSegment>& out,
                              std::int32_t machiningRegionId, std::int32_t directionGroupId,
                              std::int32_t sliceLayer, std::int32_t passId, bool rapid,
                              const std::string& motion, const glm::dvec3& start,
                              const glm::dvec3& end, const glm::dvec3& direction)
    {
        AppendStage4Segment(out, machiningRegionId, directionGroupId, sliceLayer, passId, rapid,
                            motion, start, end, direction);
    }

    static void ConnectViaSafetyCylinder(Stage4ConnectionResult& result,
                                         const Stage4CylinderLink& link, double radius,
                                         double toolLength,
                                         const Stage4ConnectionSettings& settings,
                                         const Stage4CollisionContext& context)
    {
        ConnectStage4ViaSafetyCylinder(result, link, radius, toolLength, settings, context);
    }
};

} // namespace Path4d
