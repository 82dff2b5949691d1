#pragma once
// The road the recommendation's front end and strategies are tested on: the
// open project's facts, a cutter library arranged in code, the headless
// workspace's scene (also the main scene the STEP face queries read) and
// the built rule sets. All undone on exit.
//
// Links: recommend, workspace, import.

#include "tests/recommend/strategies/StrategyLibrary.h"
#include "tests/workspace/FeatureScene.h"

#include "recommend/Feature3DRecommendParams.h"
#include "recommend/Graph2DRecommendParams.h"
#include "recommend/strategies/ToolFilter.h"
#include "workspace/RecommendContextBinding.h"

#include "cad/step/StepFaceSelection.h"
#include "project/ProjectManager.h"
#include "scene/SceneView.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace frontendroad {

using featurescene::FeatureScene;
using featurescene::rectangleRing;
using strategytest::ArrangedLibrary;
using strategytest::cutter;
using strategytest::cuttingData;
using strategytest::group;

// Four corners of a display quad and the STEP face id its vertices carry.
using StepQuad = std::pair<float, std::array<glm::vec3, 4>>;

// The open project's facts for one test, restored on exit.
class FrontEndProject
{
public:
    FrontEndProject() : saved(ProjectManager::getInstance().getProjectInfo())
    {
        info().lstClamDiameter = {};
        info().vecClamDiameter = {1, 3};
        info().stStockInfo.StockShape = StockShapeType::Square;
        info().stStockInfo.length = 200.0;
        info().stStockInfo.width = 120.0;
        info().stStockInfo.height = 20.0;
        info().stStockInfo.diameter = 50.0;
        info().stStockInfo.material.metalDuty = 0;
        info().stStockInfo.materialobj.materialId = QStringLiteral("alu");
        info().stStockInfo.materialobj.materialSubcategoryName = QStringLiteral("MDF");
        info().stModelInfo = ModelInfo();
        ToolFilter::invalidateInitialToolsCache();
    }
    ~FrontEndProject()
    {
        info() = saved;
        ToolFilter::invalidateInitialToolsCache();
    }
    FrontEndProject(const FrontEndProject&) = delete;
    FrontEndProject& operator=(const FrontEndProject&) = delete;

    static ProjectInfo& info() { return ProjectManager::getInstance().getProjectInfo(); }

private:
    ProjectInfo saved;
};

// The road through the entries: a project, a cutter library, the headless
// workspace's scene and the built rule sets.
class RecommendFrontEndRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RecommendContextBinding::bind([this] { return &work.scene(); });
        library.official({group("g", "Flat", "",
                                {cutter("f6", 1, 6, 6, {alu}), cutter("f3", 1, 3.175, 3.175, {alu}),
                                 cutter("b3", 0, 3, 3.175, {alu})})});
        plate = work.outline(rectangleRing(100.0f, 50.0f, 0.0f, glm::vec3(50, 25, 0)));
    }
    void TearDown() override
    {
        SceneView::install(nullptr);
        RecommendContextBinding::unbind();
    }

    // The workspace's scene as the main scene of the STEP face queries.
    void showSceneToFaceQueries()
    {
        view.mainScene = &work.scene();
        SceneView::install(&view);
    }

    // A STEP model under the active work frame: face records (model
    // coordinates) and display quads whose vertices carry their face id.
    Mesh* stepModel(std::vector<StepFaceRecord> records, const std::vector<StepQuad>& quads)
    {
        auto* mesh = new Mesh("part.step", nullptr, MeshType::StepModel);
        mesh->stepFaceCount = static_cast<int32_t>(records.size());
        mesh->stepFaceCache->stepFaceNeighbours.assign(records.size(), {});
        mesh->stepFaceCache->stepFaceRecords = std::move(records);
        auto* g = new Geometry();
        g->face_id.enabled = true;
        for (const StepQuad& quad : quads) {
            const auto base = static_cast<uint32_t>(g->position.data.size());
            for (const glm::vec3& c : quad.second) {
                g->position.data.push_back(c);
                g->face_id.data.push_back(quad.first);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                g->indices.data.push_back(base + i);
        }
        mesh->geometry = g;
        work.active()->add(mesh);
        mesh->updateBoundingBox();
        return mesh;
    }

    Graph2DRecommendParams pocketRequest() const
    {
        Graph2DRecommendParams request;
        request.toolpathName = "Pocket 1";
        request.isPocket = true;
        request.machiningEndDepth = 3.0;
        request.objectIds = {plate->uuid};
        return request;
    }

    Feature3DRecommendParams featureRequest(const QString& operation, double depth) const
    {
        Feature3DRecommendParams request;
        request.toolpathName = "Feature";
        request.stage = "roughing";
        request.operation = operation;
        request.machiningDepth = depth;
        request.objectIds = {plate->uuid};
        return request;
    }

    // The workspace starts the project afresh: it comes first.
    FeatureScene work;
    const ToolProperties alu = cuttingData("p-alu", "alu", 1000);
    FrontEndProject project;
    ArrangedLibrary library;
    Mesh* plate = nullptr;
    SceneView view;
};

// The 2D and 3D cards' strategies on the same road.
class FeatureStrategies : public RecommendFrontEndRoad
{
};

} // namespace frontendroad
