// The drill file is Shared: drilled from the side the board is machined
// from first, at the place its holes have on that side. Boards drawn from
// seeds and written in styles of their own (inch or millimetre, leading or
// trailing zeros left out, a pour with a clearance, rotated macro pads),
// through import, placement and alignment on the 100 x 80 stock of a
// headless application, their drilling generated as the Design page runs
// it.
//
// By hand: the fixture's Top frame reads the files' own coordinates (its
// origin is the stock's front-left corner), so a Top hole is drilled where
// the file has it. The Bottom frame is the Top one turned half a turn about
// Y: once the Bottom is aligned under the Top, it reads a Top x as 100 - x.
// A board machined from the Bottom alone has no Top to be aligned under:
// its drill file is mirrored with its copper, so each hole stays on its pad
// (the copper's box read from the Bottom frame gives the mirror's plane).
// - TwoSidedFromTheTop: the drill file of a two-sided board maps to Shared
//   and the Top program drills every hole at its place; the Bottom program
//   drills none.
// - DrillFileGivenTheBottom: the user gives the drill file the Bottom: the
//   Bottom program drills every hole mirrored, under its Top place.
// - BottomOnlyBoard: a board of Bottom copper only drills its Shared file
//   from the Bottom, mirrored with the copper.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "tests/pcb/GeneratedBoard.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace pcbtest {
void PrintTo(const BoardStyle& style, std::ostream* out);
} // namespace pcbtest

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;

const BoardStyle kSharedStyles[] = {
    {"InchLeading", 31u, true, 'L', {12.0, 9.0}},
    {"MetricTrailing", 32u, false, 'T', {20.0, 15.0}},
    {"InchTrailing", 33u, true, 'T', {30.0, 4.0}},
    {"MetricLeading", 34u, false, 'L', {3.0, 30.0}},
    {"MetricNoOutline", 35u, false, 'L', {25.0, 20.0}, false},
};

class DrillMapsShared : public PcbBoardJobFixture, public ::testing::WithParamInterface<BoardStyle>
{
protected:
    QStringList boardFiles(const GeneratedBoard& board, bool topCopper)
    {
        QStringList files{write("gen-bottom.gbl", board.bottomCopper()),
                          write("gen.drl", board.drills())};
        if (topCopper)
            files << write("gen-top.gtl", board.topCopper());
        if (board.style().outline)
            files << write("gen-outline.gko", board.outline());
        return files;
    }
    void drillGroups()
    {
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
    }
    // Every cutting move of the side's hole operations (drills and hole
    // pockets, not the dowel pins), in that side's frame.
    std::vector<Move> holeMoves(int index)
    {
        std::vector<Move> moves;
        Coordinates* system = project().lstCoordinate.value(index);
        if (!system)
            return moves;
        for (Paths* path : system->getPath()) {
            const QString name = path->getPathName();
            if (!name.contains(QLatin1String("Hole Pocket")) &&
                !name.contains(QLatin1String("_Drill ")))
                continue;
            for (const Move& move : jobOf(path, index))
                if (move.code != 0 && move.z < 0.0)
                    moves.push_back(move);
        }
        return moves;
    }
    // Each move within a hole of `holes` (its centre, or the 0.1 mm circle
    // a corn bit pockets about it), and each hole reached.
    static void expectHolesAt(const std::vector<Move>& moves, const std::vector<glm::dvec2>& holes)
    {
        constexpr double kWithin = 0.1 + 0.011;
        std::vector<bool> hit(holes.size(), false);
        for (const Move& move : moves) {
            bool inHole = false;
            for (std::size_t i = 0; i < holes.size(); ++i)
                if (std::hypot(move.x - holes[i].x, move.y - holes[i].y) <= kWithin)
                    inHole = hit[i] = true;
            EXPECT_TRUE(inHole) << move.line;
        }
        for (std::size_t i = 0; i < holes.size(); ++i)
            EXPECT_TRUE(hit[i]) << "X" << holes[i].x << " Y" << holes[i].y;
    }
    const PCBSourceRecord& drill() { return *sourceNamed("gen.drl"); }
    // The box of a source's meshes on `side`, read in that side's frame.
    glm::AABB frameBox(const char* file, Side side) { return frameBox(meshesOf(file, side), side); }
    using PcbBoardJobFixture::frameBox;
};

