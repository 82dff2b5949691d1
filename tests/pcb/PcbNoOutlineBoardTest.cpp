// A two-sided board without an outline file, drawn from seeds and written
// in styles of its own, on the 100 x 80 stock of a headless application
// (NoOutlineBoard).
// Without an outline file the Board Outline Setup card offers the largest
// contour of the Top copper as the outline (here the pour in the board's
// right half), and the user takes it. The Top pads in the left half lie
// outside it: the isolation pocket would cross its boundary, which the
// pocket engine refuses with "The shapes intersect" naming no layer or
// shape. The generation is refused first, with the layer, its side, the
// outline's shape and how far the copper reaches past it.
// The card's other offer, the box around both sides' copper grown by its
// margin, holds every layer's copper: both sides' programs are made.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineCopperBox.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "tests/pcb/GeneratedBoard.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace pcbtest {
void PrintTo(const BoardStyle& style, std::ostream* out);
} // namespace pcbtest

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;

const BoardStyle kOutlineFreeStyles[] = {
    {"InchLeading", 41u, true, 'L', {12.0, 9.0}, false},
    {"MetricTrailing", 42u, false, 'T', {20.0, 15.0}, false},
    {"InchTrailing", 43u, true, 'T', {30.0, 4.0}, false},
    {"MetricLeading", 44u, false, 'L', {3.0, 30.0}, false},
};

class NoOutlineBoard : public PcbBoardJobFixture, public ::testing::WithParamInterface<BoardStyle>
{
protected:
    void copperProcess(Side side, const char* file)
    {
        const PCBCopperToolRecommendation copper =
            PCBToolRecommendationService::recommendCopperTools(scene(), project(), side, {});
        ASSERT_TRUE(copper.ok) << copper.error.toStdString();
        process(Layer::Copper, side, file).parameters["copperToolIds"] =
            QJsonArray::fromStringList(copper.toolIds);
    }
};

TEST_P(NoOutlineBoard, CopperOutsideTheOutlineIsRefusedWithTheLayerAndTheShape)
{
    const GeneratedBoard board(GetParam());
    ASSERT_NO_FATAL_FAILURE(importAndAlign({write("gen-top.gtl", board.topCopper()),
                                            write("gen-bottom.gbl", board.bottomCopper()),
                                            write("gen.drl", board.drills())}));
    // The card's offer: the Top copper's largest contour, taken as it is.
    PCBOutlineSelectionService::synchronize(scene(), project(), Side::Top, nullptr);
    const PCBOutlineViewState offer =
        PCBOutlineSelectionService::viewState(scene(), project(), Side::Top);
    ASSERT_FALSE(offer.candidateMeshIds.isEmpty()) << offer.message.toStdString();
    std::vector<Mesh*> contour;
    for (const QString& id : offer.candidateMeshIds)
        if (Mesh* mesh = scene()->getMeshById(id.toStdString()))
            contour.push_back(mesh);
    scene()->selectMeshes(contour, true);
    QString error;
    ASSERT_TRUE(
        PCBOutlineSelectionService::useCurrentSelection(project(), &pcbScene, Side::Top, &error))
        << error.toStdString();
    ASSERT_NO_FATAL_FAILURE(copperProcess(Side::Top, "gen-top.gtl"));
    ASSERT_NO_FATAL_FAILURE(copperProcess(Side::Bottom, "gen-bottom.gbl"));

    // The Top pads of the left half lie outside the pour that is the
    // outline, while the pour lies inside it: the pocket would cross them.
    PCBToolpathGeneration generation;
    ASSERT_FALSE(generation.canGenerate(scene(), &error, nullptr, nullptr));
    const std::string said = error.toStdString();
    EXPECT_EQ(said.find("The Top copper layer gen-top.gtl lies partly outside the single-line "
                        "board outline taken from a contour of gen-top.gtl: "),
              0u)
        << said;
    EXPECT_NE(said.find("mm past the outline's box"), std::string::npos) << said;
}

// The outline cutter each style's board is cut free with: the box lies
// its diameter and 2 mm of board past the copper.
double outlineCutterMm(const BoardStyle& style)
{
    return style.seed == 42u ? 0.6 : style.seed == 43u ? 1.5 : 1.0;
}

