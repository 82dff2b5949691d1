// The program audit over the families of generated parts: each guided road
// taken by hand in the program's window from a fresh data folder with the
// shipped defaults, on parts of the families it is made for, every program
// it writes exported and audited against the stock the road set and the
// part the generator made, where the road asked it to be; the header's
// stock and the scene's placed mesh are checked against those. A breach
// fails the test with the seed, the family, the road, the operation and
// the first offending line, unless the combination is one of the pending
// ones (PendingCombinations.h), whose owners mend it. So does a road that
// ends without a program, but for a refusal the family names, and what a
// road had to be helped with is a finding of its own.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/DeepFamily.h"
#include "tests/audit/DrawnShape.h"
#include "tests/audit/FlatTipFamily.h"
#include "tests/audit/PendingCombinations.h"
#include "tests/audit/ProgramAudit.h"
#include "tests/audit/ReachableStanding.h"
#include "tests/audit/SeedVerdict.h"
#include "tests/audit/UserCutterRoad.h"
#include "tests/support/TestPaths.h"

#include "library/CutterLibraryStore.h"
#include "model/CutterReachRule.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/Tool.h"
#include "model/ToolType.h"
#include "model/Tools.h"
#include "recommend/RecommendedToolValidity.h"
#include "toolpath/heightmap/relief/ModelTopDepth.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "ui/schemes/cards/Pocket2DSchemeItemWgt.h"

#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPolygonF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The custom project's operations, each kind with the library cutter a
// user would take for it, by family.
struct CustomKind
{
    const char* kind;
    const char* cutter;
    // The cutter taken in place of the one the panel holds by default.
    bool replace = false;
};

std::vector<CustomKind> customKinds(const std::string& road, audit::Family family)
{
    // The 3D pocket and contour panels work on faces and contours chosen
    // on the part, which the guided 3D road chooses for them; the drill,
    // thread and 3D chamfer kinds are audited by the holes' own suites.
    if (road == "custom2d")
        return {{"2D Contour", "Flat End 3.175 mm"},
                {"2D Pocket", "Flat End 3.175 mm"},
                {"2D Chamfer", "V-Bit 6 mm"},
                {"Laser Vector", ""}};
    if (road == "custom4d")
        return {{"Rotary Carving", "Flat End 3.175 mm"}};
    // Mesh files go to the relief roads (the 3D model road takes STEP).
    if (family == audit::Family::HeightField || family == audit::Family::Gear ||
        family == audit::Family::Mesh || family == audit::Family::MeshSolid ||
        family == audit::Family::Overhang)
        return {{"3D Relief", "Ball Nose 3.175 mm"}};
    // The deep parts with the user's copy, the one flat end that reaches.
    if (family == audit::Family::Deep)
        return {{"3D Pocket", "Flat End 3.175 mm long", true},
                {"3D Contour", "Flat End 3.175 mm long", true}};
    // A plate's, stepped part's or bridge's pocket floor picked in the view, and its
    // outside contour.
    if (family == audit::Family::Plate || family == audit::Family::Stepped ||
        family == audit::Family::Bridge)
        return {{"3D Pocket", "Flat End 3.175 mm"}, {"3D Contour", "Flat End 3.175 mm"}};
    return {};
}

struct RoadCase
{
    const char* road;
    const char* mode;
    audit::Family family;
    std::uint32_t seed;
};

void PrintTo(const RoadCase& c, std::ostream* out)
{
    *out << c.road << "/" << audit::familyName(c.family) << "/" << c.seed;
}

// Each road on the families it is made for. The CI run takes one seed a
// road, chosen so that a family meets several (the parts of revolution
// under and over the bar, the height fields as high as, taller and lower
// than the stock); scripts/audit --seeds N takes N from there.
std::vector<RoadCase> roadCases()
{
    const struct
    {
        const char* road;
        const char* mode;
        audit::Family family;
        std::uint32_t first;
        // Only in a run of scripts/audit: CI takes each family and each
        // road at least once, on its cheaper entries.
        bool longRunOnly = false;
    } roads[] = {
        {"rotary", "4-Axis Rotary Carving", audit::Family::Revolution, 1, true},
        {"custom4d", "Custom 4-Axis Machining", audit::Family::Revolution, 2},
        // Bars of hexagonal, square and round segments with a groove and a
        // flat: no body of revolution.
        {"rotary", "4-Axis Rotary Carving", audit::Family::Section, 1},
        {"custom4d", "Custom 4-Axis Machining", audit::Family::Section, 2, true},
        {"relief", "3-Axis Relief Carving", audit::Family::HeightField, 1, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::HeightField, 2},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::HeightField, 3, true},
        {"relief", "3-Axis Relief Carving", audit::Family::Gear, 4},
        // A gear with no bore, taller than the stock: once the stock is
        // fitted, its top is flush with the stock's and the roughing has
        // nothing to remove; the road leaves it out, says so and goes on.
        {"relief", "3-Axis Relief Carving", audit::Family::Gear, 21},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Gear, 2, true},
        {"vector2d", "2D Vector Machining", audit::Family::Gear, 1},
        {"laser", "Laser Engraving & Cutting", audit::Family::Gear, 2},
        // The same outline as a picture, engraved by the laser's image page.
        {"laserimage", "Laser Engraving & Cutting", audit::Family::Gear, 3},
        {"custom2d", "Custom 3-Axis Machining", audit::Family::Gear, 3},
        // A plate the library's flutes reach through (seeds 1-3 are too
        // thick for them: the road stops and says which cutter would serve).
        {"model3d", "3D Model Machining", audit::Family::Plate, 4},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Plate, 3},
        // The outside contour alone, which the pocket's stop would hide, on
        // a plate it cuts free and on one too thick for the library.
        {"model3dcontour", "3D Model Machining", audit::Family::Plate, 6},
        {"model3dcontour", "3D Model Machining", audit::Family::Plate, 2},
        // Parts of several levels: the outside contour reaches the base's
        // foot, not the level of a step or a boss.
        {"model3dcontour", "3D Model Machining", audit::Family::Stepped, 1},
        {"model3d", "3D Model Machining", audit::Family::Stepped, 3, true},
        // A base under a boss taller than the shipped 3.175 and 4 mm
        // flutes: the roughing's cutter reaches its walls, and the hole's
        // contour after it cuts from the hole's rim.
        {"model3d", "3D Model Machining", audit::Family::Stepped, 7},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Stepped, 2},
        // Bridges turned off the axes: air under the deck, the feet the
        // lowest points, no side along X or Y. Seed 7, an arch lower than
        // the stock, once found no roughing cutter: the narrow gap under
        // its crown was taken for one the cutter had to pass. Seed 13 found
        // no finishing cutter: a staircase of grid points along a turned
        // side was taken for a corner of R 0.26.
        {"model3d", "3D Model Machining", audit::Family::Bridge, 7, true},
        {"model3d", "3D Model Machining", audit::Family::Bridge, 13, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Bridge, 4},
        {"model3dcontour", "3D Model Machining", audit::Family::Bridge, 1, true},
        // Mesh models in other programs' styles: a height field whose
        // facets disagree in winding on the relief road, a messy gear on
        // the custom one.
        {"relief", "3-Axis Relief Carving", audit::Family::Mesh, 8, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Mesh, 5},
        // A gear drawn in inches: the road says so instead of a program.
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Mesh, 11},
        // The plates, stepped parts and bridges as mesh files, on the
        // roads that take meshes: the ball-nose relief over their walls
        // and steps (it went 0.11 to 0.18 mm into them between samples).
        {"relief", "3-Axis Relief Carving", audit::Family::MeshSolid, 1, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::MeshSolid, 2},
        // Cut 15.1 mm deep, past the 3.175 mm ball's 9.52 mm flute: the
        // road takes the library's ball that reaches, its collet ticked.
        {"custom3d", "Custom 3-Axis Machining", audit::Family::MeshSolid, 4},
        // Plates and stepped parts deeper than every shipped flute, with
        // the user's copies of the shipped 3.175 mm flat end and ball nose
        // in Custom Tools, their flutes long enough: every road makes its
        // programs with them.
        {"model3d", "3D Model Machining", audit::Family::Deep, 1, true},
        {"model3dcontour", "3D Model Machining", audit::Family::Deep, 2, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Deep, 3},
        {"relief", "3-Axis Relief Carving", audit::Family::Deep, 4, true},
        // Mushrooms, a cap over a narrow stem: nothing under the overhang,
        // which a three-axis cutter neither cuts under nor through.
        {"relief", "3-Axis Relief Carving", audit::Family::Overhang, 1},
        {"model3d", "3D Model Machining", audit::Family::Overhang, 2, true},
        {"custom3d", "Custom 3-Axis Machining", audit::Family::Overhang, 3},
        // V-bits with a flat tip carving the gears' outlines: the rim
        // stays inside the shape.
        {"vcarve", "Custom 3-Axis Machining", audit::Family::FlatTip, 4},
    };
    std::vector<RoadCase> cases;
    std::set<std::string> named; // a longer run gives two entries the same seeds
    const bool longRun = audit::longRun();
    for (const auto& road : roads)
        for (std::uint32_t seed : audit::auditSeeds(road.first))
            if ((longRun || !road.longRunOnly) &&
                named
                    .insert(std::string(road.road) + audit::familyName(road.family) +
                            std::to_string(seed))
                    .second)
                cases.push_back({road.road, road.mode, road.family, seed});
    return cases;
}

