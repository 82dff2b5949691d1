// The job export: the layout around the writers' texts, the writer and
// record chosen for each kind, the last-piece flag, the four-axis job, the
// refusals that make no job at all, and the thumbnail block.
#include "geometry/MathConstants.h"
#include "toolpath/gcode/JobAssembly.h"
#include "toolpath/gcode/JobHeader.h"
#include "toolpath/gcode/JobRecords.h"

#include "model/Contour2DPath.h"
#include "model/Drill2DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/Thread2DPath.h"
#include "model/VCarvePath.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/PlaneGeometry.h"
#include "tests/support/ProgramRules.h"
#include "tests/toolpath/gcode/WriterFixtures.h"
#include "toolpath/gcode/GCodeGenerator.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using brenwick::test::lines;
using Lines = std::vector<std::string>;

const std::string kHeader = ";@KSW|BEGIN\n;@KSW|END\n";

// A square loop of cutting moves at depth -1 as point pairs, so that both
// the plain and the arc writers read it; with `circle` a quarter circle in
// 10-degree steps
// that the arc writer turns into arcs.
std::unique_ptr<GCodeGeometry> loop(float size, bool circle = false)
{
    std::vector<glm::vec3> points;
    if (circle) {
        for (int i = 0; i < 10; ++i) {
            const double a = i * 10.0 * Math::kPi / 180.0;
            points.emplace_back(size * std::cos(a), size * std::sin(a), -1.0f);
        }
    } else {
        points = {{0, 0, -1}, {size, 0, -1}, {size, size, -1}, {0, size, -1}, {0, 0, -1}};
    }
    brenwick::test::SegmentPath path;
    path.add(points, false);
    for (std::size_t i = 0; i < path.geometry->position.data.size(); ++i) {
        path.geometry->vertexCodes.push_back(0);
        path.geometry->vertexFlags.push_back(0);
        path.geometry->vertexValues.push_back(1.0);
    }
    return std::move(path.geometry);
}

// The scene as the export sees it: meshes by uuid.
struct FakeScene
{
    std::string add(Geometry* geometry, int kind = MeshType::Toolpath)
    {
        auto mesh = std::make_unique<Mesh>(geometry, nullptr, kind);
        const std::string id = mesh->uuid;
        meshes[id] = std::move(mesh);
        return id;
    }
    Mesh* mesh(const std::string& id) { return meshes.at(id).get(); }
    JobExport::Sources sources()
    {
        JobExport::Sources s;
        s.findMesh = [this](const std::string& id) -> Mesh* {
            const auto found = meshes.find(id);
            return found == meshes.end() ? nullptr : found->second.get();
        };
        s.imageOf = [this](Mesh*) { return picture; };
        s.contentBox = glm::AABB(glm::vec3(0, -10, -10), glm::vec3(50, 10, 10));
        return s;
    }
    std::map<std::string, std::unique_ptr<Mesh>> meshes;
    QImage picture;
};

Tool* cutter(int number, int feed)
{
    auto* tool = new Tool();
    tool->setToolNumber(number);
    tool->setToolName("T" + QString::number(number));
    tool->setFeedrate(feed);
    tool->setDiameter(number * 2.0);
    return tool;
}

template <typename T> std::unique_ptr<T> operation(PathType type, const char* name)
{
    auto path = std::make_unique<T>();
    path->setType(type);
    path->setPathName(name);
    return path;
}

std::string body(const std::string& operations, bool laserLast = false)
{
    return kHeader + "\nG90 G21\n" + operations + "M05\n" + (laserLast ? "M322\n" : "") +
           "G28\nM02\n";
}

std::string marker(int number)
{
    return ";@KSW|TOOLPATH_START|toolpath_number=" + std::to_string(number) + "\n";
}

TEST(JobExport, EmptyListLayout)
{
    FakeScene scene;
    const JobExport::Job job = JobExport::assemble({}, kHeader, false, false, scene.sources());
    EXPECT_EQ(job.text, body(""));
    EXPECT_TRUE(job.error.isEmpty());
}

