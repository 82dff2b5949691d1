// A copper layer that lies wholly beside the board's outline
// (CopperWhollyOutsideOutline): it crosses none of the outline's edges, so
// the isolation would be cut where the outline has already cut the board
// away. The generation is refused, naming the layer, its side and the
// outline's shape as a crossing layer is named; the other side's layer,
// inside the outline, makes no refusal of its own.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "tests/pcb/GeneratedBoard.h"

#include <ostream>
#include <string>

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;
using pcbtest::GerberText;

struct StrayCase
{
    const char* name;
    PCBExecutionSide side;
    BoardStyle style;
};

void PrintTo(const StrayCase& value, std::ostream* out)
{
    *out << value.name;
}

const StrayCase kStrayCases[] = {
    {"BottomBesideTheBoard", PCBExecutionSide::Bottom, {"MetricLeading", 51u, false, 'L', {6, 8}}},
    {"TopBesideTheBoard", PCBExecutionSide::Top, {"InchTrailing", 52u, true, 'T', {-20, -12}}},
};

class CopperWhollyOutsideOutline : public PcbBoardJobFixture,
                                   public ::testing::WithParamInterface<StrayCase>
{
};

// Three pads and a track from 3 to 9 mm right of the board's outline.
QByteArray strayCopper(const GeneratedBoard& board)
{
    pcbtest::GerberStyle style;
    style.inch = board.style().inch;
    style.zeros = board.style().zeros;
    GerberText w(style);
    w.aperture(10, "C", {GeneratedBoard::kPadDiameter});
    w.aperture(11, "C", {0.3});
    const double y = 0.5 * (board.low().y + board.high().y);
    w.select(11);
    w.move({board.high().x + 3.0, y});
    w.draw({board.high().x + 9.0, y});
    w.select(10);
    for (double x : {3.0, 6.0, 9.0})
        w.flash({board.high().x + x, y});
    return w.finished();
}

} // namespace

TEST_P(CopperWhollyOutsideOutline, IsRefusedNamingTheLayerSideAndShape)
{
    const StrayCase& stray = GetParam();
    const GeneratedBoard board(stray.style);
    const bool top = stray.side == Side::Top;
    ASSERT_NO_FATAL_FAILURE(importAndAlign(
        {write("board.gko", board.outline()),
         write(top ? "stray.gtl" : "board.gtl", top ? strayCopper(board) : board.topCopper()),
         write(top ? "board.gbl" : "stray.gbl", top ? board.bottomCopper() : strayCopper(board))}));
    ASSERT_EQ(sourceNamed(top ? "stray.gtl" : "stray.gbl")->executionSide, stray.side);
    for (Side side : {Side::Top, Side::Bottom}) {
        const PCBCopperToolRecommendation copper =
            PCBToolRecommendationService::recommendCopperTools(scene(), project(), side, {});
        ASSERT_TRUE(copper.ok) << copper.error.toStdString();
        const bool own = side == stray.side;
        process(Layer::Copper, side,
                own ? (top ? "stray.gtl" : "stray.gbl") : (top ? "board.gbl" : "board.gtl"))
            .parameters["copperToolIds"] = QJsonArray::fromStringList(copper.toolIds);
    }

    PCBToolpathGeneration generation;
    QString error;
    ASSERT_FALSE(generation.canGenerate(scene(), &error, nullptr, nullptr));
    const std::string said = error.toStdString();
    const std::string named =
        std::string("The ") +
        (top ? "Top copper layer stray.gtl" : "Bottom copper layer stray.gbl") +
        " lies wholly outside the board outline of board.gko: all ";
    EXPECT_EQ(said.find(named), 0u) << said;
    // The pads reach 9.8 mm past the outline, drawn at 0.1 mm.
    EXPECT_NE(said.find("up to 9.8"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Sides, CopperWhollyOutsideOutline, ::testing::ValuesIn(kStrayCases),
                         [](const auto& info) { return std::string(info.param.name); });
