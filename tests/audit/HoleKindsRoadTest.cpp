// The hole kinds and the V-bit by hand in the program's window, from a
// fresh data folder with the shipped defaults, on parts like a new user's:
// a DXF plate (R5 corners, six 5 mm and two 8 mm holes, a slot, a 40 x 20
// R3 rounded rectangle) and an SVG of the letters "BW" as paths, each
// written here. A drawn circle picked in the view is threaded only when the
// thread fits it; the drilled, chamfered and carved programs keep the audit's
// rules, and the V-bit's cone stays inside the letters.

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/DrawnShape.h"
#include "tests/audit/FlatTipFamily.h"
#include "tests/audit/MillRoom.h"
#include "tests/audit/OperationRoad.h"

#include "geometry/MathConstants.h"
#include "model/Tool.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "widgets/UnitDoubleSpinBox.h"

#include "tests/support/ProgramNumberText.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using audit::Ring;
using audit::signedEdgeDistance;
using auditroad::audited;

Ring roundedRectangle(double x, double y, double w, double h, double r)
{
    const double cx[4] = {x + w - r, x + w - r, x + r, x + r};
    const double cy[4] = {y + r, y + h - r, y + h - r, y + r};
    Ring ring;
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s <= 8; ++s) {
            const double a = (-90.0 + 90.0 * k + 90.0 * s / 8.0) * Math::kPi / 180.0;
            ring.emplace_back(cx[k] + r * std::cos(a), cy[k] + r * std::sin(a));
        }
    return ring;
}

Ring circle(double cx, double cy, double d)
{
    Ring ring;
    for (int k = 0; k < 72; ++k) {
        const double a = 2.0 * Math::kPi * k / 72;
        ring.emplace_back(cx + 0.5 * d * std::cos(a), cy + 0.5 * d * std::sin(a));
    }
    return ring;
}

// The plate, 90 x 60 with R5 corners, every outline a closed polyline.
std::vector<Ring> plateRings()
{
    std::vector<Ring> rings{roundedRectangle(0, 0, 90, 60, 5)};
    for (double x : {15.0, 30.0, 45.0})
        for (double y : {15.0, 45.0})
            rings.push_back(circle(x, y, 5.0));
    rings.push_back(circle(70, 12, 8.0));
    rings.push_back(circle(70, 48, 8.0));
    rings.push_back(roundedRectangle(60, 27, 20, 6, 3)); // the slot
    rings.push_back(roundedRectangle(10, 22, 40, 20, 3));
    return rings;
}

QString writeDxf(const QString& path, const std::vector<Ring>& rings)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\n"
                      "ENTITIES\n";
    for (const Ring& ring : rings) {
        text += "0\nLWPOLYLINE\n8\n0\n90\n" + QByteArray::number(static_cast<int>(ring.size())) +
                "\n70\n1\n";
        for (const glm::dvec2& p : ring)
            text += "10\n" + QByteArray::number(p.x, 'f', 4) + "\n20\n" +
                    QByteArray::number(p.y, 'f', 4) + "\n";
    }
    text += "0\nENDSEC\n0\nEOF\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A round hole written as a drawing program writes it: a closed
// LWPOLYLINE of `vertices` points whose bulges (the tangent of a quarter
// of each arc's angle) make the arcs between them.
struct BulgedHole
{
    double x, y, d;
    int vertices;
    double startDegrees;
};

QString writeBulgedDxf(const QString& path, const std::vector<BulgedHole>& holes)
{
    QByteArray text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n0\nSECTION\n2\n"
                      "ENTITIES\n";
    for (const BulgedHole& h : holes) {
        text += "0\nLWPOLYLINE\n8\n0\n90\n" + QByteArray::number(h.vertices) + "\n70\n1\n";
        const double bulge = std::tan(2.0 * Math::kPi / h.vertices / 4.0);
        for (int k = 0; k < h.vertices; ++k) {
            const double a = (h.startDegrees + 360.0 * k / h.vertices) * Math::kPi / 180.0;
            text += "10\n" + QByteArray::number(h.x + 0.5 * h.d * std::cos(a), 'f', 6) + "\n20\n" +
                    QByteArray::number(h.y + 0.5 * h.d * std::sin(a), 'f', 6) + "\n42\n" +
                    QByteArray::number(bulge, 'f', 9) + "\n";
        }
    }
    text += "0\nENDSEC\n0\nEOF\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

// A flange of the seed: a 70 mm disc with thirteen holes of four sizes
// round it, the smallest narrower than the shipped 3.175 drill, one of
// the drill's own size, each hole written with 2 to 5 bulged vertices
// from its own start angle.
std::vector<BulgedHole> seededFlange(std::uint32_t seed, double& small, double& large)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> narrow(1.2, 3.0), wide(3.6, 9.0), angle(0.0, 360.0);
    std::uniform_int_distribution<int> vertices(2, 5);
    const double sizes[4] = {narrow(random), 3.175, wide(random), wide(random)};
    small = sizes[0];
    large = std::max({sizes[2], sizes[3]});
    std::vector<BulgedHole> holes{{35.0, 35.0, 70.0, 4, 0.0}};
    for (int i = 0; i < 13; ++i) {
        const double a = 2.0 * Math::kPi * i / 13;
        holes.push_back({35.0 + 25.0 * std::cos(a), 35.0 + 25.0 * std::sin(a), sizes[i % 4],
                         vertices(random), angle(random)});
    }
    return holes;
}

