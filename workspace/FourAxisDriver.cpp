// The four-axis calculator: the job record from the stage tools and the
// stock, the model handed to the engine in the work frame, and the program
// finished with the display frame and stock lines before the stage previews
// replace the old ones.

#include "workspace/FourAxisDriver.h"
#include "workspace/FourAxisStageMeshes.h"

#include "model/Tool.h"
#include "model/ToolType.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/services/SceneTriangleMesh.h"
#include "workspace/Application.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace FourAxisDriver {

namespace {

// Both mappings throw this text as a std::invalid_argument; makeCalculator turns it into the error
// the caller receives.
const char kUnsupportedCutter[] =
    "Unsupported four-axis cutter. Rough/middle: flat or ball; finish: flat, ball or tapered.";

// Tool type codes to the engine's cutter kinds.
int32_t roughOrMiddleKind(int32_t type)
{
    switch (toolTypeOf(type)) {
    case ToolType::FlatEnd:
        return 0; // Flat End
    case ToolType::BallNose:
        return 1; // Ball Nose
    default:
        throw std::invalid_argument(kUnsupportedCutter);
    }
}

// The finish stage also takes the two tapered shapes. stageConfig tests for kinds 2 and 3 to
// choose the tip diameter, so a further tapered kind has to be added to that test as well.
int32_t finishKind(int32_t type)
{
    switch (toolTypeOf(type)) {
    case ToolType::FlatEnd:
        return 0; // Flat End
    case ToolType::BallNose:
        return 1; // Ball Nose
    case ToolType::TaperedBallNose:
        return 2; // Tapered Ball Nose
    case ToolType::Engraving:
        return 3; // Engraving: a tapered flat end
    default:
        throw std::invalid_argument(kUnsupportedCutter);
    }
}

// The scene's selection list replaced for the model collection and put back
// however the collection ends.
class SelectionSwap
{
public:
    // The initialiser copies the current list before the body overwrites it. The scene is held by
    // reference and must outlive the swap.
    SelectionSwap(Scene& scene, std::vector<Mesh*> meshes)
        : scene(scene), saved(scene.selectedMeshes)
    {
        scene.selectedMeshes = std::move(meshes);
    }
    ~SelectionSwap() { scene.selectedMeshes = saved; }
    // A copy would write the saved list back a second time, at the end of its own life.
    SelectionSwap(const SelectionSwap&) = delete;
    SelectionSwap& operator=(const SelectionSwap&) = delete;

private:
    Scene& scene;
    std::vector<Mesh*> saved;
};

// The operation's meshes in uuid order, each once, missing ones skipped.
std::vector<Mesh*> operationMeshes(Scene& scene, const RotationV4DPath& path)
{
    std::vector<Mesh*> meshes;
    for (const std::string& id : path.getSelectedMeshesUuid()) {
        Mesh* mesh = id.empty() ? nullptr : scene.getMeshById(id);
        if (mesh && std::find(meshes.begin(), meshes.end(), mesh) == meshes.end())
            meshes.push_back(mesh);
    }
    return meshes;
}

// A null mesh gives the identity, so a missing coordinate system or grid counts as lying on the
// world frame.
glm::mat4 worldOf(Mesh* mesh)
{
    if (!mesh)
        return glm::mat4(1.0f);
    // The matrix is read straight from its field below, so the transform is synchronised first.
    mesh->syncTransform();
    return mesh->worldMatrix;
}

// Each check that can reject the job comes before replaceStageMeshes, so a refused calculation
// leaves the operation's old previews and their map in place. Tool errors are reported ahead of a
// missing scene or engine.
std::string calculateProgram(RotationV4DPath& path, const Engine& engine, Scene* scene)
{
    const StockInfo stock = ProjectManager::getInstance().getPrjWorkblankInfo();
    Path4d::GCodeJobConfig config = stageConfig(path.getTools(), stock);
    if (!scene)
        throw std::runtime_error("Four-axis scene is unavailable.");
    // Calling an empty std::function would throw std::bad_function_call, whose text tells the user
    // nothing.
    if (!engine)
        throw std::runtime_error("Four-axis generation is not available.");

    // Without a current coordinate system the work frame is the identity, and the previews later
    // go to a scene layer instead of under a node.
    AxisNodeMesh* node = scene->currentCoordinateId.empty()
                             ? nullptr
                             : scene->getCoordinateById(scene->currentCoordinateId);
    const glm::mat4 work = worldOf(node);
    const glm::mat4 toWork = glm::inverse(work);
    Utility::GeometryHelper::TriangleMesh model;
    {
        // The collector is handed just the scene, so the operation's meshes reach it through the
        // selection list. The inner block ends the swap before the engine starts.
        SelectionSwap swap(*scene, operationMeshes(*scene, path));
        model = Utility::GeometryHelper::CollectSelectedWorldTriangleMesh(scene);
    }
    // The engine gets plain triples without shared vertices: two triangles with a common edge
    // become six entries. The w of 1 lets the translation of toWork apply, and at() turns a bad
    // index into an exception that ends as an error text.
    config.vertices.reserve(model.triangles.size() * 3);
    for (const glm::uvec3& triangle : model.triangles)
        for (int corner = 0; corner < 3; ++corner)
            config.vertices.emplace_back(toWork *
                                         glm::vec4(model.vertices.at(triangle[corner]), 1.0f));

    const Path4d::GCodeJobResult result = engine(config);

    // Applied right to left: the engine's simulation transform first, then the work frame into the
    // world.
    const glm::mat4 display = work * result.simulationTransform;
    const std::string lines =
        frameLine(display) + stockLine(stock, display, worldOf(scene->getMeshByName("grid")));
    // One line is replaced by the frame line and, when the stock has a positive size, the stock
    // line after it. An engine program without a frame line makes this throw.
    std::string program = replaceFrameLine(result.gcode, lines);
    // A single marker anywhere in the text rejects the whole program.
    if (program.find("; VALIDATION_ISSUE ") != std::string::npos)
        throw std::runtime_error("Four-axis validation found collision or unresolved movements; "
                                 "generation rejected.");

    replaceStageMeshes(path, *scene, node, config, result.toolpathLines);
    return program;
}

} // namespace

