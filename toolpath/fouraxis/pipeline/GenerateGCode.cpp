/*
 * Turns a triangle model and its job settings into stage programs and one combined four-axis
 * program. Roughing is planned first and fixes the planning frame and stock radius that the later
 * stages work from. Each program is played over one shared stock grid in cutting order, so a stage
 * is judged by what the earlier ones left standing. The spindle and coolant lines, the tool
 * handoffs, the transform line and the display lines follow once all stage programs exist.
 */
#include "toolpath/fouraxis/pipeline/GenerateConfig.h"

#include "toolpath/fouraxis/contours/PipelineMessages.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/finishing/FinishStage.h"
#include "toolpath/fouraxis/middle/MiddleStage.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"
#include "toolpath/fouraxis/pipeline/ProgramDisplay.h"
#include "toolpath/fouraxis/pipeline/StageEngagement.h"
#include "toolpath/fouraxis/pipeline/StageWorkDirectory.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

namespace FourAxisPipeline {
namespace {

constexpr int kProgressSteps = 6;

bool positiveFinite(float x)
{
    // Both tests are needed: infinity is greater than zero, and NaN fails either one.
    return std::isfinite(x) && x > 0.0f;
}

void validateJob(const GenerateConfig& c)
{
    if (c.vertices.empty() || c.vertices.size() % 3 != 0)
        throw std::invalid_argument(FourAxisContours::messages::kIncompleteTriangles);
    if (!c.runRough && !c.runMiddle && !c.runFinish)
        throw std::invalid_argument(FourAxisContours::messages::kNoStage);
    if (!positiveFinite(c.sampleSpacing) || !positiveFinite(c.layerHeight))
        throw std::invalid_argument(FourAxisContours::messages::kSpacingNotPositive);
    // Numbers and feeds are checked for all three stages, even those the job does not run. A
    // finish-only job still needs three distinct tool numbers and three positive feeds.
    const auto& n = c.toolNumbers;
    const auto& f = c.feedRates;
    if (n[0] < 1 || !positiveFinite(f[0]) || n[1] < 1 || !positiveFinite(f[1]))
        throw std::invalid_argument(FourAxisContours::messages::kToolNumbersAndFeeds);
    if (n[1] == n[0])
        throw std::invalid_argument(FourAxisContours::messages::kToolNumbersNotDistinct);
    if (n[2] < 1 || !positiveFinite(f[2]))
        throw std::invalid_argument(FourAxisContours::messages::kToolNumbersAndFeeds);
    if (n[2] == n[0] || n[2] == n[1])
        throw std::invalid_argument(FourAxisContours::messages::kToolNumbersNotDistinct);
    // Zero passes because it means no separate plunge feed; a negative value or NaN fails both
    // halves.
    if (!(c.roughPlungeFeedRate == 0.0f || positiveFinite(c.roughPlungeFeedRate)))
        throw std::invalid_argument(FourAxisContours::messages::kToolNumbersAndFeeds);
    // The unsigned cast turns a negative shape into a huge number, so one comparison rejects both
    // -1 and 2.
    if (std::uint32_t(c.roughToolShape) > 1u || std::uint32_t(c.middleToolShape) > 1u)
        throw std::invalid_argument(FourAxisContours::messages::kRoughMiddleShape);
}

double toolLength(const GenerateConfig& c, std::size_t stage)
{
    // A stickout of 0, a negative one or NaN falls back to the default length, 200 unless the job
    // changes it.
    return c.toolStickouts[stage] > 0.0f ? double(c.toolStickouts[stage])
                                         : double(c.defaultToolLength);
}

ToolGeometry plainTool(std::int32_t kind, float diameter, double length)
{
    return ToolGeometry{kind, 1, double(diameter), double(diameter), length, length, 0.0};
}

std::array<ToolGeometry, 3> jobTools(const GenerateConfig& c)
{
    std::array<ToolGeometry, 3> tools{
        plainTool(c.roughToolShape, c.roughToolDiameter, toolLength(c, 0)),
        plainTool(c.middleToolShape, c.middleToolDiameter, toolLength(c, 1)),
        plainTool(c.finishToolShape, c.finishTipDiameter, toolLength(c, 2))};
    if (c.finishToolShape == 2 || c.finishToolShape == 3) {
        // Shapes 2 and 3 have a shank of their own width. The tool stores the taper per side, so
        // an included angle of 30 degrees becomes 15.
        tools[2].shankDiameter = double(c.finishShankDiameter);
        tools[2].taperHalfAngle = double(c.finishIncludedAngle) * 0.5;
    }
    // The shape range is settled for all tools first, so ValidateToolGeometry is only given kinds
    // 0 to 3.
    for (const ToolGeometry& tool : tools)
        if (std::uint32_t(tool.kind) > 3u)
            throw std::invalid_argument(FourAxisContours::messages::kUnsupportedShape);
    for (const ToolGeometry& tool : tools)
        ValidateToolGeometry(tool);
    return tools;
}

FourAxisContours::FourAxisMesh jobMesh(const GenerateConfig& c)
{
    FourAxisContours::FourAxisMesh mesh;
    // Rejected here because a NaN would slip through the later minimum and maximum searches
    // without any error.
    for (const glm::vec3& v : c.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            throw std::invalid_argument(FourAxisContours::messages::kNonFiniteModel);
    mesh.vertices = c.vertices;
    mesh.triangles.reserve(c.vertices.size() / 3);
    for (std::size_t i = 0; i + 2 < c.vertices.size(); i += 3)
        mesh.triangles.push_back({c.vertices[i], c.vertices[i + 1], c.vertices[i + 2]});
    return mesh;
}

// The largest distance of a vertex from the centre of the model's box seen
// along X.
float modelRadius(const std::vector<glm::vec3>& vertices)
{
    // The bounds start inverted so that the first vertex sets both. The upper one needs the
    // negated maximum, since numeric_limits<float>::min() is a small positive number.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : vertices) {
        const glm::vec2 q(-v.z, v.y);
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    // The radius is taken about the box centre, not the origin. With y from -2 to 4 and z from -3
    // to 3 the centre is (0, 1), and a vertex at y 4, z 3 lies about 4.24 away.
    const glm::vec2 centre = 0.5f * (lo + hi);
    float radius = 0.0f;
    for (const glm::vec3& v : vertices)
        radius = std::max(radius, glm::length(glm::vec2(-v.z, v.y) - centre));
    return radius;
}

CoarsePath4d::RoughingPlannerParameters roughingParameters(const GenerateConfig& c,
                                                           const std::array<ToolGeometry, 3>& tools,
                                                           float stockRadius)
{
    CoarsePath4d::RoughingPlannerParameters p;
    // The planner's own finishing cutter: a 0.4 mm ball end, 20 mm long.
    p.FinishingTool = ToolGeometry{1, 0, 0.4, 0.4, 20.0, 20.0, 0.0};
    p.RoughingTool = tools[0];
    p.LayerHeight = c.layerHeight;
    p.AtomicSpacing = 0.2f;
    p.DirectionStepDegrees = 5.0f;
    p.ToolTipRadius = 0.2f;
    p.ToolShankRadius = 0.2f;
    p.RoughingToolRadius = float(0.5 * tools[0].tipDiameter);
    p.MinimumToolLength = 0.001f;
    p.ToolLength = float(tools[0].overallLength);
    p.RetractDistance = 35.0f;
    p.GeometryTolerance = 1e-4f;
    p.FeedRate = c.feedRates[0];
    p.PlungeFeedRate = c.roughPlungeFeedRate;
    p.RoughingEnabled = true;
    p.RoughingStrategy = CoarsePath4d::RoughingStrategyKind::Axial;
    p.CylinderStockRadius = stockRadius;
    p.RoughingFinishAllowance = c.finishAllowance;
    // Comes from the finishing tool, not the roughing one, so changing the finishing shank also
    // changes the roughing plan. A 3.175 shank gives 1.5875.
    p.RoughingEndTurnExtension = float(0.5 * tools[2].shankDiameter);
    p.RoughingStepover = c.roughStepover;
    p.AxialRoughingSingleLayer = false;
    p.RoughingSegmentSpacing = 0.75f;
    p.RoughingSafeClearance = 1.0f;
    p.SkipUnorientableLoops = false;
    p.MiddleToolInnermostContour = false;
    p.OrientationCandidateCount = 2000;
    p.DirectionSmoothingIterations = 50;
    p.SliceDirection = glm::vec3(1.0f, 0.0f, 0.0f);
    p.OptimizeOrientation = false;
    p.ConnectionStrategy = CoarsePath4d::LayerConnectionStrategy::Path4dClosedContours;
    return p;
}

FourAxisContours::SlicedContours sliceAlongX(const FourAxisContours::FourAxisMesh& mesh,
                                             float spacing)
{
    FourAxisContours::SlicedContours sliced;
    sliced.spacing = spacing;
    sliced.layers = FourAxisContours::ExtractRobustOuterContours(
        mesh.triangles, sliced.direction, spacing, 1e-5f, nullptr, false, 0.0f);
    return sliced;
}

// The stock cylinder about the part's axial extent in the planning frame,
// in cells fine enough for the job's smallest tool.
StandingStockGrid jobStock(const FourAxisContours::FourAxisMesh& mesh, const PlanningFrame& frame,
                           const std::array<ToolGeometry, 3>& tools, float stockRadius)
{
    double zMin = HUGE_VAL, zMax = -HUGE_VAL;
    for (const glm::vec3& v : mesh.vertices) {
        // Rotation first, then translation: the same order that MapPlanningPoint-style inverses
        // undo, and the part's axis is Z afterwards.
        const double z = double((frame.rotation * v + frame.translation).z);
        zMin = std::min(zMin, z);
        zMax = std::max(zMax, z);
    }
    // All three tools count, whether or not their stages run. Each is measured at its overall
    // length, so a tapered tool does not enter with its tip radius.
    double smallest = HUGE_VAL;
    for (const ToolGeometry& tool : tools)
        smallest = std::min(smallest, ToolRadiusAtHeight(tool, tool.overallLength));
    return StandingStockGrid(double(stockRadius), zMin, zMax,
                             StandingStockCell(double(stockRadius), zMax - zMin, smallest));
}

// One stage program played over the stock the stages before it left: a
// stage the job runs fails when it would feed its tool deeper into uncut
// stock than the tool can cut. The roughing is planned on every job, so
// the stock it leaves is known even when its program is not asked for.
void playStage(StandingStockGrid& stock, std::size_t stage, const std::string& program,
               const std::array<ToolGeometry, 3>& tools, bool checked)
{
    static const char* const names[3] = {"Roughing", "Rest milling", "Finishing"};
    if (program.empty())
        return;
    const double limit = EngagementLimit(tools[stage]);
    // The program is played even when its stage is unchecked, because playing it removes the stock
    // that the next stage must no longer find. Only the verdict depends on the flag.
    const StageEngagement played = PlayStage(stock, program, tools[stage], limit);
    if (checked)
        RequireEngagementWithin(played, names[stage], limit);
}

std::string stagePrefix(const GenerateConfig& c, std::size_t stage)
{
    std::string prefix;
    // Speed 12000 with coolant gives "S12000 M3" and "M8"; speed 0 without coolant gives "M9"
    // alone. M9 is written out because coolant is modal and would otherwise stay on from a stage
    // before.
    if (c.spindleSpeeds[stage] > 0)
        prefix += "S" + std::to_string(c.spindleSpeeds[stage]) + " M3\n";
    prefix += c.coolant[stage] ? "M8\n" : "M9\n";
    return prefix;
}

GenerateResult generateGCodeImpl(const GenerateConfig& c)
{
    // Comes before the first report, so a job refused here shows no progress at all.
    validateJob(c);
    const auto start = std::chrono::steady_clock::now();
    const auto report = [&](const char* text, int step) {
        if (c.progress)
            c.progress(text, step, kProgressSteps,
                       double(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  std::chrono::steady_clock::now() - start)
                                  .count()) /
                           1e9);
    };
    report("Preparing four-axis mesh", 1);
    const FourAxisContours::FourAxisMesh mesh = jobMesh(c);
    const std::array<ToolGeometry, 3> tools = jobTools(c);

    FourAxisContours::MiddleStageSettings middle;
    middle.roughTool = tools[0];
    middle.stockRadius = c.stockRadius;
    middle.finishAllowance = c.finishAllowance;
    middle.roughStepover = c.roughStepover;
    middle.roughFeedRate = c.feedRates[0];
    middle.middleTool = tools[1];
    middle.middleFeedRate = c.feedRates[1];
    // Checked whether or not rest milling is asked for, so unusable settings stop the job before a
    // work directory exists.
    FourAxisContours::ValidateMiddleStageSettings(middle);
    FourAxisContours::FinishStageSettings finish;
    finish.fastValidation = !c.fullValidation;
    finish.layerSpacing = c.sampleSpacing;
    finish.atomicSpacing = c.sampleSpacing;
    finish.g1Simplification = c.finishG1Simplification;
    finish.finishTool = tools[2];
    finish.toolLength = float(toolLength(c, 2));
    finish.feedRate = c.feedRates[2];

    // The stages write their programs below this directory, which goes away with this object.
    // Their text must therefore be read into strings before the function returns.
    const ScopedWorkDirectory work;
    GenerateResult result;

    report("Generating roughing toolpath and shared frame", 2);
    FourAxisContours::ValidateMiddleStageSettings(middle);
    ValidateToolGeometry(tools[2]);
    const float radius = modelRadius(mesh.vertices);
    // A given stock radius is used as it stands; otherwise the margin is added to the model's
    // radius. The test below then rejects a given cylinder that the model sticks out of, allowing
    // 1e-5 for rounding.
    const float stockRadius = c.stockRadius > 0.0f ? c.stockRadius : middle.stockMargin + radius;
    if (radius > stockRadius + 1e-5f)
        throw std::invalid_argument(FourAxisContours::messages::kStockTooSmall);
    const CoarsePath4d::RoughingPlannerParameters parameters =
        roughingParameters(c, tools, stockRadius);
    finish.stockRadius = stockRadius;
    finish.standingAllowance = c.finishAllowance;
    PlanningFrame frame;
    std::string roughProgram;
    {
        // The enclosing block frees the planner and its plan before the later stages start; only
        // the frame and the program text leave it.
        const CoarsePath4d::Planner planner(parameters);
        const CoarsePath4d::RoughingPlanningResult plan =
            planner.Plan(FourAxisContours::TriangleMesh{mesh.vertices, mesh.triangles}, true);
        // Fatal even for a job that did not ask for roughing, since the later stages take their
        // frame from this plan.
        if (plan.RoughingPoseCount == 0)
            throw std::runtime_error(FourAxisContours::messages::kNoRoughing);
        const std::filesystem::path roughDirectory = work.path() / "rough";
        std::filesystem::create_directories(roughDirectory);
        CoarsePath4d::Planner::WriteGCode(plan, planner.Parameters(),
                                          roughDirectory / "coarse.gcode",
                                          CoarsePath4d::ToolpathKind::Roughing, true);
        frame = plan.Frame;
        roughProgram = ReadStageProgram(roughDirectory / "coarse.gcode");
        // The text stays out of the result when roughing was not asked for. An empty program is
        // what keeps a stage out of the sections further down, while the local copy still cuts the
        // stock.
        if (c.runRough)
            result.roughGCode = roughProgram;
    }
    // Has to wait for the roughing plan, because the cylinder's ends are measured in its frame.
    StandingStockGrid stock = jobStock(mesh, frame, tools, stockRadius);
    playStage(stock, 0, roughProgram, tools, c.runRough);

    if (c.runMiddle) {
        report("Generating middle-tool rest material", 3);
        // Slices lie one tool radius apart: a 3.175 mm tool gives 1.5875 mm.
        const FourAxisContours::SlicedContours sliced =
            sliceAlongX(mesh, float(0.5 * tools[1].tipDiameter));
        if (sliced.layers.empty())
            throw std::runtime_error(FourAxisContours::messages::kMiddleNoContours);
        const Path4d::MiddleStageResult stage =
            Path4d::RunMiddleStage(mesh, sliced, finish, middle, frame, work.path() / "middle");
        // Rest milling may name no program. The text then stays empty, playStage returns at once
        // and no section is made for it.
        if (!stage.programPath.empty())
            result.middleGCode = ReadStageProgram(stage.programPath);
        playStage(stock, 1, result.middleGCode, tools, true);
    } else if (c.runFinish && !c.earlierRest.text.empty() &&
               c.earlierRest.frameTransform == SimulationTransformOf(frame)) {
        // The matrices must match exactly, as a program from another frame would cut this grid in
        // the wrong place. It is played with the tool it was made for, not this job's middle tool,
        // and its engagement is not judged here.
        const ToolGeometry& restTool = c.earlierRest.tool;
        PlayStage(stock, c.earlierRest.text, restTool, EngagementLimit(restTool));
    }
    if (c.runFinish) {
        report("Generating finishing and checked local links", 4);
        // Sliced afresh, because finishing uses its own layer spacing rather than the middle
        // tool's radius.
        const FourAxisContours::SlicedContours sliced = sliceAlongX(mesh, finish.layerSpacing);
        const FourAxisFinishing::FinishStageResult stage = FourAxisFinishing::RunFinishStage(
            sliced, mesh.triangles, finish, frame, work.path() / "finish");
        result.finishGCode = ReadStageProgram(stage.programPath);
        playStage(stock, 2, result.finishGCode, tools, true);
    }

    report("Combining safe four-axis tool handoffs", 5);
    GCodeSafety& safety = result.safety;
    // Built in the planning frame, so it shares coordinates with the programs. The shared pointer
    // lets the bound check and later copies of the safety use one mesh.
    safety.mesh = std::make_shared<const ToolCollision::Mesh>(mesh.triangles, frame);
    safety.safeHeight = 0.0;
    // The highest of the three heights is kept, so it also serves a tool number that belongs to no
    // stage. Heights of 22, 22 and 24 give 24.
    for (const ToolGeometry& tool : tools)
        safety.safeHeight = std::max(safety.safeHeight, ToolSafeHeight(*safety.mesh, tool));
    safety.tools = tools;
    safety.toolNumbers = c.toolNumbers;
    // Must follow the mesh, height, tools and numbers, since the check copies them when it is
    // bound, and must precede CombineGCode, which receives the safety.
    BindTransitionCheck(safety);

    std::vector<GCodeTextSection> sections;
    // Pointers, so that the prefix added in the loop also reaches the stage programs in the
    // result. It is added after the stock was played, so PlayStage saw the programs without it.
    std::string* programs[3] = {&result.roughGCode, &result.middleGCode, &result.finishGCode};
    const char* names[3] = {"ROUGHING", "REST_MILLING", "FINISHING"};
    for (std::size_t k = 0; k < 3; ++k) {
        if (programs[k]->empty())
            continue;
        *programs[k] = stagePrefix(c, k) + *programs[k];
        sections.push_back({names[k], *programs[k], c.toolNumbers[k]});
    }
    result.triangleCount = mesh.triangles.size();
    // Nothing may be left to combine, for example when only rest milling was asked for and it made
    // no program. The output is then the transform line alone.
    if (!sections.empty())
        result.gcode = CombineGCode(sections, safety);

    result.simulationTransform = SimulationTransformOf(frame);
    result.gcode = SimulationTransformLine(result.simulationTransform) + "\n" + result.gcode;
    // Reads the finished text, so it has to come after combining and after the transform line is
    // put in front.
    AppendDisplayLines(result.gcode, result.simulationTransform, c.toolNumbers, result);
    report("Four-axis toolpath ready", 6);
    return result;
}

} // namespace

GenerateResult GenerateGCode(const GenerateConfig& config)
{
    return generateGCodeImpl(config);
}

} // namespace FourAxisPipeline
