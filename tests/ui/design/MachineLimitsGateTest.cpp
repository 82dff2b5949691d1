// The gate before every generator on the Design page: an operation that
// asks more of the machine than its limits allow (the project record and
// "safety_limits.json"), a milling operation without a cutter or with a
// flute short of its end depth, or any operation without a 3D workspace is
// refused with one box and no run.

#include "tests/ui/design/MachiningPageFixture.h"

#include "machine/control/SafetyManager.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Thread3DPath.h"
#include "ui/design/GenerationGate.h"
#include "ui/design/MeasuredDepthLimit.h"
#include "ui/design/ModelStockFit.h"
#include "ui/operations/checks/MachineLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using machiningpage::MachiningPageTest;

void writeZTravel(double millimetres)
{
    const QString path = SafetyManager::defaultConfigPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral(R"({"safety_limits":{"axes":{"Z":{"min":%1,"max":0}}}})")
                   .arg(-millimetres)
                   .toUtf8());
}

std::unique_ptr<Pocket2DPath> pocketOn(Mesh* outline, double clearance, double end, Tool* tool)
{
    auto path = std::make_unique<Pocket2DPath>();
    path->setType(PathType::Pocket2D);
    // The flute reaches the pocket's floor: only the machine's limits are
    // under test.
    if (tool) {
        tool->setFluteLength(end);
        path->appendTool(tool);
    }
    path->setSelectedMeshesUuid({outline->uuid});
    path->setDepth(Depth(0.0, end));
    path->setSafePosition(bridgetest::shippedHeights(clearance));
    return path;
}

const QString kZOver = "This cut needs 65.000 mm of Z travel (Clearance Height 15.000 + End Depth "
                       "50.000); the machine has 60.000 mm.";

TEST_F(MachiningPageTest, MachineLimitsRefuseAPocketBeforeItsGeneratorRuns)
{
    writeZTravel(60);
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    Tool* fast = bridgetest::cutter();
    fast->setFeedrate(6000); // the project's machine takes 4321 mm/min
    struct Case
    {
        const char* name;
        double end;
        Tool* tool;
        QStringList texts; // all in one box; none: computed
    };
    const Case cases[] = {
        {"Z over the travel", 50, bridgetest::cutter(), {kZOver}},
        {"Z and feed over",
         50,
         fast,
         {"Feed Rate 6000 mm/min exceeds the machine's limit of 4321 mm/min.", kZOver}},
        {"no cutter", 40, nullptr, {"The operation has no cutter."}},
        {"within the limits", 40, bridgetest::cutter(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes->boxes.clear();
        work->paths->runs = 0;
        auto path = pocketOn(outline, 15, c.end, c.tool);
        const int result = page->sltApplyPath(path.get());
        if (c.texts.isEmpty()) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(path->getPathState(), PathState::Success);
            EXPECT_EQ(work->paths->runs, 1);
            EXPECT_TRUE(shownTexts().isEmpty());
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(static_cast<int>(path->getPathState()), 2);
            EXPECT_EQ(work->paths->runs, 0);
            EXPECT_EQ(shownTexts(), QStringList{c.texts.join('\n')});
        }
    }
}

// A cutter chosen before the stock or the part changed keeps its flute: a
// pocket deeper than it is refused before its generator runs, with why;
// at the flute's own length it is computed.
TEST_F(MachiningPageTest, AFluteShorterThanTheEndDepthIsRefusedBeforeItsGeneratorRuns)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    for (const double end : {12.5, 12.0}) {
        SCOPED_TRACE(end);
        boxes->boxes.clear();
        work->paths->runs = 0;
        auto path = pocketOn(outline, 15, end, bridgetest::cutter());
        path->getTools().first()->setFluteLength(12.0);
        const bool reaches = end <= 12.0;
        EXPECT_EQ(page->sltApplyPath(path.get()), reaches ? 0 : -1);
        EXPECT_EQ(work->paths->runs, reaches ? 1 : 0);
        if (reaches) {
            EXPECT_TRUE(shownTexts().isEmpty());
            continue;
        }
        EXPECT_EQ(static_cast<int>(path->getPathState()), 2);
        ASSERT_EQ(shownTexts().size(), 1);
        EXPECT_TRUE(shownTexts().front().startsWith(
            "Flute is shorter than the cut depth: the cut depth is 12.500 mm; the flute of "
            "\"Cutter 6\" is 12 mm"))
            << shownTexts().front().toStdString();
    }
}

