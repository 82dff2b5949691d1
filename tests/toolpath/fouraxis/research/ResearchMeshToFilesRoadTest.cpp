// The research road from a mesh file to the three research files: a closed
// 64-facet cylinder written as OBJ, read, planned layer by layer with the
// Figure 9 tour and with the closed-contour connector, and written; the
// files' shape, every cutting pose against the facets by brute force, each
// tour layer's closed path, and the same pose table on one thread and on
// four.

#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/ObjLoader.h"
#include "toolpath/fouraxis/research/ContourResearchFiles.h"
#include "toolpath/fouraxis/research/LayerCombination.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/support/TextFiles.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "tests/support/fouraxis/ReportCapture.h"

#include <QTemporaryDir>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using brenwick::test::fouraxis::Triangles;
namespace research = FourAxisResearch;

using brenwick::test::readWholeFile;
using brenwick::test::textLines;

// Every corner of every triangle as its own vertex, one face per triangle.
void writeObj(const std::string& path, const Triangles& triangles)
{
    // The stream writes six significant digits, so a coordinate read back can differ from its
    // facet in the fifth decimal, far inside the 0.01 mm band the poses are judged by. It closes
    // when the function returns, so the file is complete before anything loads it.
    std::ofstream out(path);
    out << "# cylinder r 10 l 40, 64 facets\n";
    for (const auto& t : triangles)
        for (const glm::vec3& v : {t.v0, t.v1, t.v2})
            out << "v " << v.x << ' ' << v.y << ' ' << v.z << '\n';
    // OBJ indices start at one and the corners were written three per triangle, so triangle i owns
    // vertices 3i+1 to 3i+3; triangle 1 becomes "f 4 5 6".
    for (std::size_t i = 0; i < triangles.size(); ++i)
        out << "f " << 3 * i + 1 << ' ' << 3 * i + 2 << ' ' << 3 * i + 3 << '\n';
}

// The closest point of triangle abc to p (the regions of Ericson's method).
glm::vec3 closestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b,
                            const glm::vec3& c)
{
    // The corner regions are tried before the edges they bound, and the interior comes last. The
    // order matters, because the edge formulas divide by lengths along an edge and assume the
    // corners were already ruled out.
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc is the unscaled weight of c; at or below zero, p projects onto or beyond edge ab. With a
    // (0,0,0), b (2,0,0), c (0,2,0) and p (1,-1,0), d1 = 2, d2 = d3 = d4 = -2 and vc = -8, so the
    // result is a + ab * 2/4 = (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    // d4 - d3 is the projection of p - b on the edge from b to c, and d5 - d6 that of p - c on the
    // way back. Their sum is the squared edge length, so the quotient is the fraction of the way
    // from b.
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the triangle. The three weights add up to the squared length of the
    // cross product of ab and ac, which is above zero for a triangle with area.
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

FourAxisContours::PlannerParameters roadParameters(std::int32_t strategy)
{
    FourAxisContours::PlannerParameters p = brenwick::test::fouraxis::ballAlongXParameters(4.0f);
    p.connection_strategy = strategy;
    return p;
}

// The Figure 9 tour and the cost-paired closed-contour connector.
constexpr std::int32_t kRoadStrategies[] = {0, 1};

// GoogleTest builds a new fixture for each test, so the tests share neither the folder nor the OBJ
// file.
class ResearchMeshToFilesRoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test plans from a file
        // that could not be written for want of a folder.
        ASSERT_TRUE(folder_.isValid());
        brenwick::test::ShaftShape shape;
        shape.sections = {{40.0f, 10.0f}};
        shape.facets = 64;
        facets_ = brenwick::test::fouraxis::shaftTriangles(shape);
        objPath_ = path("cylinder.obj");
        writeObj(objPath_, facets_);
    }

    // The three files of a plan on four threads, judged against the facets.
    void checkFiles(std::int32_t strategy) const;

    std::string path(const char* name) const { return folder_.filePath(name).toStdString(); }

    // The thread count is a setting that outlives the call, so the previous value is put back for
    // whatever runs next.
    FourAxisContours::PlanningResult planOnThreads(int threads, std::int32_t strategy) const
    {
        const int before = omp_get_max_threads();
        omp_set_num_threads(threads);
        // The mesh comes from the OBJ file and not from facets_, so the reader is part of what the
        // poses are judged on.
        const FourAxisContours::TriangleMesh mesh = FourAxisContours::ObjLoader::Load(objPath_);
        FourAxisContours::PlanningResult result = FourAxisResearch::ConnectMdsSegments(
            FourAxisContours::MiddlePlanner(roadParameters(strategy)), mesh);
        omp_set_num_threads(before);
        return result;
    }

    QTemporaryDir folder_;
    // Kept in the part's own frame as the reference the poses are measured against; checkFiles
    // moves a copy into the planning frame.
    Triangles facets_;
    std::string objPath_;
};

TEST_F(ResearchMeshToFilesRoad, ACylinderBecomesItsThreeResearchFiles)
{
    for (const std::int32_t strategy : kRoadStrategies) {
        SCOPED_TRACE("strategy " + std::to_string(strategy));
        // A failed ASSERT inside checkFiles leaves only that function, so the next strategy is
        // still run.
        checkFiles(strategy);
    }
}