Path4d::GCodeJobConfig stageConfig(const QList<Tool*>& tools, const StockInfo& stock)
{
    // The position in the list decides the stage. The size is tested first, so the three index
    // accesses after it stay in range.
    if (tools.size() != 3 || !tools[0] || !tools[1] || !tools[2])
        throw std::invalid_argument("Select three tools in rough, middle, finish order.");
    const Tool& rough = *tools[0];
    const Tool& middle = *tools[1];
    const Tool& finish = *tools[2];

    Path4d::GCodeJobConfig config;
    config.roughToolShape = roughOrMiddleKind(rough.getToolType());
    config.middleToolShape = roughOrMiddleKind(middle.getToolType());
    config.finishToolShape = finishKind(finish.getToolType());

    config.roughToolDiameter = static_cast<float>(rough.getDiameter());
    config.middleToolDiameter = static_cast<float>(middle.getDiameter());
    // A tapered cutter with diameter 6 and tip 1 gives tip 1 and shank 6; a flat or ball cutter of
    // 6 gives 6 for both.
    const bool tapered = config.finishToolShape == 2 || config.finishToolShape == 3;
    config.finishTipDiameter =
        static_cast<float>(tapered ? finish.getTipDiameter() : finish.getDiameter());
    config.finishShankDiameter = static_cast<float>(finish.getDiameter());
    config.finishIncludedAngle = static_cast<float>(finish.getAngle());
    for (int stage = 0; stage < 3; ++stage) {
        const Tool& tool = *tools[stage];
        config.toolNumbers[stage] = tool.getToolNumber();
        config.toolStickouts[stage] = static_cast<float>(tool.getStickoutLength());
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // lengths.
        if (!(config.toolStickouts[stage] > 0.0f))
            throw std::invalid_argument("Tool stickout length must be positive.");
        config.feedRates[stage] = static_cast<float>(tool.getFeedrate());
        config.spindleSpeeds[stage] = tool.getSpindleSpeed();
        config.coolant[stage] = tool.getCoolant() != 0;
    }
    // The roughing plunges from its transfers into the stock at the tool's plunge feed.
    config.roughPlungeFeedRate = static_cast<float>(rough.getPlungeFeedrate());

    // For a rectangular section this is the circle through its corners: 30 by 40 gives 25, the
    // same as a round bar of diameter 50.
    const double radius =
        stock.StockShape == RoundBar
            ? stock.diameter / 2.0
            : std::sqrt(stock.width * stock.width + stock.height * stock.height) / 2.0;
    config.stockRadius = static_cast<float>(radius);
    return config;
}

RotationV4DPath::Calculator makeCalculator(Engine engine, SceneSource scene)
{
    return [engine = std::move(engine),
            scene = std::move(scene)](RotationV4DPath& path, std::string& program, QString& error) {
        try {
            // The scene is asked for on each run and not kept between runs. The program is
            // assigned after calculateProgram returns, so a failure leaves the caller's text
            // untouched.
            program = calculateProgram(path, engine, scene ? scene() : nullptr);
            return true;
        } catch (const std::exception& failure) {
            error = QString::fromUtf8(failure.what());
            return false;
        }
    };
}

void install(Engine engine)
{
    RotationV4DPath::setCalculator(makeCalculator(std::move(engine), [] {
        // Looked up when a calculation runs, not at installation, so the engine can be installed
        // before the application object exists.
        Application* app = Application::this_instance;
        return app ? app->getScene() : nullptr;
    }));
}

} // namespace FourAxisDriver
