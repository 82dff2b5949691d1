#include "tests/audit/ProgramAudit.h"

#include "tests/audit/AuditCutter.h"
#include "tests/audit/AuditMovePath.h"
#include "tests/audit/AuditTime.h"
#include "tests/audit/PlainNumber.h"
#include "tests/audit/StandingMaterial.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace audit {

namespace {

constexpr double kHalfTurnRadians = 3.14159265358979323846;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

bool lateral(const Move& move)
{
    return move.to[0] != move.from[0] || move.to[1] != move.from[1] || move.to[3] != move.from[3];
}

// Keeps the first breach of each rule.
struct Breaches
{
    std::vector<Breach> list;
    void add(char rule, const Move* move, const std::string& what, double amount)
    {
        for (const Breach& b : list)
            if (b.rule == rule)
                return;
        Breach breach;
        breach.rule = rule;
        breach.what = what;
        breach.amount = amount;
        if (move) {
            breach.line = move->line;
            breach.text = move->text;
        }
        list.push_back(breach);
    }
};

std::string millimetres(double value)
{
    return plainNumber(value, 4) + " mm";
}

// The least distance from the X axis along a move (y, z straight).
double leastRadius(const Move& move)
{
    const double y0 = move.from[1], z0 = move.from[2];
    const double dy = move.to[1] - y0, dz = move.to[2] - z0;
    const double span = dy * dy + dz * dz;
    const double t = span > 0.0 ? std::clamp(-(y0 * dy + z0 * dz) / span, 0.0, 1.0) : 0.0;
    return std::hypot(y0 + t * dy, z0 + t * dz);
}

bool overlaps(double a0, double a1, double b0, double b1)
{
    return std::max(a0, a1) >= b0 && std::min(a0, a1) <= b1;
}

double cutterRadius(const ProgramRecord& program, int tool)
{
    const auto found = program.cutters.find(tool);
    return found == program.cutters.end() ? 0.0 : found->second.diameter / 2.0;
}

// (a) and (b): the rapids.
void auditRapids(const ProgramRecord& program, const AuditLimits& limits, Breaches& breaches,
                 AuditFigures& figures)
{
    const StockRecord& stock = program.stock;
    const double top = stock.top();
    const std::vector<Move>& moves = program.moves;
    double lowestLateral = std::numeric_limits<double>::infinity();
    // A rapid may go down into the stock as far as the toolpath has cut
    // already, never deeper.
    double cutSoFar = top;
    int toolpath = -1, tool = -1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Move& move = moves[i];
        if (limits.of(move.toolpath).beam)
            continue;
        if (move.toolpath != toolpath || move.tool != tool) {
            toolpath = move.toolpath;
            tool = move.tool;
            cutSoFar = top;
        }
        if (move.code != 0) {
            if (move.heightKnown)
                cutSoFar = std::min({cutSoFar, move.from[2], move.to[2]});
            continue;
        }
        const bool across = lateral(move);
        const double r = cutterRadius(program, move.tool);
        // A lift straight up leaves through what the tool has cut already.
        const bool lift = !across && move.to[2] >= move.from[2] && move.startKnown;
        if (move.heightKnown && !lift) {
            // Inside the envelope: under the top over the block's footprint,
            // or within the bar's radius over its length. From a start
            // nobody knows, only where the move ends.
            Move known = move;
            if (!move.startKnown)
                std::copy(move.to, move.to + 4, known.from);
            const bool over =
                overlaps(known.from[0], move.to[0], stock.low[0] - r, stock.high[0] + r);
            if (stock.rotary()) {
                const double least = leastRadius(known);
                if (over && least < std::min(top, cutSoFar) - limits.slack)
                    breaches.add('a', &move,
                                 "a rapid runs inside the turning stock, " +
                                     millimetres(top - least) + " under its radius",
                                 top - least);
            } else {
                const double least = std::min(known.from[2], move.to[2]);
                const bool onFootprint = over && overlaps(known.from[1], move.to[1],
                                                          stock.low[1] - r, stock.high[1] + r);
                if (onFootprint && least < std::min(top, cutSoFar) - limits.slack)
                    breaches.add('a', &move,
                                 "a rapid runs inside the stock, " + millimetres(top - least) +
                                     " under its top",
                                 top - least);
            }
            if (across) {
                const double height = stock.rotary()
                                          ? std::min(std::hypot(move.from[1], move.from[2]),
                                                     std::hypot(move.to[1], move.to[2]))
                                          : std::min(move.from[2], move.to[2]);
                lowestLateral = std::min(lowestLateral, height - top);
                if (height < top + limits.clearance - limits.slack)
                    breaches.add('a', &move,
                                 "a lateral or rotary rapid runs " + millimetres(height - top) +
                                     " above the stock, under the clearance of " +
                                     millimetres(limits.clearance),
                                 top + limits.clearance - height);
            }
        }
        if (!across)
            continue;
        // (b): at the top of its travel, at a known height, changing none.
        if (!move.heightKnown) {
            breaches.add('b', &move, "a lateral rapid before any height is known", 0.0);
            continue;
        }
        if (std::fabs(move.to[2] - move.from[2]) > limits.slack) {
            breaches.add('b', &move, "a lateral rapid changes the height on its way",
                         std::fabs(move.to[2] - move.from[2]));
            continue;
        }
        for (std::size_t j = i + 1;
             j < moves.size() && moves[j].code == 0 && !limits.of(moves[j].toolpath).beam; ++j)
            if (moves[j].to[2] > move.to[2] + limits.slack) {
                breaches.add('b', &move,
                             "the lift to " + millimetres(moves[j].to[2]) +
                                 " comes after this lateral rapid (line " +
                                 std::to_string(moves[j].line) + ")",
                             moves[j].to[2] - move.to[2]);
                break;
            }
    }
    figures.lowestLateralRapidAboveTop = std::isfinite(lowestLateral) ? lowestLateral : kNone;
}

