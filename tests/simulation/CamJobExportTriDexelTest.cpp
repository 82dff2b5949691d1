// A plate job made by the real export (structured header from a project
// record, the job assembly with the writer of each operation's kind) and
// run through the simulation to its final surface: a 6 mm flat end mill
// follows a square contour in two steps down to depth 2, then a 3 mm ball
// end mill a circle at depth 4.
#include "geometry/MathConstants.h"
#include "simulation/MillingTridexel.h"
#include "tests/support/WaitFor.h"

#include "model/Contour2DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/gcode/JobAssembly.h"
#include "toolpath/gcode/JobHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using tridexel::MillingTridexel;
using Status = tridexel::MillingTridexel::Status;

namespace {

// Cutting moves through the points, as the writers read a toolpath mesh.
std::unique_ptr<GCodeGeometry> cuttingPath(const std::vector<glm::vec3>& points)
{
    // Each segment stores both of its end points, so n points give 2(n - 1) vertices: the ten
    // points of the square give 18. The five arrays run in parallel and must get one entry for
    // each vertex.
    auto geometry = std::make_unique<GCodeGeometry>();
    // Comparing i + 1 avoids subtracting from an unsigned size, so an empty or single-point list
    // gives an empty path instead of wrapping around.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        for (const glm::vec3& p : {points[i], points[i + 1]}) {
            geometry->position.data.push_back(p);
            geometry->color.data.push_back(glm::vec3(0.0f, 0.0f, 1.0f));
            geometry->vertexCodes.push_back(0);
            geometry->vertexFlags.push_back(0);
            geometry->vertexValues.push_back(1.0);
        }
    }
    return geometry;
}

// Type 1 is the flat cutter and type 0 the ball: the simulation is expected to report a round tip
// for the second and not for the first. The caller takes the new tool and adds it to an operation.
Tool* exportCutter(int number, int type, double diameter, double flute)
{
    auto* tool = new Tool();
    tool->setToolNumber(number);
    tool->setToolName(QStringLiteral("T%1").arg(number));
    tool->setToolType(type);
    tool->setDiameter(diameter);
    tool->setFluteLength(flute);
    tool->setFeedrate(1500);
    tool->setPlungeFeedrate(300);
    tool->setSpindleSpeed(18000);
    return tool;
}

} // namespace

