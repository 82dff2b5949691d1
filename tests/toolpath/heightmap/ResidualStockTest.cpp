// Rest machining's remaining stock: the scripted simulation's surface
// becomes a hidden mesh under the active coordinate system, placed by the
// simulation's matrix; every way it cannot be learnt ends in the same
// error, with nothing added to the scene and no simulator left running.
#include "toolpath/heightmap/relief/ResidualStock.h"

#include "tests/support/EngineScene.h"
#include "tests/support/FakeResidualStock.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using brenwick::test::ResidualRecord;
using brenwick::test::ResidualScript;

// Limit handed to each simulate call. The scripted ends that never come are waited for only up to
// this long, so it also bounds the recorded pause in the failure cases.
constexpr std::chrono::milliseconds kShortLimit{50};

// Counts the direct children of one coordinate system. The lookup result is dereferenced
// unchecked, so the id must exist in the scene.
std::size_t childCount(Scene& scene, const std::string& id)
{
    return scene.getCoordinateById(id)->children.size();
}

// Follows one successful simulation from the scripted surface to the mesh in the scene. The record
// keeps what the simulator was given, so the test can check both the input and the result.
TEST(ResidualReliefStock, SurfaceBecomesAHiddenPlacedMeshUnderTheWorkFrame)
{
    brenwick::test::EngineScene work;
    auto record = std::make_shared<ResidualRecord>();
    ResidualScript script;
    script.surface = brenwick::test::boxSurface({0, 0, 0}, {10, 10, 5});
    // Placed 2 mm along x and turned a quarter about z.
    script.placementFrom.placement = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1};
    // The scope has to outlive the simulate call below. The text given here must reach the
    // simulator unchanged, which loadedText confirms.
    ScopedHeightMapServices scope{
        brenwick::test::scriptedResidualServices(script, record, "G1 X5\n")};

    Mesh* mesh = ResidualStock::simulate(&work.scene, {}, kShortLimit);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, "MillingTridexelResidualMaterial");
    EXPECT_FALSE(mesh->visibility());
    // The parent must be the coordinate system itself. The cast only brings both sides to the same
    // pointer type for the comparison.
    EXPECT_EQ(mesh->parent, static_cast<Mesh*>(work.scene.getCoordinateById(work.coordinateId)));
    EXPECT_EQ(record->loadedText, (std::vector<std::string>{"G1 X5\n"}));
    EXPECT_EQ(record->cellSizes, (std::vector<double>{0.6}));
    EXPECT_EQ(record->plays, 1);
    EXPECT_EQ(record->alive, 0) << "the simulation ends with the call";

    const std::vector<glm::vec3>& positions = mesh->geometry->position.data;
    // Eight positions mean the box corners are shared, not repeated for each triangle. The check
    // is an ASSERT because index 1 is read next.
    ASSERT_EQ(positions.size(), 8u);
    // (10, 0, 0) turned to (0, 10, 0), then moved by 2 along x.
    EXPECT_EQ(positions[1], glm::vec3(2, 10, 0));
    // The caller holds the mesh until it hands it back here. The count of 0 afterwards also shows
    // that simulate left no other child under the work frame.
    ResidualStock::remove(&work.scene, mesh);
    EXPECT_EQ(childCount(work.scene, work.coordinateId), 0u);
}

// Each row spoils one stage (load, play or surface) and leaves the others good, so the reported
// cause can come only from that stage.
TEST(ResidualReliefStock, EveryFailureEndsInTheErrorWithNothingAdded)
{
    struct Case
    {
        const char* name;
        ResidualScript::End load;
        ResidualScript::End play;
        bool surface;
        const char* cause;
    };
    // A load and a play that never end share one cause, because both waits run into the same
    // limit.
    const Case cases[] = {
        {"load fails", ResidualScript::End::Fails, ResidualScript::End::Done, true,
         "The program could not be read."},
        {"play fails", ResidualScript::End::Done, ResidualScript::End::Fails, true,
         "The stock could not be cut."},
        {"no surface", ResidualScript::End::Done, ResidualScript::End::Done, false,
         "left no stock surface"},
        {"load never ends", ResidualScript::End::Never, ResidualScript::End::Done, true,
         "did not finish"},
        {"play never ends", ResidualScript::End::Done, ResidualScript::End::Never, true,
         "did not finish"},
    };
    for (const Case& c : cases) {
        // Scene and record are new for each case, so a leftover child or a live simulator is
        // charged to the case that made it.
        brenwick::test::EngineScene work;
        auto record = std::make_shared<ResidualRecord>();
        ResidualScript script;
        script.load = c.load;
        script.play = c.play;
        script.hasSurface = c.surface;
        script.surface = brenwick::test::boxSurface({0, 0, 0}, {1, 1, 1});
        ScopedHeightMapServices scope{brenwick::test::scriptedResidualServices(script, record)};
        // The message is needed as well as the type, hence a try block in place of EXPECT_THROW.
        // Returning normally is reported by ADD_FAILURE.
        try {
            ResidualStock::simulate(&work.scene, {}, kShortLimit);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::runtime_error& e) {
            const std::string text = e.what();
            // Searching backward from position 0 can match only at the start, so a result of 0
            // means the message begins with this prefix.
            EXPECT_EQ(text.rfind("Rest machining needs the stock left by the preceding "
                                 "operations: ",
                                 0),
                      0u)
                << text;
            EXPECT_NE(text.find(c.cause), std::string::npos) << c.name << ": " << text;
        }
        EXPECT_EQ(childCount(work.scene, work.coordinateId), 0u) << c.name;
        EXPECT_EQ(record->alive, 0) << c.name;
        // The waits end by the limit on the services' clock, not by hanging.
        EXPECT_LE(record->paused, kShortLimit) << c.name;
    }
}

TEST(ResidualReliefStock, WithoutWorkFrameOrSimulatorNothingRuns)
{
    auto record = std::make_shared<ResidualRecord>();
    // The table is kept in a variable because the second half reuses it with the simulator taken
    // out.
    HeightMapServices table = brenwick::test::scriptedResidualServices({}, record);
    {
        ScopedHeightMapServices scope{table};
        Scene noFrame;
        EXPECT_THROW(ResidualStock::simulate(&noFrame, {}, kShortLimit), std::runtime_error);
        EXPECT_THROW(ResidualStock::simulate(nullptr, {}, kShortLimit), std::runtime_error);
    }
    // Both calls threw before a simulator was made, so the scene is checked first.
    EXPECT_EQ(record->made, 0);
    brenwick::test::EngineScene work;
    // Here the scene has its work frame and only the simulator entry is empty, so the error must
    // come from that entry.
    table.residualSimulator = nullptr;
    ScopedHeightMapServices unbound{table};
    EXPECT_THROW(ResidualStock::simulate(&work.scene, {}, kShortLimit), std::runtime_error);
    EXPECT_EQ(childCount(work.scene, work.coordinateId), 0u);
}

} // namespace