std::string figure(double value)
{
    if (std::isnan(value))
        return "-";
    // With a decimal point whatever the locale, for scripts/audit's table.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(3) << value;
    return text.str();
}

std::string kindName(const Paths& path)
{
    return path.getPathName().toStdString();
}

std::vector<glm::vec3> drawingThroughStock(const std::vector<glm::vec3>& solid,
                                           const roadsteps::DesignPage& design)
{
    Scene& scene = *design.scene;
    glm::mat4 toFrame(1.0f);
    if (AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId))
        toFrame = glm::inverse(frame->worldMatrix);
    glm::vec3 drawnLow(1e9f), drawnHigh(-1e9f);
    for (const Coordinates* system : auditroad::project().lstCoordinate)
        for (const Graphics* layer : system ? system->getGraphics() : QList<Graphics*>())
            for (const std::string& id : layer->getMeshesUuidList())
                if (Mesh* root = scene.getMeshById(id))
                    root->traverse([&](Mesh* node) {
                        if (node->kind != MeshType::Vector2D || !node->geometry)
                            return;
                        for (const glm::vec3& p : auditroad::worldCorners(*node)) {
                            const glm::vec3 q(toFrame * glm::vec4(p, 1.0f));
                            drawnLow = glm::min(drawnLow, q);
                            drawnHigh = glm::max(drawnHigh, q);
                        }
                    });
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : solid) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The 2D road's stock stands on its top face at Z 0.
    const float depth = static_cast<float>(auditroad::project().stStockInfo.height);
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : solid)
        out.emplace_back(p.x - low.x + drawnLow.x, p.y - low.y + drawnLow.y,
                         -depth + (p.z - low.z) / (high.z - low.z) * depth);
    return out;
}

// An extruded part's outline as a picture beside it: black on white at
// ten pixels a millimetre, its bore left white.
QString writePicture(const audit::FamilyPart& part)
{
    glm::dvec2 low(1e9), high(-1e9);
    for (const glm::dvec2& p : part.outerRing) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    constexpr double kPixels = 10.0;
    const auto pixel = [&](const glm::dvec2& p) {
        return QPointF((p.x - low.x) * kPixels, (high.y - p.y) * kPixels);
    };
    QImage picture(static_cast<int>(std::ceil((high.x - low.x) * kPixels)) + 1,
                   static_cast<int>(std::ceil((high.y - low.y) * kPixels)) + 1,
                   QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QPolygonF outline;
    for (const glm::dvec2& p : part.outerRing)
        outline << pixel(p);
    painter.drawPolygon(outline);
    if (part.boreRadius > 0.0) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(pixel((low + high) * 0.5), part.boreRadius * kPixels,
                            part.boreRadius * kPixels);
    }
    painter.end();
    const QString path = QString::fromStdString(part.file) + QStringLiteral(".png");
    return picture.save(path) ? path : QString();
}

// Whether the library holds a cutter of the stock's duty at most `across`
// wide whose flute reaches `deep`: a small-hole stop is then not true.
bool libraryHoldsSmallHoleCutter(double across, double deep)
{
    const std::int32_t duty = auditroad::project().stStockInfo.material.metalDuty;
    const CutterLibraryStore& store = CutterLibraryStore::instance();
    for (const QList<Tools>& groups : {store.getToolGroupList(), store.getToolGroupCustomerList()})
        for (const Tools& group : groups)
            for (const Tool& tool : group.getTools())
                if (tool.getMetalDuty() == duty && tool.getDiameter() > 0.0 &&
                    tool.getDiameter() <= across && tool.getFluteLength() >= deep)
                    return true;
    return false;
}

// A stop for a small hole no cutter of the library mills: it names the
// hole and the cutter to add; the hole is one the part has, under the
// 3.2 mm that calls for a small-hole cutter, as the generator cut it, and
// the library truly lacks that cutter.
bool namesTheSmallHoleCutter(const QString& said, const audit::FamilyPart& part)
{
    static const QRegularExpression named(
        QStringLiteral("The smallest small hole is ([0-9]+\\.[0-9]+) mm across and the small "
                       "holes are ([0-9]+\\.[0-9]+) mm deep\\. Add a cutter at most "
                       "([0-9]+\\.[0-9]+) mm across"));
    const QRegularExpressionMatch match = named.match(said);
    if (!match.hasMatch())
        return false;
    const double hole = match.captured(1).toDouble();
    const double deep = match.captured(2).toDouble();
    const double wanted = match.captured(3).toDouble();
    const bool holeOfThePart =
        std::any_of(part.holeDiameters.begin(), part.holeDiameters.end(), [&](double cut) {
            return cut < 3.2 && std::fabs(cut - hole) < 0.01 && wanted < cut;
        });
    return holeOfThePart && !libraryHoldsSmallHoleCutter(wanted, deep);
}

// A finishing pass leaves the part's surface within this where its
// generator states no tolerance of its own: the generators sample the part
// (the three-axis passes come up to 0.02 mm into it between samples). An
// operation that leaves stock keeps off the part by its stock to leave
// less this.
constexpr double kFinishingTolerance = 0.08;

// How far the operation's generator says its passes may come into the
// part: the rotary generator's own figure for a carving on the A axis.
double finishingTolerance(const Paths& path)
{
    if (dynamic_cast<const RotationReliefPath*>(&path))
        return Rotation4dGenerator::kSurfaceTolerance;
    return kFinishingTolerance;
}
// The scene's placed mesh stands where the part was asked to be within
// this: the import's tessellation of a STEP part against the generator's
// finer one.
constexpr double kPlacementTolerance = 0.05;