// A card's "None" leaves a default cutter without a name: applying the
// operation runs no generator, marks it failed and says why; once a cutter
// is chosen it is computed.
TEST_F(MachiningPageTest, NoToolNoProgramIsNeverGenerated)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    auto path = pocketOn(outline, 15, 5, new Tool());
    boxes->boxes.clear();
    work->paths->runs = 0;
    EXPECT_EQ(page->sltApplyPath(path.get()), -1);
    EXPECT_EQ(path->getPathState(), PathState::Failed);
    EXPECT_EQ(work->paths->runs, 0);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts().front().contains("no cutter (\"None\")"))
        << shownTexts().front().toStdString();

    // The row takes a cutter, as a choice on the card gives it.
    QList<Tool*> tools = path->getTools();
    delete tools.takeFirst();
    tools << bridgetest::cutter();
    path->setTools(tools);
    boxes->boxes.clear();
    EXPECT_EQ(page->sltApplyPath(path.get()), 0);
    EXPECT_EQ(path->getPathState(), PathState::Success);
    EXPECT_EQ(work->paths->runs, 1);
}

TEST_F(MachiningPageTest, MachineLimitsAreReadAfreshAndRecalculationPassesTheGate)
{
    Mesh* outline = work->rectangle(0, 0, 10, 10);
    auto first = pocketOn(outline, 15, 50, bridgetest::cutter());
    auto second = pocketOn(outline, 15, 40, bridgetest::cutter());
    // No file: the project's record alone, which knows no Z travel.
    EXPECT_EQ(page->sltApplyPath(first.get()), 0);
    EXPECT_FALSE(QFileInfo::exists(SafetyManager::defaultConfigPath()));

    writeZTravel(60);
    work->paths->runs = 0;
    page->sltRecalculatePaths({first.get(), second.get()});
    EXPECT_EQ(work->paths->runs, 1);
    EXPECT_EQ(first->getPathState(), PathState::Failed);
    EXPECT_EQ(second->getPathState(), PathState::Success);
    EXPECT_EQ(shownTexts(), QStringList{kZOver});

    // A four-axis project has no table to measure Z from.
    project().b4DType = true;
    boxes->boxes.clear();
    EXPECT_EQ(page->__calculateApplyPath(first.get()), 0);
    EXPECT_TRUE(shownTexts().isEmpty());
    project().b4DType = false;
}

TEST(MachineLimitsGate, FindingsOfWorkspaceCutterAndLimits)
{
    MachineLimits limits;
    limits.zTravel = 60;
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    pocket.setDepth(Depth(0, 50));
    pocket.setSafePosition(bridgetest::shippedHeights(15));
    EXPECT_EQ(generationGateFindings(pocket, false, limits),
              (QStringList{"No 3D workspace is open.", "The operation has no cutter.", kZOver}));

    // Kinds whose generator names a missing cutter itself, or that need no
    // cutter, are left to it; the four-axis pipeline needs no workspace.
    Paths other;
    other.setSafePosition(bridgetest::shippedHeights());
    for (PathType type : {PathType::Contour3D, PathType::Drill3D, PathType::Chamfer2D,
                          PathType::Thread2D, PathType::LaserVector}) {
        other.setType(type);
        EXPECT_EQ(generationGateFindings(other, true, MachineLimits{}), QStringList{});
    }
    other.setType(PathType::Rotation4D);
    EXPECT_EQ(generationGateFindings(other, false, MachineLimits{}), QStringList{});
}

// Every kind that machines with its listed cutters refuses a list of
// "None" entries before its generator; a laser, and the four-axis pipeline
// with its own stage cutters, need none.
TEST(NoToolNoProgram, GateRefusesCuttersLeftAtNone)
{
    for (PathType type : {PathType::Pocket2D, PathType::Contour3D, PathType::Drill3D,
                          PathType::Chamfer2D, PathType::Thread2D, PathType::Relief3D,
                          PathType::RotationRelief, PathType::TangentialCut}) {
        SCOPED_TRACE(static_cast<int>(type));
        Pocket2DPath path;
        path.setSafePosition(bridgetest::shippedHeights());
        path.setType(type);
        path.appendTool(new Tool());
        path.appendTool(nullptr);
        const QStringList findings = generationGateFindings(path, true, MachineLimits{});
        ASSERT_EQ(findings.size(), 1);
        EXPECT_TRUE(findings.front().contains("None"));
        auto* chosen = new Tool();
        chosen->setToolName("Flat 3");
        path.appendTool(chosen);
        // Beside a chosen cutter the row at "None" is named; once it is
        // gone the operation may be generated.
        const QStringList named = generationGateFindings(path, true, MachineLimits{});
        ASSERT_EQ(named.size(), 1);
        EXPECT_TRUE(named.front().startsWith("Cutter row 1 of")) << named.front().toStdString();
        QList<Tool*> tools = path.getTools();
        delete tools.takeFirst();
        path.setTools(tools);
        EXPECT_EQ(generationGateFindings(path, true, MachineLimits{}), QStringList{});
    }
    Pocket2DPath laser;
    laser.setType(PathType::LaserVector);
    laser.appendTool(new Tool());
    EXPECT_EQ(generationGateFindings(laser, true, MachineLimits{}), QStringList{});
}

} // namespace

