#pragma once
// The records of a four-axis job: what the caller asks for (stages, cutters,
// stock, the model as a triangle soup), what the pipeline gives back (one
// combined program, its display segments and the frame that places the
// program on the model) and a background job's state as its poller sees it.
// Plain data; the job interface that fills them is pipeline/GCodeJobInterface.h.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Path4d {

// Lengths in mm, angles in degrees, feeds in mm/min, speeds in rpm. Arrays of
// three are indexed by stage: 0 roughing, 1 middle (rest), 2 finishing.
struct GCodeJobConfig
{
    float sampleSpacing = 0.2f; // finishing slice and sample spacing
    float layerHeight = 0.0f;   // roughing layers; <= 0: half the middle diameter
    int32_t mode = 3;           // 0 rough, 1 middle, 2 finish, 3 all three
    // Cutter kinds: 0 flat end, 1 ball nose, 2 tapered ball nose, 3 tapered
    // flat end; roughing and middle only 0 or 1.
    int32_t roughToolShape = 0;
    int32_t middleToolShape = 0;
    int32_t finishToolShape = 2;
    float roughToolDiameter = 3.175f;
    float middleToolDiameter = 3.175f;
    float finishTipDiameter = 0.2f; // the only diameter of kinds 0 and 1
    float finishShankDiameter = 3.175f;
    float finishIncludedAngle = 30.0f; // full angle of a tapered cutter
    float defaultToolLength = 200.0f;  // for a stick-out that is not positive
    bool finishG1Simplification = true;
    float stockRadius = 0.0f; // radius of the stock cylinder; 0: from the model
    float roughStepover = 0.5f;
    float finishAllowance = 0.2f;
    bool fullValidation = false;
    std::array<int32_t, 3> toolNumbers{1, 2, 3};
    std::array<float, 3> toolStickouts{0.0f, 0.0f, 0.0f};
    std::array<float, 3> feedRates{800.0f, 800.0f, 800.0f};
    // The roughing tool's plunge feed into stock from a transfer; 0: the
    // tool record has none, the roughing feed applies.
    float roughPlungeFeedRate = 0.0f;
    std::array<int32_t, 3> spindleSpeeds{0, 0, 0}; // <= 0: no spindle line
    std::array<bool, 3> coolant{false, false, false};
    // The model: three consecutive points per triangle.
    std::vector<glm::vec3> vertices;
};

// One straight display segment of a program.
struct ToolpathLine
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    glm::vec3 color{0.0f}; // RGB 0 to 1
    bool rapid = false;    // a G0 move
    int32_t toolNumber = 0;
};

struct GCodeJobResult
{
    // The whole program. It holds one ";@KSW|TRIDEXEL_TRANSFORM|" line with
    // the program's display frame; "; VALIDATION_ISSUE " in it marks a
    // problem the validation left unresolved.
    std::string gcode;
    std::vector<ToolpathLine> toolpathLines; // in program order
    // Program coordinates at A = 0 to the frame of `vertices`.
    glm::mat4 simulationTransform{1.0f};
};

// A snapshot of the background job. While a job runs, both times are the
// live time since its start.
struct GCodeJobStatus
{
    bool running = false;     // a job is queued or running
    bool finished = false;    // the last job has ended, well or not
    bool succeeded = false;   // the last job ended well
    bool hasToolpath = false; // display lines of the last good job wait to be consumed
    bool hasGCode = false;    // at least one stage program is stored
    std::string status = "Ready";
    std::string message; // text of the last progress report
    int32_t step = 0;    // of the last progress report, 1 to stepCount
    int32_t stepCount = 0;
    double elapsedSeconds = 0.0; // at the last progress report
    double totalSeconds = 0.0;   // the job's duration once finished
    uint64_t triangleCount = 0;
    uint64_t moveCount = 0; // G0 and G1 lines of the last good job's program
    bool hasRough = false;  // a stored program per stage
    bool hasMiddle = false;
    bool hasFinish = false;
};

} // namespace Path4d
