#pragma once
// The services the height-map generators call outside the engine, in one
// process-wide table: the G-code text of preceding operations and a factory
// of residual-stock simulators (rest machining), the clock its waits read,
// and the STEP face questions of the 3D pocket (which default to the STEP
// face selection itself, so tests can answer from face data set in code). The members that reach
// above toolpath/ are installed by the workspace when it is built and cleared when it goes; unbound
// they answer nothing (no text, no simulator), so a generator run without a workspace cannot
// simulate and says so. Tests replace the table with fakes through ScopedHeightMapServices.
//
// Main thread only: the generators read the table during a generation, and
// the workspace changes it only while no generation runs. Nothing here
// includes simulation/, workspace/ or project/.

#include "base/Clock.h"
#include "cad/step/selection/EnclosedPlaneFeatures.h"
#include "cad/step/selection/HoleBottomContours.h"
#include "cad/step/selection/MaxVerticalToolMetric.h"
#include "cad/step/selection/Pocket3DAutoSelection.h"
#include "cad/step/selection/Pocket3DUnits.h"
#include "cad/step/selection/StepConnectedComponents.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceProcessingUnit.h"
#include "cad/step/selection/StepFaceSelectionMap.h"
#include "cad/step/selection/StepFaceSignatures.h"
#include "cad/step/selection/TopViewHoles.h"

#include <QList>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

class Mesh;
class Paths;
class Tool;

// What a residual-stock simulation reports of itself.
struct ResidualStockStatus
{
    bool loaded = false;
    bool playing = false;
    bool failed = false;
    std::uint64_t currentMove = 0;
    std::uint64_t moveCount = 0;
    std::string text;
    // The stock's placement, 4 x 4 floats column by column.
    std::array<float, 16> placement{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                    0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

// The stock surface a simulation hands over: per vertex a position and a
// normal, and three indices a triangle.
struct ResidualStockSurface
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
};

// One simulation of a G-code program on the stock, with its own worker:
// load and play start work and return; status and consumeSurface report
// what the worker has done so far.
class ResidualStockSimulator
{
public:
    virtual ~ResidualStockSimulator();
    virtual void load(std::string gcode, double cellSize) = 0;
    virtual void play() = 0;
    virtual ResidualStockStatus status() const = 0;
    // True and the latest full surface when one is ready.
    virtual bool consumeSurface(ResidualStockSurface& surface) = 0;
};

// The face selections of the current project's 3D thread and 3D drill
// scheme items, item by item.
struct SchemeHoleItemSelections
{
    std::vector<StepFaceSelectionMap> threadItems;
    std::vector<StepFaceSelectionMap> drillItems;
};

class HeightMapServices
{
public:
    using JobText = std::function<std::string(const QList<Paths*>& operations)>;
    using SimulatorFactory = std::function<std::unique_ptr<ResidualStockSimulator>()>;
    using Pause = std::function<void(std::chrono::milliseconds)>;
    using StepFaceCurrent = std::function<bool(Mesh* mesh)>;
    using StepFaceUnits = std::function<std::vector<StepFaceSelection::StepFaceProcessingUnit>(
        const std::vector<Mesh*>& meshes, bool groupConnectedFaces)>;
    using StepComponents = std::function<StepFaceSelection::StepConnectedComponentsAnalysis(
        const std::vector<std::string>& objectIds)>;
    using VerticalToolMetric = std::function<StepFaceSelection::VerticalToolMetric(
        const StepFaceSelectionMap& selection,
        const StepFaceSelection::StepVerticalFaceFilterOptions& options)>;
    using CutterById = std::function<bool(const std::string& cutterId, Tool& tool)>;
    using CuttingData = std::function<void(Tool& tool)>;
    using SchemeHoleItems = std::function<SchemeHoleItemSelections()>;
    using StepSignatures =
        std::function<std::vector<StepFaceSelection::StepFaceSignature>(Mesh* mesh)>;
    using TopViewHoles = std::function<std::vector<StepFaceSelection::TopViewCircularHoleFeature>(
        const std::vector<std::string>& objectIds)>;
    using BottomContours = std::function<std::vector<StepFaceSelection::ClosedHoleBottomContour>(
        const StepFaceSelectionMap& holeFaces)>;
    using EnclosedPlanes =
        std::function<std::vector<StepFaceSelection::EnclosedHorizontalPlaneFeature>(
            const std::vector<std::string>& objectIds, bool applyTopShading)>;
    using ContourWalls = std::function<StepFaceSelectionMap(
        const std::string& objectId, const std::vector<std::pair<double, double>>& contour,
        double tolerance)>;
    using SelectedHoles = std::function<std::vector<StepFaceSelection::LogicalClosedHoleId>(
        const StepFaceSelectionMap& selection)>;
    using SelectableSmallHole =
        std::function<bool(const std::vector<std::string>& objectIds,
                           const std::vector<StepFaceSelection::LogicalClosedHoleId>& excluded)>;
    using AutoFaces = std::function<StepFaceSelectionMap(
        const std::vector<std::string>& objectIds,
        StepFaceSelection::Pocket3DAutoFaceSelectionKind kind, bool applyTopShading)>;
    using DepthMetric = std::function<StepFaceSelection::Pocket3DProcessingDepthMetric(
        const StepFaceSelectionMap& selection)>;

