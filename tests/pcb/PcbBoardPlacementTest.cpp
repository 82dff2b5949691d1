// Boards drawn from seeds and written in styles of their own (inch or
// millimetre, leading or trailing zeros left out, a pour with a clearance,
// rotated macro pads, 0.1 mm tracks, placed anywhere in the files) through
// import, placement and alignment on the 100 x 80 stock of a headless
// application, as the Design page runs them.
//
// By hand: the Top frame reads the files' own coordinates from the stock's
// front-left corner, world (-50, -40). A board from the files' origin
// covers the stock's corner, where the pins stand 5 mm in by default; one
// placed at negative coordinates reaches past the stock's left and front
// edges by its offset.
// - OutlineBreaksThrough: the outline is cut through the board by the
//   0.1 mm the flat cutters' holes go past it, on every board thickness.
// - DowelOutsideBoard: the pins are laid clear of the board and its copper
//   (1 mm from their box), and pins moved onto the board stop the
//   generation with the pin named.
// - BoardOnStock: a board its files place past the stock's edge is placed
//   at the stock's centre; one larger than the stock stays and stops the
//   generation with the layer and the overhang named; a board on the
//   stock stays where its files put it.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "tests/pcb/GeneratedBoard.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;

} // namespace

namespace pcbtest {
void PrintTo(const BoardStyle& style, std::ostream* out)
{
    *out << style.name;
}
} // namespace pcbtest

namespace {

const BoardStyle kStyles[] = {
    {"InchLeading", 11u, true, 'L', {0.0, 0.0}},
    {"MetricTrailing", 12u, false, 'T', {20.0, 15.0}},
    {"InchTrailing", 13u, true, 'T', {30.0, 4.0}},
    {"MetricLeading", 14u, false, 'L', {3.0, 30.0}},
    {"InchFromOrigin", 15u, true, 'L', {0.5, 0.5}},
};

class PcbBoardPlacement : public PcbBoardJobFixture
{
protected:
    // The board's files imported, placed and aligned; its processes as the
    // strategy pages leave them at their defaults.
    void importBoard(const GeneratedBoard& board)
    {
        QStringList files{write("gen-top.gtl", board.topCopper()),
                          write("gen-bottom.gbl", board.bottomCopper()),
                          write("gen.drl", board.drills())};
        if (board.style().outline)
            files << write("gen-outline.gko", board.outline());
        ASSERT_NO_FATAL_FAILURE(importAndAlign(files));
        for (Side side : {Side::Top, Side::Bottom}) {
            const PCBCopperToolRecommendation copper =
                PCBToolRecommendationService::recommendCopperTools(project(), side, {});
            ASSERT_TRUE(copper.ok) << copper.error.toStdString();
            process(Layer::Copper, side, side == Side::Top ? "gen-top.gtl" : "gen-bottom.gbl")
                .parameters["copperToolIds"] = QJsonArray::fromStringList(copper.toolIds);
        }
        // The drill file is Shared: drilled from the Top with the pins.
        process(Layer::Drill, Side::Top, "gen.drl");
        if (board.style().outline)
            process(Layer::Outline, Side::Bottom, "gen-outline.gko").toolId =
                PCBToolRecommendationService::recommendToolId(PCBToolRole::OutlineCutting, 0.0);
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(project(), side));
    }
    // The board's box in the world, from what the files were written with.
    static glm::AABB worldBox(const GeneratedBoard& board)
    {
        glm::AABB box;
        box.extend(glm::vec3(float(board.low().x - 50.0), float(board.low().y - 40.0), 0.0f));
        box.extend(glm::vec3(float(board.high().x - 50.0), float(board.high().y - 40.0), 0.0f));
        return box;
    }
    std::string refusal()
    {
        PCBToolpathGeneration generation;
        QString error;
        if (generation.canGenerate(&error, nullptr, nullptr))
            return std::string();
        return error.toStdString();
    }
};

class OutlineBreaksThrough : public PcbBoardPlacement,
                             public ::testing::WithParamInterface<BoardStyle>
{
};

