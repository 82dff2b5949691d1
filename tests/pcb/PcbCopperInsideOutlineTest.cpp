// Copper inside a board's outline is never refused, copper outside it
// always is, whatever way the outline was written (CopperInsideOutline).
// Boards drawn from seeds: outlines stroked with a 0.1 mm aperture or
// filled as a region, with or without the file-function attribute, in every
// quadrant; the Top copper inside the board, straddling its right edge or
// wholly beside it. A stroked outline is read as the stroke's two edges:
// the board is what the outer one encloses, not the thin stroke.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "pcb/services/toolpath/PCBCopperInsideOutline.h"
#include "tests/pcb/GeneratedBoard.h"

#include <QRegularExpression>

#include <random>
#include <string>

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;
using pcbtest::GerberText;

enum class OutlineWay { StrokedProfile, StrokedBare, FilledBare };
enum class CopperPlace { Inside, Straddling, Beside };

class CopperInsideOutline : public PcbBoardJobFixture
{
protected:
    static pcbtest::GerberStyle styleOf(const GeneratedBoard& board)
    {
        pcbtest::GerberStyle style;
        style.inch = board.style().inch;
        style.zeros = board.style().zeros;
        return style;
    }
    static QByteArray outlineOf(const GeneratedBoard& board, OutlineWay way)
    {
        GerberText w(styleOf(board));
        if (way == OutlineWay::StrokedProfile)
            w.line("%TF.FileFunction,Profile,NP*%");
        const glm::dvec2 lo = board.low();
        const glm::dvec2 hi = board.high();
        if (way == OutlineWay::FilledBare) {
            w.region({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, lo});
            return w.finished();
        }
        w.aperture(10, "C", {0.1});
        w.select(10);
        w.move(lo);
        w.draw({hi.x, lo.y});
        w.draw(hi);
        w.draw({lo.x, hi.y});
        w.draw(lo);
        return w.finished();
    }
    // Pads and a 0.3 mm track from `from` to `to` mm right of the board's
    // right edge, at its middle height; `from` negative starts inside.
    static QByteArray besideCopper(const GeneratedBoard& board, double from, double to)
    {
        GerberText w(styleOf(board));
        w.aperture(10, "C", {GeneratedBoard::kPadDiameter});
        w.aperture(11, "C", {0.3});
        const double y = 0.5 * (board.low().y + board.high().y);
        w.select(11);
        w.move({board.high().x + from, y});
        w.draw({board.high().x + to, y});
        w.select(10);
        w.flash({board.high().x + from, y});
        w.flash({board.high().x + to, y});
        return w.finished();
    }
};

} // namespace