namespace {

// A depth measured from a model stops at the stock's bottom face, with a
// warning; a measure within the stock is kept as it is.
TEST(NothingBelowStock, AMeasuredDepthStopsAtTheStockBottom)
{
    struct Case
    {
        double measured;
        double expected;
        const char* note; // part of the warning; empty: none
    };
    const Case cases[] = {
        {9.0, 9.0, ""},
        {10.0, 10.0, ""},
        {10.0005, 10.0005, ""}, // the bottom face itself, within a micron
        {11.5, 10.0, "1.500 mm below the stock's bottom face"},
        {25.0, 10.0, "End Depth 10.000 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measured);
        QString note = "stale";
        EXPECT_EQ(MeasuredDepthLimit::withinStock(c.measured, 10.0, &note), c.expected);
        if (*c.note == '\0') {
            EXPECT_TRUE(note.isEmpty()) << note.toStdString();
        } else {
            EXPECT_TRUE(note.contains(c.note)) << note.toStdString();
        }
    }
}

// The 3D contour of a model that reaches 1.5 mm below its stock follows it
// only to the stock bottom and says so; the End Depth Offset the user typed
// still takes it deeper, as a through-cut.
TEST_F(MachiningPageTest, NothingBelowStockFromAContourOfATallerModel)
{
    const glm::AABB stock = facade->getStockAABBInCoord();
    ASSERT_FALSE(stock.isEmpty());
    const double bottom = -static_cast<double>(stock.min.z);
    // The model's outline as the contour is made on it: at the model's foot.
    const auto footOutline = [&](float z) {
        auto* geometry = new Geometry();
        geometry->drawMode = Geometry::kLines;
        const std::vector<glm::vec3> corners = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            geometry->position.data.push_back(corners[i]);
            geometry->position.data.push_back(corners[(i + 1) % corners.size()]);
        }
        auto* mesh =
            new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
        mesh->kind = MeshType::Vector2D;
        scene()->addToCoordinate(mesh);
        mesh->updateBoundingBox();
        return mesh;
    };
    Mesh* tall = footOutline(stock.min.z - 1.5f);
    Mesh* inside = footOutline(stock.min.z + 2.0f);
    struct Case
    {
        Mesh* model;
        double offset;
        double handed;
        bool warned;
    };
    for (const Case& c : {Case{tall, 0.0, bottom, true}, Case{tall, 2.0, bottom + 2.0, true},
                          Case{inside, 0.0, bottom - 2.0, false}}) {
        SCOPED_TRACE(c.handed);
        boxes->boxes.clear();
        Contour3DPath path;
        path.setSafePosition(bridgetest::shippedHeights());
        path.setType(PathType::Contour3D);
        path.appendTool(bridgetest::cutter());
        path.setDepth(Depth(0.0, 1.0));
        path.setEndOffset(c.offset);
        path.setSelectedMeshesUuid({c.model->uuid});
        path.setContourMeshList({c.model->uuid});
        EXPECT_EQ(page->sltApplyPath(&path), 0);
        EXPECT_NEAR(work->paths->handed.endDepth, c.handed, 1e-4);
        EXPECT_NEAR(path.getDepth()->getEndDepth(), c.handed - c.offset, 1e-4);
        if (c.warned) {
            ASSERT_EQ(shownTexts().size(), 1);
            EXPECT_TRUE(shownTexts().front().contains("1.500 mm below the stock's bottom face"))
                << shownTexts().front().toStdString();
        } else {
            EXPECT_TRUE(shownTexts().isEmpty());
        }
    }
}

} // namespace