// A bold B (its outer ring and two counters) and a W, in SVG's y-down
// millimetres.
QString writeLettersSvg(const QString& path)
{
    const QByteArray text =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90mm\" height=\"60mm\" "
        "viewBox=\"0 0 90 60\">\n"
        "<path d=\"M5 5 H33 V47 H5 Z M9 9 V24 H29 V9 Z M9 28 V43 H29 V28 Z\" "
        "fill-rule=\"evenodd\"/>\n"
        "<path d=\"M40 5 H46 L50 32 L55 12 H61 L66 32 L70 5 H76 L69 47 H63 L58 27 L53 47 "
        "H47 Z\"/>\n"
        "</svg>\n";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

class HoleKindsRoad : public auditroad::OperationRoad
{
protected:
    // A new custom three-axis project with the drawing added through the
    // left menu; its programs are audited against the project's shipped
    // stock, not their header's.
    testing::AssertionResult startWithDrawing(const QString& file)
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        askShippedStock(QStringLiteral("Custom 3-Axis Machining"));
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        script.answerFile({file});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        return testwait::pumpUntil("the drawing in the scene", [&] { return !outlines().empty(); });
    }

    // The stock the road set, in the programs' frame.
    audit::StockRecord known() const { return audit::knownStock(askedStock); }

    // The program audited against the stock the road set; the header's
    // STOCK a finding of its own (s).
    audit::AuditReport auditKnown(const audit::ProgramRecord& record,
                                  const audit::AuditLimits& limits = {}) const
    {
        return audit::auditAgainst(record, known(), nullptr, limits);
    }

    std::vector<Mesh*> outlines() const
    {
        std::vector<Mesh*> found;
        Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
        if (!system)
            return found;
        for (const Graphics* layer : system->getGraphics())
            for (const std::string& id : layer->getMeshesUuidList())
                if (Mesh* root = design.scene->getMeshById(id))
                    root->traverse([&](Mesh* node) {
                        if (node->kind == MeshType::Vector2D && node->geometry)
                            found.push_back(node);
                    });
        return found;
    }

    // The outline whose box is nearest `w` x `h` (within 0.2: a bulged
    // outline's box is a little short of its circle), of those the one
    // nearest the drawing's lower left. Nearest, since a seed may draw two
    // sizes within 0.2 of each other (Ø3.00 beside the drill's Ø3.175).
    Mesh* outlineSized(double w, double h) const
    {
        Mesh* best = nullptr;
        double off = 0.2, low = std::numeric_limits<double>::infinity();
        for (Mesh* m : outlines()) {
            const glm::AABB b = m->getWorldBounds();
            const glm::vec3 size = b.max - b.min;
            const double o = std::max(std::abs(size.x - w), std::abs(size.y - h));
            if (o > off + 0.01)
                continue;
            if (o < off - 0.01 || b.min.x + b.min.y < low) {
                off = std::min(off, o);
                low = b.min.x + b.min.y;
                best = m;
            }
        }
        return best;
    }

    // The outline's lowest vertex in the world, a point on its line.
    static glm::vec3 lowestPoint(const Mesh& outline)
    {
        glm::vec3 low(0.0f, std::numeric_limits<float>::infinity(), 0.0f);
        for (const glm::vec3& v : outline.geometry->position.data) {
            const glm::vec3 p(outline.worldMatrix * glm::vec4(v, 1.0f));
            if (p.y < low.y)
                low = p;
        }
        return low;
    }

    // A click on the outline's lowest point, until it alone is selected.
    testing::AssertionResult pick(Mesh* outline)
    {
        if (!outline)
            return testing::AssertionFailure() << "no such outline";
        if (!byhand::clickView(*design.view, lowestPoint(*outline)))
            return testing::AssertionFailure() << "the outline cannot be clicked";
        Scene& scene = *design.scene;
        return testwait::pumpUntil("the outline picked", [&] {
            return scene.selectedMeshes == std::vector<Mesh*>{outline};
        });
    }

    // The plate drawn, its hole of diameter `d` picked and a 2D thread
    // opened on it.
    testing::AssertionResult threadOnPlateHole(double d, BasePathWgt*& panel, Paths*& thread)
    {
        if (auto started = startWithDrawing(writeDxf(files.filePath("plate.dxf"), plateRings()));
            !started)
            return started;
        if (auto picked = pick(outlineSized(d, d)); !picked)
            return picked;
        return openOperation(QStringLiteral("2D Thread"), panel, thread);
    }

    // The outlines in the frame the programs are written in.
    std::vector<Ring> workRings(const std::vector<Mesh*>& meshes) const
    {
        glm::mat4 toFrame(1.0f);
        if (AxisNodeMesh* frame =
                design.scene->getCoordinateById(design.scene->currentCoordinateId))
            toFrame = glm::inverse(frame->worldMatrix);
        std::vector<Ring> rings;
        for (Mesh* m : meshes) {
            Ring ring;
            for (const glm::vec3& v : m->geometry->position.data) {
                const glm::vec4 p = toFrame * m->worldMatrix * glm::vec4(v, 1.0f);
                ring.emplace_back(p.x, p.y);
            }
            rings.push_back(ring);
        }
        return rings;
    }

    // The box centre of the outline in the work frame: where a drill goes
    // and a thread's helix turns.
    glm::dvec2 boxCentre(Mesh* outline) const
    {
        glm::dvec2 low(std::numeric_limits<double>::infinity());
        glm::dvec2 high = -low;
        const std::vector<Ring> rings = workRings({outline});
        for (const glm::dvec2& p : rings.front()) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        return 0.5 * (low + high);
    }

    // The shipped V-bit on the outline picked in the view: Calculate, the
    // program exported as `name` and audited.
    testing::AssertionResult carve(Mesh* outline, const std::string& name,
                                   audit::ProgramRecord& record, audit::AuditReport& report,
                                   Paths** made = nullptr)
    {
        if (auto picked = pick(outline); !picked)
            return picked;
        BasePathWgt* panel = nullptr;
        Paths* carving = nullptr;
        if (auto opened = openOperation(QStringLiteral("VToolPath"), panel, carving); !opened)
            return opened;
        if (auto computed = calculate(*panel, *carving); !computed)
            return computed;
        if (carving->getPathState() != PathState::Success)
            return testing::AssertionFailure() << "the carving failed" << boxTexts();
        record = audit::readProgram(exported(*carving, name));
        report = auditKnown(record);
        if (made)
            *made = carving;
        return testing::AssertionSuccess();
    }

    QTemporaryDir files;
};

// How far the V-bit's cone, at each cutting move's end, reaches past the
// shape's edge: its rim lies depth x tan(half angle) from its axis.
double coneExcursion(const audit::ProgramRecord& record, const std::vector<Ring>& shape, double top)
{
    double t = std::tan(30.0 * Math::kPi / 180.0);
    for (const auto& [number, cutter] : record.cutters)
        if (cutter.angle > 0.0)
            t = std::tan(cutter.angle * Math::kPi / 360.0);
    double excursion = -1.0;
    // The signed distance to the edge changes no faster than the point
    // moves, so from the last point measured it bounds the next: a move
    // that cannot come within rounding of the largest excursion yet is
    // not measured (carvings of millions of moves mostly lie well inside).
    bool measured = false;
    glm::dvec2 last(0.0);
    double lastDistance = 0.0;
    for (const audit::Move& m : record.moves) {
        if (m.code == 0 || !(m.to[2] < top - 1e-3))
            continue;
        const glm::dvec2 p(m.to[0], m.to[1]);
        const double rim = (top - m.to[2]) * t;
        if (measured && rim - lastDistance + glm::length(p - last) < excursion - 1e-9)
            continue;
        lastDistance = signedEdgeDistance(shape, p);
        last = p;
        measured = true;
        excursion = std::max(excursion, rim - lastDistance);
    }
    return excursion;
}