TEST(CamJobTriDexel, ExportedPlateJobRunsToItsFinalSurface)
{
    // Owns the meshes under their ids. The operations store the ids alone, and findMesh looks them
    // up here, so the map has to live through the assembly.
    std::map<std::string, std::unique_ptr<Mesh>> meshes;
    const auto addMesh = [&](std::unique_ptr<GCodeGeometry> geometry) {
        auto mesh = std::make_unique<Mesh>(geometry.release(), nullptr, MeshType::Toolpath);
        // The id is copied before the mesh moves into the map; afterwards the local pointer is
        // empty.
        const std::string id = mesh->uuid;
        meshes[id] = std::move(mesh);
        return id;
    };
    // Each step repeats its first corner to close the square. The last point at depth 1 and the
    // first at depth 2 share x and y, so the segment joining the steps goes straight down.
    std::vector<glm::vec3> square;
    for (const float z : {-1.0f, -2.0f}) {
        for (const glm::vec2 corner : {glm::vec2(10, 10), glm::vec2(90, 10), glm::vec2(90, 50),
                                       glm::vec2(10, 50), glm::vec2(10, 10)}) {
            square.emplace_back(corner.x, corner.y, z);
        }
    }
    std::vector<glm::vec3> circle;
    // 72 steps of 5 degrees make 360, and the inclusive bound adds the closing point. The circle
    // spans y 20 to 40 and so stays clear of the square's sides at y 10 and 50.
    for (int step = 0; step <= 72; ++step) {
        const double a = step * 5.0 * Math::kPi / 180.0;
        circle.emplace_back(50.0 + 10.0 * std::cos(a), 30.0 + 10.0 * std::sin(a), -4.0f);
    }
    auto contour = std::make_unique<Contour2DPath>();
    contour->setType(PathType::Contour2D);
    contour->setPathName("Contour");
    contour->appendTool(exportCutter(1, 1, 6.0, 20.0));
    contour->setMapGcodeMeshesUuid({{0, {addMesh(cuttingPath(square))}}});
    auto pocket = std::make_unique<Pocket2DPath>();
    pocket->setType(PathType::Pocket2D);
    pocket->setPathName("Circle");
    pocket->appendTool(exportCutter(2, 0, 3.0, 12.0));
    pocket->setMapGcodeMeshesUuid({{0, {addMesh(cuttingPath(circle))}}});
    for (Paths* path : {static_cast<Paths*>(contour.get()), static_cast<Paths*>(pocket.get())}) {
        SafePosition safe;
        safe.setSafeZ(15.0);
        safe.setStartZ(5.0);
        path->setSafePosition(safe);
    }
    // The order matters: the checks below expect tool 1 after loading and tool 2 at the end.
    const QList<Paths*> paths = {contour.get(), pocket.get()};

    JobHeaderProject project;
    project.length = 100;
    project.width = 60;
    project.height = 10;
    project.originCode = 0; // top front left
    JobExport::Sources sources;
    sources.findMesh = [&](const std::string& id) -> Mesh* {
        const auto found = meshes.find(id);
        return found == meshes.end() ? nullptr : found->second.get();
    };
    sources.imageOf = [](Mesh*) { return QImage(); };
    const JobExport::Job job =
        JobExport::assemble(paths, buildJobHeader(project, paths), false, false, sources);
    ASSERT_TRUE(job.error.isEmpty()) << job.error.toStdString();
    // Without the tool change the ball cutter's part of the run could not be checked, so the test
    // stops here and prints the job.
    ASSERT_NE(job.text.find("T2 M6"), std::string::npos) << job.text;

    MillingTridexel sim;
    MillingTridexel::LoadOptions options;
    options.centreForDisplay = true;
    sim.load(job.text, 0.5, options);
    // Loading finishes in the background. Failure also ends the wait, so a rejected job is
    // reported at once by the ready check, with its message, and not as a timeout.
    ASSERT_TRUE(testwait::pollUntil("loaded", [&] {
        const Status s = sim.status();
        return s.ready || s.failed;
    }));
    Status s = sim.status();
    ASSERT_TRUE(s.ready) << s.message << "\n" << job.text;
    // The STOCK and ORIGIN lines place the 100 x 60 x 10 block.
    EXPECT_EQ(s.stockMin, glm::vec3(0, 0, -10));
    EXPECT_EQ(s.stockMax, glm::vec3(100, 60, 0));
    EXPECT_EQ(s.toolNumber, 1);
    EXPECT_FALSE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 6.0f);

    sim.play();
    ASSERT_TRUE(testwait::pollUntil("finished", [&] {
        const Status st = sim.status();
        // Not playing is not enough, since a simulation stopped part-way is not playing either;
        // the last move must have been reached too.
        return st.failed || (st.ready && !st.playing && st.currentMove >= st.totalMoves);
    }));
    tridexel::SurfaceMesh mesh;
    // The call also refreshes the status, so the message and tool below describe the end of the
    // run and not the state after loading.
    ASSERT_TRUE(sim.consumeSurface(mesh, s));
    EXPECT_EQ(s.message, "Simulation complete");
    EXPECT_EQ(s.toolNumber, 2);
    EXPECT_TRUE(s.toolRoundTip);
    EXPECT_FLOAT_EQ(s.toolDiameter, 3.0f);

    // The allowed height error scales with the 0.5 given to load and comes to about 0.175 mm.
    const double tol = 0.35 * 0.5 + 1e-4;
    bool contourFloor = false;
    bool circleBottom = false;
    for (const auto& v : mesh.vertices) {
        const glm::vec3 p = v.position;
        // Looks for the floor of the second step along the front side at y 10, with x between 20
        // and 80 to stay away from the corners.
        if (std::fabs(p.z + 2.0f) < tol && std::fabs(p.y - 10.0f) < 1.0f && p.x > 20 && p.x < 80) {
            contourFloor = true;
        }
        // Distance in plan from the circle's centre line. Within 1.5, the radius of the ball, a
        // point below -3.5 belongs to the bottom of the groove.
        const double fromCircle = std::fabs(std::hypot(p.x - 50.0f, p.y - 30.0f) - 10.0f);
        if (p.z < -3.5f && fromCircle < 1.5) {
            circleBottom = true;
        }
        // The top stays whole away from the two toolpaths, the tool change
        // and the moves between them included.
        const double fromSquare = std::min({std::fabs(p.x - 10.0f), std::fabs(p.x - 90.0f),
                                            std::fabs(p.y - 10.0f), std::fabs(p.y - 50.0f)});
        // The margins exceed the cutter radii: 4 against 3 for the flat tool and 2.5 against 1.5
        // for the ball. The height limit leaves out the underside at -10, and the normal limit
        // keeps surfaces that face up.
        const bool insideSquare = p.x > 10 && p.x < 90 && p.y > 10 && p.y < 50;
        if (fromSquare > 4.0 && (!insideSquare || fromCircle > 2.5) && p.z > -9.5f &&
            v.normal.z > 0.99f) {
            EXPECT_NEAR(p.z, 0.0f, 1e-4f) << p.x << ", " << p.y;
        }
        // Nothing deeper than the deepest cut inside the block.
        if (p.z > -9.5f && p.x > 1 && p.x < 99 && p.y > 1 && p.y < 59) {
            // The deepest cut is at -4, so with the tolerance the limit is about -4.175. The x and
            // y limits above leave out the block's side walls, which run down to its underside.
            EXPECT_GT(p.z, -4.0f - tol);
        }
    }
    // The checks inside the loop pass trivially on a mesh without vertices. These two flags make
    // sure that both cuts were really found.
    EXPECT_TRUE(contourFloor);
    EXPECT_TRUE(circleBottom);
}