    // The table in force. The workspace and tests assign its members.
    static HeightMapServices& get();

    // The G-code job text of the operations, as the job export writes it;
    // empty when unbound.
    std::string precedingJobText(const QList<Paths*>& operations) const;
    // A new simulator for one run; null when unbound.
    std::unique_ptr<ResidualStockSimulator> makeResidualSimulator() const;
    // The clock and the pause of polling waits: the steady clock and a
    // sleep unless replaced. Milliseconds, as Clock has them.
    std::int64_t now() const;
    void pause(std::chrono::milliseconds duration) const;
    // StepFaceSelection::ensureCurrentStepFaceSignatures and
    // buildPocket3DProcessingUnits unless replaced.
    bool ensureCurrentStepFaceSignatures(Mesh* mesh) const;
    std::vector<StepFaceSelection::StepFaceProcessingUnit>
    buildPocket3DProcessingUnits(const std::vector<Mesh*>& meshes, bool groupConnectedFaces) const;
    // StepFaceSelection::analyzeStepConnectedComponentsFromObjects unless
    // replaced.
    StepFaceSelection::StepConnectedComponentsAnalysis
    analyzeStepConnectedComponents(const std::vector<std::string>& objectIds) const;
    // The cutter library's cutter of that id filled into `tool` (the id
    // is bound as a value, never pasted into a query); false when unbound
    // or unknown.
    bool findCutter(const std::string& cutterId, Tool& tool) const;
    // The stock material's cutting data written into the tool; nothing
    // when unbound.
    void applyMaterialCuttingData(Tool& tool) const;
    // The project's thread and drill items' face selections; none when
    // unbound (the workspace binds it to the current project).
    SchemeHoleItemSelections schemeHoleItemSelections() const;
    // StepFaceSelection::getMaxVerticalToolMetricFromFaceSelection unless
    // replaced.
    StepFaceSelection::VerticalToolMetric
    maxVerticalToolMetric(const StepFaceSelectionMap& selection,
                          const StepFaceSelection::StepVerticalFaceFilterOptions& options) const;
    // StepFaceSelection::collectStepFaceSignatures unless replaced.
    std::vector<StepFaceSelection::StepFaceSignature> collectStepFaceSignatures(Mesh* mesh) const;
    // The hole and feature queries of the pocket-roughing analysis: the
    // StepFaceSelection functions of the same names unless replaced.
    std::vector<StepFaceSelection::TopViewCircularHoleFeature>
    collectTopViewCircularHoleFeatures(const std::vector<std::string>& objectIds) const;
    std::vector<StepFaceSelection::TopViewCircularHoleFeature>
    collectTopViewCircularHoleIdentityFeatures(const std::vector<std::string>& objectIds) const;
    std::vector<StepFaceSelection::ClosedHoleBottomContour>
    collectSelectedClosedHoleBottomContours(const StepFaceSelectionMap& holeFaces) const;
    std::vector<StepFaceSelection::EnclosedHorizontalPlaneFeature>
    collectEnclosedHorizontalPlaneFeatures(const std::vector<std::string>& objectIds,
                                           bool applyTopShading) const;
    StepFaceSelectionMap
    collectContourBoundaryVerticalFaceIds(const std::string& objectId,
                                          const std::vector<std::pair<double, double>>& contour,
                                          double tolerance) const;
    std::vector<StepFaceSelection::LogicalClosedHoleId>
    collectSelectedLogicalClosedHoleIds(const StepFaceSelectionMap& selection) const;
    bool hasSelectableSmallCircularHole(
        const std::vector<std::string>& objectIds,
        const std::vector<StepFaceSelection::LogicalClosedHoleId>& excluded) const;
    StepFaceSelectionMap
    collectPocket3DAutoFaceSelection(const std::vector<std::string>& objectIds,
                                     StepFaceSelection::Pocket3DAutoFaceSelectionKind kind,
                                     bool applyTopShading) const;
    StepFaceSelection::Pocket3DProcessingDepthMetric
    processingDepthMetric(const StepFaceSelectionMap& selection) const;

    JobText jobText;
    SimulatorFactory residualSimulator;
    std::shared_ptr<Clock> clock;
    Pause sleep;
    StepFaceCurrent stepFaceCurrent;
    StepFaceUnits pocketUnits;
    StepComponents stepComponents;
    StepSignatures stepSignatures;
    SchemeHoleItems schemeHoleItems;
    VerticalToolMetric verticalToolMetric;
    CutterById cutterById;
    CuttingData cuttingData;
    TopViewHoles topViewHoles;
    TopViewHoles topViewHoleIdentities;
    BottomContours bottomContours;
    EnclosedPlanes enclosedPlanes;
    ContourWalls contourWalls;
    SelectedHoles selectedHoles;
    SelectableSmallHole selectableSmallHole;
    AutoFaces autoFaces;
    DepthMetric depthMetric;
};

// Puts a table in force for its lifetime and the previous one back after.
class ScopedHeightMapServices
{
public:
    explicit ScopedHeightMapServices(HeightMapServices table);
    ~ScopedHeightMapServices();
    ScopedHeightMapServices(const ScopedHeightMapServices&) = delete;
    ScopedHeightMapServices& operator=(const ScopedHeightMapServices&) = delete;

private:
    HeightMapServices saved;
};