// Material over the part besides the stock an operation leaves that the
// standing column lets pass: the finishing passes' scallops and a cell of
// the audit's material grid.
constexpr double kStandingTolerance = 0.1;

// The least stock the operation says it leaves on the part (on its walls
// or its floors, of any stage); 0 for the kinds that leave none.
double statedLeave(const Paths& path)
{
    double least = 0.0;
    bool any = false;
    const auto take = [&](const auto& list) {
        for (const auto value : list) {
            least = any ? std::min(least, static_cast<double>(value)) : static_cast<double>(value);
            any = true;
        }
    };
    if (const auto* relief = dynamic_cast<const ReliefBasePath*>(&path))
        take(relief->getMachiningAllowance());
    if (const auto* relief = dynamic_cast<const Relief3DPath*>(&path))
        take(relief->getLstSideAllowance());
    if (const auto* pocket = dynamic_cast<const Pocket3DPath*>(&path)) {
        take(pocket->getRadialAllowanceList());
        take(pocket->getAxialAllowanceList());
    }
    if (const auto* rotary = dynamic_cast<const RotationReliefPath*>(&path)) {
        take(rotary->getMachiningAllowance());
        take(rotary->getLstSideAllowance());
    }
    return any ? least : 0.0;
}

// An extruded part's solid (placed) stretched from the stock's bottom to
// its top: the 2D road cuts its drawing through the whole stock.
std::vector<glm::vec3> throughStock(const std::vector<glm::vec3>& solid,
                                    const audit::StockRecord& stock)
{
    float low = 1e9f, high = -1e9f;
    for (const glm::vec3& p : solid) {
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    }
    const auto bottom = static_cast<float>(stock.low[2]), top = static_cast<float>(stock.high[2]);
    std::vector<glm::vec3> out;
    for (const glm::vec3& p : solid)
        out.emplace_back(p.x, p.y, bottom + (p.z - low) / (high - low) * (top - bottom));
    return out;
}

// A breach printed for scripts/audit and failed, unless its combination is
// pending with its owner.
void reportBreach(const RoadCase& c, const std::string& kind, const audit::Breach& breach,
                  const std::string& where)
{
    const audit::Pending* pending =
        audit::pendingFor(c.road, audit::familyName(c.family), kind, breach.rule);
    std::printf("[ %s ] seed %u | %s | %s | %s | (%c) %s | line %d: %s\n",
                pending ? "pending" : "BREACH", c.seed, audit::familyName(c.family), c.road,
                kind.c_str(), breach.rule, breach.what.c_str(), breach.line, breach.text.c_str());
    if (!pending)
        ADD_FAILURE() << where << ", operation " << kind << ": (" << breach.rule << ") "
                      << breach.what << "; first at line " << breach.line << ": " << breach.text;
}

// The flute of the 3.175 mm cutters the custom road cuts with: the Flat End
// on solids, the Ball Nose on the relief's meshes.
constexpr double kCustomRoadFlute = 9.52;

// The part's relief about the bar's axis (through the middle of the
// stock's section, along X), from the part as placed: its farthest point
// from the axis less the nearest its outer surface comes to it (a flat's
// middle, a groove's floor), and no more than the cut from the bar's
// surface down to there. The outer surface is what a ray towards the axis
// meets first: the farthest of the triangles' points, sampled every 0.2 mm,
// in each cell of a quarter millimetre of X and a degree about the axis.
double reliefAboutTheAxis(const std::vector<glm::vec3>& part, const audit::StockRecord& stock)
{
    const double cy = 0.5 * (stock.low[1] + stock.high[1]);
    const double cz = 0.5 * (stock.low[2] + stock.high[2]);
    std::map<std::pair<long, long>, double> outer;
    double farthest = 0.0;
    const auto take = [&](const glm::dvec3& p) {
        const double y = p.y - cy, z = p.z - cz;
        const double r = std::hypot(y, z);
        const long along = std::lround(std::floor(p.x / 0.25));
        const long round = std::lround(std::floor(std::atan2(z, y) * 180.0 / 3.14159265358979));
        double& cell = outer[{along, round}];
        cell = std::max(cell, r);
        farthest = std::max(farthest, r);
    };
    for (std::size_t t = 0; t + 2 < part.size(); t += 3) {
        const glm::dvec3 a(part[t]), b(part[t + 1]), c(part[t + 2]);
        const double edge = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
        const int n = std::max(1, static_cast<int>(std::ceil(edge / 0.2)));
        for (int i = 0; i <= n; ++i)
            for (int k = 0; i + k <= n; ++k)
                take(a + (b - a) * (double(i) / n) + (c - a) * (double(k) / n));
    }
    double nearest = farthest;
    for (const auto& [cell, r] : outer)
        nearest = std::min(nearest, r);
    return std::max(0.0, std::min(stock.sweptRadius() - nearest, farthest - nearest));
}

// The part's refusals, and on the custom road the one its cutter meets: it
// pockets and contours a solid with the Flat End 3.175 mm, as a user takes
// it first, and where the part's foot lies deeper under the stock's top
// than that flute (the part placed as asked) the operation refuses it and
// asks for a longer one; its relief of an overhang, likewise, where the
// lowest point seen from above does.
audit::FamilyPart withCustomRoadStops(const audit::FamilyPart& part, const RoadCase& c,
                                      const std::vector<glm::vec3>& asked,
                                      const audit::StockRecord& stock)
{
    audit::FamilyPart out = part;
    const bool solid = c.family == audit::Family::Plate || c.family == audit::Family::Stepped ||
                       c.family == audit::Family::Bridge || c.family == audit::Family::Deep;
    // The four-axis carving roughs the bar round the part in radial layers:
    // its cutter's side then meets the part's own relief about the axis,
    // from its farthest point down to the nearest its outer surface comes
    // (no more than the cut from the bar's surface), and where that lies
    // past the flute it is refused.
    if (std::string(c.road) == "custom4d" && !asked.empty()) {
        const double wall = reliefAboutTheAxis(asked, stock);
        if (wall > kCustomRoadFlute + cutterreach::kTolerance)
            out.expectedStops.push_back({"custom4d", "Flute is shorter than the cut depth",
                                         "its relief about the axis is " + figure(wall) +
                                             " mm, past the custom road's cutter's flute"});
        return out;
    }
    if (std::string(c.road) != "custom3d" || asked.empty())
        return out;
    // The overhang's relief drops its ball nose onto the part from above:
    // it cuts down to the lowest point seen from above (the plate round
    // the caps), and where that lies past the flute it is refused.
    if (c.family == audit::Family::Overhang) {
        const std::optional<float> seen = relieftop::lowestTop(asked);
        const double depth = seen ? stock.top() - *seen : 0.0;
        if (depth > kCustomRoadFlute + cutterreach::kTolerance)
            out.expectedStops.push_back(
                {"custom3d", "Flute is shorter than the cut depth",
                 "its plate's top lies " + figure(depth) +
                     " mm under the stock's top, past the custom road's cutter's flute"});
        return out;
    }
    if (!solid)
        return out;
    float foot = asked.front().z;
    for (const glm::vec3& p : asked)
        foot = std::min(foot, p.z);
    const double depth = stock.top() - foot;
    const double flute = c.family == audit::Family::Deep ? audit::kUserCopyFlute : kCustomRoadFlute;
    if (depth > flute)
        out.expectedStops.push_back({"custom3d", "Flute is shorter than the cut depth",
                                     "its foot lies " + figure(depth) +
                                         " mm under the stock's top, past the custom road's "
                                         "cutter's flute"});
    return out;
}