// How far a chamfer's cone, at each cutting move's end, reaches across the
// shape's edge beyond the chamfer's own width (`width`): its rim lies its
// tip radius plus depth x tan(half angle) from its axis.
double chamferExcursion(const audit::ProgramRecord& record, const std::vector<Ring>& shape,
                        double width, double top)
{
    double t = std::tan(30.0 * Math::kPi / 180.0);
    double tipRadius = 0.0;
    for (const auto& [number, cutter] : record.cutters)
        if (cutter.angle > 0.0) {
            t = std::tan(cutter.angle * Math::kPi / 360.0);
            tipRadius = 0.5 * cutter.tipDiameter;
        }
    double excursion = -width;
    for (const audit::Move& m : record.moves)
        if (m.code != 0 && m.to[2] < top - 1e-3)
            excursion = std::max(
                excursion, tipRadius + (top - m.to[2]) * t -
                               std::abs(signedEdgeDistance(shape, {m.to[0], m.to[1]})) - width);
    return excursion;
}

TEST_F(HoleKindsRoad, ThreadFitsHoleADrawnHoleRefusesTheShippedM4)
{
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(threadOnPlateHole(8, panel, thread));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *thread));
    EXPECT_EQ(thread->getPathState(), PathState::Failed);
    EXPECT_TRUE(thread->getMapGcodeMeshesUuid().empty());
    ASSERT_GT(script.boxes.size(), boxes);
    const QString said = script.boxes.back().text;
    // No coarse thread is cut in a drawn 8 mm hole: it is as wide as M8's
    // major diameter and narrower than M10's tap drill hole.
    EXPECT_TRUE(said.contains(QLatin1String("does not fit the hole of diameter 8.00 at (")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("wider than the thread's major diameter 4.00")))
        << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1String("fits a thread"))) << said.toStdString();
    byhand::saveGrab(window, QStringLiteral("thread-refused"));
}

// The thread panel opened on a 5 mm hole, then the 8 mm hole picked in the
// view: the panel says and Calculate takes the pick, not what it opened with
// (the shipped M4 is then refused for the 8 mm hole).
TEST_F(HoleKindsRoad, ThreadPanelSelectionAPickWithThePanelOpenIsWhatItThreads)
{
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(threadOnPlateHole(5, panel, thread));
    auto* line = qobject_cast<QLabel*>(
        roadsteps::shownNamed(design.page, QStringLiteral("lblOperationObjects")));
    ASSERT_NE(line, nullptr) << "the panel does not say what it works on";
    EXPECT_EQ(line->text(), "Works on its 1 chosen object.");

    Mesh* wide = outlineSized(8, 8);
    ASSERT_TRUE(pick(wide));
    EXPECT_TRUE(testwait::pumpUntil("the panel following the pick", [&] {
        return line->text() == "Works on the selected object.";
    })) << line->text().toStdString();
    byhand::saveGrab(window, QStringLiteral("thread-panel-selection"));

    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *thread));
    EXPECT_EQ(thread->getSelectedMeshesUuid(), std::vector<std::string>{wide->uuid});
    ASSERT_GT(script.boxes.size(), boxes);
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLatin1String("does not fit the hole of diameter 8.00")))
        << said.toStdString();
    EXPECT_EQ(line->text(), "Works on its 1 chosen object.");
}

// The 2D thread refused for a hole, its fitting thread taken from the
// refusal by a click on its button: the operation is computed with it at
// once, the panel shows it, and Calculate again keeps it. A thread deeper
// than the hole a 2D drill makes on the same circle is refused with both
// depths.
class ThreadProposalTaken : public HoleKindsRoad
{
protected:
    // The next box's button of that text, clicked on the shown box.
    void clickInNextBox(const QString& button)
    {
        script.act([button](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.show();
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text() == button) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
            return dialog.result();
        });
    }

    QString field(BasePathWgt& panel, const char* name) const
    {
        auto* edit = panel.findChild<UnitDoubleSpinBox*>(QLatin1String(name));
        return edit ? edit->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    }
};

TEST_F(ThreadProposalTaken, TheFittingThreadIsTakenInOneClickAndKept)
{
    // The 5 mm hole is M6's tap drill hole: M6 is offered with it as the
    // pilot hole.
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(threadOnPlateHole(5, panel, thread));
    clickInNextBox(QStringLiteral("Use M6 x 1"));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *thread));
    ASSERT_GT(script.boxes.size(), boxes);
    const ModalSeam::BoxRecord& asked = script.boxes[boxes];
    EXPECT_TRUE(
        asked.text.contains(QLatin1String("M4 x 0.7 does not fit the hole of diameter 5.00 at (")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.buttons.contains(QStringLiteral("Use M6 x 1")))
        << asked.buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(thread->getPathState(), PathState::Success) << boxTexts();
    ASSERT_FALSE(thread->getTools().isEmpty());
    EXPECT_DOUBLE_EQ(thread->getTools().first()->getThreadSpecification(), 6.0);
    EXPECT_DOUBLE_EQ(thread->getTools().first()->getPitch(), 1.0);
    EXPECT_NEAR(thread->getTools().first()->getDrillDiameter(), 5.0, 1e-3);
    EXPECT_EQ(field(*panel, "wgtThreadSize"), "6.00");
    EXPECT_EQ(field(*panel, "wgtThreadPitch"), "1.00");
    EXPECT_EQ(field(*panel, "wgtDrillDiameter"), "5.000");
    byhand::saveGrab(window, QStringLiteral("thread-proposal-taken"));

    // Calculate again: the panel holds the taken thread, nothing is asked.
    const std::size_t before = script.boxes.size();
    thread->setPathState(PathState::None);
    ASSERT_TRUE(calculate(*panel, *thread));
    EXPECT_EQ(thread->getPathState(), PathState::Success) << boxTexts();
    EXPECT_EQ(script.boxes.size(), before) << boxTexts();
    EXPECT_DOUBLE_EQ(thread->getTools().first()->getThreadSpecification(), 6.0);
    const audit::ProgramRecord record = audit::readProgram(exported(*thread, "thread-taken"));
    EXPECT_EQ(audited(auditKnown(record), "thread M6 taken"), "");

    // Keep: nothing changes and the refusal stands.
    ASSERT_TRUE(closePanel(*panel));
}

