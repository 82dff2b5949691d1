// A board's outline is cut along the line its file draws, whatever the file
// is called (OutlineCutsOnItsCentreLine). Boards drawn from seeds, their
// outline written by a small writer of its own: a stroked line 0.05 to
// 0.3 mm wide or a filled region; named .gko, .gm1, -Edge_Cuts.gbr,
// -outline.gbr or plain .gbr; with or without the Profile file function;
// in every quadrant; inch or millimetres in several coordinate formats; a
// rectangle, one with a round corner or one with a notch. Each is mapped
// by the import's own classification (a plain name with nothing in the
// file is given its role by hand, as the mapping page does), placed,
// aligned and generated as the Design page runs it. The outline cut's tool
// centre then stays one cutter radius outside the drawn line, never inside
// it, and the outline layer's box is the drawn line's box: a stroke read
// as its two edges would cut along both and show the stroke's outer box.
// A project saved while such an outline was read as its two edges is read
// again when it opens, from its file when that is still as imported, and
// is left as it was, with the reason, when the file has moved or changed.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "tests/pcb/GeneratedBoard.h"

#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/toolpath/PCBToolpathGeneration.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;
using pcbtest::GerberStyle;
using pcbtest::GerberText;

enum class Shape { Rectangle, RoundCorner, Notch };

constexpr double kCornerRadius = 2.5;
constexpr double kNotchDepth = 2.5;
constexpr double kNotchHalfHeight = 2.5;
constexpr double kPi = 3.14159265358979323846;

// The outline as drawn, counter-clockwise, in the file's millimetres: the
// round corner as a fine polyline.
std::vector<glm::dvec2> drawnLine(const GeneratedBoard& board, Shape shape)
{
    const glm::dvec2 lo = board.low();
    const glm::dvec2 hi = board.high();
    std::vector<glm::dvec2> line{lo, {hi.x, lo.y}};
    if (shape == Shape::RoundCorner) {
        const glm::dvec2 centre = hi - glm::dvec2(kCornerRadius);
        for (int i = 0; i <= 256; ++i) {
            const double a = 0.5 * kPi * i / 256.0;
            line.push_back(centre + kCornerRadius * glm::dvec2(std::cos(a), std::sin(a)));
        }
    } else {
        line.push_back(hi);
    }
    line.push_back({lo.x, hi.y});
    if (shape == Shape::Notch) {
        const double y = 0.5 * (lo.y + hi.y);
        line.push_back({lo.x, y + kNotchHalfHeight});
        line.push_back({lo.x + kNotchDepth, y + kNotchHalfHeight});
        line.push_back({lo.x + kNotchDepth, y - kNotchHalfHeight});
        line.push_back({lo.x, y - kNotchHalfHeight});
    }
    return line;
}

QByteArray outlineFile(const GeneratedBoard& board, Shape shape, const GerberStyle& style,
                       bool profile, double strokeWidth)
{
    GerberText w(style);
    if (profile)
        w.line("%TF.FileFunction,Profile,NP*%");
    const bool filled = strokeWidth <= 0.0;
    if (filled) {
        w.line("G36*");
    } else {
        w.aperture(10, "C", {strokeWidth});
        w.select(10);
    }
    const glm::dvec2 lo = board.low();
    const glm::dvec2 hi = board.high();
    w.move(lo);
    if (filled)
        w.line("G01*");
    w.draw({hi.x, lo.y});
    if (shape == Shape::RoundCorner) {
        const glm::dvec2 from(hi.x, hi.y - kCornerRadius);
        w.draw(from);
        w.line("G75*");
        w.arc(from, {hi.x - kCornerRadius, hi.y}, hi - glm::dvec2(kCornerRadius), false);
        w.line("G01*");
    } else {
        w.draw(hi);
    }
    w.draw({lo.x, hi.y});
    if (shape == Shape::Notch) {
        const double y = 0.5 * (lo.y + hi.y);
        w.draw({lo.x, y + kNotchHalfHeight});
        w.draw({lo.x + kNotchDepth, y + kNotchHalfHeight});
        w.draw({lo.x + kNotchDepth, y - kNotchHalfHeight});
        w.draw({lo.x, y - kNotchHalfHeight});
    }
    w.draw(lo);
    if (filled)
        w.line("G37*");
    return w.finished();
}