TEST_P(DrillMapsShared, TwoSidedFromTheTop)
{
    const GeneratedBoard board(GetParam());
    ASSERT_NO_FATAL_FAILURE(importAndAlign(boardFiles(board, true)));
    EXPECT_EQ(drill().sourceSide, PCBSourceSide::SharedMechanical);
    EXPECT_EQ(drill().executionSide, Side::Top);
    process(Layer::Drill, Side::Top, "gen.drl");
    ASSERT_NO_FATAL_FAILURE(drillGroups());
    ASSERT_NO_FATAL_FAILURE(generate());
    expectHolesAt(holeMoves(0), board.pads());
    EXPECT_TRUE(holeMoves(1).empty());
}

TEST_P(DrillMapsShared, DrillFileGivenTheBottom)
{
    if (!GetParam().outline)
        GTEST_SKIP() << "the Bottom is aligned under the Top by the outline";
    const GeneratedBoard board(GetParam());
    const QStringList files = boardFiles(board, true);
    ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, files, nullptr));
    PCBSourceRecord* file = sourceNamed("gen.drl");
    ASSERT_NE(file, nullptr);
    file->sourceSide = PCBSourceSide::Bottom;
    file->classificationSource = PCBClassificationSource::User;
    // Placed and aligned as the pages do it, the user's side kept.
    ASSERT_NO_FATAL_FAILURE(placeAndAlign());
    EXPECT_EQ(drill().sourceSide, PCBSourceSide::Bottom);
    EXPECT_EQ(drill().executionSide, Side::Bottom);
    process(Layer::Drill, Side::Top, nullptr);
    process(Layer::Drill, Side::Bottom, "gen.drl");
    ASSERT_NO_FATAL_FAILURE(drillGroups());
    ASSERT_NO_FATAL_FAILURE(generate());
    std::vector<glm::dvec2> mirrored;
    for (const glm::dvec2& pad : board.pads())
        mirrored.emplace_back(project().stStockInfo.length - pad.x, pad.y);
    expectHolesAt(holeMoves(1), mirrored);
    EXPECT_TRUE(holeMoves(0).empty());
}

TEST_P(DrillMapsShared, BottomOnlyBoard)
{
    const GeneratedBoard board(GetParam());
    ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene, boardFiles(board, false),
                                              nullptr));
    QString error;
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
        << error.toStdString();
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::SingleBottom);
    EXPECT_EQ(drill().sourceSide, PCBSourceSide::SharedMechanical);
    EXPECT_EQ(drill().executionSide, Side::Bottom);
    process(Layer::Drill, Side::Bottom, "gen.drl");
    ASSERT_NO_FATAL_FAILURE(drillGroups());
    ASSERT_NO_FATAL_FAILURE(generate());
    // The bottom copper (its pads, 1.6 mm round, at the holes) read from
    // the Bottom frame gives the mirror: a file x lies at plane - x.
    const glm::AABB copper = frameBox("gen-bottom.gbl", Side::Bottom);
    ASSERT_FALSE(copper.isEmpty());
    double low = 1e9;
    double high = -1e9;
    for (const glm::dvec2& pad : board.pads()) {
        low = std::min(low, pad.x - GeneratedBoard::kPadDiameter / 2.0);
        high = std::max(high, pad.x + GeneratedBoard::kPadDiameter / 2.0);
    }
    const double plane = double(copper.min.x) + high;
    EXPECT_NEAR(double(copper.max.x), plane - low, 0.02) << "the copper is mirrored whole";
    std::vector<glm::dvec2> mirrored;
    for (const glm::dvec2& pad : board.pads())
        mirrored.emplace_back(plane - pad.x, pad.y);
    expectHolesAt(holeMoves(1), mirrored);
}

INSTANTIATE_TEST_SUITE_P(Styles, DrillMapsShared, ::testing::ValuesIn(kSharedStyles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
