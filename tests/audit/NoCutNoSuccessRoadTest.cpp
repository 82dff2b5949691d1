// A guided 3D road by hand in the program's window, from a fresh data
// folder, on seeded plates like a user's first part: a pocket with a round
// island lower than the top and a row of through holes whose sizes lie
// about the roughing cutter's (6 mm on the deeper plates, whose fit
// question the road answers with Apply and whose 6 mm collet it ticks;
// 3.175 mm on the shallow ones).
// The roughing's hole contour ticked green with a program of rapids alone
// where its cutter entered no hole. Every operation that ends green must
// cut, and every through hole is cut or named after Generate.

#include "model/Tool.h"
#include "tests/audit/AuditRoads.h"
#include "tests/audit/HolePlate.h"
#include "tests/audit/RunCases.h"
#include "toolpath/gcode/ProgramCuts.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point
{
    double x, y, z;
};

// The ends of the program's feed moves (G1, G2, G3), in its own frame.
std::vector<Point> feedEnds(const std::string& program)
{
    std::vector<Point> ends;
    std::istringstream in(program);
    in.imbue(std::locale::classic());
    std::string line;
    double at[3] = {0.0, 0.0, 0.0};
    int motion = -1;
    const QRegularExpression word(QStringLiteral("([GXYZ])(-?[0-9.]+)"));
    while (std::getline(in, line)) {
        const QString code = QString::fromStdString(line.substr(0, line.find(';')));
        bool moved = false;
        for (auto it = word.globalMatch(code); it.hasNext();) {
            const auto match = it.next();
            const double value = match.captured(2).toDouble();
            const QChar letter = match.captured(1).at(0);
            if (letter == QLatin1Char('G')) {
                if (value <= 3.0)
                    motion = static_cast<int>(value);
                continue;
            }
            at[letter.toLatin1() - 'X'] = value;
            moved = true;
        }
        if (moved && motion >= 1 && motion <= 3)
            ends.push_back({at[0], at[1], at[2]});
    }
    return ends;
}

// The places "(x, y)" the boxes name as holes left uncut.
std::vector<Point> namedUncut(const std::vector<ModalSeam::BoxRecord>& boxes)
{
    std::vector<Point> places;
    const QRegularExpression place(QStringLiteral("\\((-?[0-9.]+), (-?[0-9.]+)\\)"));
    for (const ModalSeam::BoxRecord& box : boxes) {
        if (!box.text.contains(QLatin1String("stay uncut")) &&
            !box.text.contains(QLatin1String("stays uncut")))
            continue;
        for (auto it = place.globalMatch(box.text); it.hasNext();) {
            const auto match = it.next();
            places.push_back({match.captured(1).toDouble(), match.captured(2).toDouble(), 0.0});
        }
    }
    return places;
}

class NoCutNoSuccess : public auditroad::GuidedRoad,
                       public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(NoCutNoSuccess, EveryGreenOperationCutsAndEveryThroughHoleIsCutOrNamed)
{
    const std::uint32_t seed = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const holeplate::Plate plate = holeplate::plateOf(seed);
    const std::string file = folder.path().toStdString() + "/plate.step";
    std::vector<glm::vec3> solid;
    ASSERT_TRUE(holeplate::writePlate(plate, file, &solid));
    pressApplyOnFitQuestions(solid);
    const std::string where = "seed " + std::to_string(seed);
    ASSERT_TRUE(
        startWithPart(QStringLiteral("3D Model Machining"), QString::fromStdString(file), true))
        << where;
    // The deeper plates' cutter is held by a 6 mm collet: ticked as the
    // lead's user ticked it.
    if (plate.height > 10.0) {
        ASSERT_TRUE(roadsteps::holdShank(design.page, 6.0)) << where;
    }
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();

    // The plate's corner and top where the programs are written.
    const std::vector<glm::vec3> part = auditroad::modelTriangles(*design.scene);
    ASSERT_FALSE(part.empty());
    glm::vec3 low(1e9f), high(-1e9f);
    for (const glm::vec3& p : part) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The roughing's cutter, which its hole contour cuts with.
    double roughing = 0.0;
    std::vector<Point> cuts;
    for (Paths* operation : auditroad::operations()) {
        if (operation->getType() == PathType::Pocket3D && !operation->getTools().isEmpty())
            roughing = std::max(roughing, operation->getTools().first()->getDiameter());
        if (operation->getPathState() != PathState::Success)
            continue;
        Interaction::getInstance()->SetGcodeStringToPath(operation);
        const std::string program = operation->getGcodeString();
        EXPECT_TRUE(gcode::programCuts(program))
            << where << ": \"" << operation->getPathName().toStdString()
            << "\" is green without a cutting move" << boxTexts();
        const std::vector<Point> ends = feedEnds(program);
        cuts.insert(cuts.end(), ends.begin(), ends.end());
    }
    const std::vector<Point> named = namedUncut(script.boxes);
    for (const holeplate::Hole& hole : plate.holes) {
        const double x = low.x + hole.x, y = low.y + hole.y;
        bool cut = false;
        for (const Point& p : cuts)
            cut = cut || (std::hypot(p.x - x, p.y - y) < 0.5 * hole.diameter && p.z < high.z - 1.0);
        bool said = false;
        for (const Point& p : named)
            said = said || std::hypot(p.x - x, p.y - y) < 0.05;
        EXPECT_TRUE(cut || said) << where << ": the through hole of " << hole.diameter << " mm at ("
                                 << x << ", " << y << ") is neither cut nor named" << boxTexts();
        // No wider than the cutter: no room to move in, so it is named.
        if (hole.diameter <= roughing + 0.01) {
            EXPECT_TRUE(said) << where << ": the through hole of " << hole.diameter << " mm at ("
                              << x << ", " << y << ") is not named for the " << roughing
                              << " mm cutter" << boxTexts();
        }
    }
    // Every place named is one of the plate's holes.
    for (const Point& p : named) {
        bool hole = false;
        for (const holeplate::Hole& h : plate.holes)
            hole = hole || std::hypot(p.x - low.x - h.x, p.y - low.y - h.y) < 0.05;
        EXPECT_TRUE(hole) << where << ": (" << p.x << ", " << p.y << ") named, no hole there";
    }
}

INSTANTIATE_TEST_SUITE_P(Plates, NoCutNoSuccess,
                         // CI takes a shallow plate and a deep one; scripts/audit the
                         // others.
                         ::testing::ValuesIn(audit::runCases<std::uint32_t>({1, 2}, {3, 4, 5, 6})));

} // namespace
