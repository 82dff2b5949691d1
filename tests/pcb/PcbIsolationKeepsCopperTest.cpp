// The copper pocket of a two-sided board leaves the copper standing: a
// board written here (five 1.6 mm pads and four 0.25 mm tracks in three
// nets inside a 30 x 25 mm outline, one bottom pad, a drill file) goes
// through import, alignment and generation as the Design page runs it,
// once with the cutters the recommendation picks from the PCB library and
// once with a lone V-bit as a library of general cutters offers it; the
// Top copper job is read back as moves.
//
// By hand: the Top frame reads the files' own coordinates. The pads stand
// at (40, 40), (60, 40), (50, 48), (40, 55) and (60, 55); tracks join the
// middle pad to the two left ones and the right pads to each other, and
// one lies alone along y = 58; the outline is the rectangle (35, 35)-(65,
// 60). Isolating the copper means clearing that rectangle around the
// copper, never inside a pad or a track: every cutting move keeps its
// tool's radius from the copper, links between rings included, and every
// point of the board that a tool can reach (a tool diameter from the
// copper and the outline) lies under some cut.

#include "tests/pcb/PcbBoardJobFixture.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Track
{
    glm::dvec2 a;
    glm::dvec2 b;
};

const double kPadRadius = 0.8;
const double kTrackHalfWidth = 0.125;
const std::vector<glm::dvec2> kPads = {{40, 40}, {60, 40}, {50, 48}, {40, 55}, {60, 55}};
const std::vector<Track> kTracks = {
    {{50, 48}, {40, 40}}, {{50, 48}, {40, 55}}, {{60, 40}, {60, 55}}, {{45, 58}, {55, 58}}};
const glm::dvec2 kOutlineLow{35, 35};
const glm::dvec2 kOutlineHigh{65, 60};

// Gerber coordinates in millionths of a millimetre.
QByteArray gerberPoint(const glm::dvec2& p)
{
    return QByteArray("X") + QByteArray::number(qRound64(p.x * 1e6)) + "Y" +
           QByteArray::number(qRound64(p.y * 1e6));
}

QByteArray gerberHeader(const char* function)
{
    return QByteArray("G04 Isolation board*\n%TF.GenerationSoftware,Brenwick,tests,1*%\n"
                      "%TF.FileFunction,") +
           function + "*%\n%TF.FilePolarity,Positive*%\n%FSLAX46Y46*%\n%MOMM*%\n%LPD*%\n";
}

QByteArray topCopper()
{
    QByteArray text = gerberHeader("Copper,L1,Top");
    text += "%ADD10C,1.600000*%\n%ADD11C,0.250000*%\nD11*\n";
    for (const Track& track : kTracks)
        text += gerberPoint(track.a) + "D02*\n" + gerberPoint(track.b) + "D01*\n";
    text += "D10*\n";
    for (const glm::dvec2& pad : kPads)
        text += gerberPoint(pad) + "D03*\n";
    return text + "M02*\n";
}

QByteArray bottomCopper()
{
    return gerberHeader("Copper,L2,Bot") + "%ADD10C,1.600000*%\nD10*\n" + gerberPoint({50, 48}) +
           "D03*\nM02*\n";
}

QByteArray outline()
{
    QByteArray text = gerberHeader("Profile,NP") + "%ADD10C,0.100000*%\nD10*\n";
    text += gerberPoint(kOutlineLow) + "D02*\n";
    for (const glm::dvec2& p : {glm::dvec2(kOutlineHigh.x, kOutlineLow.y), kOutlineHigh,
                                glm::dvec2(kOutlineLow.x, kOutlineHigh.y), kOutlineLow})
        text += gerberPoint(p) + "D01*\n";
    return text + "M02*\n";
}

QByteArray drills()
{
    QByteArray text = "M48\nMETRIC,TZ\nT1C0.800\n%\nG90\nG05\nT1\n";
    for (const glm::dvec2& pad : kPads)
        text += "X" + QByteArray::number(pad.x, 'f', 3) + "Y" + QByteArray::number(pad.y, 'f', 3) +
                "\n";
    return text + "T0\nM30\n";
}

// Distance from `p` inside the outline to its edge, negative outside.
double insideOutline(const glm::dvec2& p)
{
    return std::min(
        {p.x - kOutlineLow.x, kOutlineHigh.x - p.x, p.y - kOutlineLow.y, kOutlineHigh.y - p.y});
}

enum class Cutters { Recommended, LoneVBit };

