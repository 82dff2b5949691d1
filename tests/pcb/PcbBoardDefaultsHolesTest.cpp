// The board road's defaults on every hole and slot a board may hold: boards
// drawn from seeds whose drill file holds holes and slots as wide as each
// default bit, a little narrower and a little wider, imported, placed and
// aligned on the fixture's stock, their drilling grouped and given the
// defaults as the Drill Layer page gives them. Either the drilling is
// generated as the Design page runs it, every cut inside a hole or slot
// (the cutter's edge within its wall) and every hole and slot reached, or
// the refusal names the group and the hole or slot that stops it.

#include "tests/pcb/PcbBoardJobFixture.h"

#include "model/Tool.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "tests/pcb/GeneratedBoard.h"
#include "tests/support/ModalScript.h"

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using pcbtest::BoardStyle;
using pcbtest::GeneratedBoard;

// A hole (length 0) or a slot from `a` to `b`, in the files' millimetres.
// `twin`: the drill file's entry holds a second hole of the size there.
struct DrillFeature
{
    glm::dvec2 a;
    glm::dvec2 b;
    double width = 0.0;
    bool slot() const { return a != b; }
    std::optional<glm::dvec2> twin;
};

double distanceToAxis(const DrillFeature& f, const glm::dvec2& p)
{
    const glm::dvec2 d = f.b - f.a;
    const double length2 = d.x * d.x + d.y * d.y;
    double t = length2 > 0.0 ? ((p.x - f.a.x) * d.x + (p.y - f.a.y) * d.y) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const glm::dvec2 q = f.a + t * d;
    return std::hypot(p.x - q.x, p.y - q.y);
}

// The default bits: the shipped small drills (holes up to 0.6 mm are
// drilled at their size rounded to 0.1 mm) and the corn bits.
const double kSmallDrills[] = {0.3, 0.4, 0.5, 0.6};
const double kCornBits[] = {0.6, 1.0, 1.5};

// One board's drill file: for each default bit, holes as wide as it, a
// seeded step narrower and one wider; for each corn bit, slots the same
// way; laid on a 4 mm grid inside the board.
class HoleFamily
{
public:
    // With `unfit`, also what no default bit cuts: a hole below the
    // smallest drill, small holes farther than a drill's fit from the
    // drill of their size rounded to 0.1 mm (each such entry of two
    // holes), a slot below the smallest corn bit.
    HoleFamily(const GeneratedBoard& board, uint32_t seed, bool unfit)
    {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> step(0.013, 0.09);
        std::uniform_real_distribution<double> fit(0.002, 0.018);
        std::uniform_real_distribution<double> off(0.03, 0.045);
        struct Size
        {
            double width;
            bool slot;
            bool twin = false;
        };
        std::vector<Size> sizes;
        const auto around = [&](double bit) {
            return std::vector<double>{bit - step(random), bit, bit + step(random)};
        };
        for (double bit : kSmallDrills) {
            for (double width : {bit - fit(random), bit, bit + fit(random)})
                if (width <= 0.6)
                    sizes.push_back({width, false});
            if (unfit && bit < 0.6)
                sizes.push_back({bit + off(random), false, true});
        }
        if (unfit)
            sizes.push_back({0.3 - 0.06 - fit(random), false, true});
        for (double bit : kCornBits) {
            for (double width : around(bit))
                if (width > 0.6)
                    sizes.push_back({width, false});
            for (double width : around(bit))
                if (width > 0.6 || unfit)
                    sizes.push_back({width, true});
        }
        const glm::dvec2 low = board.low() + glm::dvec2(3.0, 3.0);
        const int columns = int((board.high().x - board.low().x - 6.0) / 4.5) + 1;
        std::size_t cell = 0;
        const auto place = [&] {
            const glm::dvec2 at =
                low + glm::dvec2(4.5 * double(cell % columns), 4.0 * double(cell / columns));
            ++cell;
            return at;
        };
        for (const Size& size : sizes) {
            const glm::dvec2 at = place();
            // Three thousandths: a size the drill file writes as it is.
            const double width = std::round(size.width * 1000.0) / 1000.0;
            features.push_back(
                {at, size.slot ? at + glm::dvec2(2.5, 0.0) : at, width, std::nullopt});
            if (size.twin)
                features.back().twin = place();
        }
    }

    QByteArray drills() const
    {
        QByteArray text = "M48\nMETRIC,LZ\n";
        for (std::size_t i = 0; i < features.size(); ++i)
            text += "T" + QByteArray::number(int(i) + 1) + "C" +
                    QByteArray::number(features[i].width, 'f', 3) + "\n";
        text += "%\nG90\nG05\n";
        for (std::size_t i = 0; i < features.size(); ++i) {
            const DrillFeature& f = features[i];
            text += "T" + QByteArray::number(int(i) + 1) + "\n" + point(f.a);
            if (f.slot())
                text += "G85" + point(f.b);
            text += "\n";
            if (f.twin)
                text += point(*f.twin) + "\n";
        }
        return text + "T0\nM30\n";
    }

