// The relief generator's older raster pipeline and its probes: the stock
// region's text and maximum, the vector counter that advances only after a
// vector with a boundary, the model branch's flat further cutter built in
// place, the point dump's text under any locale, and the outline probes
// with the slicer's guards.
#include "tests/toolpath/heightmap/ReliefRunScene.h"

#include "tests/support/TestPaths.h"

#include "geometry/Polygon.h"
#include "scene/Mesh.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>

namespace {

using relieftest::ReliefRunScene;

class LegacyRelief : public ::testing::Test, public ReliefRunScene
{
};

TEST_F(LegacyRelief, StockRegionWithTwoFurtherCuttersCountsTwelve)
{
    relief.setSelectedMeshes({block(0, 0)});
    const ContourParam p = flatRecord(1);
    relief.setContourParamList({p, p});
    relief.fbvh.reset();
    relief.parseSelected(p);
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/1"}));
    EXPECT_EQ(progress.totals, (std::vector<int>{12}));
    ASSERT_FALSE(progress.steps.empty());
    EXPECT_EQ(progress.steps.back(), 12);
    EXPECT_EQ(relief.meshesUuids.size(), 3u);
    EXPECT_EQ(relief.getContourParams().size(), 3u);
}

TEST_F(LegacyRelief, VectorWithoutBoundaryDoesNotAdvanceTheCounter)
{
    Mesh* model = block(0, 0);
    // Too small for the 2 mm cutter inside it: no boundary.
    Mesh* tiny = underFrame(heightmaptest::curveMesh({{-0.5f, -0.5f, 0},
                                                      {0.5f, -0.5f, 0},
                                                      {0.5f, 0.5f, 0},
                                                      {-0.5f, 0.5f, 0},
                                                      {-0.5f, -0.5f, 0}}));
    relief.setSelectedMeshes({model, tiny, square(0, 0)});
    relief.parseSelected(flatRecord(2));
    EXPECT_EQ(progress.stages, (std::vector<std::string>{"1/2"}));
}

TEST_F(LegacyRelief, ModelBranchBuildsTheFlatFurtherCutterInPlace)
{
    relief.setSelectedMeshes({block(0, 0)});
    ContourParam p = flatRecord(0);
    ContourParam flat = p;
    flat.toolRadius = 1.0f;
    flat.axialAllowance = 0.25f;
    relief.setContourParamList({flat});
    relief.engine().cellSize = 0.05f;
    relief.parseSelected(p);
    const auto& map = *relief.fbvh->knifeHeightMap;
    EXPECT_EQ(map.width, 41);
    EXPECT_EQ(map.data[20 * 41 + 20], 0.25f);
    EXPECT_EQ(map.data[0], -1.0f);
    EXPECT_EQ(relief.fbvh->knifeHeight, 0.0f);
}

TEST_F(LegacyRelief, DumpIsLocaleFreeTextWrittenWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string empty = dir.filePath("empty.txt").toStdString();
    ASSERT_TRUE(saveVec4VectorText(empty, {}));
    std::ifstream in(empty);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "0\n");

    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string two = dir.filePath("two.txt").toStdString();
    const bool written = saveVec4VectorText(two, {{1.5f, -2, 0.125f, 1}, {0, 0, 0, 0}});
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(written);
    std::ifstream in2(two);
    std::stringstream text2;
    text2 << in2.rdbuf();
    EXPECT_EQ(text2.str(), "2\n1.500000 -2.000000 0.125000 1.000000\n"
                           "0.000000 0.000000 0.000000 0.000000\n");

    // A folder that does not exist: false, nothing written.
    EXPECT_FALSE(saveVec4VectorText(dir.filePath("missing/x.txt").toStdString(), {}));
}

TEST_F(LegacyRelief, PolygonProbeGivesOnePointARowAtTheHeight)
{
    const glm::polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const std::vector<glm::vec4> points =
        relief.calculateNormalsandPoints(square, ContourParam(), true, -2.0, 1.0);
    ASSERT_EQ(points.size(), 4u);
    for (const glm::vec4& q : points)
        EXPECT_EQ(q.z, -2.0f);
    // Fewer than three points have no normals: no probe.
    EXPECT_TRUE(relief
                    .calculateNormalsandPoints(glm::polygon({{0, 0}, {1, 0}}), ContourParam(), true,
                                               -2.0, 1.0)
                    .empty());
    EXPECT_TRUE(relief.calculateNormalsandPoints(nullptr, ContourParam(), true, -2.0, 1.0).empty());
}

} // namespace