TEST(JobExport, CuttersOfAnEntryAndTheLastPieceFlag)
{
    FakeScene scene;
    const std::string a = scene.add(loop(10).release());
    const std::string b = scene.add(loop(20).release());
    const std::string c = scene.add(loop(30).release());
    // The relief writer ends a last piece at the safe height, others at the
    // start height, so the flag shows in the text.
    auto pocket = operation<Relief3DPath>(PathType::Relief3D, "Relief");
    pocket->appendTool(cutter(1, 1000));
    pocket->appendTool(cutter(2, 2000));
    pocket->setMapGcodeMeshesUuid({{0, {a, "gone", b}}, {1, {c}}});
    // Safe and start heights apart, so that the flag changes what follows.
    SafePosition safe;
    safe.setSafeZ(15.0);
    safe.setStartZ(5.0);
    pocket->setSafePosition(safe);

    GCodeGenerator reference;
    const ContourParam first = JobRecords::milling(*pocket, *pocket->getTools()[0], false);
    const ContourParam second = JobRecords::milling(*pocket, *pocket->getTools()[1], false);
    std::string expected = marker(1);
    expected += reference.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(a)->geometry.get()),
                                         first, false);
    expected += reference.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(b)->geometry.get()),
                                         first, true);
    expected += reference.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(c)->geometry.get()),
                                         second, true);

    const JobExport::Job job =
        JobExport::assemble({pocket.get()}, kHeader, false, false, scene.sources());
    EXPECT_EQ(job.text, body(expected));
    const std::size_t one = job.text.find("T1 M6");
    const std::size_t two = job.text.find("T2 M6");
    ASSERT_NE(one, std::string::npos);
    ASSERT_NE(two, std::string::npos);
    EXPECT_LT(one, two);
    EXPECT_NE(job.text.find("F2000", two), std::string::npos);
    EXPECT_EQ(job.text.find("F2000"), job.text.find("F2000", two));

    // Not the last operation: no piece carries the flag.
    auto after = operation<Pocket2DPath>(PathType::Pocket2D, "After");
    GCodeGenerator plain;
    std::string notLast = marker(1);
    notLast += plain.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(a)->geometry.get()),
                                    first, false);
    notLast += plain.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(b)->geometry.get()),
                                    first, false);
    notLast += plain.getGCodeRelief(static_cast<GCodeGeometry*>(scene.mesh(c)->geometry.get()),
                                    second, false);
    const JobExport::Job two_ops =
        JobExport::assemble({pocket.get(), after.get()}, kHeader, false, false, scene.sources());
    EXPECT_EQ(two_ops.text, body(notLast + marker(2)));
    EXPECT_NE(two_ops.text, body(expected + marker(2)));
}

// The header lists the cutters that cut, as they are: an operation of two
// cutters whose second (or first) makes no move lists, in the whole job's
// header, only the cutter the program changes to, once.
TEST(ToolRecordWhatCuts, TheHeaderListsTheCuttersTheProgramChangesTo)
{
    FakeScene scene;
    const std::string a = scene.add(loop(10).release());
    const std::string b = scene.add(loop(20).release());
    const struct
    {
        std::map<int, std::vector<std::string>> meshes;
        std::vector<int> listed;
    } cases[] = {
        {{{0, {a}}}, {1}},
        {{{0, {}}, {1, {b}}}, {2}},
        {{{0, {a}}, {1, {b}}}, {1, 2}},
    };
    for (const auto& c : cases) {
        auto pocket = operation<Pocket2DPath>(PathType::Pocket2D, "Two");
        pocket->appendTool(cutter(1, 1000));
        pocket->appendTool(cutter(2, 2000));
        pocket->setMapGcodeMeshesUuid(c.meshes);
        JobHeaderProject project;
        project.length = 100.0;
        project.width = 60.0;
        project.height = 20.0;
        const std::string header = buildJobHeader(project, {pocket.get()});
        const JobExport::Job job =
            JobExport::assemble({pocket.get()}, header, false, false, scene.sources());
        ASSERT_TRUE(job.error.isEmpty()) << job.error.toStdString();
        std::vector<int> tools;
        std::vector<int> toolpaths;
        for (const std::string& line : lines(job.text.substr(0, job.text.find(";@KSW|END")))) {
            if (line.rfind(";@KSW|TOOL|number=", 0) == 0)
                tools.push_back(std::stoi(line.substr(18)));
            const std::size_t at = line.find("|tool_number=");
            if (line.rfind(";@KSW|TOOLPATH|", 0) == 0 && at != std::string::npos)
                toolpaths.push_back(std::stoi(line.substr(at + 13)));
        }
        EXPECT_EQ(tools, c.listed) << job.text;
        EXPECT_EQ(toolpaths, c.listed) << job.text;
        for (int number : {1, 2})
            EXPECT_EQ(job.text.find("T" + std::to_string(number) + " M6") != std::string::npos,
                      std::find(c.listed.begin(), c.listed.end(), number) != c.listed.end());
    }
}