    std::vector<DrillFeature> features;

private:
    static QByteArray point(const glm::dvec2& p)
    {
        return "X" + QByteArray::number(p.x, 'f', 3) + "Y" + QByteArray::number(p.y, 'f', 3);
    }
};

// A board family, with the tests' own cutter library or the one the
// program ships.
struct HoleBoard
{
    BoardStyle style;
    bool shipped = false;
};

class BoardDefaultsEveryHole : public PcbBoardJobFixture,
                               public ::testing::WithParamInterface<HoleBoard>
{
protected:
    void SetUp() override
    {
        PcbBoardJobFixture::SetUp();
        if (!GetParam().shipped)
            return;
        library.reset();
        shipped = std::make_unique<pcbtest::ShippedCutterLibrary>();
        pcbtest::ShippedCutterLibrary::useForStock(project());
    }
    void TearDown() override
    {
        shipped.reset();
        PcbBoardJobFixture::TearDown();
    }

    // The drilling of the board's holes, the defaults given to each group.
    void arrange(const HoleFamily& holes, const GeneratedBoard& board)
    {
        QStringList files{write("gen-top.gtl", board.topCopper()),
                          write("gen-bottom.gbl", board.bottomCopper()),
                          write("gen.drl", holes.drills())};
        if (board.style().outline)
            files << write("gen-outline.gko", board.outline());
        ASSERT_NO_FATAL_FAILURE(importAndAlign(files));
        process(Layer::Drill, Side::Top, "gen.drl");
        for (Side side : {Side::Top, Side::Bottom})
            PCBDrillToolAssignmentService::rebuild(project(), side,
                                                   detectDrillGroups(scene(), project(), side));
    }

    // The cutter's diameter as it cuts a hole.
    static double cuttingDiameter(const Tool& tool)
    {
        return tool.getToolType() == 5 && tool.getDrillDiameter() > 0.0 ? tool.getDrillDiameter()
                                                                        : tool.getDiameter();
    }

    // Every cutting move of the hole operations within one hole or slot,
    // the cutter's edge inside its wall (a small hole may be drilled at its
    // size rounded to 0.1 mm), and each hole and slot reached.
    void expectEveryHoleCut(const std::vector<DrillFeature>& features)
    {
        std::vector<bool> reached(features.size(), false);
        Coordinates* system = project().lstCoordinate.value(0);
        ASSERT_NE(system, nullptr);
        for (Paths* path : system->getPath()) {
            const QString name = path->getPathName();
            if (!name.contains(QLatin1String("Hole Pocket")) &&
                !name.contains(QLatin1String("_Drill ")))
                continue;
            ASSERT_FALSE(path->getTools().isEmpty());
            const double radius = cuttingDiameter(*path->getTools().first()) / 2.0;
            for (const Move& move : jobOf(path, 0)) {
                if (move.code == 0 || move.z >= 0.0)
                    continue;
                bool inside = false;
                for (std::size_t i = 0; i < features.size(); ++i) {
                    const DrillFeature& f = features[i];
                    const double wall =
                        f.slot() || f.width > 0.6
                            ? f.width / 2.0
                            : SchemeCommFunc::roundToolParamToTenth(
                                  PCBToolRecommendationService::roundedHoleSizeMm(f.width)) /
                                  2.0;
                    if (distanceToAxis(f, {move.x, move.y}) + radius <=
                        wall + kExportRounding + 1e-6)
                        inside = reached[i] = true;
                }
                EXPECT_TRUE(inside) << name.toStdString() << ": " << move.line;
            }
        }
        for (std::size_t i = 0; i < features.size(); ++i)
            EXPECT_TRUE(reached[i]) << (features[i].slot() ? "slot " : "hole ") << features[i].width
                                    << " at X" << features[i].a.x << " Y" << features[i].a.y;
    }

    std::unique_ptr<pcbtest::ShippedCutterLibrary> shipped;
};

const BoardStyle kHoleStyles[] = {
    {"MetricTrailing", 71u, false, 'T', {20.0, 15.0}},
    {"InchLeading", 72u, true, 'L', {12.0, 9.0}},
    {"MetricLeading", 73u, false, 'L', {5.0, 30.0}},
    {"MetricLeadingNear", 74u, false, 'L', {10.0, 20.0}},
    {"InchTrailing", 75u, true, 'T', {15.0, 5.0}},
};
// The last two only with the shipped library; the first three with both.
const HoleBoard kHoleBoards[] = {
    {kHoleStyles[0], false}, {kHoleStyles[1], false}, {kHoleStyles[2], false},
    {kHoleStyles[0], true},  {kHoleStyles[1], true},  {kHoleStyles[3], true},
    {kHoleStyles[4], true},
};

