// The workspace's binding of the height-map generators' services: a bound
// table hands out simulators that run the tri-dexel simulation to its end
// and give its surface as plain records; unbinding leaves nothing behind.
#include "HeightMapServiceBinding.h"
#include "HeightMapServices.h"
#include "WaitFor.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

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
    sim->load(";@KSW|STOCK|id=cuboid|length=12|width=12|height=6\nG1 X1 Y6 Z-1\nG1 X11\n", 0.5);
    ASSERT_TRUE(testwait::pollUntil("the program loaded", [&] {
        const ResidualStockStatus s = sim->status();
        return s.loaded || s.failed;
    }));
    ResidualStockStatus s = sim->status();
    ASSERT_TRUE(s.loaded) << s.text;
    EXPECT_EQ(s.moveCount, 2u);
    sim->play();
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
    for (std::uint32_t index : surface.indices)
        ASSERT_LT(index, surface.positions.size());
    for (const glm::vec3& n : surface.normals)
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f);
    // The placement's last row is that of an affine map.
    EXPECT_EQ(s.placement[3], 0.0f);
    EXPECT_EQ(s.placement[15], 1.0f);
}

TEST(HeightMapServiceBinding, UnreadableProgramReportsFailure)
{
    BindingScope scope;
    auto sim = HeightMapServices::get().makeResidualSimulator();
    ASSERT_NE(sim, nullptr);
    sim->load("G1 X1\nG18\n", 0.5); // only XY-plane arcs are read
    ASSERT_TRUE(testwait::pollUntil("loading ended", [&] {
        const ResidualStockStatus s = sim->status();
        return s.loaded || s.failed;
    }));
    const ResidualStockStatus s = sim->status();
    EXPECT_TRUE(s.failed);
    EXPECT_FALSE(s.loaded);
    EXPECT_EQ(s.text, "Only G17 XY-plane arcs are supported");
    ResidualStockSurface surface;
    EXPECT_FALSE(sim->consumeSurface(surface));
}

TEST(HeightMapServiceBinding, UnbindingAnswersNothingAgain)
{
    {
        BindingScope scope;
        EXPECT_TRUE(HeightMapServices::get().jobText);
    }
    EXPECT_EQ(HeightMapServices::get().makeResidualSimulator(), nullptr);
    EXPECT_EQ(HeightMapServices::get().precedingJobText({}), "");
}

} // namespace
