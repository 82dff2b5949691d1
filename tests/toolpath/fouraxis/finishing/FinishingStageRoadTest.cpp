/*
 * Shows that a path pushed into the workpiece stops the finishing export for cutter kinds 0 to 3.
 * An export hook lowers one layer's path after planning, and the stage must then throw an error
 * that names this layer and leave no program file behind.
 */
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"
#include "tests/toolpath/fouraxis/finishing/FinishStageJob.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishStage.h"
#include "toolpath/fouraxis/finishing/FinishStageHooks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace stageShapes = brenwick::test::fouraxis;

using stageShapes::StageJob;
using stageShapes::stageTool;

TEST(FinishingStageRoad, AGougingLayerFailsTheExportForEveryCutterKind)
{
    for (const std::int32_t kind : {0, 1, 2, 3}) {
        // Half the length: four layers, the pushed one between two others.
        // Planning the layers is most of the time, the tapered cutters' most
        // of all.
        StageJob job(30.0f);
        job.settings.finishTool = stageTool(kind);
        std::int32_t pushed = -1;
        // Setting a hook returns the one it replaces, which is kept so that it can be put back
        // after the run.
        const FourAxisFinishing::FinishExportHook previous = FourAxisFinishing::SetFinishExportHook(
            [&pushed, kind](FourAxisContours::MdsLayerSet& set) {
                // With four layers this picks position 2, which has position 1 before it and
                // position 3 after it.
                FourAxisContours::MdsLayer& layer = set.layers[set.layers.size() / 2];
                // The error text is compared with the layer's own label, not with its position in
                // the vector.
                pushed = layer.layerIndex;
                // The paths run a tip radius off the surface: 0.5 mm below it.
                const float depth = 0.5f * float(stageTool(kind).tipDiameter) + 0.5f;
                for (FourAxisContours::PipelinePose& pose : layer.path)
                    pose.position -= depth * pose.toolDirection;
            });
        QTemporaryDir dir;
        const std::filesystem::path finish =
            std::filesystem::path(dir.path().toStdString()) / "finish";
        // This text stays when nothing is thrown, so the check below fails with a readable reason.
        std::string message = "no exception";
        {
            const stageShapes::ReportCapture capture;
            try {
                FourAxisFinishing::RunFinishStage(job.slices, job.triangles, job.settings,
                                                  job.frame, finish);
            } catch (const std::runtime_error& e) {
                message = e.what();
            }
        }
        // The hook refers to the local variable pushed, so it must be gone before that variable
        // is.
        FourAxisFinishing::SetFinishExportHook(previous);
        // rfind with position 0 tests for a prefix. The comma after the number keeps layer 1 from
        // matching layer 12. Either of the two checks may be the one that catches the collision.
        const bool named = message.rfind("Finishing export end-point collision: layer " +
                                             std::to_string(pushed) + ",",
                                         0) == 0 ||
                           message.rfind("Finishing mesh sweep re-check failed: layer " +
                                             std::to_string(pushed) + ",",
                                         0) == 0;
        EXPECT_TRUE(named) << kind << ": " << message;
        EXPECT_FALSE(std::filesystem::exists(finish / "finish_toolpath.gcode")) << kind;
    }
}

} // namespace
