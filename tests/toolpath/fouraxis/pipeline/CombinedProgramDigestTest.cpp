// The combined program of seeded stage programs, pinned byte for byte by a
// digest of its text (or of its refusal): every spelling a stage line may
// take (G00, packed words, axis words under the motion in force, comments
// of either kind, blanks and carriage returns, set-up lines) read the way it
// always was, however the combination reads its lines.
#include "tests/support/Crc32.h"
#include "toolpath/fouraxis/pipeline/CombineGCode.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace FourAxisPipeline;

namespace {

// A stage program's writer gone astray in every way the combination reads:
// mostly our writers' lines, now and then another spelling, and rarely one
// the combination refuses.
class StageText
{
public:
    explicit StageText(std::uint32_t seed) : random_(seed) {}

    std::string program(int lines)
    {
        std::string text = (pick(40) == 0 ? "G1 X1.00000 F800" : fullRapid()) + '\n';
        for (int k = 0; k < lines; ++k)
            text += line() + '\n';
        return text;
    }

private:
    // Each line draws its numbers one by one, last word first, in statements
    // of their own: the order a call's arguments are worked out in is the
    // compiler's, and the texts must not differ from one compiler to another.
    std::uint32_t pick(std::uint32_t n) { return std::uint32_t(random_() % n); }

    // A coordinate on the writers' grid, now and then a signed zero or a
    // round number whose zeros the combination drops.
    std::string number(double span)
    {
        switch (pick(10)) {
        case 0:
            return "-0.00000";
        case 1:
            return fmt::format("{:.5f}", double(pick(20)));
        default:
            return fmt::format("{:.5f}", (double(pick(200001)) / 100000.0 - 1.0) * span);
        }
    }

    std::string angle()
    {
        a_ += (double(pick(12001)) / 100.0 - 60.0);
        return fmt::format("{:.5f}", a_);
    }

    std::string fullRapid()
    {
        a_ = (double(pick(1441)) - 720.0);
        const std::string z = number(30.0), y = number(5.0), x = number(40.0);
        return fmt::format("G0 X{} Y{} Z{} A{:.5f}", x, y, z, a_);
    }

    std::string line()
    {
        switch (pick(24)) {
        case 0:
            return fmt::format("G00 Z{}", number(30.0));
        case 1: {
            const std::uint32_t f = pick(2000) + 1;
            const std::string a = angle(), x = number(40.0);
            return fmt::format("G01 X{} A{} F{}", x, a, f);
        }
        case 2: {
            const std::string a = angle(), x = number(40.0);
            return fmt::format("X{} A{}", x, a); // the motion in force
        }
        case 3:
            return fmt::format("G1 X{} ; along", number(40.0));
        case 4: {
            const std::string z = number(30.0), y = number(5.0);
            return fmt::format("G1 Y{} (across) Z{}", y, z);
        }
        case 5:
            return fmt::format(";@KSW|TOOL|number={}|id=stage|name=Cutter", pick(9) + 1);
        case 6:
            return ";@KSW|PATH|kind=finishing";
        case 7:
            return fmt::format("  G1 X{}\r", number(40.0));
        case 8:
            return "";
        case 9:
            return std::vector<const char*>{
                "G21", "G90", "G94", "M30", "T3 M6", " T12  M6"}[pick(6)];
        case 10:
            return pick(2) == 0 ? "M3 S12000" : "M9";
        case 11:
            return pick(2) == 0 ? "G28" : "G0";
        case 12:
            return fmt::format("G1 Z+{:.5f}", double(pick(3001)) / 100.0);
        case 13:
            return fmt::format("G0 A{}", angle());
        default: {
            const std::string a = angle(), z = number(30.0), y = number(5.0), x = number(40.0);
            return fmt::format("G1 X{} Y{} Z{} A{}", x, y, z, a);
        }
        }
    }

    std::mt19937 random_;
    double a_ = 0.0;
};

std::string combinedOrRefusal(std::uint32_t seed)
{
    StageText stages(seed);
    std::vector<GCodeTextSection> sections;
    const int count = int(seed % 3) + 1;
    for (int n = 1; n <= count; ++n)
        sections.push_back({fmt::format("STAGE{}", n), stages.program(150), n});
    // Every fourth family's last stage ends in a line the combination
    // refuses by name.
    const char* refused[] = {"G1X5.00000", "G1 X", "G1 A1e999", "G0 A9999.00000"};
    if (seed % 4 == 3)
        sections.back().text += std::string(refused[seed / 4 % 4]) + "\n";
    GCodeSafety safety;
    safety.safeHeight = 15.0;
    safety.transitionCheck = [](int, const MachineAxes&, const MachineAxes&) { return true; };
    try {
        return CombineGCode(sections, safety);
    } catch (const std::exception& e) {
        return std::string("refused: ") + e.what();
    }
}

TEST(CombinedProgramDigest, SeededStageProgramsCombineToTheirPinnedText)
{
    const struct
    {
        std::uint32_t seed;
        quint32 digest;
    } cases[] = {
        {1, 494655499u},   {2, 2846414003u},  {3, 2406476823u},  {4, 3170051055u},
        {5, 2619525376u},  {6, 1345781594u},  {7, 3033864768u},  {8, 3190063473u},
        {9, 3451472883u},  {10, 1391374605u}, {11, 1690671665u}, {12, 2074121525u},
        {13, 3937943981u}, {14, 1265364973u}, {15, 3721916517u}, {16, 1185301501u},
    };
    for (const auto& c : cases) {
        const std::string text = combinedOrRefusal(c.seed);
        EXPECT_EQ(brenwick::test::crc32(QByteArray::fromStdString(text)), c.digest)
            << "seed " << c.seed << ": " << text.substr(0, 400);
    }
}

} // namespace