double distanceToLine(const std::vector<glm::dvec2>& line, const glm::dvec2& p)
{
    double best = 1e300;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const glm::dvec2 a = line[i];
        const glm::dvec2 b = line[(i + 1) % line.size()];
        const glm::dvec2 d = b - a;
        const double length = glm::dot(d, d);
        const double t = length > 0.0 ? std::clamp(glm::dot(p - a, d) / length, 0.0, 1.0) : 0.0;
        const glm::dvec2 q = a + d * t - p;
        best = std::min(best, std::hypot(q.x, q.y));
    }
    return best;
}

bool insideLine(const std::vector<glm::dvec2>& line, const glm::dvec2& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = line.size() - 1; i < line.size(); j = i++)
        if ((line[i].y > p.y) != (line[j].y > p.y) &&
            p.x < (line[j].x - line[i].x) * (p.y - line[i].y) / (line[j].y - line[i].y) + line[i].x)
            inside = !inside;
    return inside;
}

struct OutlineCase
{
    std::string name;
    GerberStyle style;
    bool profile = false;
    double strokeWidth = 0.0; // 0: a filled region
    Shape shape = Shape::Rectangle;
    double cutter = 1.0;
    // Nothing in its name or its text says it is an outline: the user
    // chooses the role.
    bool byHand = false;
};

class OutlineCutsOnItsCentreLine : public PcbBoardJobFixture
{
protected:
    // The outline cut's moves below the top of the board, in the file's
    // millimetres, and the outline layer's box on each side.
    void checkBoard(const GeneratedBoard& board, const OutlineCase& c)
    {
        const QByteArray outline = outlineFile(board, c.shape, c.style, c.profile, c.strokeWidth);
        const QByteArray name = QByteArray::fromStdString(c.name);
        const QString fileName = QString::fromStdString(c.name);
        QStringList files{write("seed-top.gtl", board.topCopper()),
                          write("seed-bottom.gbl", board.bottomCopper()),
                          write("seed.drl", board.drills()), write(fileName, outline)};
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        PCBSourceRecord* record = sourceNamed(name.constData());
        ASSERT_NE(record, nullptr);
        if (c.byHand) {
            ASSERT_EQ(record->layerType, Layer::Unknown);
            // The mapping page's road: the role written, then the reading
            // it wants.
            const PCBLayerType was = record->layerType;
            record->layerType = Layer::Outline;
            record->sourceSide = PCBSourceSide::SharedMechanical;
            record->executionSide = PCBSourceService::executionSide(record->sourceSide);
            record->classificationSource = PCBClassificationSource::User;
            record->strMappingState = QStringLiteral("UserConfirmed");
            record->strSourceKind = QStringLiteral("Gerber");
            record->machiningEnabled = PCBSourceService::isMachiningEligible(*record);
            PCBSourceService::refreshBoardMode(pcb());
            ASSERT_TRUE(
                PCBSourceService::readStrokesForRole(projectRecord(), &pcbScene, *record, was));
        }
        ASSERT_EQ(record->layerType, Layer::Outline);
        ASSERT_NO_FATAL_FAILURE(placeAndAlign());

        const std::vector<glm::dvec2> line = drawnLine(board, c.shape);
        const glm::dvec2 lo = board.low();
        const glm::dvec2 hi = board.high();
        // The size the board shows: the outline layer's box on each side.
        for (Side side : {Side::Top, Side::Bottom}) {
            const glm::AABB box = frameBox(meshesOf(name.constData(), side), side);
            ASSERT_FALSE(box.isEmpty());
            EXPECT_NEAR(box.max.x - box.min.x, hi.x - lo.x, 0.01) << int(side);
            EXPECT_NEAR(box.max.y - box.min.y, hi.y - lo.y, 0.01) << int(side);
        }

        // The Bottom frame holds the board mirrored left to right: the
        // file's point from the frame's, by the outline layer's box there.
        const glm::AABB bottomBox =
            frameBox(meshesOf(name.constData(), Side::Bottom), Side::Bottom);
        process(Layer::Drill, Side::Top, "seed.drl");
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
        process(Layer::Outline, Side::Bottom, name.constData()).toolId =
            PcbCutterLibrary::cornId(c.cutter);
        ASSERT_NO_FATAL_FAILURE(generate());

        const double mirrorX = bottomBox.min.x + bottomBox.max.x + lo.x + hi.x;
        const double shiftY = lo.y - bottomBox.min.y;
        Coordinates* system = project().lstCoordinate.value(1);
        ASSERT_NE(system, nullptr);
        int cuts = 0;
        double nearest = 1e300;
        double farthest = 0.0;
        for (Paths* path : system->getPath()) {
            if (!path->getPathName().endsWith(QLatin1String("Outline")))
                continue;
            for (const Move& move : jobOf(path, 1)) {
                if (move.code == 0 || move.z >= -0.05)
                    continue;
                const glm::dvec2 p(0.5 * mirrorX - move.x, move.y + shiftY);
                ++cuts;
                const double d = distanceToLine(line, p);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
                EXPECT_FALSE(insideLine(line, p)) << move.line;
            }
        }
        ASSERT_GT(cuts, 0);
        const double radius = 0.5 * c.cutter;
        EXPECT_NEAR(nearest, radius, 0.01 + kExportRounding);
        EXPECT_NEAR(farthest, radius, 0.01 + kExportRounding);
    }
};

} // namespace

