// From drawn outlines and a picture to G-code through the special
// generators: the generation bridges of the workspace place the previews,
// the job export writes them (arc fitting off), and the text is read back
// move by move: a 2D thread milled in a drawn hole, a knifed square with its
// C words, and a one-row laser raster.

#include "geometry/MathConstants.h"
#include "tests/workspace/GCodeMoves.h"

#include "import/image/ImageProgress.h"
#include "model/LaserImagePath.h"
#include "model/SafePosition.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/TextureManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"
#include "scene/Scene.h"
#include "toolpath/gcode/ProgramTime.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

using specialroad::Position;
using specialroad::readMoves;
using specialroad::splitLines;

// Creates the process-wide Qt application once; later calls find the instance and return. It is
// never deleted, so it outlives each fixture that follows.
void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // are static rather than locals that would die with this call.
    static int argc = 1;
    static char name[] = "special-to-gcode";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

// Builds a closed ring as separate line segments: each corner is stored with its successor, and
// the modulo joins the last corner to the first. The square's 4 corners give 8 vertices, ending
// with (0,10) to (0,0). An empty list gives an empty geometry, as the loop body with the modulo
// never runs.
Mesh* lineOutline(const std::vector<glm::vec3>& corners)
{
    auto* geometry = new Geometry();
    geometry->drawMode = Geometry::kLines;
    for (size_t i = 0; i < corners.size(); ++i) {
        geometry->position.data.push_back(corners[i]);
        geometry->position.data.push_back(corners[(i + 1) % corners.size()]);
    }
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), ""), MeshType::Model);
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// Fixes the start point at X 0 Y 0, so tests choose only the heights: 15 for the thread, 5 for the
// knife.
SafePosition safeAt(double safeZ, double startZ)
{
    SafePosition safe;
    safe.setSafeZ(safeZ);
    safe.setStartX(0.0);
    safe.setStartY(0.0);
    safe.setStartZ(startZ);
    return safe;
}

class SpecialToGCode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureCoreApplication();
        // The time check of the laser job passes the same 3000 to programSeconds; change both
        // together.
        ProjectManager::getInstance().getProjectInfo().machine.maxFeedRate = 3000.0;
        // This limit and the project info are shared by the whole process, so TearDown puts both
        // back for the tests that run afterwards.
        Interaction::setThumbnailWaitLimit(0);
        scene = app.getScene();
        // The origin is zero and the axes are unturned, so coordinates drawn in a test can be
        // compared directly with those in the G-code. It has to be active before a test calls
        // addToCoordinate, which is given no system id.
        work = scene->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                    glm::vec3(0.0f, 0.0f, 1.0f), "Work");
        scene->activateCoordinate(work);
    }
    void TearDown() override
    {
        Interaction::setThumbnailWaitLimit(5000);
        ProjectManager::getInstance().resetProjectInfo();
    }

    // Needs a path whose generation has already succeeded. The check is EXPECT because ASSERT
    // cannot be used in a function that returns a value; an empty text therefore still reaches the
    // caller.
    std::string exportJob(Paths& path)
    {
        const std::string text =
            Interaction::getInstance()->exportPathsToGcode({&path}, false, false);
        EXPECT_FALSE(text.empty()) << "no job was made";
        return text;
    }

    Application app{800, 600};
    Scene* scene = nullptr;
    std::string work;
};

