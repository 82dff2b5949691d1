/*
 * Works out where a job's stock and part should stand, and measures a program's header and the
 * scene's mesh against that. The asked sizes become a stock box, and that box decides where the
 * part's triangles go. The holding functions enlarge the stock where the part needs it, and the
 * part can then be moved into the block taken. Comparisons return breaches under rule 's' for the
 * header and 'm' for the mesh, and the closing audit runs on a copy of the program that carries
 * the known stock.
 */
#include "tests/audit/AuditSetup.h"

#include "tests/audit/AuditModel.h"
#include "tests/audit/PlainNumber.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace audit {

namespace {

// Sizes and places to the micrometre.
std::string size(double value)
{
    return plainNumber(value, 6);
}

std::string boxText(const StockRecord& s)
{
    return "X " + size(s.low[0]) + ".." + size(s.high[0]) + ", Y " + size(s.low[1]) + ".." +
           size(s.high[1]) + ", Z " + size(s.low[2]) + ".." + size(s.high[2]);
}

std::string shapeText(const StockRecord& s)
{
    return s.bar ? "a round bar " + size(s.length) + " long, " + size(s.diameter) + " across"
                 : "a block " + size(s.length) + " x " + size(s.width) + " x " + size(s.height);
}

Breach finding(char rule, const std::string& what, double amount)
{
    Breach b;
    b.rule = rule;
    b.what = what;
    b.amount = amount;
    return b;
}

void bounds(const std::vector<glm::vec3>& points, glm::dvec3& low, glm::dvec3& high)
{
    // Starts inside out, so the first point sets both ends on each axis. With no points the box
    // stays inside out.
    low = glm::dvec3(1e300);
    high = glm::dvec3(-1e300);
    for (const glm::vec3& p : points) {
        low = glm::min(low, glm::dvec3(p));
        high = glm::max(high, glm::dvec3(p));
    }
}

// The size that holds `needed`: the stock's own where it does within
// 0.01 mm, else the part's in whole millimetres up.
double holding(double own, double needed)
{
    constexpr double kHolds = 0.01;
    // Own 50 holds 50.005 and stays 50; 50.02 takes 51. Taking kHolds off before rounding up keeps
    // 52.005 at 52 rather than 53.
    return own + kHolds >= needed ? own : std::ceil(needed - kHolds);
}

} // namespace

StockRecord knownStock(const AskedStock& asked)
{
    StockRecord s;
    s.bar = asked.bar;
    s.length = asked.length;
    s.diameter = asked.diameter;
    s.width = asked.bar ? asked.diameter : asked.width;
    s.height = asked.bar ? asked.diameter : asked.height;
    if (asked.origin == Origin::LeftCentre) {
        // Turned about X whatever its section.
        s.turned = true;
        // Asked for only once the shape, sizes and turned flag are set, since it is worked out
        // from the record itself.
        const double r = s.sweptRadius();
        s.low[0] = 0.0;
        s.high[0] = s.length;
        s.low[1] = s.low[2] = -r;
        s.high[1] = s.high[2] = r;
        return s;
    }
    // Zero is the top front left corner, so material lies below it: a 100 x 60 x 20 block spans Z
    // -20..0.
    s.low[0] = 0.0;
    s.high[0] = s.length;
    s.low[1] = 0.0;
    s.high[1] = s.width;
    s.low[2] = -s.height;
    s.high[2] = 0.0;
    return s;
}

std::vector<glm::vec3> longAxisAlongX(const std::vector<glm::vec3>& part)
{
    glm::dvec3 low, high;
    bounds(part, low, high);
    const glm::vec3 size(high - low);
    // Ties keep the part as it came, so a square footprint is not turned.
    if (size.x >= size.y && size.x >= size.z)
        return part;
    // A quarter turn about Z brings Y along X, one about Y brings Z.
    const bool aboutZ = size.y >= size.z;
    // Both turns are rotations, not mirrors, so each triangle keeps its winding. A 10 x 40 x 5 box
    // comes out 40 x 10 x 5, but may land at negative X; the caller has to shift it.
    std::vector<glm::vec3> out;
    out.reserve(part.size());
    for (const glm::vec3& p : part)
        out.push_back(aboutZ ? glm::vec3(-p.y, p.x, p.z) : glm::vec3(p.z, p.y, -p.x));
    return out;
}

