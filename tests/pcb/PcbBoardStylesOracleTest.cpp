// The board road over a seeded family of boards, each written in a style
// of its own: inch or millimetre units, leading or trailing zeros left
// out, a Top pour (G36/G37) with a clear-polarity clearance, Top pads
// flashed from a macro turned by a seeded angle, 0.1 mm tracks, Bottom
// pads stepped and repeated (SR), a Bottom arc track drawn in quarters
// (G74) or as one half circle (G75), an outline (from 209 on, every
// fourth board without one, boxed round its copper as the Board Outline
// Setup card offers) and an Excellon file in the same units; scripts/audit
// runs the family over as many seeds as it is asked. Each board goes from
// a fresh data folder's cutter library and the shipped defaults (the
// recommended copper cutters, the default drilling) through import,
// placement, alignment and generation, and is judged against gerbv's
// drawing of its files, which uses nothing of the program's reader: no
// copper cut on either side (no cutting move within its tool's radius of
// copper), every copper item shut in by the cut; then the Shared drill
// file's holes drilled from the Top, each at its place.

#include "tests/pcb/GeneratedBoard.h"
#include "tests/pcb/PcbIsolationOracle.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace pcbtest {
void PrintTo(const BoardStyle& style, std::ostream* out)
{
    *out << style.name;
}
} // namespace pcbtest

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;

// The seeds: 201 to 209 in a test run; AUDIT_SEEDS of them from
// AUDIT_FIRST_SEED (201 unless given) under scripts/audit, AUDIT_SKIP_SEEDS
// of those left out first.
std::vector<uint32_t> boardSeeds()
{
    const auto number = [](const char* name, uint32_t otherwise) {
        const QByteArray text = qgetenv(name);
        bool ok = false;
        const uint32_t value = text.toUInt(&ok);
        return ok ? value : otherwise;
    };
    const uint32_t count = number("AUDIT_SEEDS", 0);
    const uint32_t first = number("AUDIT_FIRST_SEED", 201);
    std::vector<uint32_t> seeds;
    if (count == 0) {
        for (uint32_t seed = 201; seed <= 209; ++seed)
            seeds.push_back(seed);
        return seeds;
    }
    for (uint32_t k = number("AUDIT_SKIP_SEEDS", 0); k < count; ++k)
        seeds.push_back(first + k);
    return seeds;
}

std::vector<BoardStyle> familyStyles()
{
    // A deque keeps the names in place, so the pointers handed out stay put.
    static std::deque<std::string> names;
    std::vector<BoardStyle> styles;
    for (uint32_t seed : boardSeeds()) {
        // Where the board lies in its files: the seed's draw of one stream
        // that starts at 201, so a board is the same in every run.
        std::mt19937 random(seed < 201 ? 2035u + seed : 2035u);
        std::uniform_real_distribution<double> x(5.0, 100.0 - 52.0), y(5.0, 80.0 - 40.0);
        glm::dvec2 offset;
        for (uint32_t k = std::min(seed, 201u); k <= seed; ++k)
            offset = glm::dvec2(x(random), y(random));
        BoardStyle style{nullptr, seed, seed % 2 == 1, seed % 4 < 2 ? 'L' : 'T', offset};
        style.repeat = seed % 3 != 0;
        style.arcs = seed % 2 == 0 ? '4' : '5';
        // From 209 on every fourth board comes without an outline file.
        style.outline = seed < 209 || seed % 4 != 1;
        names.push_back(std::string(style.inch ? "Inch" : "Metric") +
                        (style.zeros == 'L' ? "Leading" : "Trailing") + "G7" + style.arcs +
                        (style.repeat ? "Repeat" : "") + (style.outline ? "" : "NoOutline") +
                        std::to_string(seed));
        style.name = names.back().c_str();
        styles.push_back(style);
    }
    return styles;
}

class PcbBoardStylesOracle : public PcbIsolationBoardFixture,
                             public ::testing::WithParamInterface<BoardStyle>
{
};

} // namespace

TEST_P(PcbBoardStylesOracle, CopperKeptAndHolesDrilledOnTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(useShippedLibrary());
    const GeneratedBoard board(GetParam());
    IsolationBoard files;
    files.top = board.topCopper();
    files.bottom = board.bottomCopper();
    if (GetParam().outline)
        files.outline = board.outline();
    files.drills = board.drills();
    files.low = board.low() - glm::dvec2(2.0);
    files.high = board.high() + glm::dvec2(2.0);
    ASSERT_NO_FATAL_FAILURE(generateBoard(files, QStringLiteral("styled")));
    for (const auto& [side, file] : {std::pair(Side::Top, topFile), {Side::Bottom, bottomFile}}) {
        SCOPED_TRACE(file.toStdString());
        const IsolationVerdict verdict = judge(side, file, files);
        EXPECT_GT(verdict.cuts, 10);
        EXPECT_EQ(verdict.intoCopper, 0) << "of " << verdict.cuts << ", first "
                                         << verdict.firstBreach << ", worst " << verdict.worstMm;
        EXPECT_EQ(verdict.centreInCopper, 0);
        EXPECT_GT(verdict.features, 0);
        EXPECT_EQ(verdict.unenclosed, 0);
        std::printf("[ board styles ] %s, %s: %d cutting moves, %d features, worst %.3f mm\n",
                    GetParam().name, side == Side::Top ? "Top" : "Bottom", verdict.cuts,
                    verdict.features, verdict.worstMm);
    }

    // The Shared drill file on the drilling page's defaults: drilled from
    // the Top, every hole where the file has it (a drill at its centre, a
    // corn bit's pocket within 0.1 mm of it).
    ASSERT_EQ(sourceNamed("styled.drl")->sourceSide, PCBSourceSide::SharedMechanical);
    process(Layer::Drill, Side::Top, "styled.drl");
    PCBDrillToolAssignmentService::rebuild(project(), Side::Top,
                                           detectDrillGroups(scene(), project(), Side::Top));
    ASSERT_NO_FATAL_FAILURE(generate());
    std::vector<bool> hit(board.pads().size(), false);
    int moves = 0;
    for (Paths* path : top->getPath()) {
        const QString name = path->getPathName();
        if (!name.contains(QLatin1String("Hole Pocket")) &&
            !name.contains(QLatin1String("_Drill ")))
            continue;
        for (const Move& move : jobOf(path, 0)) {
            if (move.code == 0 || move.z >= 0.0)
                continue;
            ++moves;
            bool inHole = false;
            for (std::size_t i = 0; i < hit.size(); ++i)
                if (std::hypot(move.x - board.pads()[i].x, move.y - board.pads()[i].y) <= 0.111)
                    inHole = hit[i] = true;
            EXPECT_TRUE(inHole) << move.line;
        }
    }
    EXPECT_GT(moves, 0);
    for (std::size_t i = 0; i < hit.size(); ++i)
        EXPECT_TRUE(hit[i]) << "hole at " << board.pads()[i].x << ", " << board.pads()[i].y;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PcbBoardStylesOracle, ::testing::ValuesIn(familyStyles()),
                         [](const auto& info) { return std::string(info.param.name); });
