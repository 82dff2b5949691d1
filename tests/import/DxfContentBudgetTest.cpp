// A DXF file may make as many points as its size allows (DxfBudget.h): arcs
// of kilometres drawn within a micrometre, and blocks multiplying each
// other, are refused with a clear message before the memory is spent, in
// the reader and in the import the user starts; drawings of the sizes
// people draw, survey plans of large arcs included, load whole.
#include "tests/import/DxfFiles.h"
#include "tests/support/ProgramNumberText.h"

#include "geometry/MathConstants.h"
#include "import/LoadingManager.h"
#include "scene/Mesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <random>
#include <string>

namespace importtest {
namespace {

using namespace dxfwrap;
using DxfContentBudget = DxfReaderFixture;

// DXF number text, whatever the locale the suite runs under.
std::string number(double value)
{
    return brenwick::test::numberText(value);
}

std::string arcEntity(double x, double y, double r, double from, double to)
{
    return codes({{0, "ARC"},
                  {8, "0"},
                  {10, number(x)},
                  {20, number(y)},
                  {30, "0"},
                  {40, number(r)},
                  {50, number(from)},
                  {51, number(to)}});
}

// `segments` half circles of bulge 1 on chords `chord` long.
std::string bulgedPolyline(int segments, double chord)
{
    std::string body =
        codes({{0, "LWPOLYLINE"}, {8, "0"}, {90, std::to_string(segments + 1)}, {70, "0"}});
    for (int i = 0; i <= segments; ++i)
        body += codes({{10, number(i * chord)}, {20, "0"}, {42, "1"}});
    return body;
}

// Blocks that insert each other twice a level, `levels` deep.
std::string doublingBlocks(int levels)
{
    std::string blocks;
    for (int level = 0; level < levels; ++level) {
        const std::string name = "L" + std::to_string(level);
        const std::string inner = "L" + std::to_string(level + 1);
        const std::string body = level + 1 == levels
                                     ? lineEntity("0", "0", "0", "1", "0")
                                     : insert(inner.c_str(), "0", "0", "0", "0") +
                                           insert(inner.c_str(), "0", "0", "3", "0");
        blocks += block(name.c_str(), body);
    }
    return drawing(section("BLOCKS", blocks) +
                   section("ENTITIES", insert("L0", "0", "0", "0", "0")));
}

TEST_F(DxfContentBudget, DrawingsAskingForMorePointsThanTheirSizeAreRefused)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* says;
    };
    std::string hugeArcs;
    for (int i = 0; i < 80; ++i)
        hugeArcs += arcEntity(i * 3e7, 0, 1e7, 0.5, 359.5);
    const Case cases[] = {
        {"bulges on 10 km chords", drawing(section("ENTITIES", bulgedPolyline(100, 1e7))),
         "million points"},
        {"arcs of 10 km", drawing(section("ENTITIES", hugeArcs)), "million points"},
        // Two to the 24th placements from a kilobyte or so.
        {"blocks doubling each other", doublingBlocks(25), "DXF drawing is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            read(c.text);
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("DXF drawing is too large", 0), 0u) << e.what();
        }
    }
}

TEST_F(DxfContentBudget, TheImportSaysWhyAndMakesNothing)
{
    const std::string file =
        write("far.dxf", drawing(section("ENTITIES", bulgedPolyline(100, 1e7))));
    LoadingManager loader;
    const std::vector<Mesh*> meshes =
        loader.load(Utility::utf8ToWstring(file), LoadFormat::ByExtension);
    EXPECT_TRUE(meshes.empty());
    EXPECT_NE(loader.lastError().find("million points"), std::string::npos) << loader.lastError();
}

// Seeded drawings of the kinds people draw: survey plans of arcs up to 50 m
// across a few kilometres, part outlines of small arcs and bulges, blocks of
// them placed a few hundred times. Each loads whole, every arc present.
TEST_F(DxfContentBudget, DrawingsOfRealSizesLoadWhole)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const bool survey = seed % 2 == 1;
        std::uniform_real_distribution<double> place(0.0, survey ? 3e6 : 500.0);
        std::uniform_real_distribution<double> radius(survey ? 5e3 : 0.5, survey ? 5e4 : 50.0);
        std::uniform_real_distribution<double> angle(-720.0, 720.0);
        const int arcs = survey ? 1000 : 400;
        std::string entities;
        for (int i = 0; i < arcs; ++i) {
            const double from = angle(random);
            entities += arcEntity(place(random), place(random), radius(random), from,
                                  from + 30.0 + 60.0 * (i % 3));
        }
        const int placements = survey ? 0 : 300;
        const std::string part = bulgedPolyline(8, 2.0 + seed);
        for (int i = 0; i < placements; ++i)
            entities += insert("P", "0", number(place(random)).c_str(),
                               number(place(random)).c_str(), "30");
        const auto reader =
            read(drawing(section("BLOCKS", block("P", part)) + section("ENTITIES", entities)));
        // Arcs and parts far apart join no other record.
        for (const auto& record : reader->geometries)
            EXPECT_NE(record->type, MergedType);
        EXPECT_EQ(reader->geometries.size(), std::size_t(arcs + placements));
    }
}

} // namespace
} // namespace importtest
