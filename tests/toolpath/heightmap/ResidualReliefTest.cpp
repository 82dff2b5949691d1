// Rest machining through the relief generator: the preceding operations'
// stock, simulated by the scripted simulator, hangs hidden under the work
// frame while the engine runs and is gone afterwards; the offset road cuts
// only where that stock remains, the PathVertex road of a finishing record
// everywhere; a simulation that fails, never ends or leaves nothing ends the
// run with the error, no preview and no residual mesh.
#include "tests/toolpath/heightmap/ReliefRunScene.h"

#include "tests/support/FakeResidualStock.h"

#include "model/Paths.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace {

using brenwick::test::ResidualRecord;
using brenwick::test::ResidualScript;
using relieftest::ReliefRunScene;

constexpr const char* kResidualName = "MillingTridexelResidualMaterial";

class ResidualRelief : public ::testing::Test, public ReliefRunScene
{
protected:
    ResidualRelief()
    {
        relief.residualWaitLimit = std::chrono::milliseconds(50);
        model = block(0, 0);
        relief.setSelectedMeshes({model});
    }

    Mesh* residualInScene()
    {
        Mesh* found = nullptr;
        scene.getCoordinateById(coordinateId)->traverse([&](Mesh* m) {
            if (m->name == kResidualName)
                found = m;
        });
        return found;
    }

    ContourParam restRecord()
    {
        ContourParam p = flatRecord(1);
        p.restMachining = true;
        p.prePaths = {&preceding};
        return p;
    }

    // The highest cutting vertex of the run's previews away from the block
    // (x below -3.5, where a 2 mm cutter no longer rests on it).
    float highestCutAwayFromBlock(const ReliefGenerator::PreviewMap& map)
    {
        float highest = -1e9f;
        for (const std::string& id : uuidsOf(map)) {
            const Geometry* g = scene.getMeshById(id)->geometry;
            const auto& points = g->position.data;
            const auto& colours = g->color.data;
            for (std::size_t k = 0; k < points.size(); ++k)
                if (colours[k] == glm::vec3(0, 0, 1) && points[k].x < -3.5f)
                    highest = std::max(highest, points[k].z);
        }
        return highest;
    }

    Mesh* model = nullptr;
    Paths preceding;
};

TEST_F(ResidualRelief, StockHangsHiddenDuringTheRunAndLimitsTheOffsetRoad)
{
    auto record = std::make_shared<ResidualRecord>();
    ResidualScript script;
    // Stock remains only over x >= 0.5, above the block.
    script.surface = brenwick::test::boxSurface({0.5f, -8, -4}, {8, 8, 0});
    ScopedHeightMapServices scope{brenwick::test::scriptedResidualServices(script, record)};

    int seenHidden = 0;
    auto watch = Sigs::get()->sigProgress.connect([&](int) {
        if (Mesh* m = residualInScene())
            seenHidden += m->visibility() ? 0 : 1;
    });
    ContourParam p = restRecord();
    int result = -1;
    const auto map = relief.generateToScene(p, result, false);
    watch.disconnect();

    EXPECT_GT(seenHidden, 0);
    EXPECT_EQ(residualInScene(), nullptr);
    EXPECT_EQ(record->jobTextAsked, (std::vector<std::string>{"1"}));
    EXPECT_EQ(record->alive, 0);
    ASSERT_FALSE(map.empty());
    // No stock remains over x < 0.5: only the last layer (the model's
    // lowest level) reaches there, while without rest machining every
    // layer from -1 down does.
    EXPECT_LE(highestCutAwayFromBlock(map), -2.99f);
    relief.setMapGcodeMeshesUuid(map);
    ContourParam plain = p;
    plain.restMachining = false;
    const auto ordinary = relief.generateToScene(plain, result, false);
    EXPECT_GE(highestCutAwayFromBlock(ordinary), -1.01f);

    // The finishing record's PathVertex road has no rest entry, but the
    // stock is still simulated and the residual mesh comes and goes.
    relief.setMapGcodeMeshesUuid(ordinary);
    p.finishing = true;
    const auto whole = relief.generateToScene(p, result, false);
    EXPECT_FALSE(whole.empty());
    EXPECT_EQ(residualInScene(), nullptr);
    EXPECT_EQ(record->made, 2);
}

TEST_F(ResidualRelief, UnlearntStockEndsTheRunWithTheError)
{
    struct Case
    {
        const char* name;
        ResidualScript::End load;
        ResidualScript::End play;
        bool surface;
    };
    const Case cases[] = {
        {"load fails", ResidualScript::End::Fails, ResidualScript::End::Done, true},
        {"play fails", ResidualScript::End::Done, ResidualScript::End::Fails, true},
        {"empty surface", ResidualScript::End::Done, ResidualScript::End::Done, false},
        {"never ends", ResidualScript::End::Done, ResidualScript::End::Never, true},
    };
    for (const Case& c : cases) {
        auto record = std::make_shared<ResidualRecord>();
        ResidualScript script;
        script.load = c.load;
        script.play = c.play;
        script.hasSurface = c.surface;
        script.surface = brenwick::test::boxSurface({-8, -8, -4}, {8, 8, 0});
        ScopedHeightMapServices scope{brenwick::test::scriptedResidualServices(script, record)};
        progress.visible.clear();
        ContourParam p = restRecord();
        int result = -1;
        EXPECT_THROW(relief.generateToScene(p, result, false), std::runtime_error) << c.name;
        EXPECT_EQ(residualInScene(), nullptr) << c.name;
        EXPECT_TRUE(relief.getMapGcodeMeshesUuid().empty()) << c.name;
        EXPECT_EQ(scene.getCoordinateById(coordinateId)->children.size(), 1u)
            << c.name << ": only the block";
        ASSERT_FALSE(progress.visible.empty());
        EXPECT_FALSE(progress.visible.back()) << c.name << ": the progress closes";
        EXPECT_LE(record->paused, relief.residualWaitLimit) << c.name;
    }
}

} // namespace