TEST_F(ThreadProposalTaken, AThreadDeeperThanItsDrilledHoleIsRefusedWithBothDepths)
{
    ASSERT_TRUE(startWithDrawing(writeDxf(files.filePath("plate.dxf"), plateRings())));
    Mesh* hole = outlineSized(8, 8);
    ASSERT_TRUE(pick(hole));
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("2D Drilling"), panel, drill));
    ASSERT_TRUE(calculate(*panel, *drill));
    ASSERT_EQ(drill->getPathState(), PathState::Success) << boxTexts();
    ASSERT_TRUE(closePanel(*panel));

    ASSERT_TRUE(pick(hole));
    Paths* thread = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("2D Thread"), panel, thread));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *thread));
    EXPECT_EQ(thread->getPathState(), PathState::Failed);
    EXPECT_TRUE(thread->getMapGcodeMeshesUuid().empty());
    ASSERT_GT(script.boxes.size(), boxes);
    const QString said = script.boxes.back().text;
    // The shipped 3.175 drill 3 deep: its 118 degree point leaves the full
    // diameter 2.05 deep, the shipped thread goes to 5.
    const QString expected =
        QStringLiteral("The thread reaches 5.00 mm deep, deeper than the hole drilled for it: "
                       "\"%1\" drills it 3.00 mm deep, its full diameter 2.05 mm deep.")
            .arg(drill->getPathName());
    EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
    byhand::saveGrab(window, QStringLiteral("thread-deeper-than-hole"));
}

TEST_F(HoleKindsRoad, DrillAndChamferOnThePlateKeepTheRules)
{
    ASSERT_TRUE(startWithDrawing(writeDxf(files.filePath("plate.dxf"), plateRings())));
    struct Kind
    {
        const char* name;
        double w, h;
    };
    for (const Kind& kind : {Kind{"2D Drilling", 5, 5}, Kind{"2D Chamfer", 40, 20}}) {
        ASSERT_TRUE(pick(outlineSized(kind.w, kind.h))) << kind.name;
        BasePathWgt* panel = nullptr;
        Paths* operation = nullptr;
        ASSERT_TRUE(openOperation(QString::fromLatin1(kind.name), panel, operation)) << kind.name;
        ASSERT_TRUE(calculate(*panel, *operation)) << kind.name;
        ASSERT_EQ(operation->getPathState(), PathState::Success) << kind.name << boxTexts();
        const std::string program = exported(*operation, kind.name);
        ASSERT_FALSE(program.empty()) << kind.name;
        const audit::ProgramRecord record = audit::readProgram(program);
        const audit::AuditReport report = auditKnown(record);
        EXPECT_EQ(audited(report, kind.name), "") << kind.name;
        EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3) << kind.name;
        if (std::string(kind.name) == "2D Chamfer") {
            // The chamfer's width on the top face is its depth across the
            // cone; the cone reaches no farther across the edge.
            double t = 0.0;
            for (const auto& [number, cutter] : record.cutters)
                t = std::tan(cutter.angle * Math::kPi / 360.0);
            const double width = operation->getDepth()->getEndDepth() * t;
            const double excursion = chamferExcursion(
                record, workRings({outlineSized(kind.w, kind.h)}), width, known().top());
            std::printf("[ audit ] 2D chamfer 40 x 20 | width %.3f, largest excursion beyond it "
                        "%.3f\n",
                        width, excursion);
            EXPECT_LE(excursion, 0.05);
        }
        ASSERT_TRUE(closePanel(*panel)) << kind.name;
    }
}

TEST_F(HoleKindsRoad, VBitWithinStockTheLettersKeepTheirCounters)
{
    ASSERT_TRUE(startWithDrawing(writeLettersSvg(files.filePath("bw.svg"))));
    const std::vector<Mesh*> rings = outlines();
    ASSERT_GE(rings.size(), 4u) << "the letters' rings are not objects of their own";
    // The B's outer ring, picked by its lower edge as a user clicks it.
    audit::ProgramRecord record;
    audit::AuditReport report;
    ASSERT_TRUE(carve(outlineSized(28, 42), "vbit-B", record, report));
    EXPECT_EQ(audited(report, "V-bit B"), "");
    EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);

    // The cone's rim at each cut's depth against the letter's edge.
    std::vector<Mesh*> letterB;
    const glm::AABB outerB = outlineSized(28, 42)->getWorldBounds();
    for (Mesh* m : rings) {
        const glm::AABB b = m->getWorldBounds();
        if (b.min.x >= outerB.min.x - 0.01f && b.max.x <= outerB.max.x + 0.01f)
            letterB.push_back(m);
    }
    // Its outer ring and its two counters.
    ASSERT_EQ(letterB.size(), 3u);
    const double excursion = coneExcursion(record, workRings(letterB), known().top());
    std::printf("[ audit ] V-bit B | largest excursion outside the letter %.3f\n", excursion);
    EXPECT_LE(excursion, 0.05);
    byhand::saveGrab(window, QStringLiteral("vbit-letters"));
}