TEST_F(SpecialToGCode, ThreadInADrawnHole)
{
    std::vector<glm::vec3> circle;
    // 72 points, 5 degrees apart, on radius 2.5 about (10, 10): a hole of diameter 5, equal to the
    // drill diameter set below.
    for (int k = 0; k < 72; ++k) {
        const double a = 2.0 * Math::kPi * k / 72;
        circle.emplace_back(10 + 2.5 * std::cos(a), 10 + 2.5 * std::sin(a), 0);
    }
    Mesh* hole = lineOutline(circle);
    ASSERT_NE(scene->addToCoordinate(hole), nullptr);

    Thread2DPath path;
    path.setType(PathType::Thread2D);
    auto* tool = new Tool();
    tool->setToolName("Thread M6");
    tool->setToolType(6);
    tool->setDiameter(2.0);
    tool->setThreadSpecification(6.0);
    tool->setDrillDiameter(5.0);
    tool->setPitch(1.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    path.appendTool(tool);
    path.setSelectedMeshesUuid({hole->uuid});
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(2.0);
    path.setSafePosition(safeAt(15.0, 15.0));
    path.inSide = true;

    ASSERT_EQ(Interaction::getInstance()->generate2DThreadPath(&path, false), 0);
    // Read before the export, so this checks the time that the generation left on the path.
    EXPECT_NEAR(path.getEstimatedProcessingTime(), 9.30, 0.005);

    const std::vector<Position> moves = readMoves(exportJob(path));
    std::vector<Position> helix;
    // Keeps feed moves on the thread's radius at or below the surface, which drops rapids and
    // anything above Z 0. The radius follows from the thread size, not the drawn hole: 6 / 2 - 2 /
    // 2 = 2.
    for (const Position& m : moves)
        if (!m.rapid && std::abs(std::hypot(m.x - 10, m.y - 10) - 2.0) <= 0.01 && m.z <= 0.0)
            helix.push_back(m);
    // Stops the test before helix[90] could read past the end.
    ASSERT_GE(helix.size(), 91u);
    auto expectAt = [](const Position& m, double x, double y, double z) {
        EXPECT_NEAR(m.x, x, 0.001);
        EXPECT_NEAR(m.y, y, 0.001);
        EXPECT_NEAR(m.z, z, 0.001);
    };
    expectAt(helix.front(), 12, 10, -2);
    // A quarter turn climbs a quarter of the pitch: -2 + 0.25 = -1.75, counterclockwise from (12,
    // 10) to (10, 12).
    expectAt(helix[90], 10, 12, -1.75);
    expectAt(helix.back(), 12, 10, 0);
    // Depth 2 at pitch 1 makes two turns of 360 one-degree steps, plus the starting point: 721.
    EXPECT_EQ(helix.size(), 721u);
}

TEST_F(SpecialToGCode, KnifedSquareTurnsTheBladeAtEveryCorner)
{
    Mesh* square = lineOutline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    ASSERT_NE(scene->addToCoordinate(square), nullptr);

    TangentialCutPath path;
    path.setType(PathType::TangentialCut);
    auto* tool = new Tool();
    tool->setToolName("Knife 2");
    tool->setToolType(1);
    tool->setDiameter(2.0);
    tool->setFeedrate(1000);
    tool->setPlungeFeedrate(300);
    path.appendTool(tool);
    path.setSelectedMeshesUuid({square->uuid});
    path.getDepth()->setStartDepth(0.0);
    path.getDepth()->setEndDepth(1.0);
    path.setSafePosition(safeAt(5.0, 5.0));
    ASSERT_EQ(Interaction::getInstance()->generateTangentialCutPath(&path), 0);

    const std::vector<Position> moves = readMoves(exportJob(path));
    std::vector<double> turns;
    std::vector<glm::dvec2> plunges;
    for (size_t k = 0; k < moves.size(); ++k) {
        if (moves[k].c)
            turns.push_back(*moves[k].c);
        // A plunge is a feed move that arrives at exactly Z -1 from above with X and Y unchanged,
        // so a slanted entry or a cut along the bottom is not counted. The k > 0 test guards the
        // look at the previous move.
        if (k > 0 && !moves[k].rapid && moves[k].z == -1.0 && moves[k - 1].z > -1.0 &&
            moves[k].x == moves[k - 1].x && moves[k].y == moves[k - 1].y)
            plunges.emplace_back(moves[k].x, moves[k].y);
    }
    // Four C words in the cyclic order of the sides, wherever the ring
    // starts, and a plunge one radius before each side.
    const std::vector<double> cycle = {180, 90, 0, 270};
    // Paired by index with the angles: the side from (0,0) to (10,0) has C 180 and is entered at
    // (-1,0), as the knife's radius is 1. The others follow counterclockwise.
    const std::vector<glm::dvec2> entries = {{-1, 0}, {10, -1}, {11, 10}, {0, 11}};
    ASSERT_EQ(turns.size(), 4u);
    ASSERT_EQ(plunges.size(), 4u);
    size_t shift = 0;
    // Finds where in the cycle the program begins. A first C of 0 gives shift 2, so 0, 270, 180,
    // 90 is expected. An unknown angle leaves shift at 4, which the assertion below catches.
    while (shift < 4 && cycle[shift] != turns[0])
        ++shift;
    ASSERT_LT(shift, 4u);
    for (size_t k = 0; k < 4; ++k) {
        // Angle and entry use the same shifted index, so a right angle at the wrong side's entry
        // still fails.
        EXPECT_EQ(turns[k], cycle[(k + shift) % 4]) << k;
        EXPECT_NEAR(plunges[k].x, entries[(k + shift) % 4].x, 1e-6) << k;
        EXPECT_NEAR(plunges[k].y, entries[(k + shift) % 4].y, 1e-6) << k;
    }
}

TEST_F(SpecialToGCode, OneRowPictureBecomesARasterLine)
{
    // White, black, black, white: 0.4 x 0.1 mm centred at (10.2, 19.95).
    QImage row(4, 1, QImage::Format_RGBA8888);
    row.setPixelColor(0, 0, Qt::white);
    row.setPixelColor(1, 0, Qt::black);
    row.setPixelColor(2, 0, Qt::black);
    row.setPixelColor(3, 0, Qt::white);
    auto* material = new MeshBasicMaterial(glm::vec3(1.0f), std::string());
    // Four bytes per RGBA pixel make a 16-byte row without padding, so the raw bits can be passed
    // as they are.
    material->texture = TextureManager::get()->creatTexture(row.constBits(), 4, 1, 4);
    auto* picture = new Mesh(std::string(), nullptr, MeshType::Model);
    // Four pixels across 0.4 mm and one across 0.1 mm make each pixel 0.1 mm square.
    picture->setGeometry(new PlaneGeometry({-0.2f, -0.05f, 0}, {-0.2f, 0.05f, 0}, {0.2f, 0.05f, 0},
                                           {0.2f, -0.05f, 0}));
    picture->material = material;
    picture->kind = MeshType::Image;
    picture->setPosLocal(glm::vec3(10.2f, 19.95f, 0.0f));
    ASSERT_NE(scene->addToCoordinate(picture), nullptr);

    LaserImagePath path;
    path.setType(PathType::LaserImage);
    path.setSelectedMeshesUuid({picture->uuid});
    path.setForward(true);
    // Equal to the pixel height, so the picture yields a single raster line.
    path.setLineInterval(0.1f);
    path.setSpeed(1000.0f);
    path.setLaserPower(50.0f);
    path.setPassesNum(1);
    ASSERT_EQ(Interaction::getInstance()->generateLaserImagePath(&path), 0);
    const auto map = path.getMapGcodeMeshesUuid();
    ASSERT_EQ(map.size(), 1u);
    Mesh* plane = scene->getMeshById(map.begin()->second.at(0));
    ASSERT_NE(plane, nullptr);
    auto* geometry = dynamic_cast<PlaneGeometry*>(plane->geometry.get());
    ASSERT_NE(geometry, nullptr);
    // Vertex 1 is the upper left corner: 10.2 - 0.2 = 10 and 19.95 + 0.05 = 20.
    EXPECT_NEAR(geometry->position.data.at(1).x, 10.0f, 1e-4);
    EXPECT_NEAR(geometry->position.data.at(1).y, 20.0f, 1e-4);

    const std::vector<std::string> lines = splitLines(exportJob(path));
    // Returns the first line that starts with the prefix and contains the words; empty words match
    // any line. A miss returns lines.size(), so callers must check the index against it.
    auto find = [&](const std::string& prefix, const std::string& words) {
        for (size_t k = 0; k < lines.size(); ++k)
            if (lines[k].rfind(prefix, 0) == 0 && lines[k].find(words) != std::string::npos)
                return k;
        return lines.size();
    };
    // To the row's start on its middle line, across the white pixel with
    // the laser off, then burning the two dark ones edge to edge.
    const size_t start = find("G0 X10 Y19.95", "");
    // The white pixel spans X 10 to 10.1 and the dark pair 10.1 to 10.3. The space after 10.1
    // keeps longer numbers such as 10.15 from matching.
    const size_t off = find("G1 X10.1 ", "S0.0 F1000");
    const size_t burn = find("G1 X10.3 S", "");
    ASSERT_LT(start, lines.size());
    ASSERT_LT(off, lines.size());
    ASSERT_LT(burn, lines.size());
    EXPECT_LT(start, off);
    EXPECT_LT(off, burn);
}

// A laser job's header takes its time from the program's moves (the laser
// generator times nothing, and the operation's constructor said 3120 s).
using HeaderTimeFromMoves = SpecialToGCode;

// The alias reuses the fixture unchanged while giving this test a suite name of its own.
TEST_F(HeaderTimeFromMoves, LaserPictureJobIsTimedFromItsMoves)
{
    QImage rows(8, 4, QImage::Format_RGBA8888);
    rows.fill(Qt::black);
    auto* material = new MeshBasicMaterial(glm::vec3(1.0f), std::string());
    material->texture = TextureManager::get()->creatTexture(rows.constBits(), 8, 4, 4);
    auto* picture = new Mesh(std::string(), nullptr, MeshType::Model);
    picture->setGeometry(new PlaneGeometry({-4, -2, 0}, {-4, 2, 0}, {4, 2, 0}, {4, -2, 0}));
    picture->material = material;
    picture->kind = MeshType::Image;
    ASSERT_NE(scene->addToCoordinate(picture), nullptr);

    LaserImagePath path;
    path.setType(PathType::LaserImage);
    path.setSelectedMeshesUuid({picture->uuid});
    path.setForward(true);
    path.setLineInterval(0.5f);
    path.setSpeed(600.0f);
    path.setLaserPower(50.0f);
    path.setPassesNum(1);
    // Pins the value held before generation, so the later comparison cannot pass unless the time
    // was replaced.
    ASSERT_EQ(path.getEstimatedProcessingTime(), 3120.0);
    ASSERT_EQ(Interaction::getInstance()->generateLaserImagePath(&path), 0);

    const std::string job = exportJob(path);
    // Timing starts at the mode line, leaving out the header text before it.
    const std::size_t body = job.find("G90 G21\n");
    ASSERT_NE(body, std::string::npos);
    const double fromMoves = gcode::programSeconds(job.substr(body), 3000.0);
    ASSERT_GT(fromMoves, 0.0);
    // Holds only after exportJob has run, since the export is what stores the measured time on the
    // path.
    EXPECT_NEAR(path.getEstimatedProcessingTime(), fromMoves, 1e-6);
    const std::size_t at = job.find(";@KSW|TIME|seconds=");
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of the marker searched for above; the number runs from there to the end of
    // its line.
    const std::string text = job.substr(at + 19, job.find('\n', at) - at - 19);
    double written = 0.0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), written).ec, std::errc());
    // The tolerance is relative and wider than the one above because the header holds the time as
    // printed digits.
    EXPECT_NEAR(written, fromMoves, fromMoves * 1e-5);
}

} // namespace