class PcbIsolationKeepsCopper : public PcbBoardJobFixture,
                                public ::testing::WithParamInterface<Cutters>
{
protected:
    // Distance from `p` to the copper, negative inside it.
    static double toCopper(const glm::dvec2& p)
    {
        double nearest = 1e9;
        for (const glm::dvec2& pad : kPads)
            nearest = std::min(nearest, std::hypot(p.x - pad.x, p.y - pad.y) - kPadRadius);
        for (const Track& track : kTracks)
            nearest = std::min(nearest, segmentDistance(p, track.a, track.b) - kTrackHalfWidth);
        return nearest;
    }
    // The board imported and aligned, its Top copper enabled with the
    // recommended cutters and generated.
    void generateTopCopper()
    {
        if (GetParam() == Cutters::LoneVBit) {
            library.reset();
            library = std::make_unique<PcbCutterLibrary>(false);
            library->group(QStringLiteral("g-v"), QStringLiteral("V-Bits"));
            library->cutter(QStringLiteral("g-v"),
                            {QStringLiteral("vbit-0.2-60"), QStringLiteral("V-Bit 60° 0.2 mm"), 3,
                             3.175, 0.2, 60.0, 30.0, 0.0});
            library->load();
        }
        ASSERT_NO_FATAL_FAILURE(importAndAlign(
            {write("iso-top.gtl", topCopper()), write("iso-bottom.gbl", bottomCopper()),
             write("iso-outline.gko", outline()), write("iso.drl", drills())}));
        const PCBCopperToolRecommendation copper =
            PCBToolRecommendationService::recommendCopperTools(scene(), project(), Side::Top, {});
        ASSERT_TRUE(copper.ok) << copper.error.toStdString();
        process(Layer::Copper, Side::Top, "iso-top.gtl").parameters["copperToolIds"] =
            QJsonArray::fromStringList(copper.toolIds);
        ASSERT_NO_FATAL_FAILURE(generate());
        ASSERT_EQ(top->getPath().size(), 1);
    }
};

} // namespace

TEST_P(PcbIsolationKeepsCopper, TheTopCopperPocketClearsAroundTheCopper)
{
    ASSERT_NO_FATAL_FAILURE(generateTopCopper());
    Paths* pocket = top->getPath().front();
    QHash<int, double> radius;
    double widest = 0.0;
    for (const Tool* tool : pocket->getTools()) {
        const double width =
            tool->getToolType() == 3 ? tool->getTipDiameter() : tool->getDiameter();
        radius.insert(tool->getToolNumber(), 0.5 * width);
        widest = std::max(widest, width);
    }
    ASSERT_FALSE(radius.isEmpty());

    // Each cutting move as a segment with its tool's radius, sampled so
    // that no stretch between two samples is longer than 0.05.
    struct Sweep
    {
        glm::dvec2 a;
        glm::dvec2 b;
        double r;
    };
    std::vector<Sweep> sweeps;
    const std::vector<Move> moves = jobOf(pocket, 0);
    int cuts = 0;
    int intoCopper = 0;
    for (std::size_t i = 1; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if (move.code == 0 || move.z >= 0.0)
            continue;
        ASSERT_TRUE(radius.contains(move.tool)) << move.line;
        const double r = radius.value(move.tool);
        const glm::dvec2 from(moves[i - 1].x, moves[i - 1].y);
        const glm::dvec2 to(move.x, move.y);
        sweeps.push_back({from, to, r});
        const int steps = 1 + int(std::hypot(to.x - from.x, to.y - from.y) / 0.05);
        bool enters = false;
        for (int k = 0; k <= steps && !enters; ++k)
            enters =
                toCopper(from + (to - from) * (double(k) / steps)) < r - kExportRounding - 0.005;
        ++cuts;
        if (enters) {
            ++intoCopper;
            ADD_FAILURE() << "cuts into the copper: " << moves[i - 1].line << " -> " << move.line;
        }
    }
    ASSERT_GT(cuts, 10);
    EXPECT_EQ(intoCopper, 0) << "of " << cuts << " cutting moves";

    // The board between copper and outline is cleared: a grid of 0.25 over
    // the outline, each point a tool diameter clear of copper and outline
    // lies under some sweep.
    const double margin = widest + 0.05;
    int points = 0;
    int uncut = 0;
    for (double x = kOutlineLow.x; x <= kOutlineHigh.x; x += 0.25)
        for (double y = kOutlineLow.y; y <= kOutlineHigh.y; y += 0.25) {
            const glm::dvec2 p(x, y);
            if (insideOutline(p) < margin || toCopper(p) < margin)
                continue;
            ++points;
            const bool cut = std::any_of(sweeps.begin(), sweeps.end(), [&](const Sweep& s) {
                return segmentDistance(p, s.a, s.b) <= s.r + 1e-6;
            });
            if (!cut && ++uncut <= 5)
                ADD_FAILURE() << "left uncut: X" << x << " Y" << y;
        }
    ASSERT_GT(points, 1000);
    EXPECT_EQ(uncut, 0) << "of " << points << " board points";
}

INSTANTIATE_TEST_SUITE_P(Cutters, PcbIsolationKeepsCopper,
                         ::testing::Values(Cutters::Recommended, Cutters::LoneVBit),
                         [](const ::testing::TestParamInfo<Cutters>& info) {
                             return info.param == Cutters::Recommended ? "Recommended" : "LoneVBit";
                         });