TEST(JobExport, ArcFittingChoosesTheWriterOfEachKind)
{
    FakeScene scene;
    const std::string p = scene.add(loop(10, true).release());
    const std::string r = scene.add(loop(12, true).release());
    const std::string q = scene.add(loop(7).release());
    auto pocket = operation<Pocket2DPath>(PathType::Pocket2D, "Pocket");
    pocket->appendTool(cutter(1, 900));
    pocket->setMapGcodeMeshesUuid({{0, {p}}});
    auto relief = operation<Relief3DPath>(PathType::Relief3D, "Relief");
    relief->appendTool(cutter(2, 800));
    relief->setMapGcodeMeshesUuid({{0, {r}}});
    auto rotary = operation<RotationReliefPath>(PathType::RotationRelief, "Rotary");
    rotary->appendTool(cutter(3, 700));
    rotary->setMapGcodeMeshesUuid({{0, {q}}});
    const QList<Paths*> list = {pocket.get(), relief.get(), rotary.get()};
    const JobExport::Sources sources = scene.sources();

    for (const bool arcs : {false, true}) {
        GCodeGenerator reference;
        auto geometry = [&](const std::string& id) {
            return static_cast<GCodeGeometry*>(scene.mesh(id)->geometry.get());
        };
        const ContourParam pr = JobRecords::milling(*pocket, *pocket->getTools()[0], true);
        const ContourParam rr = JobRecords::milling(*relief, *relief->getTools()[0], true);
        const ContourParam qr = JobRecords::milling(*rotary, *rotary->getTools()[0], true);
        std::string expected = marker(1);
        expected += arcs ? reference.getGCodeToArc(geometry(p), pr, false)
                         : reference.getGCode(geometry(p), pr, false);
        expected += marker(2);
        expected += arcs ? reference.getGCodeReliefToArc(geometry(r), rr, false)
                         : reference.getGCodeRelief(geometry(r), rr, false);
        expected += marker(3);
        expected += reference.getGCodeForAaxis(geometry(q), qr, true, sources.contentBox);

        const JobExport::Job job = JobExport::assemble(list, kHeader, true, arcs, sources);
        EXPECT_EQ(job.text, body(expected)) << arcs;
        EXPECT_EQ(job.text.find("G2 ") != std::string::npos ||
                      job.text.find("G3 ") != std::string::npos,
                  arcs);
    }
}

TEST(JobExport, LaserOperations)
{
    FakeScene scene;
    scene.picture = QImage(4, 2, QImage::Format_RGB32);
    scene.picture.fill(Qt::white);
    scene.picture.setPixel(0, 0, qRgb(0, 0, 0));
    const std::string plane =
        scene.add(new PlaneGeometry({0, 0, 0}, {0, 2, 0}, {4, 2, 0}, {4, 0, 0}), MeshType::Image);
    const std::string lineMesh = scene.add(loop(8).release());
    auto image = operation<LaserImagePath>(PathType::LaserImage, "Picture");
    image->setSpeed(1200.0f);
    image->setLaserPower(80.0f);
    image->setLineInterval(0.5f);
    image->setMapGcodeMeshesUuid({{0, {plane, lineMesh}}}); // a line mesh does not fit
    auto vector = operation<LaserVectorPath>(PathType::LaserVector, "Lines");
    vector->setSpeed(900.0f);
    vector->setLaserPower(50.0f);
    vector->setMapGcodeMeshesUuid({{3, {lineMesh, plane}}}); // no cutter needed

    GCodeGenerator reference;
    std::string expected = marker(1);
    expected += reference.getGCode(static_cast<PlaneGeometry*>(scene.mesh(plane)->geometry.get()),
                                   JobRecords::laserImage(*image),
                                   scene.picture.mirrored(false, true), false);
    expected += marker(2);
    expected +=
        reference.getGCode(static_cast<GCodeGeometry*>(scene.mesh(lineMesh)->geometry.get()),
                           JobRecords::laserVector(*vector), false);
    const JobExport::Job job =
        JobExport::assemble({image.get(), vector.get()}, kHeader, false, false, scene.sources());
    EXPECT_EQ(job.text, body(expected, true));
    EXPECT_NE(job.text.find("M321"), std::string::npos);

    // A laser operation that is not last adds nothing at the end.
    auto pocket = operation<Pocket2DPath>(PathType::Pocket2D, "Empty");
    const JobExport::Job laserFirst =
        JobExport::assemble({vector.get(), pocket.get()}, kHeader, false, false, scene.sources());
    const Lines all = lines(laserFirst.text);
    ASSERT_GE(all.size(), 4u);
    EXPECT_EQ(Lines(all.end() - 4, all.end()),
              (Lines{marker(2).substr(0, marker(2).size() - 1), "M05", "G28", "M02"}));
    EXPECT_EQ(laserFirst.text.find("M322\nG28"), std::string::npos);
}