// A relief whose roughing cutter is wider than every strip through which
// the part's lower level shows from above (an overhang's plate around its
// caps) finds nothing it can reach to remove, and says so. The cutter is
// the roughing operation's, or, where the failed run took its operations
// back, the one its card holds (`cardCutter`, 0 when none).
audit::FamilyPart withReliefReachStop(audit::FamilyPart part, const RoadCase& c, double cardCutter)
{
    if (std::string(c.road) != "relief" || !(part.widestOpening > 0.0))
        return part;
    double cutter = cardCutter;
    for (const Paths* path : auditroad::operations()) {
        if (path->getType() != PathType::Relief3D || path->getTools().isEmpty() ||
            !path->getTools().front())
            continue;
        cutter = path->getTools().front()->getDiameter();
        break;
    }
    if (cutter > part.widestOpening)
        part.expectedStops.push_back(
            {"relief", "only where the cutter is too wide to reach down",
             "the plate shows around the caps by at most " + figure(part.widestOpening) +
                 " mm, narrower than the roughing's " + figure(cutter) + " mm cutter"});
    return part;
}

// What the road had to be helped with, each a finding of the table: the
// stock typed to hold the part and a finishing cutter chosen by hand where
// the library offered none count against the road (a user with the
// defaults would be stuck); a collet the road named is a help it gave.
struct RoadHelp
{
    bool stockFitted;
    audit::AskedStock typed;
    QString finishingChosen, colletAdvised;
    // What the road said where it found no finishing cutter.
    QString finishingNotice;
    // The cutter taken from the library where the road said the flute
    // fell short of the cut depth.
    QString reachTaken;
};

void reportHelp(const RoadCase& c, const RoadHelp& road)
{
    const audit::AskedStock& typed = road.typed;
    const std::string where = std::string("seed ") + std::to_string(c.seed) + ", family " +
                              audit::familyName(c.family) + ", road " + c.road;
    if (road.stockFitted) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "stock typed to %g x %g x %g (diameter %g) to hold the part", typed.length,
                      typed.width, typed.height, typed.diameter);
        reportBreach(c, "stock typed", {'h', text, 0, "", 0.0}, where);
    }
    if (!road.finishingChosen.isEmpty())
        reportBreach(
            c, "finishing cutter by hand",
            {'h',
             "no library cutter met the finishing rules: " + road.finishingChosen.toStdString() +
                 " chosen on the row by hand; the road said: " + road.finishingNotice.toStdString(),
             0, "", 0.0},
            where);
    if (!road.colletAdvised.isEmpty())
        std::printf("[ help ] seed %u | %s | %s | collet named | the road named the %s collet, "
                    "ticked on the set-up page\n",
                    c.seed, audit::familyName(c.family), c.road,
                    road.colletAdvised.toStdString().c_str());
    if (!road.reachTaken.isEmpty())
        std::printf("[ help ] seed %u | %s | %s | cutter that reaches | the road said the flute "
                    "falls short: %s\n",
                    c.seed, audit::familyName(c.family), c.road,
                    road.reachTaken.toStdString().c_str());
}

// The seed's end: programs audited, a refusal the family expects, or a
// finding (a stop it does not expect, no program at all, a part that must
// be refused and was not).
void reportVerdict(const RoadCase& c, const audit::FamilyPart& part, const audit::SeedRun& run,
                   bool alsoExpected, const std::string& where)
{
    const audit::Verdict verdict =
        audit::seedVerdict(run, part.expectedStops, c.road, alsoExpected);
    if (verdict == audit::Verdict::Audited)
        return;
    const audit::ExpectedStop* stop = audit::expectedStop(part.expectedStops, c.road, run.said);
    const bool pending = audit::pendingFor(c.road, audit::familyName(c.family), "", 'r') ||
                         (verdict == audit::Verdict::Stopped && audit::pendingStopFor(run.said));
    std::string what;
    switch (verdict) {
    case audit::Verdict::Expected:
        std::printf("[ said ] seed %u | %s | %s | - | (r) the road stops | %s | expected: %s\n",
                    c.seed, audit::familyName(c.family), c.road, run.said.c_str(),
                    stop ? stop->why.c_str() : "the library lacks the small-hole cutter it names");
        return;
    case audit::Verdict::Stopped:
        what = "the road stops | " + run.said;
        break;
    case audit::Verdict::Empty:
        what = "no program: the road went through and left nothing to audit";
        break;
    case audit::Verdict::Through:
        what = "the road went through without saying \"" + part.refusal + "\"";
        break;
    case audit::Verdict::Audited:
        return;
    }
    std::printf("[ %s ] seed %u | %s | %s | - | (r) %s\n", pending ? "pending" : "BREACH", c.seed,
                audit::familyName(c.family), c.road, what.c_str());
    if (!pending)
        ADD_FAILURE() << where << ": " << what;
}

// The flat-tipped V-bit's rim against the shape the generator drew, the
// cone the family asked for (its tip and half angle), the cuts'
// depth from the stock the road set: a finding where it reaches past the
// edge by more than the finishing tolerance, and where the header's TOOL
// line names another tip. Returns the rim's largest reach past the edge.
double rimFinding(const RoadCase& c, const std::string& kind, const audit::ProgramRecord& record,
                  const audit::FamilyPart& part, const audit::StockRecord& known,
                  const std::string& where)
{
    const audit::RimReach rim =
        audit::rimReach(record, audit::drawnRings(part), known.top(),
                        audit::kCopiedEngravingDiameter, part.vBitTip, part.vBitHalfAngle);
    if (rim.excursion > kFinishingTolerance)
        reportBreach(
            c, kind,
            {'c', "the V-bit's rim reaches " + figure(rim.excursion) + " mm past the shape's edge",
             rim.line, rim.text, rim.excursion},
            where);
    for (const auto& [number, cutter] : record.cutters)
        if (std::fabs(cutter.tipDiameter - part.vBitTip) > 1e-3)
            reportBreach(c, kind,
                         {'s',
                          "the header's TOOL line names a tip " + figure(cutter.tipDiameter) +
                              " mm across, the cutter's is " + figure(part.vBitTip),
                          0, "", cutter.tipDiameter},
                         where);
    return rim.excursion;
}

