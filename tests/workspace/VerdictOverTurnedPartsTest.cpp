// The job's one verdict on a bar against the test's own reckoning, over a
// seeded family of turned parts (a sphere end, a neck and two square
// grooves, each narrower or wider than the job's finest cutter), carved
// through the facade as the guided road and a custom "Rotary Carving" make
// them. The program each exports is judged twice: by the verdict (the
// radial replay the cards read) and by the four-axis support's own
// reckoning, which shares no code with it: the voxel stock the program is
// played on (StandingStock), the cutter placed at its own drop over the
// exact part, and the part's exact surface (RotaryProgramJudge).
//
// - As made: wherever a cutter of the job, kept clear of the part, still
//   holds standing voxels, a region is named there; every region named
//   stands on the voxels beyond the part by more than the allowance and
//   the tolerance; a tool the exact judge finds deep in the part is red;
//   and the cards are green exactly when the verdict names nothing. On
//   the guided road, sharper than the voxels: wherever a ball of the job,
//   kept the allowance and the tolerance off the exact part, reaches more
//   than those below the exact remainder of the program
//   (RayRemainder), in the grooves' and the neck's corners too, a region
//   is named there.
// - With the cuts over the wide groove lifted off the bar: the voxels
//   stand in it, and a region is named over it.
// - With one finishing cut taken 1 mm deeper: red at that line or before,
//   as deep as its end then lies in the part.

#include "tests/workspace/RotaryCarving.h"

#include "model/OperationVerdict.h"
#include "simulation/LoadOptions.h"
#include "simulation/ProgramParser.h"
#include "simulation/TurnedVerdict.h"
#include "tests/support/fouraxis/RayRemainder.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "tests/support/fouraxis/TurnedFamily.h"
#include "workspace/PartCollisionCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <random>
#include <sstream>