TEST_F(OutlineCutsOnItsCentreLine, OverSeededBoards)
{
    std::mt19937 random(2205u);
    std::uniform_real_distribution<double> width(0.05, 0.3);
    std::uniform_real_distribution<double> corner(2.0, 20.0);
    const char* names[] = {"seed-outline.gko", "seed.gm1", "seed-Edge_Cuts.gbr", "seed-outline.gbr",
                           "seed.gbr"};
    // Coordinate formats writers use: integer and decimal digits.
    const std::pair<int, int> inchFormats[] = {{2, 4}, {2, 5}, {3, 6}};
    const std::pair<int, int> metricFormats[] = {{3, 3}, {4, 6}, {3, 5}};
    const Shape shapes[] = {Shape::Rectangle, Shape::RoundCorner, Shape::Notch};
    const double cutters[] = {1.0, 0.6, 1.5};
    for (int i = 0; i < 20; ++i) {
        OutlineCase c;
        c.name = names[i % 5];
        const bool inch = (i / 5) % 2 == 1;
        const std::pair<int, int> format = (inch ? inchFormats : metricFormats)[i % 3];
        c.style.inch = inch;
        c.style.integerDigits = format.first;
        c.style.decimalDigits = format.second;
        c.style.zeros = (i % 2) ? 'T' : 'L';
        c.profile = (i / 10) % 2 == 1;
        // Every fourth a filled region, the rest stroked.
        c.strokeWidth = i % 4 == 3 ? 0.0 : width(random);
        c.shape = shapes[(i / 3) % 3];
        c.cutter = cutters[i % 3];
        c.byHand = c.name == "seed.gbr" && !c.profile;
        const double sx = (i & 1) ? -1.0 : 1.0;
        const double sy = (i & 2) ? -1.0 : 1.0;
        const glm::dvec2 offset(sx > 0 ? corner(random) : -46.0 - corner(random),
                                sy > 0 ? corner(random) : -34.0 - corner(random));
        const BoardStyle style{"Seeded", 2205u + uint32_t(i), inch, c.style.zeros, offset};
        const GeneratedBoard board(style);
        SCOPED_TRACE("board " + std::to_string(i) + " " + c.name + (inch ? " inch" : " mm") +
                     " width " + std::to_string(c.strokeWidth) + " shape " +
                     std::to_string(int(c.shape)) + " cutter " + std::to_string(c.cutter));
        checkBoard(board, c);
        TearDown();
        SetUp();
    }
}

// The role taken back: an outline the user maps as copper is read again as
// the area it paints, and as an outline once more along its line.
TEST_F(OutlineCutsOnItsCentreLine, ARoleChangedBackReadsTheFileAgain)
{
    const GeneratedBoard board({"Back", 7u, false, 'L', {10.0, 10.0}});
    GerberStyle style;
    ASSERT_TRUE(PCBSourceService::importFiles(
        projectRecord(), &pcbScene,
        {write("back-outline.gbr", outlineFile(board, Shape::Rectangle, style, false, 0.2))},
        nullptr));
    PCBSourceRecord* record = sourceNamed("back-outline.gbr");
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->layerType, Layer::Outline);
    const auto width = [&] {
        const glm::AABB box = frameBox(meshesOf("back-outline.gbr", Side::Top), Side::Top);
        return box.max.x - box.min.x;
    };
    const double drawn = board.high().x - board.low().x;
    EXPECT_NEAR(width(), drawn, 0.01);
    record->layerType = Layer::Copper;
    ASSERT_TRUE(PCBSourceService::readStrokesForRole(projectRecord(), &pcbScene, *record,
                                                     Layer::Outline, record->originalFilePath));
    EXPECT_NEAR(width(), drawn + 0.2, 0.01);
    record->layerType = Layer::Outline;
    ASSERT_TRUE(PCBSourceService::readStrokesForRole(projectRecord(), &pcbScene, *record,
                                                     Layer::Copper, record->originalFilePath));
    EXPECT_NEAR(width(), drawn, 0.01);
    // A file changed since it was imported is not read in its place.
    write("back-outline.gbr", outlineFile(board, Shape::Notch, style, false, 0.2));
    record->layerType = Layer::Copper;
    EXPECT_FALSE(PCBSourceService::readStrokesForRole(projectRecord(), &pcbScene, *record,
                                                      Layer::Outline, record->originalFilePath));
    EXPECT_NEAR(width(), drawn, 0.01);
}