// Holes and slots every one of which some default bit cuts: the defaults
// generate, and every cut lies in a hole or slot.
TEST_P(BoardDefaultsEveryHole, WhatTheBitsFitIsCut)
{
    const GeneratedBoard board(GetParam().style);
    const HoleFamily holes(board, GetParam().style.seed * 7u + 1u, false);
    ASSERT_NO_FATAL_FAILURE(arrange(holes, board));
    ModalScript boxes;
    ASSERT_NO_FATAL_FAILURE(generate())
        << (boxes.boxes.empty() ? std::string() : boxes.boxes.front().text.toStdString());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
    expectEveryHoleCut(holes.features);
}

// With holes and slots no default bit fits, the refusal names the group
// and what stops it, by its size and its place in the side's frame (the
// files' coordinates on the Top), and nothing a bit fits.
TEST_P(BoardDefaultsEveryHole, WhatNoBitFitsIsNamed)
{
    const GeneratedBoard board(GetParam().style);
    const HoleFamily holes(board, GetParam().style.seed * 7u + 1u, true);
    ASSERT_NO_FATAL_FAILURE(arrange(holes, board));
    PCBToolpathGeneration generation;
    QString error;
    ASSERT_FALSE(generation.canGenerate(scene(), &error, nullptr, nullptr));
    EXPECT_NE(error.indexOf(QLatin1String("group")), -1) << error.toStdString();
    std::vector<const DrillFeature*> unfit;
    for (const DrillFeature& f : holes.features) {
        const double tenth = std::round(f.width * 10.0) / 10.0;
        if (f.slot() ? f.width < 0.6
                     : f.width < 0.25 || (f.width <= 0.6 && std::abs(f.width - tenth) > 0.02))
            unfit.push_back(&f);
    }
    ASSERT_FALSE(unfit.empty());
    // "the 0.22 mm hole at X.. Y.." or, for an entry of several, "2 holes
    // of 0.22 mm at X.. Y.., X.. Y..": each hole where it is.
    static const QRegularExpression named(
        QStringLiteral("(?:the ([0-9.]+) mm (slot|hole)|([0-9]+) (slot|hole)s of ([0-9.]+) mm) "
                       "at ((?:X-?[0-9.]+ Y-?[0-9.]+(?:, )?)+)"));
    static const QRegularExpression placed(QStringLiteral("X(-?[0-9.]+) Y(-?[0-9.]+)"));
    std::size_t found = 0;
    std::size_t twins = 0;
    for (auto it = named.globalMatch(error); it.hasNext(); ++found) {
        const QRegularExpressionMatch m = it.next();
        const bool several = !m.captured(3).isEmpty();
        const bool slot = m.captured(several ? 4 : 2) == QLatin1String("slot");
        const double width = m.captured(several ? 5 : 1).toDouble();
        std::vector<glm::dvec2> places;
        for (auto p = placed.globalMatch(m.captured(6)); p.hasNext();) {
            const QRegularExpressionMatch at = p.next();
            places.emplace_back(at.captured(1).toDouble(), at.captured(2).toDouble());
        }
        if (several) {
            EXPECT_EQ(places.size(), m.captured(3).toULongLong()) << m.captured(0).toStdString();
            ++twins;
        }
        const auto near = [&](const glm::dvec2& p) {
            return std::any_of(places.begin(), places.end(), [&](const glm::dvec2& q) {
                return std::hypot(p.x - q.x, p.y - q.y) < 0.02;
            });
        };
        const bool listed = std::any_of(unfit.begin(), unfit.end(), [&](const DrillFeature* f) {
            std::vector<glm::dvec2> holes{0.5 * (f->a + f->b)};
            if (f->twin)
                holes.push_back(*f->twin);
            return f->slot() == slot && std::abs(f->width - width) < 1e-6 &&
                   holes.size() == places.size() && std::all_of(holes.begin(), holes.end(), near);
        });
        EXPECT_TRUE(listed) << m.captured(0).toStdString();
    }
    EXPECT_GE(twins, 1u) << error.toStdString();
    EXPECT_GE(found, 1u) << error.toStdString();
}

void PrintTo(const HoleBoard& board, std::ostream* out)
{
    *out << board.style.name << (board.shipped ? ", shipped library" : ", test library");
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardDefaultsEveryHole, ::testing::ValuesIn(kHoleBoards),
                         [](const auto& info) {
                             return std::string(info.param.style.name) +
                                    (info.param.shipped ? "Shipped" : "");
                         });

} // namespace