// (a) for a laser's toolpaths: the beam is off on every rapid. Their
// lowest lateral rapid is the figure of a program that holds nothing else.
void auditBeam(const ProgramRecord& program, const AuditLimits& limits, Breaches& breaches,
               AuditFigures& figures)
{
    const double top = program.stock.top();
    double lowestLateral = std::numeric_limits<double>::infinity();
    for (const Move& move : program.moves) {
        if (move.code != 0 || !limits.of(move.toolpath).beam)
            continue;
        if (lateral(move) && move.heightKnown)
            lowestLateral = std::min(lowestLateral, std::min(move.from[2], move.to[2]) - top);
        if (move.power > 0.0)
            breaches.add('a', &move,
                         "a rapid runs with the beam on at power " +
                             std::to_string(static_cast<long>(move.power)),
                         move.power);
    }
    if (std::isnan(figures.lowestLateralRapidAboveTop) && std::isfinite(lowestLateral))
        figures.lowestLateralRapidAboveTop = lowestLateral;
}

// (c) on the stock: nothing below the bottom or past the axis.
void auditDepths(const ProgramRecord& program, const AuditLimits& limits, Breaches& breaches,
                 AuditFigures& figures)
{
    const double bottom = program.stock.bottom();
    double deepest = std::numeric_limits<double>::infinity();
    for (const Move& move : program.moves) {
        if (move.code == 0 || !move.heightKnown)
            continue;
        const double low = std::min(move.from[2], move.to[2]);
        deepest = std::min(deepest, low - bottom);
        const double allowed = bottom - limits.of(move.toolpath).breakthrough - limits.slack;
        if (low < allowed)
            breaches.add('c', &move,
                         program.stock.rotary()
                             ? "a cut passes the rotary axis by " + millimetres(-low)
                             : "a cut goes " + millimetres(bottom - low) +
                                   " below the stock bottom",
                         bottom - low);
    }
    figures.deepestCutAboveBottom = std::isfinite(deepest) ? deepest : kNone;
}

// The cutters of a program as the audit follows them, by number.
std::map<int, CutterSolid> cutterSolids(const ProgramRecord& program)
{
    std::map<int, CutterSolid> solids;
    for (const auto& [number, record] : program.cutters)
        solids.emplace(number, CutterSolid(record));
    return solids;
}

