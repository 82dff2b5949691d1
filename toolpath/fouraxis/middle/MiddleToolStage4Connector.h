#pragma once
// The middle tool's stage-4 connector and its program: the connector turns the stage-4 region
// segments into one continuous middle-tool path (passes grouped, colliding ones dropped, each
// region's passes ordered outside in and oriented, the regions ordered round the rotary axis,
// everything linked by checked direct moves or retract connections), and the writer makes the
// middle-tool program of that path. A thin facade; the work is done by the free functions of the
// headers below and of Stage4ConnectorSteps.h.

#include "toolpath/fouraxis/middle/MiddleProgram.h"
#include "toolpath/fouraxis/middle/Stage4CollisionContext.h"
#include "toolpath/fouraxis/middle/Stage4Connection.h"
#include "toolpath/fouraxis/middle/Stage4SafetyCylinder.h"
#include "toolpath/fouraxis/rest/MiddleToolStage4Regions.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Path4d {

class MiddleToolStage4Connector
{
public:
    // Throws std::invalid_argument for settings out of range (in the order of
    // their fields) and for the tool (ValidateToolGeometry), std::runtime_error
    // for input that cannot be connected; nothing partial is returned.
    // Parallel loops inside; the result does not depend on the thread count.
    static Stage4ConnectionResult Build(std::vector<Stage4RegionSegment> segments,
                                        const FourAxisContours::TriangleMesh& mesh,
                                        const ToolGeometry& tool,
                                        const Stage4ConnectionSettings& settings);

    // The same from a regions file to a connected-path file (replaced whole,
    // and only after the connection succeeded).
    static Stage4ConnectionResult Build(const std::filesystem::path& regionsPath,
                                        const std::filesystem::path& connectedPath,
                                        const FourAxisContours::TriangleMesh& mesh,
                                        const ToolGeometry& tool,
                                        const Stage4ConnectionSettings& settings);

    // The middle-tool program (WriteMiddleProgram); returns its move blocks.
    static std::size_t WriteGCode(const std::vector<Stage4ConnectedSegment>& segments,
                                  const std::filesystem::path& output, const ToolGeometry& tool,
                                  double feed, bool simultaneous)
    {
        return WriteMiddleProgram(segments, output, tool, feed, simultaneous);
    }
    // The same from a connected-path file.
    static std::size_t WriteGCode(const std::filesystem::path& connectedPath,
                                  const std::filesystem::path& output, const ToolGeometry& tool,
                                  double feed, bool simultaneous);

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