TEST_P(NoOutlineBoard, BoxAroundAllCopperMakesBothSides)
{
    const GeneratedBoard board(GetParam());
    ASSERT_NO_FATAL_FAILURE(importAndAlign({write("gen-top.gtl", board.topCopper()),
                                            write("gen-bottom.gbl", board.bottomCopper()),
                                            write("gen.drl", board.drills())}));
    PCBOutlineSelectionService::synchronize(scene(), project(), Side::Top, nullptr);
    // Before any cutter is chosen the box is drawn for the one the pages
    // will fill in (the 1 mm corn bit).
    EXPECT_DOUBLE_EQ(copperBoxMarginMm(project(), Side::Top), 3.0);
    QString error;
    ASSERT_TRUE(PCBOutlineSelectionService::useCopperBox(scene(), project(), Side::Top, &error))
        << error.toStdString();
    const double cutter = outlineCutterMm(GetParam());
    const double margin = cutter + kCopperBoxBoardMm;
    PCBOutlineSelectionService::setTool(project(), Side::Top, PcbCutterLibrary::cornId(cutter));
    EXPECT_DOUBLE_EQ(copperBoxMarginMm(project(), Side::Top), margin);
    const PCBOutlineViewState view =
        PCBOutlineSelectionService::viewState(scene(), project(), Side::Top);
    EXPECT_TRUE(view.ready);
    EXPECT_TRUE(view.copperBox);
    EXPECT_NE(view.message.indexOf(QString::number(margin, 'f', 2) + QStringLiteral(" mm past")),
              -1)
        << view.message.toStdString();
    // Taking the pages' refresh again keeps the choice: it names no contour.
    PCBOutlineSelectionService::synchronize(scene(), project(), Side::Top, nullptr);
    PCBOutlineSelectionService::synchronize(scene(), project(), Side::Bottom, nullptr);
    ASSERT_TRUE(PCBOutlineSelectionService::viewState(scene(), project(), Side::Top).copperBox);

    // On each side the outline holds that side's copper by the margin of
    // the cutter chosen after the box.
    const PCBOutlineFallbackState& state =
        *PCBOutlineSelectionService::fallbackState(pcb(), Side::Top);
    constexpr double kChord = 0.01;
    for (Side side : {Side::Top, Side::Bottom}) {
        const PCBOutlineRepresentation outline =
            PCBOutlineCenterlineService::resolveRepresentation(scene(), project(), state, side);
        ASSERT_TRUE(outline.resolved) << outline.message.toStdString();
        Mesh* edge = scene()->getMeshById(outline.meshId.toStdString());
        ASSERT_NE(edge, nullptr);
        const glm::AABB box = frameBox({edge}, side);
        QList<Mesh*> copper = meshesOf("gen-top.gtl", side);
        copper += meshesOf("gen-bottom.gbl", side);
        const glm::AABB held = frameBox(copper, side);
        ASSERT_FALSE(held.isEmpty());
        const double least = std::min({held.min.x - box.min.x, box.max.x - held.max.x,
                                       held.min.y - box.min.y, box.max.y - held.max.y});
        EXPECT_GE(least, margin - kChord) << (side == Side::Top ? "Top" : "Bottom");
        EXPECT_LE(least, margin + kChord) << (side == Side::Top ? "Top" : "Bottom");
    }

    ASSERT_NO_FATAL_FAILURE(copperProcess(Side::Top, "gen-top.gtl"));
    ASSERT_NO_FATAL_FAILURE(copperProcess(Side::Bottom, "gen-bottom.gbl"));
    ASSERT_NO_FATAL_FAILURE(generate());
    for (int side : {0, 1}) {
        Coordinates* system = project().lstCoordinate.value(side);
        ASSERT_NE(system, nullptr);
        EXPECT_FALSE(system->getPath().isEmpty()) << side;
        EXPECT_FALSE(brenwick::test::programMoves(sideJob(side)).empty()) << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, NoOutlineBoard, ::testing::ValuesIn(kOutlineFreeStyles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