std::vector<glm::vec3> placedPart(const std::vector<glm::vec3>& input, const StockRecord& stock,
                                  Placement placement)
{
    // A part loaded onto a block comes in with its long side along X.
    const std::vector<glm::vec3> part =
        placement == Placement::Centred || placement == Placement::OnTheBottom
            ? longAxisAlongX(input)
            : input;
    // Measured after the part is laid down, since the shifts below need the turned part's box.
    glm::dvec3 low, high;
    bounds(part, low, high);
    const glm::dvec3 middle = 0.5 * (low + high);
    glm::dvec3 shift(0.0);
    const double stockMiddleX = 0.5 * (stock.low[0] + stock.high[0]);
    switch (placement) {
    case Placement::Centred:
        // For stock with its origin on the axis, the Y and Z middles are 0, so this centres the
        // part's box on the axis.
        shift = glm::dvec3(stockMiddleX, 0.5 * (stock.low[1] + stock.high[1]),
                           0.5 * (stock.low[2] + stock.high[2])) -
                middle;
        break;
    case Placement::OnTheBottom:
        // With the stock's bottom at -20 and the part's lowest point at 3, Z shifts by -23.
        shift = glm::dvec3(stockMiddleX - middle.x, 0.5 * (stock.low[1] + stock.high[1]) - middle.y,
                           stock.low[2] - low.z);
        break;
    case Placement::AsDrawn:
        break;
    }
    std::vector<glm::vec3> out;
    out.reserve(part.size());
    for (const glm::vec3& p : part)
        out.emplace_back(glm::dvec3(p) + shift);
    return out;
}

AskedStock blockHolding(const AskedStock& stock, const glm::dvec3& size)
{
    // The copy carries the shape, diameter and origin through unchanged; each side is then settled
    // on its own.
    AskedStock out = stock;
    out.length = holding(stock.length, size.x);
    out.width = holding(stock.width, size.y);
    out.height = holding(stock.height, size.z);
    return out;
}

AskedStock barHolding(const AskedStock& stock, const std::vector<glm::vec3>& placed)
{
    glm::dvec3 low, high;
    bounds(placed, low, high);
    AskedStock out = stock;
    out.length = holding(stock.length, high.x - low.x);
    if (stock.bar) {
        // Corners are enough: no point inside a triangle lies farther from the axis than its
        // farthest corner. The box would overstate the reach, as its corners may hold no material.
        double reach = 0.0;
        for (const glm::vec3& p : placed)
            reach = std::max(reach, std::hypot(double(p.y), double(p.z)));
        out.diameter = holding(stock.diameter, 2.0 * reach);
    } else {
        // The bar stays centred on the axis, so the worst side counts twice: Y -12..10 with Z
        // -8..9 reaches 12 and needs a side of 24.
        const double reach =
            std::max({std::fabs(low.y), std::fabs(high.y), std::fabs(low.z), std::fabs(high.z)});
        // Starts from the smaller side, because both sides come out equal and that one limits what
        // fits.
        out.width = out.height = holding(std::min(stock.width, stock.height), 2.0 * reach);
    }
    return out;
}

std::vector<glm::vec3> movedInto(const std::vector<glm::vec3>& placed, const StockRecord& block)
{
    glm::dvec3 low, high;
    bounds(placed, low, high);
    glm::dvec3 shift(0.0);
    // One end is corrected per axis, the low one first: a part at 95..105 in a block of 0..100
    // moves by -5. The part ends up within the sides only if the block is large enough, so the
    // block has to be enlarged beforehand.
    for (int i = 0; i < 3; ++i) {
        if (low[i] < block.low[i])
            shift[i] = block.low[i] - low[i];
        else if (high[i] > block.high[i])
            shift[i] = block.high[i] - high[i];
    }
    std::vector<glm::vec3> out;
    out.reserve(placed.size());
    for (const glm::vec3& p : placed)
        out.emplace_back(glm::dvec3(p) + shift);
    return out;
}