class ProgramAuditFamilies : public auditroad::UserCutterRoad,
                             public ::testing::WithParamInterface<RoadCase>
{
protected:
    // The diameter of the cutter the relief roughing's card holds (0 when
    // there is none): what the road ran with where its failed run took the
    // operations back.
    double reliefRoughingCardCutter() const
    {
        QStackedWidget* stack = roadsteps::schemeStack(design);
        for (int i = 1; stack && i < stack->count(); ++i) {
            auto* page = qobject_cast<SchemeStepWidget*>(stack->widget(i));
            if (!page || page->config().pathType != PathType::Relief3D || page->config().finishing)
                continue;
            for (const CutterCmbWgt* slot : page->findChildren<CutterCmbWgt*>())
                if (RecommendedToolValidity::isValidTool(slot->getCurrentTool()))
                    return slot->getCurrentTool().getDiameter();
        }
        return 0.0;
    }
    // A panel that lists its cutters (a V-carve's): Add Tool with the
    // library's `cutter` answered by hand, then the rows before it each
    // selected and deleted, until it alone is listed.
    testing::AssertionResult replaceListedCutters(BasePathWgt& panel, const QString& cutter)
    {
        const std::size_t boxes = script.boxes.size();
        script.act([cutter](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, cutter);
        });
        QWidget* add = byhand::findAll(&panel, QStringLiteral("pushButton_AddTool")).value(0);
        auto* list = panel.findChild<QListWidget*>(QStringLiteral("listWidget"));
        if (!add || !list || !byhand::scrollTo(add) || !byhand::click(add) ||
            !testwait::pumpUntil("the cutter added", [&] {
                return script.boxes.size() > boxes && list->count() > 0 &&
                       list->item(list->count() - 1)->text() == cutter;
            }))
            return testing::AssertionFailure() << "the cutter cannot be added" << boxTexts();
        while (list->count() > 1) {
            const int before = list->count();
            QListWidgetItem* first = list->item(0);
            list->scrollToItem(first);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(first).center());
            if (list->currentRow() != 0 ||
                !byhand::click(&panel, QStringLiteral("pushButton_Delete")) ||
                !testwait::pumpUntil("the row deleted", [&] { return list->count() < before; }))
                return testing::AssertionFailure() << "the listed cutter cannot be deleted";
        }
        return testing::AssertionSuccess();
    }

    // "Flute is shorter than the cut depth: the cut depth is D mm" said on
    // the panel's Calculate: the user looks in the library for the
    // narrowest cutter of the refused one's kind and duty whose flute
    // reaches D, ticks its shank's collet on the project panel where the
    // machine lacks it, takes it in place of the panel's cutter and
    // calculates again. Where the library holds none, the refusal stands.
    testing::AssertionResult takeACutterThatReaches(BasePathWgt& panel, Paths& operation,
                                                    std::size_t boxes,
                                                    testing::AssertionResult refusal)
    {
        static const QRegularExpression shortFlute(QStringLiteral(
            "Flute is shorter than the cut depth: the cut depth is ([0-9]+\\.[0-9]+) mm"));
        double depth = 0.0;
        for (std::size_t i = boxes; i < script.boxes.size(); ++i)
            if (const QRegularExpressionMatch m = shortFlute.match(script.boxes[i].text);
                m.hasMatch())
                depth = m.captured(1).toDouble();
        const Tool* refused =
            operation.getTools().isEmpty() ? nullptr : operation.getTools().front();
        if (!(depth > 0.0) || !refused || !reachTaken.isEmpty())
            return refusal;
        std::optional<Tool> reaches;
        const CutterLibraryStore& store = CutterLibraryStore::instance();
        for (const QList<Tools>& groups :
             {store.getToolGroupList(), store.getToolGroupCustomerList()})
            for (const Tools& group : groups)
                for (const Tool& tool : group.getTools())
                    if (tool.getToolType() == refused->getToolType() &&
                        tool.getMetalDuty() == refused->getMetalDuty() &&
                        tool.getFluteLength() >= depth &&
                        (!reaches || tool.getDiameter() < reaches->getDiameter()))
                        reaches = tool;
        if (!reaches)
            return refusal;
        const QString name = reaches->getToolName();
        const double shank = reaches->getHandleDiameter();
        reachTaken = name + QStringLiteral(" for the cut depth of ") + QString::number(depth) +
                     QStringLiteral(" mm");
        BasePathWgt* shown = &panel;
        // The collets are ticked on the project's set-up page: the
        // operation's panel closed, the set-up shown from the operation
        // list's project summary, Next back to the list, and the panel
        // opened again from the operation's card.
        if (!auditroad::project().lstClamDiameter.contains(shank)) {
            if (auto closed = closePanel(panel); !closed)
                return closed;
            QWidget* setUp =
                roadsteps::shownNamed(design.page, QStringLiteral("btnImgProInfoLabelsSetUp"));
            if (!setUp || !byhand::click(setUp))
                return testing::AssertionFailure() << "the project's set-up cannot be shown";
            if (auto held = roadsteps::holdShank(window, shank); !held)
                return held << boxTexts();
            if (!byhand::click(design.page, QStringLiteral("btnMainCusNext")))
                return testing::AssertionFailure() << "the set-up's Next cannot be clicked";
            reachTaken += QStringLiteral(", the ") + QString::number(shank) +
                          QStringLiteral(" mm collet ticked");
            KnifePathDragWdg* card = operationCard(operation);
            if (!card || !byhand::click(card, QStringLiteral("btnImgShowDetail")) ||
                !testwait::pumpUntil("the operation's panel again",
                                     [&] { return (shown = shownPanel()) != nullptr; }))
                return testing::AssertionFailure() << "the operation's panel cannot be opened";
        }
        if (auto taken = replacePanelCutter(*shown, name); !taken)
            return taken;
        const std::size_t again = script.boxes.size();
        if (!clickCalculate(*shown))
            return testing::AssertionFailure() << "Calculate cannot be clicked again";
        testing::AssertionResult made = madeOrSaid(operation, again);
        byhand::saveGrab(window, QStringLiteral("cutter-that-reaches"));
        return made;
    }

    // The flat-tip family's road in a custom project: the shipped
    // Engraving 3.175 mm copied into Custom Tools with the seed's tip and
    // half angle typed, the drawing picked, a V-carve opened on it, its
    // cutter replaced by the copy from the library, Calculate and Close.
    testing::AssertionResult carveWithFlatTip(const audit::FamilyPart& part)
    {
        const QString tip = QString::number(part.vBitTip);
        const QString half = QString::number(part.vBitHalfAngle);
        const QString copy = QStringLiteral("V-Bit %1 deg flat %2").arg(half, tip);
        if (auto copied = copyIntoCustomTools({QStringLiteral("Engraving Bits"),
                                               QStringLiteral("Engraving 3.175 mm"),
                                               copy,
                                               {{QStringLiteral("lineEdit_tip_diameter"), tip},
                                                {QStringLiteral("lineEdit_half"), half}}});
            !copied)
            return copied;
        if (auto picked = pickDrawing(); !picked)
            return picked;
        BasePathWgt* panel = nullptr;
        Paths* carving = nullptr;
        if (auto opened =
                roadsteps::openOperation(design, QStringLiteral("VToolPath"), panel, carving);
            !opened)
            return opened;
        if (auto taken = replaceListedCutters(*panel, copy); !taken)
            return taken;
        const std::size_t boxes = script.boxes.size();
        if (!clickCalculate(*panel))
            return testing::AssertionFailure() << "Calculate cannot be clicked";
        const testing::AssertionResult made = madeOrSaid(*carving, boxes);
        closePanel(*panel);
        byhand::saveGrab(window, QStringLiteral("vcarve-flattip"));
        if (made && (carving->getTools().isEmpty() || !carving->getTools().front() ||
                     carving->getTools().front()->getToolName() != copy))
            return testing::AssertionFailure() << "the carving did not take " << copy.toStdString();
        return made;
    }

    // The cutter the user took where a refusal said the flute falls short,
    // and for which depth.
    QString reachTaken;
};