void ResearchMeshToFilesRoad::checkFiles(std::int32_t strategy) const
{
    const brenwick::test::fouraxis::ReportCapture quiet;
    const FourAxisContours::PlanningResult r = planOnThreads(4, strategy);
    ASSERT_FALSE(r.layers.empty());
    ASSERT_FALSE(r.tool_poses.empty());
    EXPECT_EQ(r.openmp_workers, 4);
    // The writers get the parameters as a planner holds them, built from the same strategy as the
    // plan itself.
    const FourAxisContours::PlannerParameters p =
        FourAxisContours::MiddlePlanner(roadParameters(strategy)).Parameters();
    FourAxisResearch::WriteCsv(r, path("poses.csv"));
    FourAxisResearch::WriteGCode(r, p, path("program.nc"));
    FourAxisResearch::WriteSummary(r, p, path("summary.txt"));

    // The table has one line more than there are poses, its heading.
    EXPECT_EQ(textLines(readWholeFile(path("poses.csv"))).size(), r.tool_poses.size() + 1);
    const std::vector<std::string> program = textLines(readWholeFile(path("program.nc")));
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), "M30");
    // Ten lines surround the poses, the closing M30 among them; a pose that took two lines or none
    // would break the count.
    EXPECT_EQ(program.size(), r.tool_poses.size() + 10);
    const std::vector<std::string> summary = textLines(readWholeFile(path("summary.txt")));
    const auto header = std::find_if(summary.begin(), summary.end(), [](const std::string& l) {
        return l.rfind("layer,contours,", 0) == 0;
    });
    ASSERT_NE(header, summary.end());
    // The layer table must be the last thing in the summary: each line after its heading counts as
    // one layer.
    EXPECT_EQ(std::size_t(summary.end() - header - 1), r.layers.size());

    // The facets in the planning frame.
    Triangles planning;
    // Poses are given in the planning frame, so the facets follow them there, rotated first and
    // then translated. The distances below would mean nothing across two frames.
    for (const auto& t : facets_)
        planning.push_back({r.rotation * t.v0 + r.planning_translation,
                            r.rotation * t.v1 + r.planning_translation,
                            r.rotation * t.v2 + r.planning_translation});
    std::size_t cuts = 0;
    // Links the connector cuts between segments (flagged) run on chords.
    for (const FourAxisContours::MdsPose& pose : r.tool_poses) {
        if (pose.motion != research::kCut || pose.flag)
            continue;
        ++cuts;
        float nearest = std::numeric_limits<float>::infinity();
        for (const auto& t : planning)
            nearest =
                std::min(nearest, glm::length(pose.toolPoint -
                                              closestOnTriangle(pose.toolPoint, t.v0, t.v1, t.v2)));
        // The tool point lies one tip radius of 1 mm off the surface. Distances are taken to the
        // flat facets because a chord over 1/64 of a turn sags 10 * (1 - cos(pi/64)) = 0.012 mm at
        // radius 10, more than the 0.01 mm allowed here.
        EXPECT_GE(nearest, 0.99f) << "layer " << pose.layer;
        EXPECT_LE(nearest, 1.01f) << "layer " << pose.layer;
        // Layers are stacked along z, so with z dropped the vector from the axis to the tool point
        // is the cylinder's outward direction. A positive product keeps the tool within 90 degrees
        // of it.
        const glm::vec3 outward = glm::normalize(glm::vec3(pose.toolPoint.x, pose.toolPoint.y, 0));
        EXPECT_GT(glm::dot(pose.toolDirection, outward), 0.0f) << "layer " << pose.layer;
    }
    // Without this a plan whose cuts were absent or flagged throughout would pass the loop
    // unjudged.
    EXPECT_GT(cuts, 0u);

    // With the Figure 9 tour each layer's path closes on its first pose.
    if (strategy != 0)
        return;
    // First and last pose of each layer, in program order. A layer's first pose fills both places
    // and later ones replace only the second.
    std::map<std::int32_t, std::pair<FourAxisContours::MdsPose, FourAxisContours::MdsPose>> ends;
    for (const FourAxisContours::MdsPose& pose : r.tool_poses) {
        const auto found = ends.find(pose.layer);
        if (found == ends.end())
            ends.emplace(pose.layer, std::make_pair(pose, pose));
        else
            found->second.second = pose;
    }
    for (const auto& [layer, firstLast] : ends) {
        EXPECT_LT(glm::length(firstLast.second.toolPoint - firstLast.first.toolPoint), 1e-4f)
            << "layer " << layer;
        // This compares the wrapped angle; the unwrapped one can end a full turn away from its
        // start after a trip round the cylinder.
        EXPECT_EQ(firstLast.second.angle, firstLast.first.angle) << "layer " << layer;
    }
}

TEST_F(ResearchMeshToFilesRoad, ThePoseTableDoesNotDependOnTheThreadCount)
{
    const brenwick::test::fouraxis::ReportCapture quiet;
    for (const std::int32_t strategy : kRoadStrategies) {
        FourAxisResearch::WriteCsv(planOnThreads(1, strategy), path("one.csv"));
        FourAxisResearch::WriteCsv(planOnThreads(4, strategy), path("four.csv"));
        const std::string one = readWholeFile(path("one.csv"));
        // Two empty tables would also be equal, so the text must first have some substance.
        EXPECT_GT(one.size(), 200u) << strategy;
        EXPECT_EQ(one, readWholeFile(path("four.csv"))) << strategy;
    }
}

} // namespace