// The end of a job stops the spindle (or the beam) once, whatever the last
// operation is; after laser work the laser mode ends between the stop and
// the homing.
// A laser's lines and a pocket with cutter 1 on one drawn square.
struct LaserAndPocket
{
    LaserAndPocket()
    {
        const std::string square = scene.add(loop(8).release());
        vector->setSpeed(900.0f);
        vector->setLaserPower(50.0f);
        vector->setMapGcodeMeshesUuid({{0, {square}}});
        pocket->appendTool(cutter(1, 800));
        pocket->setMapGcodeMeshesUuid({{0, {square}}});
    }
    FakeScene scene;
    std::unique_ptr<LaserVectorPath> vector =
        operation<LaserVectorPath>(PathType::LaserVector, "Lines");
    std::unique_ptr<Pocket2DPath> pocket = operation<Pocket2DPath>(PathType::Pocket2D, "Pocket");
};

TEST(SingleEndLines, EveryJobStopsItsSpindleOnce)
{
    LaserAndPocket drawn;
    Paths* vector = drawn.vector.get();
    struct Case
    {
        const char* name;
        QList<Paths*> list;
        Lines end;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {"M05", "G28", "M02"}},
        {"milling last", {vector, drawn.pocket.get()}, {"M05", "G28", "M02"}},
        {"laser last", {drawn.pocket.get(), vector}, {"M05", "M322", "G28", "M02"}},
    };
    for (const Case& c : cases) {
        const JobExport::Job job =
            JobExport::assemble(c.list, kHeader, false, false, drawn.scene.sources());
        const Lines all = lines(job.text);
        ASSERT_GE(all.size(), c.end.size()) << c.name;
        EXPECT_EQ(Lines(all.end() - c.end.size(), all.end()), c.end) << c.name;
        // After the last move nothing stops the spindle a second time.
        const auto lastMove = std::find_if(all.rbegin(), all.rend(), [](const std::string& line) {
            return brenwick::test::programrules::isMotion(line);
        });
        const auto stops = std::count_if(lastMove.base(), all.end(), [](const std::string& line) {
            return line == "M05" || line == "M5";
        });
        EXPECT_EQ(stops, 1) << c.name << "\n" << job.text;
    }
}

// The beam's mode comes on with the spindle stopped: a pocket's S800 M3
// left running would be the beam's power on the way down to the work (the
// program audit found it in a PCB job's silkscreen after its copper). A
// laser first has no spindle to stop.
TEST(LaserAfterMilling, TheSpindleStopsBeforeTheBeamMode)
{
    LaserAndPocket drawn;
    Paths* pocket = drawn.pocket.get();
    const struct
    {
        const char* name;
        QList<Paths*> list;
        bool stops;
    } cases[] = {
        {"after milling", {pocket, drawn.vector.get()}, true},
        {"laser first", {drawn.vector.get(), pocket}, false},
    };
    for (const auto& c : cases) {
        const Lines all =
            lines(JobExport::assemble(c.list, kHeader, false, false, drawn.scene.sources()).text);
        const auto mode = std::find(all.begin(), all.end(), "M321");
        ASSERT_NE(mode, all.end()) << c.name;
        // The lines since the last move before laser mode.
        const auto lastMove =
            std::find_if(std::make_reverse_iterator(mode), all.rend(), [](const std::string& line) {
                return brenwick::test::programrules::isMotion(line);
            });
        const bool stopped = std::find(lastMove.base(), mode, "M5") != mode;
        EXPECT_EQ(stopped, c.stops) << c.name;
        EXPECT_EQ(std::vector<std::string>(mode, mode + 4),
                  (std::vector<std::string>{"M321", "G0 Z0", "S0", "M3"}))
            << c.name;
    }
}