// The shipped V-bit on the plate's 40 x 20 rectangle: its clearing rings
// step by its step-over of its diameter (they stood 0.01 mm apart, an
// 8 hour job), the program keeps the rules, the cone stays inside and the
// header tells the moves' time.
TEST_F(HoleKindsRoad, VBitRingSpacingTheShippedBitClearsTheRectangleInRingsItsConeCuts)
{
    ASSERT_TRUE(startWithDrawing(writeDxf(files.filePath("plate.dxf"), plateRings())));
    Mesh* rectangle = outlineSized(40, 20);
    audit::ProgramRecord record;
    audit::AuditReport report;
    Paths* carving = nullptr;
    ASSERT_TRUE(carve(rectangle, "vbit-rectangle", record, report, &carving));
    EXPECT_EQ(audited(report, "V-bit 40 x 20"), "");
    EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);
    const double excursion = coneExcursion(record, workRings({rectangle}), known().top());
    std::printf("[ audit ] V-bit 40 x 20 | largest excursion outside the shape %.3f\n", excursion);
    EXPECT_LE(excursion, 0.05);
    EXPECT_NEAR(report.figures.headerSeconds, report.figures.movesSeconds,
                0.01 * report.figures.movesSeconds);
    // The rings' left sides: straight cuts along Y left of the middle, by
    // depth. They step by the bit's step-over of its diameter, never wider
    // than half its tip and cone one layer step deep, on the planner's grid.
    ASSERT_FALSE(carving->getTools().isEmpty());
    const Tool& bit = *carving->getTools().first();
    const double layerCone = 2.0 * bit.getStepDown() * std::tan(bit.getAngle() * Math::kPi / 360.0);
    const double wanted = std::min(bit.getDiameter() * bit.getStepOver() / 100.0,
                                   0.5 * (bit.getTipDiameter() + layerCone));
    const Ring work = workRings({rectangle}).front();
    double middle = 0.0;
    for (const glm::dvec2& p : work)
        middle += p.x / work.size();
    std::map<long, std::vector<double>> sidesByDepth;
    for (const audit::Move& m : record.moves)
        if (m.code == 1 && std::abs(m.to[0] - m.from[0]) < 1e-3 &&
            std::abs(m.to[1] - m.from[1]) > 1.0 && m.to[0] < middle)
            sidesByDepth[std::lround(m.to[2] * 1000.0)].push_back(m.to[0]);
    std::vector<double> spacings;
    for (auto& [depth, sides] : sidesByDepth) {
        std::sort(sides.begin(), sides.end());
        sides.erase(std::unique(sides.begin(), sides.end(),
                                [](double a, double b) { return b - a < 1e-3; }),
                    sides.end());
        for (size_t k = 1; k < sides.size(); ++k)
            spacings.push_back(sides[k] - sides[k - 1]);
    }
    ASSERT_GT(spacings.size(), 10u) << "no clearing rings";
    std::nth_element(spacings.begin(), spacings.begin() + spacings.size() / 2, spacings.end());
    const double median = spacings[spacings.size() / 2];
    std::printf("[ audit ] V-bit 40 x 20 | ring spacing %.3f (wanted %.3f) | time %.0f s\n", median,
                wanted, report.figures.headerSeconds);
    EXPECT_NEAR(median, wanted, 0.011);
}

// The shipped 3.175 drill on a seeded flange of bulged holes picked in the
// view: in a hole narrower than itself it is refused, the hole named where
// the work frame has it; in the widest hole it plunges at the hole's centre
// and its program keeps the rules.
class DrillNotLargerThanHole : public HoleKindsRoad,
                               public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(DrillNotLargerThanHole, TheNarrowHoleIsRefusedByNameTheWideOneDrilledAtItsCentre)
{
    const std::uint32_t seed = GetParam();
    double small = 0.0, large = 0.0;
    const std::vector<BulgedHole> flange = seededFlange(seed, small, large);
    const std::string where = "seed " + std::to_string(seed) + " (holes " + std::to_string(small) +
                              " to " + std::to_string(large) + ")";
    ASSERT_TRUE(startWithDrawing(writeBulgedDxf(files.filePath("flange.dxf"), flange))) << where;

    Mesh* narrow = outlineSized(small, small);
    ASSERT_TRUE(pick(narrow)) << where;
    const glm::dvec2 at = boxCentre(narrow);
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("2D Drilling"), panel, drill)) << where;
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *drill)) << where;
    EXPECT_EQ(drill->getPathState(), PathState::Failed) << where;
    EXPECT_TRUE(drill->getMapGcodeMeshesUuid().empty()) << where;
    ASSERT_GT(script.boxes.size(), boxes) << where << ": refused without a word";
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(
        said.contains(QLatin1String("The drill of diameter 3.175 is larger than this hole")))
        << where << ": " << said.toStdString();
    EXPECT_TRUE(said.contains(QString::asprintf("at (%.2f, %.2f)", at.x, at.y)))
        << where << ": " << said.toStdString();
    byhand::saveGrab(window, QStringLiteral("drill-refused-%1").arg(seed));
    ASSERT_TRUE(closePanel(*panel)) << where;

    // The card offers every drill of the library that the 3.175 collet
    // holds, the small ones for the narrow holes among them.
    auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
    ASSERT_NE(list, nullptr) << where;
    KnifePathDragWdg* card = list->cardOf(drill->getId());
    ASSERT_NE(card, nullptr) << where;
    auto* cutters = card->findChild<CutterCmbWgt*>();
    ASSERT_NE(cutters, nullptr) << where;
    QStringList offered;
    for (int i = 0; i < cutters->count(); ++i)
        offered << cutters->itemText(i);
    for (const char* name : {"Drill 0.8 mm", "Drill 1 mm", "Drill 2 mm", "Drill 3.175 mm"})
        EXPECT_TRUE(offered.contains(QLatin1String(name)))
            << where << ": " << name << " not among " << offered.join(", ").toStdString();

    // The hole of the drill's own size is drilled too, without a word.
    ASSERT_TRUE(pick(outlineSized(3.175, 3.175))) << where;
    ASSERT_TRUE(openOperation(QStringLiteral("2D Drilling"), panel, drill)) << where;
    const std::size_t before = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *drill)) << where;
    EXPECT_EQ(drill->getPathState(), PathState::Success) << where << boxTexts();
    EXPECT_EQ(script.boxes.size(), before) << where << boxTexts();
    ASSERT_TRUE(closePanel(*panel)) << where;

    // The widest hole is drilled, and the box says it comes out the
    // drill's size, naming it.
    Mesh* wide = outlineSized(large, large);
    ASSERT_TRUE(pick(wide)) << where;
    const glm::dvec2 centre = boxCentre(wide);
    ASSERT_TRUE(openOperation(QStringLiteral("2D Drilling"), panel, drill)) << where;
    const std::size_t drilled = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *drill)) << where;
    ASSERT_EQ(drill->getPathState(), PathState::Success) << where << boxTexts();
    ASSERT_GT(script.boxes.size(), drilled) << where << ": the smaller drill said nothing";
    const QString note = script.boxes.back().text;
    EXPECT_TRUE(note.contains(QLatin1String("The drill of diameter 3.175 is smaller than this "
                                            "hole: a drill cannot make a larger hole, so it "
                                            "comes out the drill's size")))
        << where << ": " << note.toStdString();
    EXPECT_TRUE(note.contains(QString::asprintf("at (%.2f, %.2f)", centre.x, centre.y)))
        << where << ": " << note.toStdString();
    const audit::ProgramRecord record =
        audit::readProgram(exported(*drill, "drill-" + std::to_string(seed)));
    const audit::AuditReport report = auditKnown(record);
    EXPECT_EQ(audited(report, where), "") << where;
    bool plunged = false;
    for (const audit::Move& m : record.moves)
        if (m.code == 1 && m.to[2] < known().top() - 1e-3) {
            plunged = true;
            EXPECT_NEAR(m.to[0], centre.x, 0.01) << where;
            EXPECT_NEAR(m.to[1], centre.y, 0.01) << where;
        }
    EXPECT_TRUE(plunged) << where << ": no plunge into the hole";
    ASSERT_TRUE(closePanel(*panel)) << where;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrillNotLargerThanHole,
                         ::testing::ValuesIn(audit::auditSeeds(202)));

