// Drill files in other programs' styles: every hole and slot the reader
// takes from a seeded family of files lies where the file puts it, at the
// file's diameter, and gerbv, reading the same files on its own, agrees.

#include "tests/import/gerber/BoardFiles.h"
#include "tests/import/gerber/ExcellonStyleFiles.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using drilltest::DrillFeature;

// The reader's holes and slots in millimetres, in the file's order.
std::vector<DrillFeature> readerFeatures(const GStruct& g)
{
    std::vector<DrillFeature> out;
    const auto diameter = [&](int aperture) {
        if (aperture < 0 || std::size_t(aperture) >= g.apertures.size() ||
            g.apertures[std::size_t(aperture)].params.empty())
            return -1.0;
        return g.apertures[std::size_t(aperture)].params[0] * g.unitScale;
    };
    const double k = g.unitScale;
    for (std::size_t n = 0; n < g.commands.size(); ++n) {
        const GCommand& c = g.commands[n];
        if (c.operation == 3) {
            out.push_back({c.x * k, c.y * k, c.x * k, c.y * k, diameter(c.aperture), false});
        } else if (c.operation == 2 && n + 1 < g.commands.size() &&
                   g.commands[n + 1].operation == 1) {
            const GCommand& to = g.commands[++n];
            out.push_back({c.x * k, c.y * k, to.x * k, to.y * k, diameter(to.aperture), true});
        }
    }
    return out;
}

void sortFeatures(std::vector<DrillFeature>& features)
{
    std::sort(features.begin(), features.end(), [](const DrillFeature& a, const DrillFeature& b) {
        return std::tie(a.fromX, a.fromY, a.toX, a.toY) < std::tie(b.fromX, b.fromY, b.toX, b.toY);
    });
}

std::string describe(const DrillFeature& f)
{
    return fmt::format("{} ({:.6f}, {:.6f})-({:.6f}, {:.6f}) d {:.6f}", f.slot ? "slot" : "hole",
                       f.fromX, f.fromY, f.toX, f.toY, f.diameter);
}

// The first feature that differs by more than `tolerance` millimetres, or
// "" when all agree.
std::string firstDifference(std::vector<DrillFeature> got, std::vector<DrillFeature> want,
                            double tolerance, double sizeTolerance, bool sorted)
{
    if (sorted) {
        sortFeatures(got);
        sortFeatures(want);
    }
    for (std::size_t n = 0; n < std::max(got.size(), want.size()); ++n) {
        if (n >= got.size())
            return fmt::format("{} features of {}; missing {}", got.size(), want.size(),
                               describe(want[n]));
        if (n >= want.size())
            return fmt::format("{} features of {}; extra {}", got.size(), want.size(),
                               describe(got[n]));
        const DrillFeature& g = got[n];
        const DrillFeature& w = want[n];
        if (g.slot != w.slot || std::fabs(g.fromX - w.fromX) > tolerance ||
            std::fabs(g.fromY - w.fromY) > tolerance || std::fabs(g.toX - w.toX) > tolerance ||
            std::fabs(g.toY - w.toY) > tolerance ||
            std::fabs(g.diameter - w.diameter) > sizeTolerance)
            return fmt::format("feature {}: {} for {}", n, describe(g), describe(w));
    }
    return {};
}

// The styles gerbv reads as written. It routes no G00/G01 slots and takes
// no file with a G93 for a drill file; it keeps
// only some number formats given on the unit line or, with trailing zeros
// left out, by a FILE_FORMAT comment; and after an M71 or M72 it returns to
// its default format. Under a unit line that names no zeros it reads
// millimetres without a format as 00.0000 (its inch default, where its
// own M71 and METRIC,TZ read 000.000 as the drill formats define) and an
// inch unit line's format of five decimals ("INCH,00.00000") with four.
// Files outside are judged by their truth alone.
bool gerbvReads(const drilltest::DrillStyle& style)
{
    using drilltest::FormatLine;
    using drilltest::Zeros;
    if (style.slotStyle == drilltest::SlotStyle::Routed || style.zeroOffset)
        return false;
    if (style.zeros == Zeros::Unstated) {
        if (style.unitSwitch)
            return false;
        if (style.format == FormatLine::None)
            return style.inch;
        return !(style.inch && style.format == FormatLine::UnitLine);
    }
    if (style.format == FormatLine::None)
        return true;
    if (style.unitSwitch)
        return false;
    return style.zeros == Zeros::Decimal ||
           (style.zeros == Zeros::Trailing && style.format == FormatLine::FileFormat);
}

class ExcellonOtherStyles : public boardtest::BoardFileTest
{
};

TEST_F(ExcellonOtherStyles, EveryHoleAndSlotWhereTheFilePutsIt)
{
    int gerbvCompared = 0;
    for (unsigned seed = 1; seed <= 120; ++seed) {
        std::mt19937 random(seed);
        const drilltest::DrillFile file =
            drilltest::makeDrillFile(drilltest::randomStyle(random), random);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + file.style.describe());
        const std::string path = write("style" + std::to_string(seed) + ".drl", file.text);
        MyGerberParser parser;
        ASSERT_TRUE(parser.load(path));
        ASSERT_TRUE(parser.isDrill);
        EXPECT_EQ(
            firstDifference(readerFeatures(parser.layers.at(0)), file.truth, 1e-6, 1e-6, false),
            "");

        if (!gerbvReads(file.style))
            continue;
        std::vector<DrillFeature> seen;
        std::string error;
        ASSERT_TRUE(drilltest::gerbvDrillFeatures(path, seen, error)) << error << file.text;
        // gerbv writes positions to a millionth and sizes to a ten-thousandth
        // of an inch.
        EXPECT_EQ(firstDifference(seen, file.truth, 1e-4, 0.0013, true), "") << "gerbv";
        ++gerbvCompared;
    }
    EXPECT_GT(gerbvCompared, 0);
}

} // namespace