TEST_P(ProgramAuditFamilies, EveryProgramKeepsTheRules)
{
    const RoadCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(c.family, c.seed, folder.path().toStdString());
    const std::string where = std::string("seed ") + std::to_string(c.seed) + ", family " +
                              audit::familyName(c.family) + " (" + part.description + "), road " +
                              c.road;
    std::printf("[ part ] seed %u | %s | %s\n", c.seed, audit::familyName(c.family),
                part.description.c_str());
    // The four-axis road takes the part itself; the others work on the
    // selection.
    const std::string road = c.road;
    const bool pick = road != "rotary";
    const bool drawn =
        road == "vector2d" || road == "custom2d" || road == "laser" || road == "vcarve";
    if (road == "model3dcontour")
        cardKinds = {PathType::Contour3D};
    const bool picture = road == "laserimage";
    // The roads that take meshes take a family's STL where it writes one
    // beside its STEP file.
    const bool meshRoad =
        road == "relief" || (road == "custom3d" && c.family == audit::Family::Overhang);
    const std::string file = meshRoad && !part.meshFile.empty() ? part.meshFile : part.file;
    if (picture) {
        ASSERT_TRUE(startWithPicture(QString::fromUtf8(c.mode), writePicture(part))) << where;
    } else {
        ASSERT_TRUE(
            drawn
                ? startWithDrawing(QString::fromUtf8(c.mode), QString::fromStdString(part.outline))
                : startWithPart(QString::fromUtf8(c.mode), QString::fromStdString(file), pick))
            << where;
    }
    // Where the road finds no finishing cutter, the user takes the
    // smallest shipped ball nose whose flute reaches the part's foot.
    for (const auto& [ball, flute] :
         {std::pair{"Ball Nose 3.175 mm", 9.52}, std::pair{"Ball Nose 4 mm", 12.0},
          std::pair{"Ball Nose 6 mm", 18.0}}) {
        finishingByHand = QString::fromLatin1(ball);
        if (part.height <= flute)
            break;
    }
    // The deep parts' user has copied the shipped 3.175 mm flat end and
    // ball nose into Custom Tools with a flute that reaches.
    if (c.family == audit::Family::Deep) {
        for (const char* group : {"Flat End", "Ball Nose"}) {
            const QString source = QString::fromLatin1(group) + QStringLiteral(" 3.175 mm");
            ASSERT_TRUE(copyIntoCustomTools({QString::fromLatin1(group),
                                             source,
                                             source + QStringLiteral(" long"),
                                             {{QStringLiteral("lineEdit_fluter_length"),
                                               QString::number(audit::kUserCopyFlute)}}}))
                << where << boxTexts();
        }
        finishingByHand = QStringLiteral("Ball Nose 3.175 mm long");
    }
    if (road == "custom2d") {
        ASSERT_TRUE(pickDrawing()) << where;
    }
    // A part the block or bar does not hold: the user presses the fit
    // question's Apply, which takes the stock that holds it.
    if (!drawn && !picture)
        pressApplyOnFitQuestions(part.triangles);
    // A road that stops on its way is a finding of its own (rule "r"); the
    // stages it made are audited all the same.
    // The custom four-axis road: its one rotary operation, with the cutter
    // the guided road recommends for these parts.
    // The custom roads: their operations one after another, each with its
    // cutter; one that makes no toolpath does not keep the next from
    // being tried.
    testing::AssertionResult walked = testing::AssertionSuccess();
    if (road.rfind("custom", 0) == 0) {
        if (road == "custom3d") {
            // The file's lowest corner where the part lies when its faces
            // are picked (Apply may move it later, with them).
            const glm::vec3 placed = partBounds().min;
            for (const glm::vec3& floor : part.pocketFloors)
                facePoints.push_back(floor + placed);
        }
        // A relief deeper than its cutter's flute: the user takes one that
        // reaches, as the refusal tells them to.
        if (road == "custom3d")
            whenRefused = [this](BasePathWgt& panel, Paths& operation, std::size_t boxes,
                                 testing::AssertionResult refusal) {
                return takeACutterThatReaches(panel, operation, boxes, std::move(refusal));
            };
        for (const CustomKind& kind : customKinds(road, c.family))
            if (testing::AssertionResult made = customOperation(
                    QString::fromUtf8(kind.kind), QString::fromUtf8(kind.cutter), kind.replace);
                !made && walked)
                walked = testing::AssertionFailure() << kind.kind << ": " << made.message();
    } else if (road == "vcarve") {
        walked = carveWithFlatTip(part);
    } else {
        walked = drawn || picture ? walkVectorRoad() : walkToToolpaths();
    }
    // One line: the last thing the road said where it stopped.
    QString said;
    if (!walked) {
        said = script.boxes.empty() || script.boxes.back().text.isEmpty()
                   ? QString::fromStdString(walked.message())
                   : script.boxes.back().text;
        said.replace(QLatin1Char('\n'), QLatin1Char(' '));
        byhand::saveGrab(window, QStringLiteral("road-stop"));
    }
    QString notice;
    for (const ModalSeam::BoxRecord& box : script.boxes)
        if (notice.isEmpty() && box.text.contains(QLatin1String("No suitable finishing tool")))
            notice = box.text.simplified();
    reportHelp(c, {stockFitted, askedStock, finishingChosen, colletAdvised, notice, reachTaken});
    // A part flush with its fitted stock: the relief road leaves the
    // roughing, which has nothing to remove, out by itself and says so,
    // and goes on to the stages that carve the part.
    if (road == "relief" && part.flushWithStock && walked) {
        bool leftOut = false;
        for (const ModalSeam::BoxRecord& box : script.boxes)
            leftOut = leftOut || box.text.contains(QLatin1String("was left out"));
        EXPECT_TRUE(leftOut) << where << ": the roughing's leaving out unsaid" << boxTexts();
        for (const Paths* path : auditroad::operations())
            EXPECT_EQ(kindName(*path).find("Roughing"), std::string::npos)
                << where << ": " << kindName(*path) << " stayed with nothing to remove";
    }
    // The stock, origin and part the road asked for, in the programs'
    // frame; the 2D road's part is its drawing through the whole stock:
    // the gear's solid laid where the drawing was asked to lie, from the
    // stock's bottom to its top.
    const audit::StockRecord known = audit::knownStock(askedStock);
    const std::vector<glm::vec3> asked =
        drawn ? throughStock(audit::placedPart(part.triangles, known, askedPlacement), known)
        : stockApplied ? appliedPart
                       : audit::placedPart(part.triangles, known, askedPlacement);
    if (stockApplied)
        std::printf("[ applied ] seed %u | %s | %s | the fit question's Apply took %g x %g x %g\n",
                    c.seed, audit::familyName(c.family), c.road, askedStock.length,
                    askedStock.width, askedStock.height);
    const audit::ModelSolid model(asked);
    // A pocket of the outer outline alone clears the bore's ground too.
    const audit::ModelSolid outline(
        drawn ? throughStock(audit::placedPart(part.outerTriangles, known, askedPlacement), known)
              : std::vector<glm::vec3>());
    // (m): the part the scene placed against the one asked for.
    if (!picture && auditroad::generatedOperations() > 0) {
        const audit::PlacementCheck placed =
            audit::placementFindings(drawn ? drawingThroughStock(part.triangles, design)
                                           : auditroad::modelTriangles(*design.scene),
                                     asked, kPlacementTolerance);
        std::printf("[ placed ] seed %u | %s | %s | box off %s | farthest %s\n", c.seed,
                    audit::familyName(c.family), c.road, figure(placed.boxes).c_str(),
                    figure(placed.farthest).c_str());
        for (const audit::Breach& breach : placed.findings)
            reportBreach(c, "-", breach, where);
    }
    int audited = 0;
    // The largest stock any made operation says it leaves.
    double largestLeave = 0.0;
    // The operations made before, in the run's order: the material their
    // cuts left is what the next one's flute must reach from.
    QList<Paths*> madeBefore;
    for (Paths* path : auditroad::operations()) {
        const std::string kind = kindName(*path);
        // Computed, and nothing to show for it: a failure shown as success.
        if (path->getMapGcodeMeshesUuid().empty() && path->getPathState() == PathState::Success) {
            std::printf("[ BREACH ] seed %u | %s | %s | %s | (r) computed without a toolpath\n",
                        c.seed, audit::familyName(c.family), c.road, kind.c_str());
            ADD_FAILURE() << where << ", operation " << kind
                          << ": marked computed, and it holds no toolpath";
        }
        if (path->getMapGcodeMeshesUuid().empty() || path->getPathState() != PathState::Success)
            continue; // the road's stop says why
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({path}, false, false);
        std::ofstream(brenwick::test::testOutputDir() + "/" + kind + ".nc") << program;
        ASSERT_FALSE(program.empty()) << where << ", operation " << kind;
        // Its own stock to leave: the cutter keeps that far off the part,
        // less the finishing tolerance. A 3D part's outside contour cuts it
        // free: through-profile.
        const double leave = statedLeave(*path);
        largestLeave = std::max(largestLeave, leave);
        audit::AuditLimits own;
        // The header rounds its seconds; nothing else may part them from
        // the moves' own sum.
        own.timeShare = 0.001;
        own.standard.allowance = finishingTolerance(*path) - leave;
        own.toolpaths[1].allowance = own.standard.allowance;
        own.toolpaths[1].throughProfile = !drawn && kind.find("3D Contour") != std::string::npos;
        own.toolpaths[1].insideTheSolid = drawn && kind.find("Pocket") != std::string::npos;
        // A laser's beam has no body to measure against the part.
        own.standard.beam = own.toolpaths[1].beam =
            path->getType() == PathType::LaserVector || path->getType() == PathType::LaserImage;
        // A V-carving cuts inside its shape: its cone's rim, not its
        // body, is measured against the shape's edge.
        const bool carving = path->getType() == PathType::VTool;
        const audit::ModelSolid* solid = own.toolpaths[1].insideTheSolid ? &outline : &model;
        const audit::ProgramRecord record = audit::readProgram(program);
        const audit::ProgramRecord earlier = audit::readProgram(
            madeBefore.isEmpty()
                ? std::string()
                : Interaction::getInstance()->exportPathsToGcode(madeBefore, false, false));
        own.earlier = madeBefore.isEmpty() ? nullptr : &earlier;
        madeBefore.push_back(path);
        const audit::AuditReport report = audit::auditAgainst(
            record, known, own.toolpaths[1].beam || carving ? nullptr : solid, own);
        audit::AuditFigures f = report.figures;
        if (carving)
            f.largestGouge = rimFinding(c, kind, record, part, known, where);
        // A carving held at its cutter's flute says so, naming the cutter.
        if (carving && f.deepestCutPastFlute > -0.02 && !path->getTools().isEmpty()) {
            const QString named =
                QStringLiteral("the flute of \"%1\"").arg(path->getTools().front()->getToolName());
            EXPECT_TRUE(std::any_of(
                script.boxes.begin(), script.boxes.end(),
                [&](const ModalSeam::BoxRecord& box) { return box.text.contains(named); }))
                << where << ": the carving stops at the flute without a word" << boxTexts();
        }
        std::printf("[ audit ] %s | %s | %u | %s | rapid %s | bottom %s | gouge %s leave %s | "
                    "profile %s | time %s / %s | past flute %s\n",
                    c.road, audit::familyName(c.family), c.seed, kind.c_str(),
                    figure(f.lowestLateralRapidAboveTop).c_str(),
                    figure(f.deepestCutAboveBottom).c_str(), figure(f.largestGouge).c_str(),
                    figure(leave).c_str(), figure(f.profileDepthOverLowest).c_str(),
                    figure(f.headerSeconds).c_str(), figure(f.movesSeconds).c_str(),
                    figure(f.deepestCutPastFlute).c_str());
        for (const audit::Breach& breach : report.breaches)
            reportBreach(c, kind, breach, where);
        ++audited;
    }
    // What the whole job leaves standing over the part where one of its
    // cutters would reach, against the cards that name something left
    // standing: a 3D part on a block only (a drawing's part is its outline
    // through the stock).
    if (!drawn && !picture && !madeBefore.isEmpty() && !known.rotary()) {
        const audit::ReachableStanding standing = audit::standingWhereCuttersReach(
            asked,
            audit::readProgram(
                Interaction::getInstance()->exportPathsToGcode(madeBefore, false, false)),
            known, largestLeave + kStandingTolerance);
        int said = 0;
        for (const Paths* path : madeBefore)
            if (!path->getLeftStanding().isEmpty())
                ++said;
        std::printf("[ standing ] seed %u | %s | %s | standing %s at X%.3f Y%.3f over %d cells | "
                    "said %d of %d\n",
                    c.seed, audit::familyName(c.family), c.road, figure(standing.height).c_str(),
                    standing.x, standing.y, standing.cells, said,
                    static_cast<int>(madeBefore.size()));
    }
    // No cutter of the library mills the part's small hole, and the road
    // stops saying which would serve: a user adds that cutter first.
    const audit::SeedRun run{!walked, said.toStdString(), audited, !part.refusal.empty()};
    reportVerdict(c,
                  withReliefReachStop(withCustomRoadStops(part, c, asked, known), c,
                                      reliefRoughingCardCutter()),
                  run, !walked && namesTheSmallHoleCutter(said, part), where);
}