// The 2D thread over seeded flanges, drawn with bulged polylines (as a
// drawing program writes them) or as our own polylines of 72 vertices: on
// each hole size the thread the refusal proposes taken by its button, and a
// size and pitch typed in the panel (the ISO coarse thread the hole is
// drilled for, else the shipped M4 is kept). A program keeps the audit's rules and its own: the
// helix runs about the hole's centre, the mill's edge never past the
// thread's major diameter and reaching it, no deeper than the End Depth;
// the mill goes down only inside the hole's air. A refusal names the hole's
// size and place, and comes only where the family expects one: a mill not
// narrower than the hole, a hole that nearly reaches or passes the
// thread's major diameter (its wall uncut), or one far under its minor.
enum class FlangeWriter { Bulged, Polylines };

struct FlangeCase
{
    std::uint32_t seed;
    FlangeWriter writer;
};

class Thread2DOnDrawings : public ThreadProposalTaken,
                           public ::testing::WithParamInterface<FlangeCase>
{
protected:
    struct Iso
    {
        double nominal, pitch;
    };

    // The coarse thread drilled to `d`: d from its minor diameter up to a
    // quarter pitch under its major (a wider hole leaves too little wall
    // for a thread, refusalReason below); {0, 0} for none.
    static Iso drilledFor(double d)
    {
        for (const Iso& t : {Iso{2, 0.4}, Iso{2.5, 0.45}, Iso{3, 0.5}, Iso{4, 0.7}, Iso{5, 0.8},
                             Iso{6, 1.0}, Iso{8, 1.25}, Iso{10, 1.5}, Iso{12, 1.75}})
            if (d >= t.nominal - 1.0825 * t.pitch && d < t.nominal - 0.25 * t.pitch)
                return t;
        return {0.0, 0.0};
    }

    // The thread program's own rules, one sentence per breach.
    std::vector<std::string> helixBreaches(const audit::ProgramRecord& record, glm::dvec2 centre,
                                           double hole, const Tool& mill, double endDepth) const
    {
        const double r = 0.5 * mill.getDiameter();
        const double major = 0.5 * mill.getThreadSpecification();
        const double top = known().top();
        std::vector<std::string> found;
        double reach = 0.0;
        for (const audit::Move& m : record.moves) {
            if (m.to[2] >= top - 1e-3)
                continue;
            const double at = std::hypot(m.to[0] - centre.x, m.to[1] - centre.y);
            reach = std::max(reach, at + r);
            const std::string where =
                numberText(m.to[0]) + ", " + numberText(m.to[1]) + ", " + numberText(m.to[2]);
            if (at + r > major + 0.02)
                found.push_back("(w) the mill's edge " + numberText(at + r) +
                                " from the centre, past the thread's " + numberText(major) +
                                " at " + where);
            if (m.to[2] < -endDepth - 0.01)
                found.push_back("(d) below the End Depth " + numberText(endDepth) + " at " + where);
            if ((m.code == 2 || m.code == 3) &&
                std::hypot(m.centre[0] - centre.x, m.centre[1] - centre.y) > 0.02)
                found.push_back("(c) an arc about " + numberText(m.centre[0]) + ", " +
                                numberText(m.centre[1]) + ", off the hole's centre");
            // A plunge (straight down; the helix may be written as short
            // lines) only where the mill fits the hole.
            const bool plunge = (m.code == 0 || m.code == 1) && m.to[2] < m.from[2] - 1e-6 &&
                                std::hypot(m.to[0] - m.from[0], m.to[1] - m.from[1]) < 1e-3;
            if (plunge && at + r > 0.5 * hole + 0.01)
                found.push_back("(a) the mill goes down outside the hole's air, its edge " +
                                numberText(at + r) + " from the centre at " + where);
        }
        if (reach < major - 0.02 || reach < 0.5 * hole - 0.01)
            found.push_back("(w) the mill's edge reaches only " + numberText(reach) +
                            " from the centre: the hole's wall is " + numberText(0.5 * hole) +
                            ", the thread's " + numberText(major));
        return found;
    }

    static std::string numberText(double v)
    {
        return brenwick::test::numberText(std::round(v * 1000.0) / 1000.0);
    }

    // How far the program's measure of a drawn hole (its outline rounded
    // to 0.01) may lie from the one drawn.
    static constexpr double kMeasured = 0.01;

    // Empty when the refusal is the family's own verdict for the hole of
    // `d` and the thread the mill was left with: a mill not narrower than
    // the hole by the program's margin has no room in it (the refusal says
    // so, and only then); a thread whose major diameter the hole nearly
    // reaches leaves its wall uncut, one whose minor diameter is well wider
    // than the hole ploughs its core. Between the clear cases either
    // answer is right.
    static std::string refusalReason(double d, const Tool& mill, const QString& said)
    {
        const double nominal = mill.getThreadSpecification(), pitch = mill.getPitch();
        const bool millNamed = millroom::millRefusal(said);
        const millroom::Verdict room = millroom::verdict(mill.getDiameter(), d, kMeasured);
        if (room == millroom::Verdict::Refused)
            return millNamed ? "" : ", but not for the mill as wide as the hole";
        if (millNamed)
            return room == millroom::Verdict::Either ? ""
                                                     : ", for the mill, though it fits the hole";
        const double minor = nominal - 1.0825 * pitch;
        if (d >= nominal - 0.25 * pitch || d < minor - 0.25 * pitch)
            return "";
        return ", though M" + numberText(nominal) + " x " + numberText(pitch) + " fits the hole";
    }

    // The number after "hole of diameter " in the text, NaN when none.
    static double namedDiameter(const QString& said)
    {
        const QString key = QStringLiteral("hole of diameter ");
        const int at = said.indexOf(key);
        if (at < 0)
            return std::numeric_limits<double>::quiet_NaN();
        int end = at + key.size();
        while (end < said.size() && (said[end].isDigit() || said[end] == QLatin1Char('.')))
            ++end;
        return QLocale::c().toDouble(said.mid(at + key.size(), end - at - key.size()));
    }

    // The numbers of "at (x, y)" in the text, NaN when none.
    static glm::dvec2 namedPlace(const QString& said)
    {
        const int at = said.indexOf(QLatin1String(" at ("));
        const int end = at < 0 ? -1 : said.indexOf(QLatin1Char(')'), at);
        const QStringList xy =
            end < 0 ? QStringList() : said.mid(at + 5, end - at - 5).split(QLatin1String(", "));
        if (xy.size() != 2)
            return glm::dvec2(std::numeric_limits<double>::quiet_NaN());
        return {QLocale::c().toDouble(xy[0]), QLocale::c().toDouble(xy[1])};
    }

    // The next box's button whose text starts so, clicked; the box's own
    // answer where it has none.
    void clickStartingWith(const QString& start)
    {
        script.act([start](QDialog& dialog, const ModalSeam::BoxRecord&) {
            dialog.show();
            for (QPushButton* b : dialog.findChildren<QPushButton*>())
                if (b->text().startsWith(start)) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
            return dialog.result();
        });
    }
};

