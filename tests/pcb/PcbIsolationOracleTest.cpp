// The copper isolation judged against gerbv over a table of the ways
// Gerber files are written: inch and millimetre units; leading and
// trailing zeros left out in several formats; circle, rectangle, obround
// and polygon apertures; aperture macros; regions with arcs; dark and
// clear polarity; step and repeat; multi- and single-quadrant arcs; a
// first draw with no move before it; pads larger and much smaller than
// the tool; tracks wider than the tool; a copper pour with holes; X2
// attributes with a comment before every command; coordinates left out
// when unchanged; "G54" selections; single-quadrant arcs as tracks; macro
// primitives turned and sized by arithmetic; a clear region in a pour
// whose contour runs in and back out; tracks of rectangle apertures;
// operation codes left out where they repeat. Each
// case's artwork is the Top and the Bottom copper of a two-sided board
// inside an outline 0.35 inch around it, and both sides' copper jobs are
// judged: no cutting move comes within its tool's radius of copper, and
// every copper feature is shut in by the cut.

#include "tests/pcb/PcbIsolationOracle.h"
#include "tests/pcb/GerberWriting.h"
#include "tests/pcb/GerbvCopper.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

using pcbtest::GerberStyle;
using pcbtest::GerberText;

struct ArtworkCase
{
    const char* name;
    GerberStyle style;
    std::function<void(GerberText&)> draw;
};

void padsAndTracks(GerberText& w)
{
    w.aperture(10, "C", {1.6});
    w.aperture(11, "C", {0.25});
    w.select(11);
    w.move({0, 0});
    w.draw({10, 0});
    w.draw({10, 8});
    w.move({20, 0});
    w.draw({20, 8});
    w.select(10);
    for (const glm::dvec2& p : {glm::dvec2(0, 0), {10, 0}, {10, 8}, {20, 0}, {20, 8}, {0, 8}})
        w.flash(p);
}

// The first draw starts at the origin: no move comes before it.
void firstDrawFromOrigin(GerberText& w)
{
    w.aperture(10, "C", {5.08});
    w.aperture(11, "C", {1.2});
    w.select(10);
    w.draw({25.4, 0});
    w.draw({25.4, 12.7});
    w.select(11);
    w.flash({12.7, 12.7});
}

void standardApertures(GerberText& w)
{
    w.aperture(10, "C", {2.0});
    w.aperture(11, "R", {3.0, 1.5});
    w.aperture(12, "O", {1.2, 3.0});
    w.aperture(13, "P", {2.5}, "X6X15");
    // Much smaller than the tool, and a pad with a round hole.
    w.aperture(14, "C", {0.15});
    w.aperture(15, "R", {0.2, 0.2});
    w.aperture(16, "C", {3.0, 1.0});
    w.select(10);
    w.flash({0, 0});
    w.select(11);
    w.flash({6, 0});
    w.select(12);
    w.flash({12, 0});
    w.select(13);
    w.flash({18, 0});
    w.select(14);
    w.flash({0, 6});
    w.select(15);
    w.flash({6, 6});
    w.select(16);
    w.flash({12, 6});
}

void macros(GerberText& w)
{
    // A round pad with a bar across, a turned square and a hole left out.
    const QByteArray macro = "%AMPADBAR*\n1,1,$1,0,0*\n21,1,$2,$3,0,0,0*\n4,1,4," + w.size(-1.0) +
                             "," + w.size(-1.0) + "," + w.size(1.0) + "," + w.size(-1.0) + "," +
                             w.size(1.0) + "," + w.size(1.0) + "," + w.size(-1.0) + "," +
                             w.size(1.0) + "," + w.size(-1.0) + "," + w.size(-1.0) +
                             ",30*\n1,0,$4,0,0*%";
    w.line(macro);
    w.macroAperture(20, "PADBAR",
                    w.size(2.0) + "X" + w.size(4.0) + "X" + w.size(0.6) + "X" + w.size(0.5), 2.0);
    w.select(20);
    for (const glm::dvec2& p : {glm::dvec2(0, 0), {8, 0}, {4, 6}})
        w.flash(p);
}