namespace {

namespace turned = brenwick::test::turned;
namespace fouraxis = brenwick::test::fouraxis;
using rotarycarving::Carving;

constexpr double kVoxel = 0.25;
// The voxels' own roughness, and how far the probing cutter is kept off
// the part beyond the allowance and the tolerance (the verdict keeps its
// reach a cell and the margin off the part's sides).
constexpr double kVoxelSlack = 0.3;
constexpr double kProbeMargin = 0.4;
constexpr double kFinest = 4.0; // both roads' cutters are 4 across
// The least height of a region over the part the voxels tell from cut.
constexpr double kResolved = 1.0;
// What the exact reckoning allows the verdict's cells beyond the allowance
// and the tolerance.
constexpr double kSlack = 0.02;

using turned::FamilyPart;
using turned::familyPart;
using turned::Feature;

// A part every ball of the job fits: a sphere end of the part's radius,
// then stations whose slopes stay within 10 degrees of the axis, so that
// no bend between them holds more than a ball leaves within the tolerance
// (2 x (1 / cos 10 degrees - 1) = 0.03 mm for the 4 mm ball).
FamilyPart smoothPart(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto uniform = [&random](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    FamilyPart f;
    turned::TurnedPart& p = f.part;
    double radius = uniform(9.0, 13.0);
    turned::startWithSphereEnd(p, radius);
    double x = p.profile.back().x;
    const double slope = std::tan(10.0 * M_PI / 180.0);
    for (int k = 0, n = 3 + int(random() % 3); k < n; ++k) {
        const double length = uniform(8.0, 14.0);
        x += length;
        radius = std::clamp(radius + uniform(-slope, slope) * length, 7.0, 15.0);
        p.profile.emplace_back(x, radius);
    }
    p.shift = uniform(-10.0, 10.0);
    return f;
}

class VerdictOverFamiliesOnABar : public rotarycarving::RotaryCarving,
                                  public ::testing::WithParamInterface<std::uint32_t>
{
protected:
    // The part's triangles where the program's frame holds them.
    std::vector<glm::dvec3> placedCorners() const
    {
        std::vector<glm::dvec3> out;
        for (const auto& t : family.part.triangles())
            for (int k = 0; k < 3; ++k)
                out.emplace_back(t[3 * k] - family.part.shift + placed.x0, t[3 * k + 1] + placed.y0,
                                 t[3 * k + 2] + placed.z0);
        return out;
    }

    verdict::Verdict judged(const std::string& program, double allowance) const
    {
        verdict::Operation operation;
        tridexel::LoadOptions options;
        options.fourAxis = true;
        options.cylinderStock = round;
        operation.program = tridexel::parseProgram(program, options);
        operation.allowance = allowance;
        verdict::Bar bar;
        bar.x0 = 0.0;
        bar.x1 = rotarycarving::kBarLength;
        if (round)
            bar.radius = barRadius;
        else
            bar.halfWidth = bar.halfHeight = rotarycarving::kBarDiameter / 2.0;
        return verdict::judgeTurnedJob({operation}, placedCorners(), bar);
    }

    // The part's radius at program X (no flats: the same at every turn).
    double partRadius(double x) const
    {
        const double at = x - placed.x0;
        return at < 0.0 || at > family.part.length() ? 0.0 : family.part.radius(at, 0.0);
    }

    // The lowest tip the cutter stands at over program X, its whole bottom
    // kept `margin` off the part (at least that far out from the part's
    // radius anywhere within the margin along the axis).
    double dropOver(const fouraxis::CutterShape& cutter, double x, double margin) const
    {
        std::vector<glm::dvec3> bottom; // along X, across, up from the tip
        const double r = cutter.radius;
        for (double u = -r; u <= r + 1e-9; u += 0.1)
            for (double v = -r; v <= r + 1e-9; v += 0.1) {
                const double s = std::hypot(u, v);
                if (s > r + 1e-9)
                    continue;
                const double c = cutter.cornerRadius;
                const double rise =
                    s <= r - c ? 0.0
                               : c - std::sqrt(std::max(0.0, c * c - std::pow(s - (r - c), 2)));
                bottom.emplace_back(u, v, rise);
            }
        // The part's farthest radius within the margin of each station
        // the bottom stands over, 0.05 apart.
        const double step = 0.05;
        const int n = int(std::ceil((2.0 * r) / step)) + 1;
        std::vector<double> reach(std::size_t(n), 0.0);
        for (int k = 0; k < n; ++k)
            for (double d = -margin; d <= margin + 1e-9; d += step)
                reach[std::size_t(k)] =
                    std::max(reach[std::size_t(k)], partRadius(x - r + k * step + d));
        const auto clear = [&](double z) {
            for (const glm::dvec3& p : bottom) {
                const int k = std::clamp(int(std::lround((p.x + r) / step)), 0, n - 1);
                if (std::hypot(p.y, z + p.z) < reach[std::size_t(k)] + margin)
                    return false;
            }
            return true;
        };
        double low = 0.0, high = 40.0;
        for (int k = 0; k < 30; ++k)
            (clear(0.5 * (low + high)) ? high : low) = 0.5 * (low + high);
        return high;
    }

    // Whether a region named covers program X and the turn (degrees), with
    // `slack` along the axis and `turnSlack` round it.
    static bool namedAt(const verdict::Verdict& v, double x, double turn, double slack,
                        double turnSlack)
    {
        for (const verdict::Region& r : v.regions) {
            if (x < r.low.x - slack || x > r.high.x + slack)
                continue;
            for (const double wrap : {-360.0, 0.0, 360.0})
                if (turn + wrap >= r.low.y - turnSlack && turn + wrap <= r.high.y + turnSlack)
                    return true;
        }
        return false;
    }

    static std::string told(const verdict::Verdict& v)
    {
        std::string out;
        char buffer[200];
        for (const verdict::Region& r : v.regions) {
            std::snprintf(buffer, sizeof buffer, "\n  X%.2f..%.2f A%.1f..%.1f, %.3f high", r.low.x,
                          r.high.x, r.low.y, r.high.y, r.height);
            out += buffer;
        }
        return out;
    }

    // The regions named that the exact reckoning does not find: on the
    // ray where one stands highest (or a cell and a degree beside it) the
    // material the program leaves stands no farther than `over` from the
    // part's surface. One line each.
    std::string unconfirmed(const verdict::Verdict& v, const std::string& program,
                            const Carving& carving, double over) const
    {
        const double half = rotarycarving::kBarDiameter / 2.0;
        const fouraxis::RayRemainder exact(program, carving.cutters, round ? barRadius : half,
                                           round ? 0.0 : half);
        std::string out;
        for (const verdict::Region& region : v.regions) {
            double farthest = -1.0, radial = 0.0;
            for (const double dx : {-v.cell, 0.0, v.cell})
                for (const double da : {-1.0, 0.0, 1.0}) {
                    const double x = region.at.x + dx;
                    const double top = exact.top(x, region.at.y + da);
                    const double off =
                        fouraxis::distanceFromTurnedSurface(family.part, x - placed.x0, top);
                    if (off > farthest) {
                        farthest = off;
                        radial = top - partRadius(x);
                    }
                }
            if (farthest > over)
                continue;
            char buffer[200];
            std::snprintf(buffer, sizeof buffer,
                          "\n  X%.2f A%.1f named %.3f high: the program leaves %.3f over the "
                          "part there, %.3f from its surface",
                          region.at.x, region.at.y, region.height, radial, farthest);
            out += buffer;
        }
        return out;
    }

    // Where a ball of the job truly reaches and the program leaves more
    // than `over` above it, by the exact reckoning, unnamed: each ball
    // stands anywhere along the part clear of its ends, kept `over` off
    // the part's exact surface all round (its centre's lowest height over
    // a station, from the distance to the surface, which only grows
    // outward there); the material is the exact remainder on rays a tenth
    // of a millimetre apart and a quarter turn round. A ray between two of
    // the verdict's cells is taken as named by either. One line each.
    std::string unnamedWhereABallReaches(const verdict::Verdict& v, const std::string& program,
                                         const Carving& carving, double over) const
    {
        const double half = rotarycarving::kBarDiameter / 2.0;
        const double length = family.part.length();
        constexpr double kStation = 0.02;
        // The lowest any ball reaches over each ray's station.
        const double first = kFinest + over, step = 0.1; // a finest ball's stands all on the part
        std::vector<double> reach(std::size_t(std::max(0.0, (length - 2.0 * first) / step)),
                                  std::numeric_limits<double>::infinity());
        for (const auto& [number, cutter] : carving.cutters) {
            if (!cutter.ball)
                continue;
            const double r = cutter.diameter / 2.0;
            for (double xs = r + over; xs <= length - r - over; xs += kStation) {
                double low = family.part.profileRadius(xs), high = 2.0 * half;
                for (int k = 0; k < 40; ++k) {
                    const double mid = 0.5 * (low + high);
                    const double off = fouraxis::distanceFromTurnedSurface(family.part, xs, mid);
                    (off >= r + over ? high : low) = mid;
                }
                for (std::size_t i = 0; i < reach.size(); ++i) {
                    const double u = first + double(i) * step - xs;
                    if (std::fabs(u) < r)
                        reach[i] = std::min(reach[i], high - std::sqrt(r * r - u * u));
                }
            }
        }
        const fouraxis::RayRemainder exact(program, carving.cutters, round ? barRadius : half,
                                           round ? 0.0 : half);
        std::string out;
        for (std::size_t i = 0; i < reach.size(); ++i) {
            const double x = first + double(i) * step, at = x + placed.x0;
            for (double turn = 0.0; turn < 360.0; turn += 90.0) {
                const double top = exact.top(at, turn);
                if (!(top > reach[i] + over + kSlack) ||
                    fouraxis::distanceFromTurnedSurface(family.part, x, top) <= over + kSlack ||
                    namedAt(v, at, turn, v.cell, 1.0))
                    continue;
                char buffer[160];
                std::snprintf(buffer, sizeof buffer,
                              "\n  X%.2f A%.0f: %.3f over the part, a ball reaches %.3f over it",
                              at, turn, top - partRadius(at), reach[i] - partRadius(at));
                out += buffer;
            }
        }
        return out;
    }

    std::map<int, fouraxis::CutterShape> shapes(const Carving& carving) const
    {
        std::map<int, fouraxis::CutterShape> out;
        for (const auto& [number, c] : carving.cutters)
            out[number] = c.ball ? fouraxis::ballNose(c.diameter) : fouraxis::flatEnd(c.diameter);
        return out;
    }

    // The stations over [x0, x1] (program X) and turns every 10 degrees
    // where a cutter of the job at its drop, shrunk by the voxels' slack,
    // still holds standing voxels.
    std::vector<glm::dvec2> standingWhereACutterReaches(fouraxis::StandingStock& stock,
                                                        const Carving& carving, double x0,
                                                        double x1, double over) const
    {
        std::vector<glm::dvec2> found;
        for (const auto& [number, shape] : shapes(carving))
            for (double x = x0; x <= x1; x += 0.5) {
                const double drop = dropOver(shape, x, over + kProbeMargin);
                for (double turn = 0.0; turn < 360.0; turn += 10.0) {
                    const auto pose = fouraxis::planningPose({x, 0.0, drop, turn});
                    if (stock.voxels().standingUnder(pose, shape, kVoxelSlack) > 0)
                        found.emplace_back(x, turn);
                }
            }
        return found;
    }

    // The bar as voxels: a square bar's section is 35 across.
    fouraxis::StandingStock freshStock() const
    {
        const double half = rotarycarving::kBarDiameter / 2.0;
        const double length = rotarycarving::kBarLength;
        if (round)
            return fouraxis::StandingStock(fouraxis::StockCylinder{half, 0.0, length}, kVoxel);
        return fouraxis::StandingStock(
            fouraxis::StockBox{{0.0, -half, -half}, {length, half, half}}, kVoxel);
    }

    FamilyPart family;
    bool round = true;
};

// The program with the end of every cutting line `change` names (by its
// modal start and end) written as it says; lines stay where they are.
template <class Change> std::string rewritten(const std::string& program, Change change)
{
    std::istringstream in(program);
    std::ostringstream out;
    out.imbue(std::locale::classic());
    fouraxis::MachineAxes axes{};
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const fouraxis::MachineAxes before = axes;
        const fouraxis::MotionLine read = fouraxis::readMotionLine(line, axes);
        std::optional<fouraxis::MachineAxes> end;
        if (read.code == 1)
            end = change(number, before, axes);
        if (!end) {
            out << line << '\n';
            continue;
        }
        axes = *end;
        out << std::fixed << std::setprecision(4) << "G1 X" << axes[0] << " Y" << axes[1] << " Z"
            << axes[2] << " A" << axes[3] << '\n';
    }
    return out.str();
}

TEST_P(VerdictOverFamiliesOnABar, TurnedPartsWithGroovesNecksAndASphereEnd)
{
    family = familyPart(GetParam());
    round = GetParam() % 2 == 1;
    const std::string where = "seed " + std::to_string(GetParam()) +
                              (round ? " (round bar): " : " (square bar): ") +
                              family.part.describe();
    SCOPED_TRACE(where);
    ASSERT_NO_FATAL_FAILURE(openPart(family.part, round));

    Carving carvings[] = {guided(), custom()};
    const char* names[] = {"guided", "custom"};
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(names[road]);
        Carving& carving = carvings[road];
        QList<Paths*> paths;
        double allowance = std::numeric_limits<double>::infinity();
        for (auto& path : carving.operations) {
            ASSERT_EQ(Interaction::getInstance()->generateRotationReliefPath(path.get()), 0);
            // Made, as its card marks it once its toolpath stands.
            path->setPathState(PathState::Success);
            paths.push_back(path.get());
            allowance = std::min(allowance, std::max(0.0, partcheck::statedAllowance(*path)));
        }
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode(paths, false, false);
        ASSERT_FALSE(program.empty());
        Interaction::getInstance()->judgeJob(paths);
        const double over = allowance + verdict::kTolerance;
        const double x0 = placed.x0 + kFinest / 2.0;
        const double x1 = placed.x0 + family.part.length() - kFinest / 2.0;

        // As made.
        const verdict::Verdict asMade = judged(program, allowance);
        ASSERT_TRUE(asMade.standingJudged);
        fouraxis::StandingStock stock = freshStock();
        stock.play(program, shapes(carving));
        for (const glm::dvec2& at : standingWhereACutterReaches(stock, carving, x0, x1, over)) {
            const double turnSlack =
                (kFinest / 2.0) / std::max(1.0, partRadius(at.x)) * 180.0 / M_PI + 2.0;
            EXPECT_TRUE(namedAt(asMade, at.x, at.y, kFinest / 2.0 + asMade.cell, turnSlack))
                << "voxels stand within a cutter's reach at X" << at.x << " A" << at.y
                << ", unnamed" << told(asMade);
        }
        for (const verdict::Region& region : asMade.regions) {
            // Standing voxels on the ray where the region stands highest
            // (or one cell beside it), within what the voxels resolve of
            // its height over the part.
            if (region.height < kResolved)
                continue;
            bool stands = false;
            const double cell = asMade.cell;
            const double turnCell = cell / std::max(1.0, partRadius(region.at.x)) * 180.0 / M_PI;
            for (const double dx : {-cell, 0.0, cell})
                for (const double da : {-turnCell, 0.0, turnCell}) {
                    const double x = region.at.x + dx;
                    const double probe = partRadius(x) + region.height - 2.0 * kVoxelSlack;
                    const auto pose = fouraxis::planningPose({x, 0.0, probe, region.at.y + da});
                    stands = stands ||
                             stock.voxels().standingUnder(pose, fouraxis::flatEnd(0.6), 0.0) > 0;
                }
            EXPECT_TRUE(stands) << "a region named at X" << region.at.x << " A" << region.at.y
                                << ", " << region.height << " high, that the voxels find cut"
                                << told(asMade);
        }
        // Every region named stands, by the exact reckoning, farther from
        // the part's surface than the allowance and the tolerance.
        EXPECT_EQ(unconfirmed(asMade, program, carving, over), "") << told(asMade);
        const turned::Verdict exact =
            turned::judgeProgram(program, family.part, placed, carving.cutters);
        if (exact.gouge() > 0.3) {
            EXPECT_TRUE(asMade.operations.front().intoPart) << exact.clearance.say();
        }
        const bool clean = asMade.regions.empty() && !asMade.operations.front().intoPart &&
                           !asMade.operations.front().cannotCut;
        int green = 0;
        std::string cards;
        for (const Paths* path : paths) {
            green += verdictShown(*path) == VerdictShown::Green ? 1 : 0;
            cards += "\n  card: " + verdictSentence(*path).toStdString();
        }
        if (clean) {
            EXPECT_EQ(green, paths.size()) << told(asMade) << cards;
        } else {
            EXPECT_LT(green, paths.size()) << told(asMade) << cards;
        }
        if (road == 0) {
            // Sharper than the voxels: down to the tolerance, beside the
            // grooves' and the neck's walls too.
            EXPECT_EQ(unnamedWhereABallReaches(asMade, program, carving, over), "") << told(asMade);
            // What the roughing leaves in the corners the balls do not
            // reach is the finishing's to say, with the cutter it takes.
            EXPECT_EQ(verdictShown(*paths.front()), VerdictShown::Green) << cards;
            if (!clean) {
                EXPECT_TRUE(verdictSentence(*paths.back())
                                .contains(QString::fromUtf8("no chosen cutter fits: it needs at "
                                                            "most \u00d8")))
                    << cards;
            }
        }
        std::printf(
            "[ verdict ] seed %u %s | %zu regions named, %d of %d cards green, exact gouge "
            "%.3f, replay's %.3f\n",
            GetParam(), names[road], asMade.regions.size(), green, int(paths.size()), exact.gouge(),
            asMade.operations.front().intoPart ? asMade.operations.front().intoPart->depth : 0.0);
        std::printf("%s\n", cards.c_str());

        // The cuts over the wide groove lifted off the bar.
        const Feature& wide = family.grooves[0].wide ? family.grooves[0] : family.grooves[1];
        const double g0 = placed.x0 + wide.x0, g1 = placed.x0 + wide.x1;
        const std::string unmade =
            rewritten(program,
                      [&](std::size_t, const fouraxis::MachineAxes& from,
                          fouraxis::MachineAxes to) -> std::optional<fouraxis::MachineAxes> {
                          const double lo = std::min(from[0], to[0]), hi = std::max(from[0], to[0]);
                          if (hi < g0 - kFinest || lo > g1 + kFinest)
                              return std::nullopt;
                          to[2] = barRadius + 1.0;
                          return to;
                      });
        {
            fouraxis::StandingStock lifted = freshStock();
            lifted.play(unmade, shapes(carving));
            const auto standing = standingWhereACutterReaches(lifted, carving, 0.5 * (g0 + g1),
                                                              0.5 * (g0 + g1), over);
            ASSERT_FALSE(standing.empty()) << "the mutation cut the groove still";
            const verdict::Verdict v = judged(unmade, allowance);
            EXPECT_TRUE(namedAt(v, 0.5 * (g0 + g1), standing.front().y, 1.0, 10.0))
                << "the lifted groove X" << g0 << ".." << g1 << " is not named" << told(v);
        }

        // One cut over the part's last cylinder taken 1 mm deeper: along
        // it or round it, both ends on its surface, brought to its end a
        // cutter's radius inside the cylinder's ends.
        std::size_t broken = 0;
        double into = 0.0; // how far the end lowered lies inside the part
        const double c0 =
            placed.x0 + std::max(family.grooves[0].x1, family.grooves[1].x1) + 1.0 + kFinest / 2.0;
        const double c1 = placed.x0 + family.part.length() - kFinest / 2.0;
        const double radius = partRadius(c1);
        const std::string gouged = rewritten(
            program,
            [&](std::size_t line, const fouraxis::MachineAxes& from,
                fouraxis::MachineAxes to) -> std::optional<fouraxis::MachineAxes> {
                if (broken || std::max(from[0], to[0]) < c0 || std::min(from[0], to[0]) > c1 ||
                    std::fabs(to[2] - radius) > 0.3 || std::fabs(from[2] - radius) > 0.3)
                    return std::nullopt;
                broken = line;
                to[0] = std::clamp(to[0], c0, c1);
                to[2] -= 1.0;
                into = radius - to[2];
                return to;
            });
        ASSERT_GT(broken, 0u) << "no cut over the cylinder X" << c0 << ".." << c1;
        const verdict::Verdict red = judged(gouged, allowance);
        ASSERT_TRUE(red.operations.front().intoPart) << "line " << broken;
        EXPECT_LE(red.operations.front().intoPart->line, broken);
        EXPECT_GE(red.operations.front().intoPart->depth, into - verdict::kTolerance);
    }
}

