#pragma once
// A four-axis job as the pipeline receives it and what it returns.

#include "toolpath/fouraxis/GCodeJob.h"
#include "toolpath/fouraxis/pipeline/GCodeSections.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace FourAxisPipeline {

using ProgressCallback =
    std::function<void(const std::string& text, int step, int stepCount, double elapsedSeconds)>;

// A stage program an earlier job made, with its tool and the transform of
// the planning frame it was made in (SimulationTransformOf); no text: none.
struct EarlierStageProgram
{
    std::string text;
    ToolGeometry tool{};
    glm::mat4 frameTransform{1.0f};
};

// Per-stage arrays: 0 roughing, 1 middle, 2 finishing.
struct GenerateConfig
{
    std::vector<glm::vec3> vertices; // world, three per triangle
    bool runRough = true;
    bool runMiddle = true;
    bool runFinish = true;
    std::int32_t roughToolShape = 0;
    std::int32_t middleToolShape = 0;
    std::int32_t finishToolShape = 2;
    float roughToolDiameter = 3.175f;
    float middleToolDiameter = 3.175f;
    float finishTipDiameter = 0.2f;
    float finishShankDiameter = 3.175f;
    float finishIncludedAngle = 30.0f;
    float defaultToolLength = 200.0f;
    bool finishG1Simplification = true;
    float sampleSpacing = 0.2f;
    float layerHeight = 0.5f;
    float stockRadius = 0.0f; // 0: the model's radius + 1
    float roughStepover = 0.5f;
    float finishAllowance = 0.2f;
    bool fullValidation = false;
    std::array<std::int32_t, 3> toolNumbers{{1, 2, 3}};
    std::array<float, 3> toolStickouts{{0.0f, 0.0f, 0.0f}}; // not positive: defaultToolLength
    std::array<float, 3> feedRates{{800.0f, 800.0f, 800.0f}};
    float roughPlungeFeedRate = 0.0f;                     // 0: none, the roughing feed applies
    std::array<std::int32_t, 3> spindleSpeeds{{0, 0, 0}}; // not positive: no spindle line
    std::array<bool, 3> coolant{{false, false, false}};
    ProgressCallback progress;
    // The rest milling an earlier job made on this model: a job that
    // finishes without milling the rest itself counts it as cut when it
    // was planned in this job's frame, since the machine runs it before
    // the finish.
    EarlierStageProgram earlierRest;
};

using ToolpathLine = Path4d::ToolpathLine;

struct GenerateResult
{
    std::uint64_t triangleCount = 0;
    std::uint64_t moveCount = 0; // lines of gcode that move, as the interpreter reads them
    std::string gcode;           // the transform line, then the combined program
    std::string roughGCode;      // each with its spindle and coolant lines; empty when not run
    std::string middleGCode;
    std::string finishGCode;
    GCodeSafety safety;
    glm::mat4 simulationTransform{1.0f}; // program coordinates at A = 0 to world
    std::vector<ToolpathLine> toolpathLines;
};

// Runs the job: checks, roughing (always; its frame is every stage's),
// middle and finishing on request, the combined program with checked tool
// handoffs, the transform line and the display lines. Every failure is an
// exception; the working directory is removed on every way out.
GenerateResult GenerateGCode(const GenerateConfig& config);

} // namespace FourAxisPipeline