// The 2D road's pocket in a gear's bore, at the card's own depth: the card
// recommends a cutter of the default collet, and the pocket the road makes
// keeps the audit's rules inside the bore.
// A round hole's solid from the stock's bottom (Z -depth) to its top: a
// prism of many sides a little outside the circle, so that a cut to the
// circle itself stays inside.
std::vector<glm::vec3> boreThroughStock(const glm::vec3& centre, float radius, float depth)
{
    constexpr int kSides = 720;
    const float outside = radius / std::cos(3.14159265f / kSides);
    std::vector<glm::vec3> out;
    const auto at = [&](int k, float z) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(k % kSides) / kSides;
        return glm::vec3(centre.x + outside * std::cos(a), centre.y + outside * std::sin(a), z);
    };
    const glm::vec3 top(centre.x, centre.y, 0.0f), bottom(centre.x, centre.y, -depth);
    for (int k = 0; k < kSides; ++k) {
        const glm::vec3 a0 = at(k, -depth), b0 = at(k + 1, -depth), a1 = at(k, 0.0f),
                        b1 = at(k + 1, 0.0f);
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1, top, a1, b1, bottom, b0, a0});
    }
    return out;
}

class GearBorePocket : public auditroad::GuidedRoad
{
};

TEST_F(GearBorePocket, TheCardFindsACutterAndThePocketKeepsTheRules)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const audit::FamilyPart part =
        audit::makeFamilyPart(audit::Family::Gear, 1, folder.path().toStdString());
    ASSERT_NE(part.description.find("bore"), std::string::npos) << part.description;
    ASSERT_TRUE(startWithDrawing(QStringLiteral("2D Vector Machining"),
                                 QString::fromStdString(part.outline)));
    const std::vector<Mesh*> outlines = drawings(); // largest first: the bore is the last
    QStackedWidget* stack = roadsteps::schemeStack(design);
    ASSERT_TRUE(stack);
    SchemeStepWidget* page = nullptr;
    for (int step = 0; step < 12 && !page; ++step) {
        SchemeStepWidget* shown = roadsteps::shownSchemePage(design);
        if (shown && shown->config().pathType == PathType::Pocket2D) {
            page = shown;
            break;
        }
        const int before = stack->currentIndex();
        ASSERT_TRUE(byhand::click(design.page, QStringLiteral("btnTxtMainNext")));
        ASSERT_TRUE(testwait::pumpUntil("the next page", [&] {
            return stack->currentIndex() != before;
        })) << boxTexts();
    }
    ASSERT_TRUE(page) << "no pocket page";
    auto* card = roadsteps::addSchemeCard<Pocket2DSchemeItemWgt>(page);
    ASSERT_TRUE(card);
    ASSERT_TRUE(chooseOnCard(card, {farthestCorner(*outlines.back())})) << boxTexts();
    const QList<Tool> tools = card->getSchemeItemInfo().lstTools;
    EXPECT_TRUE(std::any_of(tools.begin(), tools.end(), [](const Tool& tool) {
        return RecommendedToolValidity::isValidTool(tool);
    })) << boxTexts();

    ASSERT_TRUE(walkVectorRoad()) << boxTexts();
    // The bore's solid through the stock the road set, where the generator
    // drew its circle (a drawing lies in the programs' frame as its file
    // puts it): the pocket stays inside it.
    const audit::StockRecord known = audit::knownStock(askedStock);
    const glm::vec3 centre(static_cast<float>(part.boreCentre.x),
                           static_cast<float>(part.boreCentre.y), 0.0f);
    const audit::ModelSolid outline(boreThroughStock(centre, static_cast<float>(part.boreRadius),
                                                     static_cast<float>(known.height)));
    bool audited = false;
    for (Paths* path : auditroad::operations()) {
        const std::string kind = kindName(*path);
        if (kind.find("Pocket") == std::string::npos || path->getPathState() != PathState::Success)
            continue;
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({path}, false, false);
        // Its own stock to leave, less the finishing tolerance.
        audit::AuditLimits limits;
        limits.standard.allowance = kFinishingTolerance - statedLeave(*path);
        limits.toolpaths[1].allowance = limits.standard.allowance;
        limits.toolpaths[1].insideTheSolid = true;
        const audit::AuditReport report =
            audit::auditAgainst(audit::readProgram(program), known, &outline, limits);
        for (const audit::Breach& breach : report.breaches)
            ADD_FAILURE() << kind << ": (" << breach.rule << ") " << breach.what << " at line "
                          << breach.line << ": " << breach.text;
        std::printf("[ audit ] vector2d | gear | 1 | %s | rapid %s | bottom %s | gouge %s | "
                    "time %s / %s\n",
                    kind.c_str(), figure(report.figures.lowestLateralRapidAboveTop).c_str(),
                    figure(report.figures.deepestCutAboveBottom).c_str(),
                    figure(report.figures.largestGouge).c_str(),
                    figure(report.figures.headerSeconds).c_str(),
                    figure(report.figures.movesSeconds).c_str());
        audited = true;
    }
    EXPECT_TRUE(audited) << "no pocket program" << boxTexts();
}