// A writer goes to a start position once: the segment-milling writer does
// not travel again to a first vertex under it, nor the four-axis writer to
// the axis's plane it stands in.
TEST(SingleEndLines, WritersTravelToWhereTheToolStandsNoMore)
{
    ContourParam param = brenwick::test::millingParam();
    param.enableStartPosition = true;
    param.startX = 0.0f;
    param.startY = 0.0f;
    GCodeGenerator segment;
    const auto milling = brenwick::test::makeToolpath(
        {{{0, 0, -1}}, {{10, 0, -1}}, {{10, 0, 5}, true}, {{20, 0, 5}, true}, {{20, 0, -1}}});
    const std::string segmentText = segment.getGCodeNew(milling.get(), param, true);
    EXPECT_EQ(brenwick::test::rapidToWhereItStands(segmentText), "") << segmentText;
    const Lines segmentLines = lines(segmentText);
    EXPECT_EQ(std::count(segmentLines.begin(), segmentLines.end(), "G0 X0 Y0"), 1) << segmentText;

    const glm::AABB work(glm::vec3(0, -10, -10), glm::vec3(50, 10, 10));
    for (const float startX : {0.0f, 7.0f}) {
        GCodeGenerator rotary;
        param.startX = startX;
        const std::unique_ptr<GCodeGeometry> ring = loop(10);
        const std::string rotaryText = rotary.getGCodeForAaxis(ring.get(), param, true, work);
        EXPECT_EQ(brenwick::test::rapidToWhereItStands(rotaryText), "") << rotaryText;
        const Lines rotaryLines = lines(rotaryText);
        EXPECT_EQ(std::count(rotaryLines.begin(), rotaryLines.end(), "G0 Y0"), 1) << rotaryText;
    }
}

TEST(JobExport, MeshesThatDoNotFitGiveNoText)
{
    FakeScene scene;
    const std::string model = scene.add(loop(10).release(), MeshType::Model);
    const std::string plane =
        scene.add(new PlaneGeometry({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}));
    auto contour = operation<Contour2DPath>(PathType::Contour2D, "Outline");
    contour->appendTool(cutter(1, 500));
    contour->setMapGcodeMeshesUuid({{0, {model, plane, "missing"}}});
    const JobExport::Job job =
        JobExport::assemble({contour.get()}, kHeader, false, false, scene.sources());
    EXPECT_EQ(job.text, body(marker(1)));
}

TEST(JobExport, NoJobRatherThanAPartialOne)
{
    FakeScene scene;
    const std::string a = scene.add(loop(10).release());
    auto good = operation<Pocket2DPath>(PathType::Pocket2D, "Good");
    good->appendTool(cutter(1, 500));
    good->setMapGcodeMeshesUuid({{0, {a}}});

    // A map entry whose key names no cutter.
    auto keyless = operation<Contour2DPath>(PathType::Contour2D, "Outline 7");
    keyless->appendTool(cutter(1, 500));
    keyless->setMapGcodeMeshesUuid({{0, {a}}, {1, {a}}});
    JobExport::Job job =
        JobExport::assemble({good.get(), keyless.get()}, kHeader, false, false, scene.sources());
    EXPECT_TRUE(job.text.empty());
    EXPECT_TRUE(job.error.contains("Outline 7")) << job.error.toStdString();
    EXPECT_FALSE(job.refusedFourAxis);

    // A writer's input error: an odd point count for the arc writer.
    auto odd = std::make_unique<GCodeGeometry>();
    for (int i = 0; i < 3; ++i) {
        odd->position.data.emplace_back(i, 0, -1);
        odd->color.data.emplace_back(0, 0, 1);
    }
    const std::string bad = scene.add(odd.release());
    auto broken = operation<Pocket2DPath>(PathType::Pocket2D, "Broken");
    broken->appendTool(cutter(1, 500));
    broken->setMapGcodeMeshesUuid({{0, {bad}}});
    job = JobExport::assemble({good.get(), broken.get()}, kHeader, false, true, scene.sources());
    EXPECT_TRUE(job.text.empty());
    EXPECT_TRUE(job.error.contains("Broken")) << job.error.toStdString();
}

