// Drawings written in other programs' idioms (tests/import/DxfStyleFamily.h)
// machined by hand in the program's window, from a fresh data folder with
// the shipped defaults: a custom three-axis project, the drawing added
// through the left menu and picked in the view, a 2D pocket and a 2D
// contour with the library's 3.175 mm flat cutter. Each exported program
// keeps the audit's stock rules, and its cutter's centre stays inside the
// drawing's true outline by the cutter's radius (the pocket) or outside it
// by the radius (the contour), measured against the shape the generator
// drew, not the one the reader made of it.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/DrawnShape.h"
#include "tests/audit/OperationRoad.h"
#include "tests/import/DxfStyleFamily.h"

#include <QFile>
#include <QTemporaryDir>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using dxfstyles::Style;

struct StyleCase
{
    Style style;
    std::uint32_t seed;
};

void PrintTo(const StyleCase& c, std::ostream* out)
{
    *out << dxfstyles::styleName(c.style) << "/" << c.seed;
}

// The styles whose reading was mended, a nested insert, mirrored arcs (seed
// 10's pocket once ended on a pass of one point: a rapid sideways at the
// working height before the lift), a spline, a half ellipse and lines and
// arcs written with six digits (refused as a non-closed graphic while
// their ends did not meet): one seed each in CI, AUDIT_SEEDS from there
// under scripts/audit.
std::vector<StyleCase> styleCases()
{
    std::vector<StyleCase> cases;
    for (const auto& [style, first] :
         {std::pair{Style::OldPolyline, 1u}, std::pair{Style::Inches, 2u},
          std::pair{Style::NestedInsert, 3u}, std::pair{Style::LwOpenHalves, 4u},
          std::pair{Style::RationalCircle, 5u}, std::pair{Style::DuplicatedLines, 6u},
          std::pair{Style::MirroredArcs, 10u}, std::pair{Style::CubicSpline, 8u},
          std::pair{Style::HalfEllipse, 9u}, std::pair{Style::SixDigits, 12u}})
        for (std::uint32_t seed : audit::auditSeeds(first))
            cases.push_back({style, seed});
    return cases;
}

// The tool's centre along every cutting move below the stock top, a point
// at least every half millimetre (arcs by their centre).
std::vector<glm::dvec2> cutterCentres(const audit::ProgramRecord& record)
{
    std::vector<glm::dvec2> out;
    const double top = record.stock.top();
    for (const audit::Move& m : record.moves) {
        if (m.code == 0 || !m.startKnown || std::max(m.from[2], m.to[2]) > top - 1e-3)
            continue;
        const glm::dvec2 a(m.from[0], m.from[1]), b(m.to[0], m.to[1]);
        if (m.code == 1) {
            const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 0.5)));
            for (int k = 0; k <= steps; ++k)
                out.push_back(a + (b - a) * (double(k) / steps));
            continue;
        }
        const glm::dvec2 c(m.centre[0], m.centre[1]);
        const double r = glm::length(a - c);
        double a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(b.y - c.y, b.x - c.x);
        // G2 turns clockwise, G3 counter-clockwise; a full turn where the
        // ends meet.
        double sweep = a1 - a0;
        if (m.code == 3 && sweep <= 0.0)
            sweep += 2.0 * dxfstyles::kPi;
        if (m.code == 2 && sweep >= 0.0)
            sweep -= 2.0 * dxfstyles::kPi;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * r / 0.5)));
        for (int k = 0; k <= steps; ++k) {
            const double t = a0 + sweep * k / steps;
            out.push_back(c + r * glm::dvec2(std::cos(t), std::sin(t)));
        }
    }
    return out;
}