namespace {

// How far the models reach out of their stock, side by side.
TEST(ModelFitsStock, TheTextSaysWhereAndHowFar)
{
    const glm::AABB stock(glm::vec3(0, 0, -10), glm::vec3(100, 80, 0));
    struct Case
    {
        glm::AABB models;
        QStringList parts; // empty: it fits
    };
    const Case cases[] = {
        {glm::AABB(glm::vec3(10, 10, -9), glm::vec3(90, 70, 0)), {}},
        {glm::AABB(glm::vec3(0, 0, -10.005f), glm::vec3(100, 80, 0.005f)), {}},
        {glm::AABB(glm::vec3(10, 10, -11.5f), glm::vec3(90, 70, -1)),
         {"1.500 mm below the stock's bottom face"}},
        {glm::AABB(glm::vec3(-2, 10, -5), glm::vec3(90, 70, 3)),
         {"3.000 mm above its top face", "2.000 mm beyond its sides"}},
        {glm::AABB(), {}},
    };
    for (const Case& c : cases) {
        const QString text = ModelStockFit::outsideText(c.models, stock);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text.isEmpty(), c.parts.isEmpty());
        for (const QString& part : c.parts)
            EXPECT_TRUE(text.contains(part));
    }
    EXPECT_TRUE(ModelStockFit::outsideText(stock, glm::AABB()).isEmpty());
}

// The question names what the job works on: the model, or the drawing (a
// DXF, SVG or picture worked on alone), in its first sentence and in what
// it asks to go on to, before a toolpath or a recommendation.
TEST(ModelFitsStock, TheQuestionNamesAModelOrADrawing)
{
    using ModelStockFit::Input;
    using ModelStockFit::NextStep;
    const glm::AABB stock(glm::vec3(0, 0, -10), glm::vec3(100, 80, 0));
    const glm::AABB past(glm::vec3(10, 10, 0), glm::vec3(115, 70, 0));
    struct Case
    {
        Input input;
        NextStep next;
        const char* named;
        const char* notNamed;
        const char* asked;
    };
    const Case cases[] = {
        {Input::Model, NextStep::Toolpath, "model", "drawing",
         "Generate the toolpath with the model as it lies?"},
        {Input::Model, NextStep::Recommendation, "model", "drawing",
         "Recommend the cutters and go on with the model as it lies?"},
        {Input::Drawing, NextStep::Toolpath, "drawing", "model",
         "Generate the toolpath with the drawing as it lies?"},
        {Input::Drawing, NextStep::Recommendation, "drawing", "model",
         "Recommend the cutters and go on with the drawing as it lies?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const QString outside = ModelStockFit::outsideText(past, stock, c.input);
        EXPECT_TRUE(outside.startsWith(QStringLiteral("The %1 does not fit its stock: it reaches "
                                                      "15.000 mm beyond its sides.")
                                           .arg(QLatin1String(c.named))))
            << outside.toStdString();
        for (const bool proposed : {false, true}) {
            ModalScript script;
            script.answer(QMessageBox::No);
            ModelStockFit::Proposal proposal;
            if (proposed)
                proposal = {QStringLiteral("a stock of 120 x 80 x 10 mm"),
                            [] { return QString(); }};
            EXPECT_FALSE(ModelStockFit::askGoOn(nullptr, outside, c.next, proposal, c.input));
            ASSERT_EQ(script.boxes.size(), 1u);
            const QString asked = script.boxes.front().text;
            EXPECT_TRUE(asked.endsWith(QLatin1String(c.asked))) << asked.toStdString();
            EXPECT_FALSE(asked.contains(QLatin1String(c.notNamed))) << asked.toStdString();
        }
    }
}

// A model reaching below its stock is named before any toolpath, with the
// set-up panel's fit: no (or a closed box) makes nothing, yes generates it
// as it lies; a model inside its stock asks nothing.
TEST_F(MachiningPageTest, ModelFitsStockIsAskedBeforeAnyToolpath)
{
    const glm::AABB stock = facade->getStockAABBInCoord();
    ASSERT_FALSE(stock.isEmpty());
    Mesh* low = machiningpage::stepFaces(scene(), {3}, {stock.min.z - 1.5f}, {stock.max.z});
    Mesh* inside = machiningpage::stepFaces(scene(), {3}, {stock.min.z + 1.0f}, {stock.max.z});
    struct Case
    {
        Mesh* model;
        int answer; // -1: none asked
        bool generated;
    };
    for (const Case& c : {Case{low, 0, false}, Case{low, QMessageBox::No, false},
                          Case{low, QMessageBox::Yes, true}, Case{inside, -1, true}}) {
        SCOPED_TRACE(c.answer);
        boxes->boxes.clear();
        if (c.answer >= 0)
            boxes->answer(c.answer);
        work->paths->runs = 0;
        Drill3DPath drill;
        drill.setSafePosition(bridgetest::shippedHeights());
        drill.setType(PathType::Drill3D);
        drill.appendTool(bridgetest::cutter(3.0, 1.0, 5));
        drill.setSelectedMeshesUuid({c.model->uuid});
        page->sltApplyPath(&drill);
        EXPECT_EQ(work->paths->runs, c.generated ? 1 : 0);
        if (c.answer < 0) {
            EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('\n').toStdString();
            continue;
        }
        ASSERT_FALSE(shownTexts().isEmpty());
        const QString asked = shownTexts().front();
        EXPECT_TRUE(asked.contains("1.500 mm below the stock's bottom face"))
            << asked.toStdString();
        EXPECT_TRUE(asked.contains("set-up panel")) << asked.toStdString();
        if (!c.generated) {
            EXPECT_EQ(drill.getPathState(), PathState::Failed);
        }
    }
}

} // namespace