// An operation whose cutters were left at "None" (default cutters without
// a name) writes no moves under a made-up 3.175 mm flat end: the job is
// refused and says which operation lacks its cutter; a laser needs none.
TEST(NoToolNoProgram, JobExportRefusesMovesWithoutAChosenCutter)
{
    FakeScene scene;
    const std::string a = scene.add(loop(10).release());
    auto good = operation<Pocket2DPath>(PathType::Pocket2D, "Good");
    good->appendTool(cutter(1, 500));
    good->setMapGcodeMeshesUuid({{0, {a}}});
    auto none = operation<Pocket2DPath>(PathType::Pocket2D, "Relief 1");
    none->appendTool(new Tool());
    none->setMapGcodeMeshesUuid({{0, {a}}});

    for (const QList<Paths*>& list :
         {QList<Paths*>{none.get()}, QList<Paths*>{good.get(), none.get()}}) {
        const JobExport::Job job =
            JobExport::assemble(list, kHeader, false, false, scene.sources());
        EXPECT_TRUE(job.text.empty());
        EXPECT_TRUE(job.error.contains("Relief 1")) << job.error.toStdString();
        EXPECT_TRUE(job.error.contains("no cutter")) << job.error.toStdString();
    }
    EXPECT_TRUE(JobExport::operationProgram(*none, false, scene.sources()).text.empty());

    // One chosen cutter among "None" entries is a cutter to machine with.
    none->appendTool(cutter(2, 500));
    EXPECT_FALSE(
        JobExport::assemble({none.get()}, kHeader, false, false, scene.sources()).text.empty());
}

// A V-carving, which computes no toolpath, never stands in a job as an
// empty toolpath: the export is refused and names it, alone or among
// operations that hold moves.
TEST(VCarveKindSays, TheJobExportRefusesAKindThatComputesNothing)
{
    FakeScene scene;
    const std::string a = scene.add(loop(10).release());
    auto good = operation<Pocket2DPath>(PathType::Pocket2D, "Good");
    good->appendTool(cutter(1, 500));
    good->setMapGcodeMeshesUuid({{0, {a}}});
    auto carve = operation<VCarvePath>(PathType::VCarve, "Letters");
    carve->appendTool(cutter(2, 500));
    carve->setPathState(PathState::Success); // as an older project stored it
    for (const QList<Paths*>& list :
         {QList<Paths*>{carve.get()}, QList<Paths*>{good.get(), carve.get()}}) {
        const JobExport::Job job =
            JobExport::assemble(list, kHeader, false, false, scene.sources());
        EXPECT_TRUE(job.text.empty());
        EXPECT_TRUE(job.error.contains("Letters")) << job.error.toStdString();
        EXPECT_TRUE(job.error.contains("computes no toolpath")) << job.error.toStdString();
    }
    EXPECT_FALSE(
        JobExport::assemble({good.get()}, kHeader, false, false, scene.sources()).text.empty());
}

