/*
 * Carries a job across the boundary between the public job interface and the pipeline: the
 * configuration is translated on the way in, the program, display lines and transform on the way
 * out. Exceptions from the translation or the pipeline pass through to the caller.
 */
#include "toolpath/fouraxis/pipeline/GCodeJobInterface.h"
#include "toolpath/fouraxis/pipeline/GCodeJobStore.h"

#include <cstdint>
#include <stdexcept>
#include <utility>

namespace FourAxisPipeline {

// The vertices leave config before the mode is checked, so config has lost them even when this
// throws.
FourAxisPipeline::GenerateConfig ToGenerateConfig(Path4d::GCodeJobConfig& config)
{
    FourAxisPipeline::GenerateConfig out;
    out.vertices = std::move(config.vertices);
    config.vertices.clear();
    // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295 and is refused
    // like 4.
    if (std::uint32_t(config.mode) > 3u)
        throw std::invalid_argument("Unsupported toolpath mode.");
    // Modes 0, 1 and 2 ask for a single stage and 3 asks for all of them.
    out.runRough = config.mode == 0 || config.mode == 3;
    out.runMiddle = config.mode == 1 || config.mode == 3;
    out.runFinish = config.mode == 2 || config.mode == 3;
    out.roughToolShape = config.roughToolShape;
    out.middleToolShape = config.middleToolShape;
    out.finishToolShape = config.finishToolShape;
    out.roughToolDiameter = config.roughToolDiameter;
    out.middleToolDiameter = config.middleToolDiameter;
    out.finishTipDiameter = config.finishTipDiameter;
    out.finishShankDiameter = config.finishShankDiameter;
    out.finishIncludedAngle = config.finishIncludedAngle;
    out.defaultToolLength = config.defaultToolLength;
    out.finishG1Simplification = config.finishG1Simplification;
    out.sampleSpacing = config.sampleSpacing;
    out.stockRadius = config.stockRadius;
    out.roughStepover = config.roughStepover;
    out.finishAllowance = config.finishAllowance;
    out.fullValidation = config.fullValidation;
    out.toolNumbers = config.toolNumbers;
    out.toolStickouts = config.toolStickouts;
    out.feedRates = config.feedRates;
    out.roughPlungeFeedRate = config.roughPlungeFeedRate;
    out.spindleSpeeds = config.spindleSpeeds;
    out.coolant = config.coolant;
    // Written so that a NaN height takes the half diameter as well.
    out.layerHeight =
        config.layerHeight > 0.0f ? config.layerHeight : 0.5f * config.middleToolDiameter;
    return out;
}

Path4d::GCodeJobResult GenerateGCode(const Path4d::GCodeJobConfig& config)
{
    // ToGenerateConfig empties the vertices of what it is given, so it works on a copy and the
    // caller's configuration stays intact.
    Path4d::GCodeJobConfig copy = config;
    FourAxisPipeline::GenerateResult generated =
        FourAxisPipeline::GenerateGCode(ToGenerateConfig(copy));
    Path4d::GCodeJobResult result;
    result.gcode = std::move(generated.gcode);
    // The pipeline's display lines are this interface's records already.
    result.toolpathLines = std::move(generated.toolpathLines);
    result.simulationTransform = generated.simulationTransform;
    return result;
}

} // namespace FourAxisPipeline