// Walks the cutting moves of `program` a half cell apart, each position
// shown to `judge` (with the cutter's record and solid) before the cutter
// takes its share of the material. `solids` are the program's cutters,
// which the material knows by their place while it lives.
template <typename Judge>
void walkCuts(const ProgramRecord& program, const std::map<int, CutterSolid>& solids,
              const AuditLimits& limits, StandingMaterial& material, Judge judge)
{
    // The last position walked: a move that starts where the one before
    // ended, with the same cutter, is not walked there again. The cutter
    // has already taken its share there, so that position would neither
    // lower the material nor stand deeper in it (programs of many short
    // moves walked each joint twice).
    const CutterSolid* lastSolid = nullptr;
    double last[4] = {};
    for (const Move& move : program.moves) {
        if (move.code == 0 || !move.heightKnown || limits.of(move.toolpath).beam)
            continue;
        const auto cutter = program.cutters.find(move.tool);
        const auto solid = solids.find(move.tool);
        if (cutter == program.cutters.end() || solid == solids.end())
            continue;
        const int pieces =
            std::max(1, static_cast<int>(std::ceil(moveLength(move) / (0.5 * material.cell()))));
        for (int k = 0; k <= pieces; ++k) {
            double at[4];
            pointOn(move, static_cast<double>(k) / pieces, at);
            if (k == 0 && lastSolid == &solid->second && std::equal(at, at + 4, last))
                continue;
            judge(move, cutter->second, solid->second, at);
            material.cut(solid->second, at[0], at[1], at[2]);
            std::copy(at, at + 4, last);
            lastSolid = &solid->second;
        }
    }
}

// (f) on the cutters: no cut deeper below the material standing round the
// cutter than its flute, the material as the run's earlier operations and
// this program's earlier moves left the stock.
void auditReach(const ProgramRecord& program, const AuditLimits& limits, Breaches& breaches,
                AuditFigures& figures)
{
    if (program.stock.rotary())
        return;
    double finest = std::numeric_limits<double>::infinity();
    for (const ProgramRecord* each : {&program, limits.earlier})
        if (each)
            for (const auto& entry : each->cutters)
                finest = std::min(finest, entry.second.diameter / 2.0);
    StandingMaterial material(program.stock, std::isfinite(finest) ? finest : 1.0);
    const std::map<int, CutterSolid> earlierSolids =
        limits.earlier ? cutterSolids(*limits.earlier) : std::map<int, CutterSolid>{};
    const std::map<int, CutterSolid> solids = cutterSolids(program);
    if (limits.earlier)
        walkCuts(*limits.earlier, earlierSolids, limits, material,
                 [](const Move&, const CutterRecord&, const CutterSolid&, const double*) {});
    double worst = -std::numeric_limits<double>::infinity();
    bool breached = false;
    walkCuts(program, solids, limits, material,
             [&](const Move& move, const CutterRecord& cutter, const CutterSolid& solid,
                 const double* at) {
                 if (!(cutter.fluteLength > 0.0) || cutter.type == "Thread")
                     return;
                 // No material stands above the stock's top, nor above its
                 // blocks' bound: where even that would neither raise the
                 // worst figure nor add a breach (one a rule is kept), the
                 // material round the cutter need not be looked at.
                 const auto cannotCount = [&](double most) {
                     return most <= worst && (breached || most <= limits.slack);
                 };
                 if (cannotCount(material.top() - at[2] - cutter.fluteLength) ||
                     cannotCount(material.highestRoundBound(solid, at[0], at[1]) - at[2] -
                                 cutter.fluteLength))
                     return;
                 const double standing = material.highestRound(solid, at[0], at[1]);
                 if (!std::isfinite(standing))
                     return;
                 const double depth = standing - at[2];
                 const double past = depth - cutter.fluteLength;
                 worst = std::max(worst, past);
                 breached = breached || past > limits.slack;
                 if (past > limits.slack)
                     breaches.add('f', &move,
                                  "a cut goes " + millimetres(depth) +
                                      " below the material round it, past the " +
                                      millimetres(cutter.fluteLength) + " flute of tool " +
                                      std::to_string(move.tool),
                                  past);
             });
    if (std::isfinite(worst))
        figures.deepestCutPastFlute = worst;
}