namespace {

// The depths a 3D drill, thread or chamfer measures from the chosen faces
// of a hole 1.5 mm deeper than its stock stop at the stock's bottom face,
// with a warning; what the user typed (the drill's depth offset, the
// chamfer's own depth) still goes below it. A hole within the stock keeps
// its measures and warns nothing.
TEST_F(MachiningPageTest, NothingBelowStockFromTheFacesOfADeeperHole)
{
    const glm::AABB stock = facade->getStockAABBInCoord();
    ASSERT_FALSE(stock.isEmpty());
    const double bottom = -static_cast<double>(stock.min.z);
    const double top = -static_cast<double>(stock.max.z);
    Mesh* deep = machiningpage::stepFaces(scene(), {3}, {stock.min.z - 1.5f}, {stock.max.z});
    Mesh* within = machiningpage::stepFaces(scene(), {3}, {stock.min.z + 1.0f}, {stock.max.z});
    const auto drill = [](double offset) {
        return [offset]() -> std::unique_ptr<Paths> {
            auto path = std::make_unique<Drill3DPath>();
            path->setType(PathType::Drill3D);
            path->appendTool(bridgetest::cutter(3.0, 1.0, 5));
            path->offset = offset;
            path->setSafePosition(bridgetest::shippedHeights());
            return path;
        };
    };
    const auto thread = []() -> std::unique_ptr<Paths> {
        auto path = std::make_unique<Thread3DPath>();
        path->setType(PathType::Thread3D);
        path->setSafePosition(bridgetest::shippedHeights());
        return path;
    };
    const auto chamfer = []() -> std::unique_ptr<Paths> {
        auto path = std::make_unique<Chamfer3DPath>();
        path->setType(PathType::Chamfer3D);
        path->setChooseType(1);
        path->alreadyChamfer = false;
        path->setDepth(Depth(0.0, 1.0)); // the chamfer's own depth, typed
        path->setSafePosition(bridgetest::shippedHeights());
        return path;
    };
    struct Case
    {
        const char* kind;
        std::function<std::unique_ptr<Paths>()> make;
        Mesh* model;
        double start; // NaN: not measured
        double end;
        bool warned;
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"drill", drill(0.0), deep, none, bottom, true},
        {"drill with a typed offset", drill(2.0), deep, none, bottom, true},
        {"thread", thread, deep, top, bottom, true},
        {"chamfer", chamfer, deep, bottom, 1.0, true},
        {"drill within the stock", drill(0.0), within, none, bottom - 1.0, false},
        {"thread within the stock", thread, within, top, bottom - 1.0, false},
        {"chamfer within the stock", chamfer, within, bottom - 1.0, 1.0, false},
    };
    const QString note = "reaches 1.500 mm below the stock's bottom face. The toolpath stops";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        boxes->boxes.clear();
        if (c.model == deep)
            boxes->answer(QMessageBox::Yes); // generate it as it lies
        work->paths->runs = 0;
        const std::unique_ptr<Paths> path = c.make();
        path->setSelectedMeshesUuid({c.model->uuid});
        page->sltApplyPath(path.get());
        if (!std::isnan(c.start)) {
            EXPECT_NEAR(path->getDepth()->getStartDepth(), c.start, 1e-4);
        }
        EXPECT_NEAR(path->getDepth()->getEndDepth(), c.end, 1e-4);
        const QStringList texts = shownTexts();
        const bool warned = std::any_of(texts.begin(), texts.end(),
                                        [&](const QString& text) { return text.contains(note); });
        EXPECT_EQ(warned, c.warned) << texts.join('\n').toStdString();
        if (path->getType() == PathType::Drill3D) {
            // The generator drills each hole to its own bottom, at most to
            // the stock's, and adds the typed offset below that.
            ASSERT_EQ(work->paths->runs, 1);
            EXPECT_NEAR(work->paths->handed.measuredDepthLimit, bottom, 1e-4);
            EXPECT_NEAR(work->paths->handed.positionOffset,
                        static_cast<Drill3DPath*>(path.get())->offset, 1e-6);
        }
    }
}

} // namespace