TEST_F(CopperInsideOutline, InsideIsKeptOutsideIsRefusedOverSeededBoards)
{
    std::mt19937 random(2204u);
    std::uniform_real_distribution<double> reach(2.5, 9.0);
    std::uniform_real_distribution<double> corner(4.0, 30.0);
    const OutlineWay ways[] = {OutlineWay::StrokedProfile, OutlineWay::StrokedBare,
                               OutlineWay::FilledBare};
    const CopperPlace places[] = {CopperPlace::Inside, CopperPlace::Straddling,
                                  CopperPlace::Beside};
    // The reader takes a .gko file as the outline's centre line and any
    // other name as a stroke: both edges of it.
    const char* names[] = {"seed-outline.gko", "seed-Edge_Cuts.gbr", "seed-outline.gm1"};
    for (int i = 0; i < 18; ++i) {
        SCOPED_TRACE("board " + std::to_string(i));
        // Every quadrant: the board's front-left corner at +-x, +-y, the
        // third quadrant's board reaching to about 0,0 as a writer places it.
        const double sx = (i & 1) ? -1.0 : 1.0;
        const double sy = (i & 2) ? -1.0 : 1.0;
        const glm::dvec2 offset(sx > 0 ? corner(random) : -46.0 - corner(random),
                                sy > 0 ? corner(random) : -34.0 - corner(random));
        const BoardStyle style{"Seeded", 2204u + uint32_t(i), (i % 5) == 2, (i % 2) ? 'T' : 'L',
                               offset};
        const GeneratedBoard board(style);
        const OutlineWay way = ways[i % 3];
        const CopperPlace place = places[(i / 3) % 3];
        const char* name = names[(i / 9 + i) % 3];
        const double far = reach(random);
        QByteArray top = board.topCopper();
        if (place == CopperPlace::Straddling)
            top = besideCopper(board, -4.0, far);
        else if (place == CopperPlace::Beside)
            top = besideCopper(board, 2.0, far);
        ASSERT_NO_FATAL_FAILURE(
            importAndAlign({write(name, outlineOf(board, way)), write("seed.gtl", top),
                            write("seed.gbl", board.bottomCopper())}));
        const std::string said =
            copperOutsideOutlineText(scene(), project(),
                                     process(Layer::Copper, Side::Top, "seed.gtl"))
                .toStdString();
        if (place == CopperPlace::Inside) {
            EXPECT_EQ(said, "");
        } else {
            const char* how = place == CopperPlace::Beside ? "wholly" : "partly";
            EXPECT_EQ(said.find(std::string("The Top copper layer seed.gtl lies ") + how +
                                " outside the board outline of " + name),
                      0u)
                << said;
            // The pad's edge lies `far` + 0.8 mm past the board's edge, less
            // half the stroke of a stroked outline.
            const QRegularExpressionMatch m =
                QRegularExpression("up to ([0-9.]+) mm past").match(QString::fromStdString(said));
            ASSERT_TRUE(m.hasMatch()) << said;
            EXPECT_NEAR(m.captured(1).toDouble(), far + 0.8, 0.06) << said;
        }
        TearDown();
        SetUp();
    }
}

// A one-sided board drawn from -60,-40 to 0,0 as a board editor writes it:
// an Edge_Cuts file stroked at 0.1 mm with no attributes, pads and tracks
// well inside it.
TEST_F(CopperInsideOutline, AOneSidedBoardInTheThirdQuadrantIsNotRefused)
{
    const QByteArray edge = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,0.100000*%\nD10*\n"
                            "X-60000000Y-40000000D02*\nX0Y-40000000D01*\nX0Y0D01*\n"
                            "X-60000000Y0D01*\nX-60000000Y-40000000D01*\nM02*\n";
    const QByteArray copper = "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C,1.800000*%\n%ADD11C,0.300000*%\n"
                              "D10*\nX-50000000Y-30000000D03*\nX-20000000Y-30000000D03*\n"
                              "X-50000000Y-10000000D03*\nD11*\nX-50000000Y-30000000D02*\n"
                              "X-20000000Y-30000000D01*\nX-50000000Y-10000000D02*\n"
                              "X-50000000Y-30000000D01*\nM02*\n";
    const QByteArray drills = "M48\nMETRIC,LZ\nT1C1.000\n%\nG90\nG05\nT1\nX-50.000Y-30.000\n"
                              "X-20.000Y-30.000\nX-50.000Y-10.000\nM30\n";
    QStringList messages;
    ASSERT_TRUE(PCBSourceService::importFiles(projectRecord(), &pcbScene,
                                              {write("mine-F_Cu.gbr", copper),
                                               write("mine-Edge_Cuts.gbr", edge),
                                               write("mine.drl", drills)},
                                              &messages))
        << messages.join('\n').toStdString();
    QString error;
    ASSERT_TRUE(PCBSourceService::reconcileCoordinatePlacement(projectRecord(), &pcbScene, &error))
        << error.toStdString();
    PCBSourceService::refreshBoardMode(pcb());
    ASSERT_EQ(pcb().boardMode, PCBBoardMode::SingleTop);
    EXPECT_EQ(copperOutsideOutlineText(scene(), project(),
                                       process(Layer::Copper, Side::Top, "mine-F_Cu.gbr"))
                  .toStdString(),
              "");
}