// (c) on the model and (d): the cutter's surface against the mesh at
// positions along the cutting moves, and each through-profile's depth.
void auditModel(const ProgramRecord& program, const ModelSolid& model, const AuditLimits& limits,
                Breaches& breaches, AuditFigures& figures)
{
    const std::map<int, CutterSolid> solids = cutterSolids(program);

    // The positions: about half a radius apart along each cut, thinned to
    // the budget evenly.
    struct Position
    {
        const Move* move;
        double at[4];
    };
    std::vector<Position> positions;
    for (const Move& move : program.moves) {
        if (move.code == 0 || !move.heightKnown || limits.of(move.toolpath).beam)
            continue;
        const auto solid = solids.find(move.tool);
        const double step =
            std::max(solid == solids.end() ? 0.5 : solid->second.radius() / 2.0, 0.2);
        const int pieces = std::max(1, static_cast<int>(std::ceil(moveLength(move) / step)));
        for (int k = 1; k <= pieces; ++k) {
            Position p{&move, {0, 0, 0, 0}};
            pointOn(move, static_cast<double>(k) / pieces, p.at);
            positions.push_back(p);
        }
    }
    std::size_t stride = 1;
    if (limits.modelSamples > 0 && positions.size() > static_cast<std::size_t>(limits.modelSamples))
        stride = (positions.size() + limits.modelSamples - 1) / limits.modelSamples;

    const glm::dvec3 low = model.low(), high = model.high();
    double largest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < positions.size(); i += stride) {
        const Position& p = positions[i];
        const auto solid = solids.find(p.move->tool);
        if (solid == solids.end())
            continue;
        // The part turned by A: a point of the machine's frame lies in the
        // part's frame turned back about X by the angle, so that at A 90
        // the tool above the axis stands over the part's +Y side (as the
        // generators place their columns and the simulation turns the
        // stock).
        const double a = p.at[3] * kHalfTurnRadians / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        const auto toPart = [&](double x, double y, double z) {
            return glm::dvec3(x, y * ca + z * sa, z * ca - y * sa);
        };
        const ToolpathLimits& own = limits.of(p.move->toolpath);
        const double allowance = own.allowance;
        // Inside the solid the part is what lies outside it, under the top.
        const double top = program.stock.top();
        // An operation that leaves stock must keep off the part by it:
        // there a point outside counts by its distance, below zero.
        const bool keepsOff = allowance < 0.0;
        const auto depthAt = [&](const glm::dvec3& q) {
            if (!own.insideTheSolid && keepsOff)
                return model.inside(q) ? model.distance(q) : -model.distance(q);
            if (!own.insideTheSolid)
                return model.depth(q);
            return q.z < top && !model.inside(q) ? std::min(model.distance(q), top - q.z) : 0.0;
        };
        for (const CutterSolid::Ring& ring : solid->second.rings()) {
            const glm::dvec3 centre = toPart(p.at[0], p.at[1], p.at[2] + ring.height);
            // Out to where the rule looks: the allowance either way, and
            // where the cutter must keep off, half a millimetre more for
            // the figure of its nearest approach.
            const double reach = ring.reach + std::fabs(allowance) + (keepsOff ? 0.5 : 0.0);
            const bool away = centre.x + reach < low.x || centre.x - reach > high.x ||
                              centre.y + reach < low.y || centre.y - reach > high.y ||
                              centre.z + reach < low.z || centre.z - reach > high.z;
            if (away && !own.insideTheSolid)
                continue;
            // A ring whose centre stands on the free side, farther from the
            // surface than the ring reaches, lies wholly there.
            const double clear = model.distance(centre);
            if (clear > reach && model.inside(centre) == own.insideTheSolid) {
                // Its nearest approach is no nearer than that.
                if (keepsOff && !own.insideTheSolid)
                    largest = std::max(largest, ring.reach - clear);
                continue;
            }
            for (const CutterSolid::Point& s : ring.points) {
                const glm::dvec3 q = toPart(p.at[0] + s.x, p.at[1] + s.y, p.at[2] + s.z);
                const double depth = depthAt(q);
                largest = std::max(largest, depth);
                if (depth > allowance + limits.slack)
                    breaches.add('c', p.move,
                                 "the cutter goes " + millimetres(depth) +
                                     " into the model, past the allowance of " +
                                     millimetres(allowance),
                                 depth);
            }
        }
    }
    // Nothing measured near the part: the cutter never reached it (nor
    // came within its allowance where it must keep off).
    figures.largestGouge = std::isfinite(largest)            ? largest
                           : limits.standard.allowance < 0.0 ? kNone
                                                             : 0.0;

    // (d): a part that reaches the stock's bottom is cut free only where
    // its through-profile goes as deep as its lowest point.
    const double lowest = low.z;
    const bool reachesBottom = !program.stock.rotary() && lowest <= program.stock.bottom() + 0.01;
    std::map<int, double> deepest;
    std::map<int, const Move*> deepestMove;
    for (const Move& move : program.moves) {
        if (move.code == 0 || !move.heightKnown || !limits.of(move.toolpath).throughProfile)
            continue;
        const double z = std::min(move.from[2], move.to[2]);
        if (!deepest.count(move.toolpath) || z < deepest[move.toolpath]) {
            deepest[move.toolpath] = z;
            deepestMove[move.toolpath] = &move;
        }
    }
    figures.profileDepthOverLowest = kNone;
    for (const auto& [toolpath, z] : deepest) {
        const double short_ = z - lowest;
        if (std::isnan(figures.profileDepthOverLowest) || short_ > figures.profileDepthOverLowest)
            figures.profileDepthOverLowest = short_;
        if (reachesBottom && short_ > limits.slack + 0.01)
            breaches.add('d', deepestMove[toolpath],
                         "the through-profile of toolpath " + std::to_string(toolpath) + " stops " +
                             millimetres(short_) + " above the part's lowest point",
                         short_);
    }
    for (const auto& [toolpath, toolpathLimits] : limits.toolpaths)
        if (toolpathLimits.throughProfile && reachesBottom && !deepest.count(toolpath))
            breaches.add('d', nullptr,
                         "the through-profile of toolpath " + std::to_string(toolpath) +
                             " cuts nothing",
                         0.0);
}

} // namespace

