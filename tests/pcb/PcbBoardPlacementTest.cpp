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
// - DowelOutsideBoard: over sixteen seeded boards the pins are laid clear
//   of the board and the copper of both sides (1 mm from their box, the
//   copper's box taken from what the files were written with, the turned
//   macro pads' corners included); a pin moved 0.13 or 0.9 mm from a corner
//   of it stops the generation with the pin named, at 1.1 mm it is drilled.
// - BoardOnStock: a board its files place past the stock's edge is placed
//   at the stock's centre; one larger than the stock stays and stops the
//   generation with the layer and the overhang named; a board on the
//   stock stays where its files put it.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "pcb/services/toolpath/PCBBoardPlacementChecks.h"
#include "tests/pcb/GeneratedBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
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
        // Without an outline the copper waits for one chosen on the Board
        // Outline Setup card; the drilling does not.
        for (Side side : {Side::Top, Side::Bottom}) {
            if (!board.style().outline)
                break;
            const PCBCopperToolRecommendation copper =
                PCBToolRecommendationService::recommendCopperTools(scene(), project(), side, {});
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
                                                   detectDrillGroups(scene(), project(), side));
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
        if (generation.canGenerate(scene(), &error, nullptr, nullptr))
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

// Boards drawn from seeds 101 on: inch or millimetre, leading or trailing
// zeros left out, anywhere on the stock, every fourth without an outline.
std::vector<BoardStyle> seededStyles()
{
    static std::vector<std::string> names;
    std::vector<BoardStyle> styles;
    std::mt19937 random(2031u);
    std::uniform_real_distribution<double> x(0.0, 100.0 - 46.0), y(0.0, 80.0 - 34.0);
    for (uint32_t seed = 101; seed <= 116; ++seed) {
        const bool inch = seed % 2 == 1;
        const char zeros = seed % 3 == 0 ? 'T' : 'L';
        names.push_back(std::string(inch ? "Inch" : "Metric") +
                        (zeros == 'T' ? "Trailing" : "Leading") + std::to_string(seed));
        styles.push_back({nullptr, seed, inch, zeros, {x(random), y(random)}, seed % 4 != 0});
    }
    for (std::size_t i = 0; i < styles.size(); ++i)
        styles[i].name = names[i].c_str();
    return styles;
}

class DowelOutsideBoard : public PcbBoardPlacement, public ::testing::WithParamInterface<BoardStyle>
{
protected:
    // What a pin must keep clear of in the world: the copper of both
    // sides and the outline, from what the files were written with.
    static glm::AABB keptClear(const GeneratedBoard& board)
    {
        glm::AABB box;
        const glm::dvec2 frame(-50.0, -40.0);
        box.extend(glm::vec3(glm::vec2(board.copperLow() + frame), 0.0f));
        box.extend(glm::vec3(glm::vec2(board.copperHigh() + frame), 0.0f));
        if (board.style().outline)
            box.extend(worldBox(board));
        return box;
    }
    static double gapTo(const PCBPointInfo& pin, double radius, const glm::AABB& box)
    {
        const double dx = pin.x - std::clamp(pin.x, double(box.min.x), double(box.max.x));
        const double dy = pin.y - std::clamp(pin.y, double(box.min.y), double(box.max.y));
        return std::hypot(dx, dy) - radius;
    }
};

// A pin is never drilled through copper: laid by default it keeps 1 mm
// from the board and the copper of both sides; moved nearer a corner of
// them (0.13 mm, as a user found one) it stops the generation with the pin
// named, and at 1.1 mm it is drilled.
TEST_P(DowelOutsideBoard, LaidClearOrRefusedWithThePin)
{
    const GeneratedBoard board(GetParam());
    ASSERT_NO_FATAL_FAILURE(importBoard(board));
    const glm::AABB box = keptClear(board);
    const PCBRegistrationPinState& pins = pcb().registrationPins;
    const double radius = pins.diameterMm / 2.0;
    ASSERT_EQ(pins.positions.size(), 2);
    for (const PCBPointInfo& pin : pins.positions) {
        EXPECT_GE(gapTo(pin, radius, box), 1.0 - 0.01) << "pin at " << pin.x << ", " << pin.y;
        EXPECT_GE(pin.y, -40.0 + radius);
        EXPECT_LE(pin.y, 40.0 - radius);
    }
    EXPECT_EQ(refusal(), "");

    const PCBPointInfo laid = pins.positions[0];
    const glm::vec2 corners[] = {{box.min.x, box.min.y},
                                 {box.max.x, box.min.y},
                                 {box.min.x, box.max.y},
                                 {box.max.x, box.max.y}};
    for (const glm::vec2& corner : corners) {
        const glm::vec2 away(corner.x == box.min.x ? -1.0f : 1.0f,
                             corner.y == box.min.y ? -1.0f : 1.0f);
        for (const double gap : {0.13, 0.9, 1.1}) {
            SCOPED_TRACE(::testing::Message()
                         << "gap " << gap << " at " << corner.x << ", " << corner.y);
            const glm::vec2 at = corner + away * float((gap + radius) / std::sqrt(2.0));
            pcb().registrationPins.positions[0].x = at.x;
            pcb().registrationPins.positions[0].y = at.y;
            ASSERT_NEAR(gapTo(pcb().registrationPins.positions[0], radius, box), gap, 1e-4);
            const std::string said = refusal();
            if (gap >= 1.0) {
                EXPECT_EQ(said.find("reaches into the board"), std::string::npos) << said;
                continue;
            }
            EXPECT_NE(said.find("reaches into the board and its copper"), std::string::npos)
                << said;
            EXPECT_NE(said.find("Move the pins outside the board"), std::string::npos) << said;
        }
    }
    pcb().registrationPins.positions[0] = laid;
    EXPECT_EQ(refusal(), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, DowelOutsideBoard, ::testing::ValuesIn(seededStyles()),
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