TEST(JobExportRecords, MillingRecordFromOperationAndCutter)
{
    auto contour = operation<Contour2DPath>(PathType::Contour2D, "Outline");
    Depth depth;
    depth.setStartDepth(0.5);
    depth.setEndDepth(6.0);
    depth.setFinishStepDown(0.25);
    contour->setDepth(depth);
    SafePosition safe;
    safe.setStartX(1.0);
    safe.setStartY(2.0);
    safe.setStartZ(7.0);
    safe.setSafeZ(20.0);
    contour->setSafePosition(safe);
    contour->setPathAngle(45.0);
    Tab tab;
    tab.setTabsWidth(4.0);
    tab.setTabsHeight(1.5);
    contour->setTab(tab);
    contour->setEnableStartPosition(true);
    Tool tool;
    tool.setToolType(4);
    tool.setDiameter(6.0);
    tool.setTipDiameter(0.2);
    tool.setAngle(90.0);
    tool.setHalfAngle(45.0);
    tool.setCornerRadius(0.5);
    tool.setToolNumber(7);
    tool.setSpindleSpeed(18000);
    tool.setFeedrate(1500);
    tool.setPlungeFeedrate(300);
    tool.setStepDown(1.25);
    tool.setStepOver(40.0);
    tool.setCoolant(2);
    tool.setToolName(QString::fromUtf8("Fräser 6"));

    const ContourParam r = JobRecords::milling(*contour, tool, true);
    EXPECT_TRUE(r.rotaryStartMove);
    EXPECT_EQ(r.startDepth, 0.5f);
    EXPECT_EQ(r.endDepth, 6.0f);
    EXPECT_EQ(r.finishStepDown, 0.25f);
    EXPECT_EQ(r.toolType, 4);
    EXPECT_EQ(r.toolRadius, 3.0f);
    EXPECT_EQ(r.tipRadius, 0.1f);
    EXPECT_EQ(r.toolAngle, 90.0f);
    EXPECT_EQ(r.toolHalfAngle, 45.0f);
    EXPECT_EQ(r.cornerRadius, 0.5f);
    EXPECT_EQ(r.toolNumber, 7);
    EXPECT_EQ(r.spindleSpeed, 18000.0f);
    EXPECT_EQ(r.feedRate, 1500.0f);
    EXPECT_EQ(r.plungeFeedRate, 300.0f);
    EXPECT_EQ(r.stepDown, 1.25f);
    EXPECT_EQ(r.stepOver, 40.0);
    EXPECT_TRUE(r.coolant);
    EXPECT_EQ(r.toolName, "Fr\xc3\xa4ser 6");
    EXPECT_EQ(r.startX, 1.0f);
    EXPECT_EQ(r.startY, 2.0f);
    EXPECT_EQ(r.startZ, 7.0f);
    EXPECT_EQ(r.safeZ, 20.0f);
    EXPECT_EQ(r.pathAngle, 45.0);
    EXPECT_EQ(r.tabWidth, 4.0f);
    EXPECT_EQ(r.tabHeight, 1.5f);
    EXPECT_TRUE(r.enableStartPosition);
    EXPECT_FALSE(r.isDrill);
    EXPECT_FALSE(r.isThread);
    // Untouched fields keep the new-record defaults.
    const ContourParam fresh;
    EXPECT_EQ(r.fluteLength, fresh.fluteLength);
    EXPECT_EQ(r.maxFeedRate, fresh.maxFeedRate);
    EXPECT_EQ(r.contourType, fresh.contourType);

    // Tabs are the 2D contour's only; the drill and thread flags by kind.
    auto drill = operation<Drill2DPath>(PathType::Drill2D, "Drill");
    EXPECT_TRUE(JobRecords::milling(*drill, tool, false).isDrill);
    EXPECT_EQ(JobRecords::milling(*drill, tool, false).tabWidth, fresh.tabWidth);
    auto thread = operation<Thread2DPath>(PathType::Thread2D, "Thread");
    thread->luoJu = 1.5;
    const ContourParam t = JobRecords::milling(*thread, tool, false);
    EXPECT_TRUE(t.isThread);
    EXPECT_EQ(t.threadPitch, 1.5);
    EXPECT_FALSE(t.isDrill);

    // The relief's finishing flag is its first tool's; none counts as false.
    auto relief = operation<Relief3DPath>(PathType::Relief3D, "Relief");
    EXPECT_FALSE(JobRecords::milling(*relief, tool, false).finishing);
}

TEST(JobExportRecords, LaserRecords)
{
    auto image = operation<LaserImagePath>(PathType::LaserImage, "Picture");
    image->setSpeed(1200.0f);
    image->setLaserPower(80.0f);
    image->setScanAngle(90);
    image->setLineInterval(0.1f);
    image->setPathAngle(-1.0);
    for (const bool both : {false, true}) {
        image->setBidirectional(both);
        const ContourParam r = JobRecords::laserImage(*image);
        EXPECT_EQ(r.toolType, -1);
        EXPECT_EQ(r.feedRate, 1200.0f);
        EXPECT_EQ(r.spindleSpeed, 0.8f);
        EXPECT_EQ(r.parallelAngle, 90.0f);
        EXPECT_EQ(r.toolRadius, 0.1f);
        EXPECT_EQ(r.contourType, both ? 3 : 2);
    }
    auto vector = operation<LaserVectorPath>(PathType::LaserVector, "Lines");
    vector->setSpeed(900.0f);
    vector->setLaserPower(50.0f);
    vector->setPassesNum(3);
    vector->setZOffset(0.2f);
    vector->setPathAngle(30.0);
    const ContourParam v = JobRecords::laserVector(*vector);
    EXPECT_EQ(v.toolType, -1);
    EXPECT_EQ(v.feedRate, 900.0f);
    EXPECT_EQ(v.spindleSpeed, 0.5f);
    EXPECT_EQ(v.passesNum, 3);
    EXPECT_EQ(v.laserZOffset, static_cast<double>(0.2f));
    EXPECT_EQ(v.pathAngle, 30.0);
}

