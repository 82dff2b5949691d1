// The workspace's binding of the height-map generators' services: a bound
// table hands out simulators that run the tri-dexel simulation to its end
// and give its surface as plain records, in the job's frame whatever its
// origin; unbinding leaves nothing behind.
#include "workspace/HeightMapServiceBinding.h"
#include "library/CutterLibraryStore.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/support/WaitFor.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Keeps the services table bound for as long as a block runs. The destructor unbinds on each way
// out, also on the early return of a failed ASSERT, so one test's binding does not reach the next.
// Tests that look at the unbound answers put the scope in an inner block and ask again after its
// end.
struct BindingScope
{
    BindingScope() { HeightMapServiceBinding::bind(); }
    ~BindingScope() { HeightMapServiceBinding::unbind(); }
};

TEST(HeightMapServiceBinding, BoundSimulatorCutsTheProgramAndHandsOverTheStock)
{
    BindingScope scope;
    std::unique_ptr<ResidualStockSimulator> sim = HeightMapServices::get().makeResidualSimulator();
    ASSERT_NE(sim, nullptr);
    // The first line opens with a semicolon and is header, not motion. The two G1 lines are the
    // moves, hence the count of 2 below; the second runs along X from 1 to 11 at Z-1.
    sim->load(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG1 X1 Y6 Z-1\nG1 X11\n", 0.5);
    // Failure ends the wait as well, so that a refused program reaches the assertion below, which
    // prints its text, instead of keeping the poll waiting.
    ASSERT_TRUE(testwait::pollUntil("the program loaded", [&] {
        const ResidualStockStatus s = sim->status();
        return s.loaded || s.failed;
    }));
    ResidualStockStatus s = sim->status();
    ASSERT_TRUE(s.loaded) << s.text;
    EXPECT_EQ(s.moveCount, 2u);
    sim->play();
    // Not playing is too little by itself, since it would also hold for a run that stopped part
    // way; the move count has to be reached too.
    ASSERT_TRUE(testwait::pollUntil("every move cut", [&] {
        const ResidualStockStatus st = sim->status();
        return st.failed || (!st.playing && st.currentMove >= st.moveCount);
    }));
    s = sim->status();
    ASSERT_FALSE(s.failed) << s.text;

    ResidualStockSurface surface;
    ASSERT_TRUE(sim->consumeSurface(surface));
    ASSERT_FALSE(surface.positions.empty());
    EXPECT_EQ(surface.normals.size(), surface.positions.size());
    EXPECT_EQ(surface.indices.size() % 3, 0u);
    // Three indices make a triangle, and each must name an existing vertex: with n positions the
    // largest valid index is n - 1.
    for (std::uint32_t index : surface.indices)
        ASSERT_LT(index, surface.positions.size());
    for (const glm::vec3& n : surface.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    // The placement's last row is that of an affine map.
    EXPECT_EQ(s.placement[3], 0.0f);
    // The sixteen values run column by column, as glm::make_mat4 reads them below, so 3 and 15 are
    // the first and last entries of the bottom row.
    EXPECT_EQ(s.placement[15], 1.0f);
}

TEST(HeightMapServiceBinding, CuttersComeFromTheLibraryWithTheStockMaterialsCuttingData)
{
    CutterLibraryStore::instance(); // its first use has loaded the library
    // The library is shared by the whole process. Its list is copied after the load, so that the
    // last line of the test puts back the loaded tools.
    const QList<Tools> saved = CutterLibraryStore::tool_list.getTool_list();
    Tool cutter;
    cutter.setId("{cutter}");
    ToolProperties aluminium;
    aluminium.propertiesId = "p-al";
    // This id links the cutting data to the stock: the project's stock material is set to "al"
    // too, which selects this record.
    aluminium.materialId = "al";
    aluminium.feedRate = 777;
    cutter.setToolProperties({aluminium});
    Tools group;
    group.setTools({cutter});
    CutterLibraryStore::tool_list.setTool_list({group});
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.stStockInfo.materialobj.materialId = "al";
    {
        BindingScope scope;
        Tool found;
        ASSERT_TRUE(HeightMapServices::get().findCutter("{cutter}", found));
        // The test sets 777 only in the property record, not on the cutter, so finding it here
        // shows that the lookup has applied the stock material's data.
        EXPECT_EQ(found.getFeedrate(), 777);
        Tool own = cutter;
        HeightMapServices::get().applyMaterialCuttingData(own);
        EXPECT_EQ(own.getMaterialPropertyId(), "p-al");
    }
    Tool unbound;
    // The library still holds the cutter at this point; the lookup fails because the table is
    // unbound.
    EXPECT_FALSE(HeightMapServices::get().findCutter("{cutter}", unbound));
    project.stStockInfo.materialobj.materialId.clear();
    CutterLibraryStore::tool_list.setTool_list(saved);
}

// Runs the program to its end and returns the stock surface placed as the
// generators place it.
std::vector<glm::vec3> simulatedStock(const std::string& program)
{
    std::unique_ptr<ResidualStockSimulator> sim = HeightMapServices::get().makeResidualSimulator();
    // GoogleTest's ASSERT macros return without a value and cannot be used in a function that
    // returns one. So this expects, and the null case is left by hand.
    EXPECT_NE(sim, nullptr);
    if (!sim)
        return {};
    sim->load(program, 0.5);
    EXPECT_TRUE(testwait::pollUntil("the program loaded", [&] {
        const ResidualStockStatus s = sim->status();
        return s.loaded || s.failed;
    }));
    sim->play();
    EXPECT_TRUE(testwait::pollUntil("every move cut", [&] {
        const ResidualStockStatus st = sim->status();
        return st.failed || (!st.playing && st.currentMove >= st.moveCount);
    }));
    const ResidualStockStatus s = sim->status();
    EXPECT_FALSE(s.failed) << s.text;
    ResidualStockSurface surface;
    EXPECT_TRUE(sim->consumeSurface(surface));
    // Positions are in the surface's own frame. The fourth component 1 lets the placement's
    // translation act on them as well as its rotation.
    const glm::mat4 placement = glm::make_mat4(s.placement.data());
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : surface.positions)
        out.emplace_back(placement * glm::vec4(p, 1.0f));
    return out;
}

TEST(HeightMapServiceBinding, TheStockLiesAroundTheJobsOriginAsItsHeaderSays)
{
    BindingScope scope;
    struct Case
    {
        const char* origin; // the header's origin line, or none
        glm::vec3 min, max; // of the stock in the job's frame
    };
    // The origin is measured from the stock's centre. A 12 x 12 x 6 block spans -6..6, -6..6,
    // -3..3 around it; taking away (-6, -6, 3) gives 0..12, 0..12, -6..0, and taking away (0, 0,
    // 3) gives -6..6, -6..6, -6..0. Without an origin line the result equals the first of these.
    const Case cases[] = {
        {"", {0, 0, -6}, {12, 12, 0}},
        {";@KSW|ORIGIN|id=0|type_name=topFrontLeft|x=-6|y=-6|z=3\n", {0, 0, -6}, {12, 12, 0}},
        {";@KSW|ORIGIN|id=2|type_name=topCenter|x=0|y=0|z=3\n", {-6, -6, -6}, {6, 6, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.origin);
        // A 2 mm cutter plunges 1 mm deep at the stock's middle.
        const glm::vec3 middle = (c.min + c.max) * 0.5f;
        // The middle is (6, 6, -3) in the first two cases and (0, 0, -3) in the third. X and Y are
        // whole numbers, so the int casts lose nothing.
        const std::string program =
            std::string(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\n") + c.origin +
            ";@KSW|TOOL|number=1|type=Flat End|diameter=2\nT1 M6\nG0 X" +
            std::to_string(int(middle.x)) + " Y" + std::to_string(int(middle.y)) +
            " Z5\nG1 Z-1\nG0 Z5\n";
        const std::vector<glm::vec3> stock = simulatedStock(program);
        ASSERT_FALSE(stock.empty());
        // The bounds start inverted, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        float hole = 1e9f; // the stock's top at the plunge
        for (const glm::vec3& p : stock) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            // Within 0.5 of the axis a vertex lies well inside the cutter's radius of 1, away from
            // the wall. The height limit leaves out the underside at -6, which would otherwise win
            // the minimum.
            if (std::hypot(p.x - middle.x, p.y - middle.y) < 0.5f && p.z > -5.0f)
                hole = std::min(hole, p.z);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 0.05f) << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 0.05f) << axis;
        }
        // If no vertex lay in the plunge, the start value 1e9 would remain and fail here.
        EXPECT_NEAR(hole, -1.0f, 0.3f);
    }
}