// A rounded rectangle as a region, its corners counter-clockwise arcs.
void regionWithArcs(GerberText& w)
{
    w.line("G75*");
    w.line("G36*");
    const double r = 1.5;
    w.move({r, 0});
    w.line("G01*");
    w.draw({12 - r, 0});
    w.arc({12 - r, 0}, {12, r}, {12 - r, r}, false);
    w.line("G01*");
    w.draw({12, 8 - r});
    w.arc({12, 8 - r}, {12 - r, 8}, {12 - r, 8 - r}, false);
    w.line("G01*");
    w.draw({r, 8});
    w.arc({r, 8}, {0, 8 - r}, {r, 8 - r}, false);
    w.line("G01*");
    w.draw({0, r});
    w.arc({0, r}, {r, 0}, {r, r}, false);
    w.line("G37*");
    w.aperture(10, "C", {1.0});
    w.select(10);
    w.flash({17, 4});
}

// A pour with two holes cut by clear flashes, a pad standing in each.
void pourWithHoles(GerberText& w)
{
    w.aperture(10, "C", {5.0});
    w.aperture(11, "C", {1.6});
    w.region({{0, 0}, {20, 0}, {20, 12}, {0, 12}, {0, 0}});
    w.polarity(true);
    w.select(10);
    w.flash({5, 6});
    w.flash({15, 6});
    w.polarity(false);
    w.select(11);
    w.flash({5, 6});
    w.flash({15, 6});
}

void stepAndRepeat(GerberText& w)
{
    w.aperture(10, "C", {1.6});
    w.aperture(11, "C", {0.3});
    w.aperture(12, "R", {1.2, 1.2});
    w.stepAndRepeat(3, 2, 8.0, 8.0);
    w.select(11);
    w.move({0, 0});
    w.draw({3, 0});
    w.select(10);
    w.flash({0, 0});
    w.select(12);
    w.flash({3, 0});
    w.endRepeat();
}

void arcs(GerberText& w)
{
    w.aperture(10, "C", {0.3});
    w.aperture(11, "C", {0.4});
    w.line("G75*");
    w.select(10);
    w.move({0, 0});
    w.arc({0, 0}, {10, 0}, {5, 0}, false);
    // A full circle: the arc ends where it starts.
    w.select(11);
    w.move({23, 5});
    w.arc({23, 5}, {23, 5}, {20, 5}, true);
    // A single-quadrant arc with unsigned centre offsets.
    w.line("G74*");
    w.select(10);
    w.move({0, 10});
    w.arc({0, 10}, {3, 13}, {3, 10}, true, false);
    w.line("G75*");
}

void wideTracks(GerberText& w)
{
    w.aperture(10, "C", {2.5});
    w.aperture(11, "R", {3.0, 3.0});
    w.select(10);
    w.move({0, 0});
    w.draw({15, 0});
    w.draw({15, 10});
    w.select(11);
    w.flash({0, 10});
}

// Tracks of single-quadrant arcs (G74, unsigned offsets) turning both ways
// through all four quadrants, and half circles of G75 between them.
void quadrantTracks(GerberText& w)
{
    w.aperture(10, "C", {0.4});
    w.aperture(11, "C", {1.4});
    // The pads first: the tracks end on them.
    w.select(11);
    for (const glm::dvec2& p : {glm::dvec2(-4, 4), {16, 0}, {16, 12}})
        w.flash(p);
    w.line("G74*");
    w.select(10);
    w.move({0, 0});
    w.arc({0, 0}, {4, 4}, {0, 4}, false, false);
    w.arc({4, 4}, {0, 8}, {0, 4}, false, false);
    w.arc({0, 8}, {-4, 4}, {0, 4}, false, false);
    w.move({8, 0});
    w.arc({8, 0}, {12, 4}, {12, 0}, true, false);
    w.arc({12, 4}, {16, 0}, {12, 0}, true, false);
    w.line("G75*");
    w.move({8, 8});
    w.arc({8, 8}, {16, 8}, {12, 8}, true);
    w.line("G01*");
    w.draw({16, 12});
}