class JobExportFourAxis : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RotationV4DPath::setCalculator([](RotationV4DPath&, std::string& program, QString&) {
            program = ";@KSW|TRIDEXEL_TRANSFORM|m00=1\nG0 A0\nG1 X1 A90\n";
            return true;
        });
        fourAxis.setPathName("Rotary job");
        fourAxis.initializeStageTools();
        ASSERT_EQ(fourAxis.calculate(), 0);
        fourAxis.setPathState(PathState::Success);
    }
    void TearDown() override { RotationV4DPath::setCalculator(nullptr); }

    RotationV4DPath fourAxis;
    FakeScene scene;
};

TEST_F(JobExportFourAxis, AloneGivesHeaderAndProgram)
{
    const JobExport::Job job =
        JobExport::assemble({&fourAxis}, kHeader, false, false, scene.sources());
    EXPECT_EQ(job.text, kHeader + "\n;@KSW|TRIDEXEL_TRANSFORM|m00=1\nG0 A0\nG1 X1 A90\n");
    EXPECT_EQ(job.text.find("G90 G21"), std::string::npos);
}

TEST_F(JobExportFourAxis, RefusedUnlessAloneCurrentAndComputed)
{
    auto other = operation<Pocket2DPath>(PathType::Pocket2D, "Pocket");
    const JobExport::Job beside =
        JobExport::assemble({other.get(), &fourAxis}, kHeader, false, false, scene.sources());
    EXPECT_TRUE(beside.text.empty());
    EXPECT_TRUE(beside.refusedFourAxis);
    EXPECT_EQ(beside.error, JobExport::fourAxisRefusal());
    EXPECT_EQ(JobExport::fourAxisRefusal(),
              QString("Calculate and export one complete 4-axis scheme at a time."));
    EXPECT_EQ(JobExport::fourAxisTitle(), QString("4-Axis"));

    fourAxis.setPathState(PathState::Failed);
    EXPECT_TRUE(
        JobExport::assemble({&fourAxis}, kHeader, false, false, scene.sources()).refusedFourAxis);

    fourAxis.setPathState(PathState::Success);
    fourAxis.getTools()[1]->setFeedrate(999); // the program no longer matches its tools
    const JobExport::Job stale =
        JobExport::assemble({&fourAxis}, kHeader, false, false, scene.sources());
    EXPECT_TRUE(stale.refusedFourAxis);
    EXPECT_TRUE(stale.text.empty());
}

TEST(JobExportThumbnail, SlicesOfAHundred)
{
    const std::string base64 = std::string(100, 'A') + std::string(100, 'B') + std::string(52, 'C');
    const Lines expected = {";(thumbnail_image_begin)", ";" + std::string(100, 'A'),
                            ";" + std::string(100, 'B'), ";" + std::string(52, 'C'),
                            ";(thumbnail_image_end)"};
    EXPECT_EQ(lines(JobExport::thumbnailBlock(base64)), expected);
    EXPECT_EQ(lines(JobExport::thumbnailBlock(std::string(100, 'x'))).size(), 3u);
    EXPECT_TRUE(JobExport::thumbnailBlock(std::string()).empty());
    EXPECT_TRUE(JobExport::thumbnailBlock(QImage()).empty());
}

TEST(JobExportThumbnail, PictureRoundTripsAsPng)
{
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    picture.setPixel(3, 4, qRgb(255, 0, 0));
    const Lines block = lines(JobExport::thumbnailBlock(picture));
    ASSERT_GE(block.size(), 3u);
    std::string base64;
    for (std::size_t i = 1; i + 1 < block.size(); ++i) {
        ASSERT_EQ(block[i][0], ';');
        EXPECT_LE(block[i].size(), 101u);
        base64 += block[i].substr(1);
    }
    const QByteArray png = QByteArray::fromBase64(QByteArray::fromStdString(base64));
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(png, "PNG"));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), picture);
}

} // namespace
