#pragma once
// The finishing stage's job for tests: a cylinder of radius 20 about model X,
// 60 long unless told, sliced every 6 mm, in the pipeline's planning frame,
// and a finishing cutter of each kind.

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishStage.h"

#include <cstdint>

namespace brenwick::test::fouraxis {

inline ToolGeometry stageTool(std::int32_t kind)
{
    ToolGeometry tool;
    tool.kind = kind;
    tool.tipDiameter = kind >= 2 ? 2.0 : 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    tool.taperHalfAngle = kind >= 2 ? 10.0 : 0.0;
    return tool;
}

struct StageJob
{
    explicit StageJob(float length = 60.0f)
        : triangles(shaftTriangles(cylinder(length))), frame(rotaryAxisFrame())
    {
        slices.spacing = 6.0f;
        slices.layers = FourAxisContours::ExtractRobustOuterContours(triangles, slices.direction,
                                                                     slices.spacing, 1e-5f);
        settings.layerSpacing = 6.0f;
        settings.atomicSpacing = 1.5f;
    }
    static ShaftShape cylinder(float length)
    {
        ShaftShape shape = cylinderShape(72);
        shape.sections[0].length = length;
        return shape;
    }

    Triangles triangles;
    PlanningFrame frame;
    FourAxisContours::SlicedContours slices;
    FourAxisContours::FinishStageSettings settings;
};

} // namespace brenwick::test::fouraxis