namespace {

// Saved as an earlier reader left a stroked outline not named .gko: the
// stroke's two edges, cut along both. Opened again with the file where it
// was, moved away, or changed since.
enum class FileAfterSave { Kept, Moved, Changed };

struct ReopenCase
{
    const char* name;
    bool byHand; // a plain name, mapped as the outline on the mapping page
    FileAfterSave file;
};

class OutlineSavedAsItsEdges : public OutlineCutsOnItsCentreLine
{
protected:
    struct Reach
    {
        int cuts = 0;
        int inside = 0;
        double nearest = 1e300;
        double farthest = 0.0;
    };
    // The Bottom outline cut's moves below the board's top, in the file's
    // millimetres: the frame's point mapped back through the mirror by the
    // centres of the drawn board and of the outline layer's box there.
    Reach outlineCut(const GeneratedBoard& board, const std::vector<glm::dvec2>& line,
                     const char* name)
    {
        Reach reach;
        const glm::AABB box = frameBox(meshesOf(name, Side::Bottom), Side::Bottom);
        const glm::dvec2 drawnCentre = 0.5 * (board.low() + board.high());
        const double mirrorX = box.min.x + box.max.x + 2.0 * drawnCentre.x;
        const double shiftY = drawnCentre.y - 0.5 * (box.min.y + box.max.y);
        Coordinates* system = project().lstCoordinate.value(1);
        EXPECT_NE(system, nullptr);
        if (!system)
            return reach;
        for (Paths* path : system->getPath()) {
            if (!path->getPathName().endsWith(QLatin1String("Outline")))
                continue;
            for (const Move& move : jobOf(path, 1)) {
                if (move.code == 0 || move.z >= -0.05)
                    continue;
                const glm::dvec2 p(0.5 * mirrorX - move.x, move.y + shiftY);
                ++reach.cuts;
                reach.inside += insideLine(line, p) ? 1 : 0;
                const double d = distanceToLine(line, p);
                reach.nearest = std::min(reach.nearest, d);
                reach.farthest = std::max(reach.farthest, d);
            }
        }
        return reach;
    }
    PCBLayerStrategyInfo* outlineProcess()
    {
        for (PCBLayerStrategyInfo& info : pcb().layerStrategies)
            if (info.layerType == Layer::Outline)
                return &info;
        return nullptr;
    }