class DxfOtherStylesRoad : public auditroad::OperationRoad,
                           public ::testing::WithParamInterface<StyleCase>
{
protected:
    // The true outline moved to where the drawing lies in the program's
    // frame: the reader's placement of its box, its shape the generator's.
    audit::Ring placedTruth(const dxfstyles::StyledDrawing& drawing) const
    {
        glm::mat4 toFrame(1.0f);
        if (AxisNodeMesh* frame =
                design.scene->getCoordinateById(design.scene->currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);
        glm::dvec2 low(std::numeric_limits<double>::infinity());
        for (const glm::vec3& p : auditroad::worldCorners(*drawings().front())) {
            const glm::vec4 q = toFrame * glm::vec4(p, 1.0f);
            low = glm::min(low, glm::dvec2(q.x, q.y));
        }
        audit::Ring ring;
        for (const glm::dvec2& p : drawing.truth)
            ring.push_back(p - drawing.low + low);
        return ring;
    }

    QTemporaryDir files;
};

TEST_P(DxfOtherStylesRoad, PocketAndContourKeepTheirSideOfTheTrueOutline)
{
    const StyleCase& c = GetParam();
    // Near the origin, where the view shows it for the click that picks it;
    // six digits keep a hundred-thousandth there, so that style is drawn
    // out to some 200 mm, where they keep a thousandth and its arcs' ends
    // miss the lines'.
    const dxfstyles::StyledDrawing drawing =
        dxfstyles::makeStyledDrawing(c.style, c.seed, c.style == Style::SixDigits ? 60.0 : 10.0);
    const std::string where = std::string("seed ") + std::to_string(c.seed) + ", style " +
                              dxfstyles::styleName(c.style) + " (" + drawing.description + ")";
    const QString path = files.filePath(QStringLiteral("drawing.dxf"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(drawing.text.data(), static_cast<qint64>(drawing.text.size()));
    }
    ASSERT_TRUE(startWithDrawing(QStringLiteral("Custom 3-Axis Machining"), path)) << where;
    ASSERT_TRUE(pickDrawing()) << where;
    const std::vector<audit::Ring> truth{placedTruth(drawing)};
    for (const char* kind : {"2D Pocket", "2D Contour"}) {
        ASSERT_TRUE(customOperation(QString::fromUtf8(kind), QStringLiteral("Flat End 3.175 mm")))
            << where << ", " << kind;
        Paths* operation = auditroad::operations().back();
        const audit::ProgramRecord record = audit::readProgram(
            exported(*operation, std::string(dxfstyles::styleName(c.style)) + "-" + kind));
        ASSERT_FALSE(record.moves.empty()) << where << ", " << kind;
        const std::string breaches =
            auditroad::audited(audit::auditProgram(record, nullptr, {}), where + ", " + kind);
        EXPECT_TRUE(breaches.empty()) << where << ", " << kind << ":" << breaches;
        double radius = 0.0;
        for (const auto& [number, cutter] : record.cutters)
            radius = std::max(radius, cutter.diameter / 2.0);
        ASSERT_GT(radius, 0.0) << where;
        // Inside for the pocket (distance positive inside), outside for the
        // contour: the least clearance of the cutter's edge from the line.
        const bool pocket = std::string(kind) == "2D Pocket";
        const std::vector<glm::dvec2> centres = cutterCentres(record);
        ASSERT_FALSE(centres.empty()) << where << ", " << kind << ": no cut";
        double least = std::numeric_limits<double>::infinity();
        for (const glm::dvec2& p : centres) {
            const double d = audit::signedEdgeDistance(truth, p);
            least = std::min(least, (pocket ? d : -d) - radius);
        }
        std::printf("[ drawn ] %s | seed %u | %s | edge clearance %.4f mm over %zu points\n",
                    dxfstyles::styleName(c.style), c.seed, kind, least, centres.size());
        // The program's words carry two decimals, and the engine's offsets
        // round to a hundredth too.
        EXPECT_GE(least, -0.025) << where << ", " << kind
                                 << ": the cutter crosses the true outline";
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, DxfOtherStylesRoad, ::testing::ValuesIn(styleCases()),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                             std::string name = dxfstyles::styleName(info.param.style);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_" + std::to_string(info.param.seed);
                         });

} // namespace