// Macro primitives turned about the macro's origin, their sizes worked out
// from the parameters by definitions and arithmetic: an outline (4) with a
// regular polygon (5) cleared out of it, a vector line (20), a centre line
// (21) and a thermal (7); beside them a turned polygon aperture and an
// upright obround. gerbv reads "-$1" as $1 and turns a polygon or thermal
// off the origin about its own centre, where the format negates and turns
// about the origin: the judged macros write "0-$1" and keep those two
// primitives on the origin.
void rotatedMacros(GerberText& w)
{
    const QByteArray s = w.size(1.0);
    w.line("%AMTURNED*\n0 a turned outline, its size from $1*\n$2=$1x0.5*\n"
           "4,1,4,0-$2,0-$2,$2,0-$2,$2,$2+$2/2,0-$2,$2,0-$2,0-$2,30*\n"
           "5,0,6,0,0,$1x0.6,20*\n20,1,$2/2,0-$1,0,0-$1-" +
           s + ",0,45*%");
    w.line("%AMRELIEF*\n21,1,$1,$1/3,0,-" + w.size(2.5) + ",60*\n7,0,0,$1x2.4,$1x1.5,$1/4,15*%");
    w.macroAperture(20, "TURNED", w.size(2.0), 4.0);
    w.macroAperture(21, "RELIEF", w.size(1.0), 4.0);
    w.aperture(12, "P", {2.4}, "X5X22.5");
    w.aperture(13, "O", {1.0, 2.6});
    const std::pair<int, glm::dvec2> flashes[] = {
        {20, {0, 0}}, {21, {11, 0}}, {12, {0, 7}}, {13, {6, 7}}};
    for (const auto& [d, at] : flashes) {
        w.select(d);
        w.flash(at);
    }
}

// A pour whose contour has a cut-in (an edge run in and back out again),
// a hole cleared into it by a clear region, and dark copper standing in
// the hole: a track between two pads.
void clearRegionInPour(GerberText& w)
{
    w.region({{0, 0}, {10, 0}, {10, 4}, {10, 0}, {24, 0}, {24, 14}, {0, 14}, {0, 0}});
    w.polarity(true);
    w.region({{4, 4}, {18, 4}, {18, 11}, {4, 11}, {4, 4}});
    w.polarity(false);
    w.aperture(10, "C", {0.3});
    w.aperture(11, "C", {1.6});
    w.select(11);
    w.flash({8, 7.5});
    w.flash({14, 7.5});
    w.select(10);
    w.move({8, 7.5});
    w.draw({14, 7.5});
}

// Tracks stroked with rectangle apertures, which sweep the rectangle
// along the track: wider across than along, upright, and on a slant.
void rectangleTracks(GerberText& w)
{
    w.aperture(10, "R", {0.4, 2.0});
    w.aperture(11, "R", {1.2, 1.2});
    w.aperture(12, "C", {1.6});
    w.select(10);
    w.move({0, 0});
    w.draw({10, 0});
    w.draw({10, 8});
    w.select(11);
    w.move({14, 0});
    w.draw({20, 6});
    w.select(12);
    w.flash({0, 8});
}

// Pads of rounded rectangles as a layout program's macro writes them: the
// corners' positions handed in as negative and positive parameters, an
// outline through them, a circle on each corner and a vector line along
// each side, with comments that hold commas and variables.
void roundedRectanglePads(GerberText& w)
{
    w.line("%AMRoundRect*\n0 Rectangle with rounded corners*\n0 $1 Rounding radius*\n"
           "0 $2 $3 $4 $5 $6 $7 $8 $9 X,Y pos of 4 corners*\n"
           "4,1,4,$2,$3,$4,$5,$6,$7,$8,$9,$2,$3,0*\n1,1,$1+$1,$2,$3*\n1,1,$1+$1,$4,$5*\n"
           "1,1,$1+$1,$6,$7*\n1,1,$1+$1,$8,$9*\n20,1,$1+$1,$2,$3,$4,$5,0*\n"
           "20,1,$1+$1,$4,$5,$6,$7,0*\n20,1,$1+$1,$6,$7,$8,$9,0*\n20,1,$1+$1,$8,$9,$2,$3,0*%");
    const auto pad = [&](int d, double halfX, double halfY, double radius) {
        QByteArray corners = w.size(radius);
        for (const glm::dvec2& c :
             {glm::dvec2(-halfX, -halfY), {halfX, -halfY}, {halfX, halfY}, {-halfX, halfY}})
            corners += "X" + w.size(c.x) + "X" + w.size(c.y);
        w.macroAperture(d, "RoundRect", corners, std::max(halfX, halfY) + radius);
    };
    pad(10, 0.45, 0.6, 0.25);
    pad(11, 1.2, 0.3, 0.2);
    w.aperture(12, "C", {0.25});
    w.select(10);
    for (const glm::dvec2& p : {glm::dvec2(0, 0), {3, 0}, {6, 0}})
        w.flash(p);
    w.select(11);
    w.flash({3, 5});
    w.select(12);
    w.move({0, 0});
    w.draw({0, 5});
    w.draw({3, 5});
}