    void reopen(const ReopenCase& c, uint32_t seed)
    {
        std::mt19937 random(seed);
        const double strokeWidth = std::uniform_real_distribution<double>(0.1, 0.3)(random);
        const Shape shape = Shape(seed % 3);
        const double cutter = (seed % 2) ? 1.0 : 0.6;
        const glm::dvec2 offset((seed & 4) ? -60.0 : 12.0, (seed & 8) ? -45.0 : 8.0);
        const GeneratedBoard board({"Saved", seed, false, 'L', offset});
        GerberStyle style;
        const QString fileName = QString::fromLatin1(c.name);
        const QString outlinePath =
            write(fileName, outlineFile(board, shape, style, false, strokeWidth));
        QStringList files{write("seed-top.gtl", board.topCopper()),
                          write("seed-bottom.gbl", board.bottomCopper()),
                          write("seed.drl", board.drills()), outlinePath};
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        PCBSourceRecord* record = sourceNamed(c.name);
        ASSERT_NE(record, nullptr);
        if (c.byHand) {
            // Mapped by hand as the earlier mapping did: no second reading.
            ASSERT_EQ(record->layerType, Layer::Unknown);
            record->layerType = Layer::Outline;
            record->sourceSide = PCBSourceSide::SharedMechanical;
            record->executionSide = PCBSourceService::executionSide(record->sourceSide);
            record->classificationSource = PCBClassificationSource::User;
            record->strMappingState = QStringLiteral("UserConfirmed");
            record->strSourceKind = QStringLiteral("Gerber");
            record->machiningEnabled = PCBSourceService::isMachiningEligible(*record);
            PCBSourceService::refreshBoardMode(pcb());
        } else {
            // Taken by its name, read as the earlier reader took any name
            // but .gko: the area its stroke paints.
            ASSERT_EQ(record->layerType, Layer::Outline);
            record->layerType = Layer::Copper;
            ASSERT_TRUE(PCBSourceService::readStrokesForRole(projectRecord(), &pcbScene, *record,
                                                             Layer::Outline, outlinePath));
            record->layerType = Layer::Outline;
        }
        ASSERT_TRUE(PCBSourceService::outlineHoldsStrokeEdges(project(), scene(), *record));
        ASSERT_NO_FATAL_FAILURE(placeAndAlign());
        process(Layer::Drill, Side::Top, "seed.drl");
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
        process(Layer::Outline, Side::Bottom, c.name).toolId = PcbCutterLibrary::cornId(cutter);
        ASSERT_NO_FATAL_FAILURE(generate());
        const std::vector<glm::dvec2> line = drawnLine(board, shape);
        // The fault as it was saved: a second cut within the drawn line.
        const Reach before = outlineCut(board, line, c.name);
        ASSERT_GT(before.cuts, 0);
        EXPECT_GT(before.inside, 0);
        const glm::AABB savedBox = frameBox(meshesOf(c.name, Side::Bottom), Side::Bottom);

        ProjectManager& projects = ProjectManager::getInstance();
        projects.services().saveProjectImg = [](const QString& path, QString&) {
            QImage picture(2, 2, QImage::Format_RGB32);
            picture.fill(Qt::white);
            return picture.save(path, "PNG");
        };
        const QString projectFile = folder.filePath(QStringLiteral("saved.prj"));
        QString error;
        ASSERT_TRUE(projects.saveProjectFile(projectFile, error)) << error.toStdString();
        if (c.file == FileAfterSave::Moved) {
            ASSERT_TRUE(QDir().mkpath(folder.filePath("elsewhere")));
            ASSERT_TRUE(QFile::rename(outlinePath, folder.filePath("elsewhere/" + fileName)));
        } else if (c.file == FileAfterSave::Changed) {
            write(fileName,
                  outlineFile(board, Shape((int(shape) + 1) % 3), style, false, strokeWidth));
        }
        projects.resetProjectInfo();
        ASSERT_TRUE(projects.openProject(projectFile, error)) << error.toStdString();
        ASSERT_FALSE(projects.getIsProjectChanged());

        // The open road's step for the board's sources.
        const PCBSourceService::SavedOutlineReading reading =
            PCBSourceService::readSavedOutlinesAlongTheirLines(projectRecord(), &pcbScene);
        PCBToolpathGeneration::restoreHiddenGeometry(scene(), project());
        record = sourceNamed(c.name);
        ASSERT_NE(record, nullptr);
        if (c.file != FileAfterSave::Kept) {
            // Refused, said why, and everything as it was saved.
            EXPECT_TRUE(reading.readAgain.isEmpty());
            ASSERT_EQ(reading.refused.size(), 1);
            const QString said = reading.refused.front();
            EXPECT_TRUE(said.contains(fileName)) << said.toStdString();
            EXPECT_TRUE(
                said.contains(c.file == FileAfterSave::Moved ? "no longer there" : "has changed"))
                << said.toStdString();
            EXPECT_TRUE(said.contains("Import the outline file again")) << said.toStdString();
            EXPECT_TRUE(PCBSourceService::outlineHoldsStrokeEdges(project(), scene(), *record));
            const glm::AABB box = frameBox(meshesOf(c.name, Side::Bottom), Side::Bottom);
            EXPECT_NEAR(box.min.x, savedBox.min.x, 1e-4);
            EXPECT_NEAR(box.max.y, savedBox.max.y, 1e-4);
            EXPECT_FALSE(projects.getIsProjectChanged());
            return;
        }
        ASSERT_TRUE(reading.refused.isEmpty()) << reading.refused.join(' ').toStdString();
        EXPECT_EQ(reading.readAgain, QStringList{fileName});
        EXPECT_FALSE(PCBSourceService::outlineHoldsStrokeEdges(project(), scene(), *record));
        EXPECT_TRUE(projects.getIsProjectChanged());
        // The programs made from the edges are to be made again.
        for (int index : {0, 1})
            for (Paths* path : project().lstCoordinate.value(index)->getPath())
                EXPECT_EQ(path->getPathState(), PathState::None) << index;
        const glm::dvec2 lo = board.low();
        const glm::dvec2 hi = board.high();
        for (Side side : {Side::Top, Side::Bottom}) {
            const glm::AABB box = frameBox(meshesOf(c.name, side), side);
            EXPECT_NEAR(box.max.x - box.min.x, hi.x - lo.x, 0.01) << int(side);
            EXPECT_NEAR(box.max.y - box.min.y, hi.y - lo.y, 0.01) << int(side);
            // Where the saved board stood: its centre did not move.
            if (side == Side::Bottom) {
                EXPECT_NEAR(box.min.x + box.max.x, savedBox.min.x + savedBox.max.x, 0.01);
                EXPECT_NEAR(box.min.y + box.max.y, savedBox.min.y + savedBox.max.y, 0.01);
            }
        }
        ASSERT_NE(outlineProcess(), nullptr);
        ASSERT_NO_FATAL_FAILURE(generate());
        const Reach after = outlineCut(board, line, c.name);
        ASSERT_GT(after.cuts, 0);
        EXPECT_EQ(after.inside, 0);
        const double radius = 0.5 * cutter;
        EXPECT_NEAR(after.nearest, radius, 0.01 + kExportRounding);
        EXPECT_NEAR(after.farthest, radius, 0.01 + kExportRounding);
    }
};

} // namespace