// The guided road on its defaults over parts every ball fits: its
// finishing passes step so that their scallops stay within the tolerance,
// so the finishing cards say the part is made within it, and whatever the
// verdict names on any card the exact reckoning finds standing.
TEST_P(VerdictOverFamiliesOnABar, PartsEveryBallFitsAreFinishedWithinTheTolerance)
{
    family = smoothPart(GetParam());
    round = GetParam() % 2 == 1;
    SCOPED_TRACE("seed " + std::to_string(GetParam()) +
                 (round ? " (round bar): " : " (square bar): ") + family.part.describe());
    ASSERT_NO_FATAL_FAILURE(openPart(family.part, round));

    Carving carving = guided();
    QList<Paths*> paths;
    double allowance = std::numeric_limits<double>::infinity();
    for (auto& path : carving.operations) {
        ASSERT_EQ(Interaction::getInstance()->generateRotationReliefPath(path.get()), 0);
        path->setPathState(PathState::Success);
        paths.push_back(path.get());
        allowance = std::min(allowance, std::max(0.0, partcheck::statedAllowance(*path)));
    }
    const std::string program = Interaction::getInstance()->exportPathsToGcode(paths, false, false);
    ASSERT_FALSE(program.empty());
    Interaction::getInstance()->judgeJob(paths);
    const verdict::Verdict asMade = judged(program, allowance);
    ASSERT_TRUE(asMade.standingJudged);
    EXPECT_EQ(unconfirmed(asMade, program, carving, allowance + verdict::kTolerance), "")
        << told(asMade);
    std::string times;
    for (int k = 0; k < paths.size(); ++k) {
        const Paths& path = *paths[k];
        times += " " + std::to_string(int(std::lround(path.getEstimatedProcessingTime()))) + " s";
        if (k == 0)
            continue; // the roughing leaves its allowance where the balls take it
        EXPECT_EQ(verdictShown(path), VerdictShown::Green) << verdictSentence(path).toStdString();
        EXPECT_TRUE(verdictSentence(path).startsWith(QLatin1String("Made within 0.1 mm")))
            << verdictSentence(path).toStdString();
    }
    std::printf("[ verdict ] seed %u smooth part | %zu regions named, %zu program lines, "
                "estimated%s\n",
                GetParam(), asMade.regions.size(),
                std::size_t(std::count(program.begin(), program.end(), '\n')), times.c_str());
}

std::vector<std::uint32_t> familySeeds()
{
    const char* asked = std::getenv("VERDICT_BAR_SEEDS");
    const int n = asked ? std::max(1, std::atoi(asked)) : 3;
    std::vector<std::uint32_t> seeds;
    for (int k = 0; k < n; ++k)
        seeds.push_back(std::uint32_t(1 + k));
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, VerdictOverFamiliesOnABar, ::testing::ValuesIn(familySeeds()));

} // namespace