TEST(HeightMapServiceBinding, UnreadableProgramReportsFailure)
{
    BindingScope scope;
    auto sim = HeightMapServices::get().makeResidualSimulator();
    ASSERT_NE(sim, nullptr);
    sim->load("G1 X1\nG33 Z-5 K1\n", 0.5); // a spindle-synchronised move is not followed
    ASSERT_TRUE(testwait::pollUntil("loading ended", [&] {
        const ResidualStockStatus s = sim->status();
        return s.loaded || s.failed;
    }));
    const ResidualStockStatus s = sim->status();
    EXPECT_TRUE(s.failed);
    EXPECT_FALSE(s.loaded);
    EXPECT_EQ(s.text, "G-code line 2: unsupported code G33");
    ResidualStockSurface surface;
    EXPECT_FALSE(sim->consumeSurface(surface));
}

TEST(HeightMapServiceBinding, DrillAndThreadItemsReportTheirFaceSelections)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeInfo3DCNC saved = project.SchemeInfo3DCNC;
    Thread3DSchemeItemInfo thread;
    thread.stepmesh_face_selection_map = {{"m", {4, 5}}};
    Drill3DSchemeItemInfo drill;
    drill.stepmesh_face_selection_map = {{"n", {9}}};
    project.SchemeInfo3DCNC.lstThread3DScheme = {thread};
    // The same drill twice must give two entries: selections are reported per item and equal ones
    // are not merged.
    project.SchemeInfo3DCNC.lstDrill3DScheme = {drill, drill};
    {
        BindingScope scope;
        const SchemeHoleItemSelections items = HeightMapServices::get().schemeHoleItemSelections();
        EXPECT_EQ(items.threadItems, (std::vector<StepFaceSelectionMap>{{{"m", {4, 5}}}}));
        EXPECT_EQ(items.drillItems.size(), 2u);
        EXPECT_EQ(items.drillItems.front(), (StepFaceSelectionMap{{"n", {9}}}));
    }
    // The project still holds the thread item here, so the empty answer comes from the unbinding.
    // The saved scheme goes back only afterwards.
    EXPECT_TRUE(HeightMapServices::get().schemeHoleItemSelections().threadItems.empty());
    project.SchemeInfo3DCNC = saved;
}

TEST(HeightMapServiceBinding, UnbindingAnswersNothingAgain)
{
    {
        BindingScope scope;
        EXPECT_TRUE(HeightMapServices::get().jobText);
    }
    // The unbound table's entries can still be called; they answer with null or an empty text.
    EXPECT_EQ(HeightMapServices::get().makeResidualSimulator(), nullptr);
    EXPECT_EQ(HeightMapServices::get().precedingJobText({}), "");
}

} // namespace
