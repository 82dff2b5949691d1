/*
 * Connects the generator's probe hooks to the slice-path generator and the detectors. Each hook
 * builds a fresh object for one call, returns its result and drops it, so these objects carry
 * nothing from one probe to the next. Filling the hooks runs no detection; the work happens when a
 * probe is called.
 */
#include "workspace/devpanel/DevProbeFill.h"

#include "recommend/detect/NarrowestDetector.h"
#include "recommend/detect/PartsDetectionor.h"
#include "recommend/detect/RoundCornerDetector.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/special/slicepath/SlicePathGenerator.h"
#include "workspace/Application.h"

void fillDevProbes(PathGenerator& generator, Application& workspace)
{
    using Meshes = DevProbeHooks::Meshes;
    DevProbeHooks& probes = generator.devProbes;
    probes.sliceSingle = [](const Meshes& meshes, const ContourParam& param, int slice) {
        return SlicePathGenerator().generateSingleSlicePath(meshes, param, slice);
    };
    probes.sliceAll = [](const Meshes& meshes, const ContourParam& param) {
        return SlicePathGenerator().generateSlicePath(meshes, param);
    };
    // The only hook that captures anything. It holds the workspace by reference, so the workspace
    // must still exist whenever this probe is called. The scene is looked up at call time, so a
    // scene replaced after the hooks were filled is the one that gets searched.
    probes.suitableClearTools = [&workspace](Mesh* mesh, const std::vector<float>& first,
                                             const std::vector<float>& candidates, bool outside) {
        return NarrowestDetector().detectSuitableClearKnief(workspace.scene.get(), mesh, first,
                                                            candidates, outside);
    };
    probes.narrowestGap = [](const Meshes& meshes, bool outside) {
        return NarrowestDetector().detect(meshes, outside);
    };
    probes.roundCorner2D = [](const Meshes& meshes, bool rightTurns) {
        return RoundCornerDetector().detect_2D(meshes, rightTurns);
    };
    probes.roundCorner3D = [](const Meshes& meshes) {
        return RoundCornerDetector().detect_3D(meshes);
    };
    probes.verticalRoundCorner = [](const Meshes& meshes, float lowerLimit, bool largestAgainst) {
        return RoundCornerDetector().detectVerticalFace_3D(meshes, lowerLimit, largestAgainst);
    };
    probes.detectParts = [](const Meshes& meshes) {
        return PartsDetectionor().detectionParts(meshes);
    };
}