TEST_F(OutlineSavedAsItsEdges, OutlineCutsOnItsCentreLineOnceReopened)
{
    const ReopenCase cases[] = {
        {"seed-outline.gbr", false, FileAfterSave::Kept},
        {"seed.gbr", true, FileAfterSave::Kept},
        {"seed-Edge_Cuts.gbr", false, FileAfterSave::Kept},
        {"seed.gm1", false, FileAfterSave::Moved},
        {"seed.gbr", true, FileAfterSave::Moved},
        {"seed-outline.gbr", false, FileAfterSave::Changed},
    };
    uint32_t seed = 2207u;
    for (const ReopenCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " file " + std::to_string(int(c.file)) + " seed " +
                     std::to_string(seed));
        reopen(c, seed++);
        TearDown();
        SetUp();
    }
}

// Generated, the outline cut hangs its tabs under the outline it holds;
// the board keeps the size its outline draws on both sides all the same,
// as the pin, stock and side-mapping checks read it.
TEST_F(OutlineCutsOnItsCentreLine, TheBoardKeepsItsSizeOnceItsTabsAreMade)
{
    // A double-sided board's shared outline is cut from the Bottom.
    const struct
    {
        const char* name;
        Shape shape;
    } cases[] = {
        {"tabs-outline.gko", Shape::Rectangle},
        {"tabs-outline.gbr", Shape::Notch},
        {"tabs-Edge_Cuts.gbr", Shape::RoundCorner},
    };
    uint32_t seed = 2209u;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GeneratedBoard board({"Tabs", seed++, false, 'L', {15.0, 12.0}});
        GerberStyle style;
        QStringList files{write("tabs-top.gtl", board.topCopper()),
                          write("tabs-bottom.gbl", board.bottomCopper()),
                          write("tabs.drl", board.drills()),
                          write(c.name, outlineFile(board, c.shape, style, false, 0.15))};
        ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
        ASSERT_NO_FATAL_FAILURE(placeAndAlign());
        process(Layer::Drill, Side::Top, "tabs.drl");
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
        process(Layer::Outline, Side::Bottom, c.name).toolId = PcbCutterLibrary::cornId(1.0);
        ASSERT_NO_FATAL_FAILURE(generate());
        const PCBSourceRecord* record = sourceNamed(c.name);
        ASSERT_NE(record, nullptr);
        int tabs = 0;
        for (Mesh* root : meshesOf(c.name, Side::Bottom))
            root->traverse([&](Mesh* node) { tabs += node->kind == MeshType::TabMarker; });
        EXPECT_GT(tabs, 0);
        const glm::dvec2 drawn = board.high() - board.low();
        for (Side side : {Side::Top, Side::Bottom}) {
            glm::AABB box;
            ASSERT_TRUE(graphicsWorldBounds(
                PCBSourceService::graphicsForSourceSide(project(), *record, side), scene(), box));
            EXPECT_NEAR(box.max.x - box.min.x, drawn.x, 0.01) << int(side);
            EXPECT_NEAR(box.max.y - box.min.y, drawn.y, 0.01) << int(side);
        }
        TearDown();
        SetUp();
    }
}