TEST_P(Thread2DOnDrawings, EveryHoleSizeThreadedOnItsWallOrRefusedNamed)
{
    const FlangeCase c = GetParam();
    const bool bulged = c.writer == FlangeWriter::Bulged;
    const char* family = bulged ? "flange bulged" : "flange polylines";
    double small = 0.0, large = 0.0;
    const std::vector<BulgedHole> flange = seededFlange(c.seed, small, large);
    const std::string where = "seed " + std::to_string(c.seed) + " (" + family + ")";
    QString file = files.filePath(QStringLiteral("flange.dxf"));
    if (bulged) {
        writeBulgedDxf(file, flange);
    } else {
        std::vector<Ring> rings;
        for (const BulgedHole& h : flange)
            rings.push_back(circle(h.x, h.y, h.d));
        writeDxf(file, rings);
    }
    ASSERT_TRUE(startWithDrawing(file)) << where;
    std::vector<double> sizes;
    for (std::size_t k = 1; k < flange.size() && sizes.size() < 4; ++k)
        if (std::none_of(sizes.begin(), sizes.end(),
                         [&](double d) { return std::abs(d - flange[k].d) < 1e-9; }))
            sizes.push_back(flange[k].d);
    int programs = 0;
    for (double d : sizes) {
        Mesh* hole = outlineSized(d, d);
        ASSERT_NE(hole, nullptr) << where << ": no hole of " << d;
        const glm::dvec2 centre = boxCentre(hole);
        for (const bool typed : {false, true}) {
            const std::string operation =
                std::string(typed ? "typed" : "proposal") + " in the hole of " + numberText(d);
            const std::string what = where + ", " + operation;
            ASSERT_TRUE(pick(hole)) << what;
            BasePathWgt* panel = nullptr;
            Paths* thread = nullptr;
            ASSERT_TRUE(openOperation(QStringLiteral("2D Thread"), panel, thread)) << what;
            const Iso iso = drilledFor(d);
            if (typed && iso.nominal > 0.0) {
                for (const auto& [name, value] :
                     {std::pair{"wgtThreadSize", iso.nominal}, {"wgtThreadPitch", iso.pitch}}) {
                    QWidget* input = byhand::findAll(panel, QLatin1String(name)).value(0);
                    ASSERT_TRUE(input && byhand::scrollTo(input) &&
                                byhand::type(input, QString::number(value)))
                        << what << ": " << name;
                }
            }
            if (!typed)
                clickStartingWith(QStringLiteral("Use "));
            const std::size_t boxes = script.boxes.size();
            ASSERT_TRUE(calculate(*panel, *thread)) << what;
            if (thread->getPathState() != PathState::Success) {
                ASSERT_GT(script.boxes.size(), boxes) << what << ": refused without a word";
                QString said = script.boxes.back().text;
                said.replace(QLatin1Char('\n'), QLatin1Char(' '));
                const double named = namedDiameter(said);
                // A size to 0.01; the place to 0.01, always named.
                const glm::dvec2 at = namedPlace(said);
                const bool placed = !std::isnan(at.x) && glm::length(at - centre) <= 0.02;
                ASSERT_FALSE(thread->getTools().isEmpty()) << what;
                const std::string why = refusalReason(d, *thread->getTools().first(), said);
                const bool expected = std::abs(named - d) <= 0.021 && placed && why.empty();
                std::printf("[ %s ] seed %u | %s | thread2d | %s | (r) %s | %s\n",
                            expected ? "said" : "BREACH", c.seed, family, operation.c_str(),
                            expected ? "refused, the hole named" : ("refused" + why).c_str(),
                            said.toStdString().c_str());
                EXPECT_TRUE(expected) << what << ": " << said.toStdString();
                EXPECT_TRUE(thread->getMapGcodeMeshesUuid().empty()) << what;
                ASSERT_TRUE(closePanel(*panel)) << what;
                continue;
            }
            ASSERT_FALSE(thread->getTools().isEmpty()) << what;
            const Tool& mill = *thread->getTools().first();
            if (typed && iso.nominal > 0.0) {
                EXPECT_DOUBLE_EQ(mill.getThreadSpecification(), iso.nominal) << what;
            }
            if (millroom::verdict(mill.getDiameter(), d, kMeasured) == millroom::Verdict::Refused) {
                std::printf("[ BREACH ] seed %u | %s | thread2d | %s | (r) a program, though the "
                            "mill of %s has no room in the hole\n",
                            c.seed, family, operation.c_str(),
                            numberText(mill.getDiameter()).c_str());
                ADD_FAILURE() << what << ": a program, though the mill has no room in the hole";
            }
            const audit::ProgramRecord record = audit::readProgram(
                exported(*thread, "thread2d-" + std::to_string(c.seed) + "-" + operation));
            const std::string label = what + " M" + numberText(mill.getThreadSpecification());
            const audit::AuditReport report = auditKnown(record);
            const audit::AuditFigures& f = report.figures;
            // The families' line: one row a writer and a way of choosing.
            std::printf("[ audit ] thread2d | %s | %u | 2D Thread %s | rapid %.3f | bottom %.3f | "
                        "gouge - leave - | profile - | time %.3f / %.3f\n",
                        family, c.seed, typed ? "typed" : "proposal", f.lowestLateralRapidAboveTop,
                        f.deepestCutAboveBottom, f.headerSeconds, f.movesSeconds);
            for (const audit::Breach& b : report.breaches) {
                if (b.rule == 'e' || audit::pendingFor("holes", family, "2D Thread", b.rule))
                    continue;
                std::printf("[ BREACH ] seed %u | %s | thread2d | %s | (%c) %s | %s\n", c.seed,
                            family, operation.c_str(), b.rule, b.what.c_str(), b.text.c_str());
                ADD_FAILURE() << label << ": (" << b.rule << ") " << b.what << " at line " << b.line
                              << ": " << b.text;
            }
            for (const std::string& b :
                 helixBreaches(record, centre, d, mill, thread->getDepth()->getEndDepth())) {
                std::printf("[ BREACH ] seed %u | %s | thread2d | %s | %s\n", c.seed, family,
                            operation.c_str(), b.c_str());
                ADD_FAILURE() << label << ": " << b;
            }
            ++programs;
            ASSERT_TRUE(closePanel(*panel)) << what;
        }
    }
    std::printf("[ thread2d ] %s: %d programs\n", where.c_str(), programs);
    EXPECT_GT(programs, 0) << where << ": no hole size threaded";
}

