#pragma once
// A drawing from another program machined by hand in the program's window,
// judged against the outline its generator drew (not the reader's): from a
// fresh data folder with the shipped defaults, a custom three-axis project,
// the drawing added through the left menu and picked in the view, a 2D
// pocket and a 2D contour with the library's 3.175 mm flat cutter. Each
// exported program keeps the audit's stock rules, and its cutter's centre
// stays inside the true outline by the cutter's radius (the pocket) or
// outside it by the radius (the contour).

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/DrawnShape.h"
#include "tests/audit/EdgeDistances.h"
#include "tests/audit/OperationRoad.h"

#include <QFile>
#include <QTemporaryDir>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace auditroad {

// One writing style of a family and one seed of it.
template <typename Style> struct StyleSeed
{
    Style style;
    std::uint32_t seed;
};

// Each style from its first seed, and AUDIT_SEEDS from there under
// scripts/audit.
template <typename Style>
std::vector<StyleSeed<Style>> seededStyles(std::initializer_list<std::pair<Style, unsigned>> firsts)
{
    std::vector<StyleSeed<Style>> cases;
    for (const auto& [style, first] : firsts)
        for (std::uint32_t seed : audit::auditSeeds(first))
            cases.push_back({style, seed});
    return cases;
}

// "style/seed" in the test's messages and "style_seed" as its name, by
// the family's own styleName (found beside its Style).
template <typename Style> void PrintTo(const StyleSeed<Style>& c, std::ostream* out)
{
    *out << styleName(c.style) << "/" << c.seed;
}

template <typename Style>
std::string styleSeedName(const ::testing::TestParamInfo<StyleSeed<Style>>& info)
{
    std::string name = styleName(info.param.style);
    std::replace(name.begin(), name.end(), '-', '_');
    return name + "_" + std::to_string(info.param.seed);
}

// The tool's centre along every cutting move below the stock top, a point
// at least every half millimetre (arcs by their centre).
inline std::vector<glm::dvec2> cutterCentres(const audit::ProgramRecord& record)
{
    constexpr double kTurn = 2.0 * 3.14159265358979323846;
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
            sweep += kTurn;
        if (m.code == 2 && sweep >= 0.0)
            sweep -= kTurn;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) * r / 0.5)));
        for (int k = 0; k <= steps; ++k) {
            const double t = a0 + sweep * k / steps;
            out.push_back(c + r * glm::dvec2(std::cos(t), std::sin(t)));
        }
    }
    return out;
}

class TrueOutlineRoad : public OperationRoad
{
protected:
    // The true outlines moved to where the drawing lies in the program's
    // frame: the reader's placement of its box (whose low corner the truth
    // had at `low`), the shapes the generator's.
    std::vector<audit::Ring> placedTruth(const std::vector<audit::Ring>& truth,
                                         const glm::dvec2& truthLow) const
    {
        glm::mat4 toFrame(1.0f);
        if (AxisNodeMesh* frame =
                design.scene->getCoordinateById(design.scene->currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);
        glm::dvec2 low(std::numeric_limits<double>::infinity());
        for (const glm::vec3& p : worldCorners(*drawings().front())) {
            const glm::vec4 q = toFrame * glm::vec4(p, 1.0f);
            low = glm::min(low, glm::dvec2(q.x, q.y));
        }
        std::vector<audit::Ring> out;
        for (const audit::Ring& ring : truth) {
            out.emplace_back();
            for (const glm::dvec2& p : ring)
                out.back().push_back(p - truthLow + low);
        }
        return out;
    }

    // Writes the drawing, opens it by hand, and cuts a 2D pocket and a 2D
    // contour, each judged against the true outlines.
    void pocketAndContourKeepTheirSide(const std::string& text, const std::string& fileName,
                                       const std::vector<audit::Ring>& truth,
                                       const glm::dvec2& truthLow, const std::string& where,
                                       const std::string& name)
    {
        const QString path = files.filePath(QString::fromStdString(fileName));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.data(), static_cast<qint64>(text.size()));
        }
        ASSERT_TRUE(startWithDrawing(QStringLiteral("Custom 3-Axis Machining"), path)) << where;
        ASSERT_TRUE(pickDrawing()) << where;
        generateAsItLies = true;
        const std::vector<audit::Ring> placed = placedTruth(truth, truthLow);
        for (const char* kind : {"2D Pocket", "2D Contour"}) {
            ASSERT_TRUE(
                customOperation(QString::fromUtf8(kind), QStringLiteral("Flat End 3.175 mm")))
                << where << ", " << kind;
            Paths* operation = operations().back();
            const audit::ProgramRecord record =
                audit::readProgram(exported(*operation, name + "-" + kind));
            ASSERT_FALSE(record.moves.empty()) << where << ", " << kind;
            const std::string breaches =
                audited(audit::auditProgram(record, nullptr, {}), where + ", " + kind);
            EXPECT_TRUE(breaches.empty()) << where << ", " << kind << ":" << breaches;
            double radius = 0.0;
            for (const auto& [number, cutter] : record.cutters)
                radius = std::max(radius, cutter.diameter / 2.0);
            ASSERT_GT(radius, 0.0) << where;
            // Inside for the pocket (distance positive inside), outside for
            // the contour: the least clearance of the cutter's edge from
            // the line.
            const bool pocket = std::string(kind) == "2D Pocket";
            const std::vector<glm::dvec2> centres = cutterCentres(record);
            ASSERT_FALSE(centres.empty()) << where << ", " << kind << ": no cut";
            double least = std::numeric_limits<double>::infinity();
            const audit::EdgeDistances outline(placed);
            for (const glm::dvec2& p : centres) {
                const double d = outline.signedDistance(p);
                least = std::min(least, (pocket ? d : -d) - radius);
            }
            std::printf("[ drawn ] %s | %s | edge clearance %.4f mm over %zu points\n",
                        name.c_str(), kind, least, centres.size());
            // The program's words carry two decimals, and the engine's
            // offsets round to a hundredth too.
            EXPECT_GE(least, -0.025)
                << where << ", " << kind << ": the cutter crosses the true outline";
        }
    }

    QTemporaryDir files;
};

} // namespace auditroad