std::vector<Breach> headerStockFindings(const ProgramRecord& program, const StockRecord& known,
                                        double slack)
{
    std::vector<Breach> out;
    const StockRecord& said = program.stock;
    if (!program.hasHeader)
        return out;
    const bool shapeAgrees = said.bar == known.bar;
    // The known shape picks which sizes count: length and diameter for a bar, all three sides for
    // a block.
    double off = std::fabs(said.length - known.length);
    if (known.bar)
        off = std::max(off, std::fabs(said.diameter - known.diameter));
    else
        off = std::max(
            {off, std::fabs(said.width - known.width), std::fabs(said.height - known.height)});
    // When the shapes differ, their sizes cannot be compared, so the breach carries a flat 1.0
    // instead of a length.
    if (!shapeAgrees || off > slack)
        out.push_back(finding('s',
                              "the header's STOCK names " + shapeText(said) +
                                  " where the job's is " + shapeText(known),
                              shapeAgrees ? off : 1.0));
    double moved = 0.0;
    for (int i = 0; i < 3; ++i)
        moved = std::max({moved, std::fabs(said.low[i] - known.low[i]),
                          std::fabs(said.high[i] - known.high[i])});
    // A turned stock's section is the shape's own finding; its ends are
    // the origin's.
    if (known.rotary())
        moved = std::max(std::fabs(said.low[0] - known.low[0]),
                         std::fabs(said.high[0] - known.high[0]));
    // A wrong shape has already been reported, and its box would differ for that reason alone, so
    // the origin is judged only when the shapes agree.
    if (shapeAgrees && moved > slack)
        out.push_back(finding('s',
                              "the header's ORIGIN puts the stock at " + boxText(said) +
                                  " where the job's origin puts it at " + boxText(known),
                              moved));
    return out;
}

PlacementCheck placementFindings(const std::vector<glm::vec3>& scene,
                                 const std::vector<glm::vec3>& asked, double tolerance)
{
    PlacementCheck check;
    // Returns before any box is taken. The distances stay 0 here, so a caller must read the
    // findings, not the figures, to see this failure.
    if (scene.empty() || asked.empty()) {
        check.findings.push_back(finding(
            'm', scene.empty() ? "the scene holds no placed part" : "the generator made no part",
            0.0));
        return check;
    }
    glm::dvec3 sceneLow, sceneHigh, askedLow, askedHigh;
    bounds(scene, sceneLow, sceneHigh);
    bounds(asked, askedLow, askedHigh);
    for (int i = 0; i < 3; ++i)
        check.boxes = std::max({check.boxes, std::fabs(sceneLow[i] - askedLow[i]),
                                std::fabs(sceneHigh[i] - askedHigh[i])});
    // Half the difference of the summed ends is the distance between middles: 2..12 against 0..10
    // gives 2.
    check.shift = 0.5 * (sceneLow + sceneHigh - askedLow - askedHigh);
    const ModelSolid part(asked);
    // Large meshes are sampled: 9000 corners give a stride of 3, and fewer than 6000 are all
    // measured. The floor of 1 keeps the loop moving when the division gives 0.
    const std::size_t stride = std::max<std::size_t>(1, scene.size() / 3000);
    for (std::size_t i = 0; i < scene.size(); i += stride)
        check.farthest = std::max(check.farthest, part.distance(glm::dvec3(scene[i])));
    // The boxes were taken over every corner, so an outlying corner the stride skipped still
    // counts here.
    const double off = std::max(check.farthest, check.boxes);
    if (off > tolerance)
        check.findings.push_back(
            finding('m',
                    "the placed mesh stands " + size(off) +
                        " mm from where the part was asked to be (box off by " + size(check.boxes) +
                        " mm, its middle moved " + size(check.shift.x) + ", " +
                        size(check.shift.y) + ", " + size(check.shift.z) + "; farthest corner " +
                        size(check.farthest) + " mm off its surface)",
                    off));
    return check;
}

AuditReport auditAgainst(const ProgramRecord& program, const StockRecord& known,
                         const ModelSolid* model, const AuditLimits& limits)
{
    ProgramRecord job = program;
    // Read before the next line replaces the stock; the job then counts as turned if either the
    // header or the known stock says so.
    const bool turned = job.stock.turned;
    job.stock = known;
    job.stock.turned = known.turned || turned;
    AuditReport report = auditProgram(job, model, limits);
    // Compares the untouched program, not the job: the job already carries the known stock and
    // would agree with itself.
    for (const Breach& b : headerStockFindings(program, known))
        report.breaches.push_back(b);
    return report;
}

} // namespace audit