std::vector<FlangeCase> flangeCases()
{
    std::vector<FlangeCase> cases;
    for (std::uint32_t seed : audit::auditSeeds(202))
        for (FlangeWriter writer : {FlangeWriter::Bulged, FlangeWriter::Polylines})
            cases.push_back({seed, writer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Thread2DOnDrawings, ::testing::ValuesIn(flangeCases()),
                         [](const ::testing::TestParamInfo<FlangeCase>& info) {
                             return std::string(info.param.writer == FlangeWriter::Bulged
                                                    ? "Bulged"
                                                    : "Polylines") +
                                    std::to_string(info.param.seed);
                         });

// The V-bit, the 2D chamfer and the 2D drill join the audit over the
// seeded gear family: its outline as a drawing (the bore, when it has one,
// a circle beside the rim), each kind made by hand on it and audited, the
// V-bit's cone against the outline with its bore.
class HoleKindsOnGears : public HoleKindsRoad, public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(HoleKindsOnGears, EveryKindKeepsTheRules)
{
    const std::uint32_t seed = GetParam();
    const audit::FamilyPart part =
        audit::makeFamilyPart(audit::Family::Gear, seed, files.path().toStdString());
    const std::string where = "seed " + std::to_string(seed) + " (" + part.description + ")";
    ASSERT_TRUE(startWithDrawing(QString::fromStdString(part.outline))) << where;
    const std::vector<Mesh*> drawn = outlines();
    Mesh* rim = nullptr;
    Mesh* bore = nullptr;
    for (Mesh* m : drawn) {
        const glm::AABB b = m->getWorldBounds();
        if (!rim ||
            (b.max.x - b.min.x) > (rim->getWorldBounds().max.x - rim->getWorldBounds().min.x))
            rim = m;
    }
    for (Mesh* m : drawn)
        if (m != rim)
            bore = m;
    ASSERT_NE(rim, nullptr) << where;

    struct Kind
    {
        const char* name;
        Mesh* picked;
    };
    std::vector<Kind> kinds{{"VToolPath", rim}, {"2D Chamfer", rim}};
    if (bore)
        kinds.push_back({"2D Drilling", bore});
    for (const Kind& kind : kinds) {
        const std::string what = where + ", " + kind.name;
        ASSERT_TRUE(pick(kind.picked)) << what;
        BasePathWgt* panel = nullptr;
        Paths* operation = nullptr;
        ASSERT_TRUE(openOperation(QString::fromLatin1(kind.name), panel, operation)) << what;
        ASSERT_TRUE(calculate(*panel, *operation)) << what;
        ASSERT_EQ(operation->getPathState(), PathState::Success) << what << boxTexts();
        const std::string program = exported(*operation, kind.name + std::to_string(seed));
        const audit::ProgramRecord record = audit::readProgram(program);
        const audit::AuditReport report = auditKnown(record);
        EXPECT_EQ(audited(report, what, "gear", operation->getPathName().toStdString()), "")
            << what;
        if (std::string(kind.name) == "VToolPath") {
            // The outline and bore as the generator drew them.
            const double excursion = coneExcursion(record, audit::drawnRings(part), known().top());
            std::printf("[ audit ] %s | largest excursion outside the shape %.3f\n", what.c_str(),
                        excursion);
            EXPECT_LE(excursion, 0.05) << what;
        }
        if (std::string(kind.name) == "2D Chamfer") {
            double t = 0.0;
            for (const auto& [number, cutter] : record.cutters)
                t = std::tan(cutter.angle * Math::kPi / 360.0);
            const double width = operation->getDepth()->getEndDepth() * t;
            const double excursion =
                chamferExcursion(record, {part.outerRing}, width, known().top());
            std::printf("[ audit ] %s | chamfer width %.3f, largest excursion beyond it %.3f\n",
                        what.c_str(), width, excursion);
            EXPECT_LE(excursion, 0.05) << what;
        }
        ASSERT_TRUE(closePanel(*panel)) << what;
    }
}

// One seed a run, this road's own first unless AUDIT_FIRST_SEED says (AUDIT_SEEDS
// for more).
INSTANTIATE_TEST_SUITE_P(Seeds, HoleKindsOnGears, ::testing::ValuesIn(audit::auditSeeds(188)));

} // namespace