class ThroughProfileDepth : public auditroad::GuidedRoad
{
};

// The outside contour's card has the part; the user then goes back and
// picks the pocket's floor on the finishing card too: the contour is still
// around the whole part, its End Depth the part's foot and its program cut
// to it, not to the base's top. The shipped ball nose (flute 9.52) does
// not reach the stepped part's 10.76 mm floor, and the reach rule refuses
// it, truly: the user's library holds a longer one, as a shop that
// finishes such parts has.
TEST_F(ThroughProfileDepth, AFacePickOnAnotherCardLeavesTheContourAroundTheWholePart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    roadsteps::LibraryCutter ball;
    ball.id = QStringLiteral("{ball-3175-long}");
    ball.name = QStringLiteral("Ball Nose 3.175 long");
    ball.type = ToolType::BallNose;
    ball.shank = 3.175;
    ball.diameter = 3.175;
    ball.flute = 25.0;
    ASSERT_TRUE(roadsteps::addLibraryCutters(*library, {ball}));
    // A block with a step along one end.
    const audit::FamilyPart part =
        audit::makeFamilyPart(audit::Family::Stepped, 3, folder.path().toStdString());
    ASSERT_TRUE(startWithPart(QStringLiteral("3D Model Machining"),
                              QString::fromStdString(part.file), true));
    bool repicked = false;
    beforeNextOnPage = [&](SchemeStepWidget* page) {
        if (repicked || !page || page->config().pathType != PathType::Contour3D ||
            page->schemeItems().isEmpty())
            return testing::AssertionSuccess();
        repicked = true;
        QStackedWidget* stack = roadsteps::schemeStack(design);
        const int before = stack->currentIndex();
        if (!byhand::click(design.page, QStringLiteral("btnBcak")) ||
            !testwait::pumpUntil("the finishing page",
                                 [&] { return stack->currentIndex() != before; }))
            return testing::AssertionFailure() << "Back cannot be clicked";
        SchemeStepWidget* finishing = roadsteps::shownSchemePage(design);
        if (!finishing || !finishing->config().finishing || finishing->schemeItems().isEmpty())
            return testing::AssertionFailure() << "no finishing card";
        QWidget* card = finishing->schemeItems().front();
        const glm::vec3 placed = partBounds().min;
        std::vector<glm::vec3> floors;
        for (const glm::vec3& floor : part.pocketFloors)
            floors.push_back(floor + placed);
        if (auto picked = chooseOnCard(card, floors); !picked)
            return picked;
        // The floor lies deeper than the card's cutter reaches: the user
        // takes the long ball nose on the card's row.
        if (roadsteps::chooseCutterOnRows(card, script, ball.name, false) < 1)
            return testing::AssertionFailure() << "the card's cutter cannot be chosen";
        return roadsteps::nextSchemePageUntil(design, PathType::Contour3D);
    };
    ASSERT_TRUE(walkToToolpaths()) << part.description << boxTexts();
    ASSERT_TRUE(repicked);

    // The part where the road was asked to put it on the stock it set.
    const audit::StockRecord known = audit::knownStock(askedStock);
    const std::vector<glm::vec3> asked = audit::placedPart(part.triangles, known, askedPlacement);
    double lowest = 1e9;
    for (const glm::vec3& p : asked)
        lowest = std::min(lowest, double(p.z));
    const Paths* contour = nullptr;
    for (const Paths* path : auditroad::operations())
        if (path->getType() == PathType::Contour3D &&
            path->getPathName().contains(QLatin1String("3D Contour-1")))
            contour = path;
    ASSERT_TRUE(contour) << boxTexts();
    EXPECT_NEAR(contour->getDepth()->getEndDepth(), -lowest, 0.01) << part.description;
    audit::AuditLimits limits;
    limits.standard.allowance = kFinishingTolerance - statedLeave(*contour);
    limits.toolpaths[1].allowance = limits.standard.allowance;
    limits.toolpaths[1].throughProfile = true;
    const audit::ModelSolid model(asked);
    const audit::AuditReport report =
        audit::auditAgainst(audit::readProgram(Interaction::getInstance()->exportPathsToGcode(
                                {const_cast<Paths*>(contour)}, false, false)),
                            known, &model, limits);
    for (const audit::Breach& breach : report.breaches)
        ADD_FAILURE() << "(" << breach.rule << ") " << breach.what << " at line " << breach.line
                      << ": " << breach.text;
    EXPECT_NEAR(report.figures.profileDepthOverLowest, 0.0, 0.02);
}

INSTANTIATE_TEST_SUITE_P(Roads, ProgramAuditFamilies, ::testing::ValuesIn(roadCases()),
                         [](const ::testing::TestParamInfo<RoadCase>& info) {
                             return std::string(info.param.road) + "_" +
                                    audit::familyName(info.param.family) + "_" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