// Pads with a clear hole in each, stepped and repeated: every copy starts
// dark again, and the hole stays clear.
void repeatedClearHoles(GerberText& w)
{
    w.aperture(10, "R", {3.0, 3.0});
    w.aperture(11, "C", {1.0});
    w.stepAndRepeat(3, 2, 7.0, 6.0);
    w.select(10);
    w.flash({0, 0});
    w.polarity(true);
    w.select(11);
    w.flash({0, 0});
    w.polarity(false);
    w.endRepeat();
}

const ArtworkCase kCases[] = {
    {"MillimetreLeading46", {false, 4, 6, 'L'}, padsAndTracks},
    {"InchLeading34FirstDrawFromOrigin", {true, 3, 4, 'L'}, firstDrawFromOrigin},
    {"InchTrailing25", {true, 2, 5, 'T'}, padsAndTracks},
    {"MillimetreTrailing33", {false, 3, 3, 'T'}, standardApertures},
    {"InchLeading36Apertures", {true, 3, 6, 'L'}, standardApertures},
    {"MillimetreMacros", {false, 3, 5, 'L'}, macros},
    {"InchMacros", {true, 2, 4, 'T'}, macros},
    {"MillimetreRegionArcs", {false, 4, 4, 'L'}, regionWithArcs},
    {"InchRegionArcs", {true, 2, 6, 'L'}, regionWithArcs},
    {"MillimetrePourWithHoles", {false, 4, 6, 'T'}, pourWithHoles},
    {"InchStepAndRepeat", {true, 3, 4, 'L'}, stepAndRepeat},
    {"MillimetreStepAndRepeat", {false, 4, 6, 'L'}, stepAndRepeat},
    {"InchArcs", {true, 2, 5, 'L'}, arcs},
    {"MillimetreArcs", {false, 3, 4, 'T'}, arcs},
    {"InchWideTracks", {true, 3, 4, 'L'}, wideTracks},
    {"MillimetreAttributesModal46", {false, 4, 6, 'L', true, true}, padsAndTracks},
    {"InchG54QuadrantTracks", {true, 2, 4, 'L', false, true, true}, quadrantTracks},
    {"MillimetreRotatedMacros", {false, 3, 5, 'L'}, rotatedMacros},
    {"InchClearRegionInPour", {true, 3, 5, 'T', true}, clearRegionInPour},
    {"MillimetreRectangleTracks", {false, 3, 4, 'L', false, true}, rectangleTracks},
    {"InchTrailing24ModalCodes", {true, 2, 4, 'T', false, false, false, true}, padsAndTracks},
    {"MillimetreRoundedRectanglePads", {false, 4, 6, 'L', true}, roundedRectanglePads},
    {"InchRepeatedClearHoles", {true, 2, 5, 'L'}, repeatedClearHoles},
};

class PcbIsolationOracle : public PcbIsolationBoardFixture,
                           public ::testing::WithParamInterface<ArtworkCase>
{
};

} // namespace

TEST_P(PcbIsolationOracle, BothSidesKeepAndEncloseTheCopper)
{
    const ArtworkCase& artwork = GetParam();
    GerberText text(artwork.style);
    artwork.draw(text);
    const glm::dvec2 margin(0.35 * 25.4);
    IsolationBoard board;
    board.top = board.bottom = text.finished();
    std::printf("%s\n", board.top.constData());
    // A file that names its layer names the bottom one as such.
    board.bottom.replace("%TF.FileFunction,Copper,L1,Top*%", "%TF.FileFunction,Copper,L2,Bot*%");
    const glm::dvec2 low = text.low() - margin;
    const glm::dvec2 high = text.high() + margin;
    board.outline = outlineRectangle(low, high);
    board.drills = drillFile({{low + glm::dvec2(3.0), 0.8}});
    board.low = low - glm::dvec2(1.0);
    board.high = high + glm::dvec2(1.0);
    ASSERT_NO_FATAL_FAILURE(generateBoard(board, QString::fromLatin1(artwork.name)));
    for (Side side : {Side::Top, Side::Bottom}) {
        SCOPED_TRACE(side == Side::Top ? "Top" : "Bottom");
        const IsolationVerdict verdict =
            judge(side, side == Side::Top ? topFile : bottomFile, board);
        EXPECT_GT(verdict.cuts, 10);
        EXPECT_GT(verdict.features, 0);
        EXPECT_EQ(verdict.intoCopper, 0) << "of " << verdict.cuts << ", first "
                                         << verdict.firstBreach << ", worst " << verdict.worstMm;
        EXPECT_EQ(verdict.centreInCopper, 0);
        EXPECT_EQ(verdict.unenclosed, 0) << "of " << verdict.features << " features";
        std::printf("[ isolation ] %s %s: %d cutting moves, %d into copper, %d features, "
                    "%.0f mm cut, %.1f mm run twice, %.2f h\n",
                    artwork.name, side == Side::Top ? "Top" : "Bottom", verdict.cuts,
                    verdict.intoCopper, verdict.features, verdict.cutMm, verdict.retracedMm,
                    verdict.hours);
    }
}