double movesSeconds(const ProgramRecord& program)
{
    // A machine record without its ceiling runs rapids at the program's
    // own default fast-move speed.
    const double rapid = program.maxFeed > 0.0 ? program.maxFeed : kRapidWithoutCeiling;
    return sumProgramTime(program.text, rapid).seconds;
}

bool AuditReport::keeps(char rule) const
{
    return breach(rule) == nullptr;
}

const Breach* AuditReport::breach(char rule) const
{
    for (const Breach& b : breaches)
        if (b.rule == rule)
            return &b;
    return nullptr;
}

std::string AuditReport::summary() const
{
    std::string out;
    for (const Breach& b : breaches) {
        out += std::string("(") + b.rule + ") " + b.what;
        if (b.line > 0)
            out += "; first at line " + std::to_string(b.line) + ": " + b.text;
        out += "\n";
    }
    for (const std::string& problem : problems)
        out += "unread line " + problem + "\n";
    return out;
}

AuditReport auditProgram(const ProgramRecord& program, const ModelSolid* model,
                         const AuditLimits& limits)
{
    AuditReport report;
    report.figures = {kNone, kNone, kNone, kNone, program.headerSeconds, movesSeconds(program)};
    report.problems = program.problems;
    Breaches breaches;
    if (!program.hasHeader)
        breaches.add('a', nullptr, "the program has no job header: no stock to check against", 0.0);
    auditRapids(program, limits, breaches, report.figures);
    auditBeam(program, limits, breaches, report.figures);
    auditDepths(program, limits, breaches, report.figures);
    auditReach(program, limits, breaches, report.figures);
    if (model)
        auditModel(program, *model, limits, breaches, report.figures);
    const double moves = report.figures.movesSeconds;
    if (program.headerSeconds < 0.0)
        breaches.add('e', nullptr, "the header states no time", 0.0);
    else if (std::fabs(program.headerSeconds - moves) > limits.timeShare * moves + 0.05)
        breaches.add('e', nullptr,
                     "the header says " + std::to_string(program.headerSeconds) +
                         " s where the moves take " + std::to_string(moves) + " s",
                     program.headerSeconds - moves);
    std::sort(breaches.list.begin(), breaches.list.end(),
              [](const Breach& x, const Breach& y) { return x.rule < y.rule; });
    report.breaches = breaches.list;
    return report;
}

AuditReport auditProgram(const std::string& program, const ModelSolid* model,
                         const AuditLimits& limits)
{
    return auditProgram(readProgram(program), model, limits);
}

} // namespace audit