TEST_P(OutlineBreaksThrough, ByTheHolesMargin)
{
    const GeneratedBoard board(GetParam());
    // A laminate of its own for each board, drawn from its seed.
    const double thickness = std::vector<double>{0.8, 1.0, 1.6, 2.0, 1.2}[GetParam().seed % 5];
    SCOPED_TRACE(thickness);
    project().stStockInfo.height = thickness;
    ASSERT_NO_FATAL_FAILURE(importBoard(board));
    ASSERT_NO_FATAL_FAILURE(generate());
    double outline = 1.0;
    double pocket = 1.0;
    for (int index : {0, 1}) {
        Coordinates* system = project().lstCoordinate.value(index);
        ASSERT_NE(system, nullptr);
        for (Paths* path : system->getPath()) {
            const QString name = path->getPathName();
            if (name.endsWith(QLatin1String("Outline")))
                outline = deepest(jobOf(path, index));
            else if (name.contains(QLatin1String("Hole Pocket")))
                pocket = deepest(jobOf(path, index));
        }
    }
    EXPECT_NEAR(outline, -(thickness + 0.1), 1e-6);
    // A flat cutter's hole goes as far past the board.
    EXPECT_NEAR(pocket, outline, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Styles, OutlineBreaksThrough, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

class DowelOutsideBoard : public PcbBoardPlacement, public ::testing::WithParamInterface<BoardStyle>
{
};

TEST_P(DowelOutsideBoard, LaidClearOrRefusedWithThePin)
{
    const GeneratedBoard board(GetParam());
    ASSERT_NO_FATAL_FAILURE(importBoard(board));
    const glm::AABB box = worldBox(board);
    const PCBRegistrationPinState& pins = pcb().registrationPins;
    ASSERT_EQ(pins.positions.size(), 2);
    for (const PCBPointInfo& pin : pins.positions) {
        const double dx = pin.x - std::clamp(pin.x, double(box.min.x), double(box.max.x));
        const double dy = pin.y - std::clamp(pin.y, double(box.min.y), double(box.max.y));
        // The copper lies inside the outline: clear of the box is clear
        // of both.
        EXPECT_GE(std::hypot(dx, dy) - pins.diameterMm / 2.0, 1.0 - 1e-6)
            << "pin at " << pin.x << ", " << pin.y;
        EXPECT_GE(pin.y, -40.0 + pins.diameterMm / 2.0);
        EXPECT_LE(pin.y, 40.0 - pins.diameterMm / 2.0);
    }
    EXPECT_EQ(refusal(), "");

    // A pin moved onto the board's middle stops the generation.
    pcb().registrationPins.positions[0].x = 0.5 * (box.min.x + box.max.x);
    pcb().registrationPins.positions[0].y = 0.5 * (box.min.y + box.max.y);
    const std::string said = refusal();
    EXPECT_NE(said.find("reaches into the board and its copper"), std::string::npos) << said;
    EXPECT_NE(said.find("Move the pins outside the board"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Styles, DowelOutsideBoard, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffStockCase
{
    const char* name;
    glm::dvec2 offset;
    glm::dvec2 stock;               // length and width
    std::vector<const char*> edges; // the edges named when it cannot be placed
};

void PrintTo(const OffStockCase& c, std::ostream* out)
{
    *out << c.name;
}

class BoardOnStock : public PcbBoardPlacement, public ::testing::WithParamInterface<OffStockCase>
{
};

TEST_P(BoardOnStock, PlacedOnItOrStoppedWithTheOverhangNamed)
{
    const OffStockCase c = GetParam();
    project().stStockInfo.length = c.stock.x;
    project().stStockInfo.width = c.stock.y;
    const GeneratedBoard board({c.name, 21u, true, 'L', c.offset});
    ASSERT_NO_FATAL_FAILURE(importBoard(board));
    const std::string said = refusal();
    glm::AABB placed;
    ASSERT_TRUE(PCBBoardPlacement::boardWorldBounds(project(), scene(), placed));
    const glm::dvec2 size = board.high() - board.low();
    if (c.edges.empty()) {
        EXPECT_EQ(said, "");
        // The outline's box (its centre line) on the stock: where the
        // files put it when it lay there, else at the stock's centre.
        const bool onStockInFiles = board.low().x >= 0.0 && board.low().y >= 0.0 &&
                                    board.high().x <= c.stock.x && board.high().y <= c.stock.y;
        const glm::dvec2 expected = onStockInFiles ? glm::dvec2(board.low().x - c.stock.x / 2.0,
                                                                board.low().y - c.stock.y / 2.0)
                                                   : -0.5 * size;
        EXPECT_NEAR(placed.min.x, expected.x, 0.01);
        EXPECT_NEAR(placed.min.y, expected.y, 0.01);
        EXPECT_NEAR(placed.max.x - placed.min.x, size.x, 0.01);
        return;
    }
    // Larger than its stock: left where the files put it (the fixture's
    // Top frame stands at world (-50, -40)), and named.
    EXPECT_NEAR(placed.min.x, board.low().x - 50.0, 0.01);
    const std::string stock = "does not lie on the " + std::to_string(int(c.stock.x)) + " x " +
                              std::to_string(int(c.stock.y)) + " mm stock";
    EXPECT_NE(said.find(stock), std::string::npos) << said;
    for (const char* edge : c.edges)
        EXPECT_NE(said.find(edge), std::string::npos) << edge << " in " << said;
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, BoardOnStock,
    ::testing::Values(OffStockCase{"OnTheStock", {20.0, 20.0}, {100.0, 80.0}, {}},
                      OffStockCase{"PastLeftAndFront", {-17.7, -12.6}, {100.0, 80.0}, {}},
                      OffStockCase{"PastRight", {70.0, 10.0}, {100.0, 80.0}, {}},
                      OffStockCase{"PastBack", {10.0, 60.0}, {100.0, 80.0}, {}},
                      OffStockCase{"LargerThanItsStock",
                                   {-5.0, -5.0},
                                   {30.0, 20.0},
                                   {"left edge", "front edge"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