INSTANTIATE_TEST_SUITE_P(Writing, PcbIsolationOracle, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArtworkCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct RasterCase
{
    const char* name;
    bool inch;
    int dpi;
};

const RasterCase kRasterCases[] = {
    {"Inch1000", true, 1000},
    {"Millimetre1000", false, 1000},
    {"Inch2000", true, 2000},
    {"Millimetre2000", false, 2000},
};

void PrintTo(const RasterCase& value, std::ostream* out)
{
    *out << value.name;
}

class GerbvCopperReach : public ::testing::TestWithParam<RasterCase>
{
};

} // namespace

// The judge's own allowance: round pads flashed at seeded places between
// the pixels, in sizes from under to over the cutters', are lit no farther
// past their edge than the picture says it lights, and lit wherever a
// pixel's centre lies that far inside them.
TEST_P(GerbvCopperReach, RoundPadsLitNoFartherThanItsReach)
{
    const RasterCase& raster = GetParam();
    GerberStyle style;
    style.inch = raster.inch;
    style.integerDigits = raster.inch ? 2 : 3;
    style.decimalDigits = raster.inch ? 5 : 4;
    GerberText w(style);
    std::mt19937 random(raster.dpi + (raster.inch ? 1u : 0u));
    std::uniform_real_distribution<double> size(0.6, 2.0), jitter(0.0, 0.1);
    struct Pad
    {
        glm::dvec2 centre;
        double radius;
    };
    std::vector<Pad> pads;
    for (int k = 0; k < 24; ++k) {
        const double diameter = size(random);
        const glm::dvec2 centre(3.0 + 3.0 * (k % 6) + jitter(random),
                                3.0 + 3.0 * (k / 6) + jitter(random));
        w.aperture(10 + k, "C", {diameter});
        w.select(10 + k);
        w.flash(centre);
        // The file's own size, as written in its units.
        pads.push_back({centre, 0.5 * w.size(diameter).toDouble() * (raster.inch ? 25.4 : 1.0)});
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pads.gbr"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(w.finished());
    file.close();
    pcbtest::GerbvCopper copper;
    QString error;
    ASSERT_TRUE(copper.render(path, {0.0, 0.0}, {21.0, 15.0}, raster.dpi, &error))
        << error.toStdString();
    const double reach = copper.reachPastCopperMm();
    double farthest = -1.0;
    int wrong = 0;
    for (int row = 0; row < copper.height(); ++row)
        for (int column = 0; column < copper.width(); ++column) {
            const glm::dvec2 c = copper.pixelCentre(column, row);
            double past = 1e9; // signed distance past the nearest pad's edge
            for (const Pad& pad : pads)
                past =
                    std::min(past, std::hypot(c.x - pad.centre.x, c.y - pad.centre.y) - pad.radius);
            const bool lit = copper.copperPixel(column, row);
            if (lit)
                farthest = std::max(farthest, past);
            wrong += (lit && past > reach) || (!lit && past < -reach) ? 1 : 0;
        }
    EXPECT_EQ(wrong, 0) << "lit up to " << farthest << " mm past a pad, reach " << reach;
    std::printf("[ raster ] %s: lit up to %.4f mm past a pad, reach %.4f mm\n", raster.name,
                farthest, reach);
}

INSTANTIATE_TEST_SUITE_P(Pads, GerbvCopperReach, ::testing::ValuesIn(kRasterCases),
                         [](const auto& info) { return std::string(info.param.name); });
