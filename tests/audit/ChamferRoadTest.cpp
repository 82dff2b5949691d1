// The 3D chamfer by hand in the program's window, from a fresh data folder
// with the shipped defaults and library, on blocks nobody here chamfered:
// their sharp top edges (blocks of our own writer, with rounded corners,
// shoulders and holes, and blocks FreeCAD writes) chamfered from a pick of
// the top face; countersinks and chamfered bores cut only by a cutter of
// their own angle. Each program is exported and audited against the block
// where it was asked to be.

#include "tests/audit/HoleBlock.h"
#include "tests/audit/OperationRoad.h"
#include "tests/audit/SharpBlock.h"
#include "tests/audit/UserCutterRoad.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"
#include "model/Chamfer3DPath.h"
#include "model/Tool.h"
#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditModel.h"
#include "tests/audit/AuditSetup.h"
#include "tests/support/FreecadBlocks.h"
#include "ui/design/OperationWarnings.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using auditroad::audited;

// Outward across the top view: front, right, back, left.
const glm::vec2 kSideOut[] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};

// One straight sharp top edge, in the programs' frame: its side's plane
// along the outward direction, its height, and how far along it from the
// top's middle it runs straight.
struct SharpEdge
{
    int side;
    double plane;
    double top;
    glm::vec2 middle;
    double halfLength;
};

double coneSlopeOf(const audit::CutterRecord& bit)
{
    return std::tan(bit.angle * 0.5 * Math::kPi / 180.0);
}

// How the program's cone lies against the chamfer `depth` deep at the
// cone's own angle along `edge`, over its level cuts along the edge's
// straight middle: the least gap between cone and that chamfer face
// (negative: it crosses it), and the deepest pass's rim at the chamfer's
// foot and at the top, measured in from the side.
struct EdgeFit
{
    int cuts = 0;
    double least = 1e9;
    double deepest = 1e9;
    double atFoot = -1e9;
    double atTop = -1e9;
};

EdgeFit coneAlong(const audit::ProgramRecord& program, const SharpEdge& edge, double depth,
                  const audit::CutterRecord& bit)
{
    const double slope = coneSlopeOf(bit);
    const double width = depth * slope;
    const double low = edge.top - depth;
    const double tipRadius = 0.5 * bit.tipDiameter;
    const glm::vec2 out = kSideOut[edge.side];
    const glm::vec2 along(-out.y, out.x);
    const double reach = width + 0.5 * bit.diameter + 1.0;
    EdgeFit fit;
    for (const audit::Move& move : program.moves) {
        if (move.code != 1 || move.to[2] >= edge.top - 1e-3 ||
            std::abs(move.to[2] - move.from[2]) > 1e-6)
            continue;
        const glm::vec2 axis(static_cast<float>(0.5 * (move.from[0] + move.to[0])),
                             static_cast<float>(0.5 * (move.from[1] + move.to[1])));
        const double inward = edge.plane - glm::dot(axis, out);
        if (inward < -reach || inward > width + 0.5 ||
            std::abs(glm::dot(axis - edge.middle, along)) > edge.halfLength)
            continue;
        ++fit.cuts;
        const double tip = move.to[2];
        const auto rim = [&](double z) { return inward + tipRadius + (z - tip) * slope; };
        const double from = std::max(tip, low);
        for (int k = 0; k <= 100; ++k) {
            const double z = from + k / 100.0 * (edge.top - from);
            fit.least = std::min(fit.least, (z - low) * slope - rim(z));
        }
        if (tip < fit.deepest - 1e-4) {
            fit.deepest = tip;
            fit.atFoot = rim(low);
            fit.atTop = rim(edge.top);
        } else if (std::abs(tip - fit.deepest) <= 1e-4) {
            fit.atFoot = std::max(fit.atFoot, rim(low));
            fit.atTop = std::max(fit.atTop, rim(edge.top));
        }
    }
    return fit;
}

class ChamferRoad : public auditroad::UserCutterRoad
{
protected:
    std::string exported(Paths& operation, const std::string& name)
    {
        const std::string program =
            Interaction::getInstance()->exportPathsToGcode({&operation}, false, false);
        std::ofstream(brenwick::test::testOutputDir() + "/" + name + ".nc") << program;
        return program;
    }

    // A new custom three-axis project, its stock typed to the block's size,
    // the block written by `write` and added through the left menu, until
    // its face records are made.
    testing::AssertionResult
    startWithBlock(double length, double width, double height,
                   const std::function<bool(const std::string&, std::vector<glm::vec3>*)>& write)
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        askShippedStock(QStringLiteral("Custom 3-Axis Machining"));
        askedStock.length = length;
        askedStock.width = width;
        askedStock.height = height;
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        QWidget* setup = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
        for (const auto& [field, size] :
             {std::pair{"dspbLength", length}, {"dspbWidth", width}, {"dspbHeight", height}}) {
            QWidget* input = setup ? byhand::find(setup, QLatin1String(field)) : nullptr;
            if (!input || !byhand::scrollTo(input) || !byhand::type(input, QString::number(size)))
                return testing::AssertionFailure() << "the stock's " << field << " cannot be typed";
        }
        if (auto typed = testwait::pumpUntil("the stock typed",
                                             [&] {
                                                 const StockInfo& s =
                                                     auditroad::project().stStockInfo;
                                                 return std::abs(s.height - height) < 1e-6 &&
                                                        std::abs(s.length - length) < 1e-6 &&
                                                        std::abs(s.width - width) < 1e-6;
                                             });
            !typed)
            return typed;
        const QString file = files.filePath(QStringLiteral("block.step"));
        if (!write(file.toStdString(), &blockSolid) || blockSolid.empty())
            return testing::AssertionFailure() << "the block cannot be written";
        script.answerFile({file});
        if (!byhand::click(design.page, QStringLiteral("MenuBtn_Add")))
            return testing::AssertionFailure() << "MenuBtn_Add cannot be clicked";
        if (auto loaded = testwait::pumpUntil(
                "the block's face records",
                [&] {
                    block = stepFaces();
                    return block && StepFaceSelection::ensureCurrentStepFaceSignatures(block);
                });
            !loaded)
            return loaded;
        block->updateBoundingBox();
        blockBounds = block->getWorldBounds();
        return testing::AssertionSuccess();
    }

    Mesh* stepFaces() const
    {
        Mesh* found = nullptr;
        for (const Graphics* model : auditroad::project().lst3DModels)
            for (const std::string& id : model->getMeshesUuidList())
                if (Mesh* root = design.scene->getMeshById(id))
                    root->traverse([&](Mesh* node) {
                        if (!found && node->kind == MeshType::StepModel &&
                            !node->stepFaceCache->stepFaceRecords.empty())
                            found = node;
                    });
        return found;
    }

    // The operation's card in the list, unfolded.
    KnifePathDragWdg* cardOf(Paths& operation)
    {
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        KnifePathDragWdg* card = nullptr;
        if (list)
            testwait::pumpUntil("the operation's card", [&] {
                card = list->cardOf(operation.getId());
                return card && byhand::onScreen(card);
            });
        QWidget* body = card ? card->findChild<QWidget*>(QStringLiteral("widget_body")) : nullptr;
        if (body && !body->isVisible() && byhand::scrollTo(card) &&
            byhand::click(card, QStringLiteral("checkBox_Arrow")))
            testwait::pumpUntil("the card unfolded", [&] { return body->isVisible(); });
        return card;
    }

    // How the face choice ends: Close with the faces clicked; the faces'
    // own tick, then Close; or Select Contours, then every contour offered
    // clicked and confirmed.
    enum class FacesEnd { Close, Tick, EveryContour };

    // A new 3D chamfer's card Select, "Select Faces", a click from above at
    // each point until its face is counted, the choice ended as `end` says.
    // With `cutter`, the panel's cutter is first replaced by the library's
    // of that name.
    testing::AssertionResult chamferFaces(Paths*& chamfer, const std::vector<glm::vec3>& at,
                                          FacesEnd end, const QString& cutter = QString())
    {
        BasePathWgt* panel = nullptr;
        if (auto opened =
                roadsteps::openOperation(design, QStringLiteral("3D Chamfer"), panel, chamfer);
            !opened)
            return opened;
        if (!cutter.isEmpty()) {
            if (auto asked = replacePanelCutter(*panel, cutter); !asked)
                return asked;
            if (!byhand::click(panel, QStringLiteral("btnMainCalculate")) ||
                !testwait::pumpUntil("the panel's fields kept",
                                     [&] { return chamfer->getPathState() != PathState::None; }))
                return testing::AssertionFailure() << "Calculate cannot be clicked";
            chamfer->setPathState(PathState::None);
            if (chamfer->getTools().isEmpty() ||
                chamfer->getTools().first()->getToolName() != cutter)
                return testing::AssertionFailure()
                       << "the chamfer's cutter is not " << cutter.toStdString();
        }
        if (auto closed = closePanel(*panel); !closed)
            return closed;
        KnifePathDragWdg* card = cardOf(*chamfer);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        if (!chooser || !byhand::scrollTo(chooser) ||
            !byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "the card's Select cannot be clicked";
        SelectObjectPopupBase* popup = chooser->popup();
        if (!popup || !testwait::pumpUntil("the chamfer's choice", [&] { return popup->isOpen(); }))
            return testing::AssertionFailure() << "no chamfer choice";
        auto* faces = popup->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
        auto* contours = popup->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
        auto* hint = popup->findChild<QLabel*>(QStringLiteral("lblContourHint"));
        if (!faces || !contours || !hint || !byhand::click(faces, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "Select Faces cannot be clicked";
        for (const glm::vec3& point : at) {
            const int before = faces->getObjCount();
            if (auto clicked = byhand::hoverAndClickView(*design.view, point); !clicked)
                return clicked;
            if (auto counted = testwait::pumpUntil("the face counted",
                                                   [&] { return faces->getObjCount() > before; });
                !counted)
                return counted << " at " << point.x << ", " << point.y << ", " << point.z;
        }
        auto* operation = dynamic_cast<Chamfer3DPath*>(chamfer);
        if (end == FacesEnd::EveryContour) {
            if (!byhand::click(contours, QStringLiteral("btnChooseObj")))
                return testing::AssertionFailure() << "Select Contours cannot be clicked";
            if (auto offered =
                    testwait::pumpUntil("the contours offered",
                                        [&] {
                                            return operation &&
                                                   !operation->getContourMeshList().empty() &&
                                                   !contours->getIsEndChoose();
                                        });
                !offered)
                return offered << "; the hint says " << hint->text().toStdString();
            offeredContours = operation->getContourMeshList().size();
            for (const std::string& id : operation->getContourMeshList()) {
                Mesh* contour = design.scene->getMeshById(id);
                if (!contour || !contour->geometry || contour->geometry->position.data.empty())
                    return testing::AssertionFailure() << "an offered contour has no points";
                const int before = contours->getObjCount();
                const glm::vec3 on = auditroad::worldCorners(*contour).front();
                if (auto clicked = byhand::hoverAndClickView(*design.view, on); !clicked)
                    return clicked;
                if (auto counted = testwait::pumpUntil(
                        "the contour counted", [&] { return contours->getObjCount() > before; });
                    !counted)
                    return counted;
            }
            if (!byhand::click(contours, QStringLiteral("btnImgOkObj")))
                return testing::AssertionFailure() << "the contours cannot be confirmed";
        } else if (end == FacesEnd::Tick) {
            if (!byhand::click(faces, QStringLiteral("btnImgOkObj")))
                return testing::AssertionFailure() << "the faces' choice cannot be confirmed";
            if (popup->isOpen() && !byhand::click(popup, QStringLiteral("btnClose")))
                return testing::AssertionFailure() << "the choice cannot be closed";
        } else if (!byhand::click(popup, QStringLiteral("btnClose"))) {
            return testing::AssertionFailure() << "the choice cannot be closed";
        }
        return testwait::pumpUntil("the choice closed", [&] { return !popup->isOpen(); });
    }

    // The card's Chamfer Depth typed.
    testing::AssertionResult typeDepth(Paths& chamfer, double depth)
    {
        KnifePathDragWdg* card = cardOf(chamfer);
        QWidget* field =
            card ? byhand::findAll(card, QStringLiteral("chamfer3DDepth")).value(0) : nullptr;
        if (!field || !byhand::scrollTo(field) ||
            !byhand::type(field, QString::number(depth), Qt::Key_Return))
            return testing::AssertionFailure() << "the card's Chamfer Depth cannot be typed";
        return testwait::pumpUntil("the depth typed", [&] {
            return std::abs(chamfer.getDepth()->getEndDepth() - depth) < 1e-9;
        });
    }

    // The card's Generate Toolpath, until computed or refused.
    testing::AssertionResult generateOnCard(Paths& operation)
    {
        operation.setPathState(PathState::None);
        KnifePathDragWdg* card = cardOf(operation);
        QWidget* apply =
            card ? byhand::findAll(card, QStringLiteral("btnApplyPath")).value(0) : nullptr;
        if (!apply || !byhand::scrollTo(apply) || !byhand::click(apply))
            return testing::AssertionFailure() << "Generate Toolpath cannot be clicked";
        return testwait::pumpUntil(
            "the operation computed or refused",
            [&] { return operation.getPathState() != PathState::None; }, std::chrono::seconds(120));
    }

    std::vector<glm::vec3> askedBlock() const
    {
        return audit::placedPart(blockSolid, audit::knownStock(askedStock), askedPlacement);
    }

    glm::AABB blockInFrame() const
    {
        glm::AABB box;
        for (const glm::vec3& p : askedBlock())
            box.extend(p);
        return box;
    }

    audit::AuditReport auditedProgram(const std::string& program, double allowance)
    {
        const audit::ModelSolid model(askedBlock());
        audit::AuditLimits limits;
        limits.standard.allowance += allowance;
        return audit::auditAgainst(audit::readProgram(program), audit::knownStock(askedStock),
                                   &model, limits);
    }

    QTemporaryDir files;
    Mesh* block = nullptr;
    glm::AABB blockBounds;
    std::vector<glm::vec3> blockSolid;
    std::size_t offeredContours = 0;
};

// How the program's cone lies in a hole's countersink or rim chamfer, over
// its level cuts round the hole's axis: the least gap between the cone's
// outer side and the hole's cone (negative: it cuts past it), and the
// deepest pass's reach at the cone's foot and at the top, from the axis.
struct RingFit
{
    int cuts = 0;
    double least = 1e9;
    double deepest = 1e9;
    double atFoot = -1e9;
    double atTop = -1e9;
};

RingFit coneInHole(const audit::ProgramRecord& program, const glm::vec2& axis, double top,
                   const sharpblock::Hole& hole, const audit::CutterRecord& bit)
{
    const double faceSlope = std::tan(0.5 * hole.coneAngle * Math::kPi / 180.0);
    const double rLow = 0.5 * hole.diameter;
    const double rTop = hole.rimRadius();
    const double low = top - (rTop - rLow) / faceSlope;
    const double slope = coneSlopeOf(bit);
    const double tipRadius = 0.5 * bit.tipDiameter;
    RingFit fit;
    for (const audit::Move& move : program.moves) {
        if (move.code != 1 || move.to[2] >= top - 1e-3 ||
            std::abs(move.to[2] - move.from[2]) > 1e-6)
            continue;
        const double r = glm::length(glm::vec2(move.to[0], move.to[1]) - axis);
        if (r > rTop + 1.0)
            continue;
        ++fit.cuts;
        const double tip = move.to[2];
        const auto outer = [&](double z) { return r + tipRadius + (z - tip) * slope; };
        const double from = std::max(tip, low);
        for (int k = 0; k <= 100; ++k) {
            const double z = from + k / 100.0 * (top - from);
            fit.least = std::min(fit.least, rLow + (z - low) * faceSlope - outer(z));
        }
        if (tip < fit.deepest - 1e-4) {
            fit.deepest = tip;
            fit.atFoot = outer(low);
            fit.atTop = outer(top);
        } else if (std::abs(tip - fit.deepest) <= 1e-4) {
            fit.atFoot = std::max(fit.atFoot, outer(low));
            fit.atTop = std::max(fit.atTop, outer(top));
        }
    }
    return fit;
}

// Blocks with sharp top edges: of our own writer (seeded: rounded vertical
// corners, a shoulder at the right end and holes on some) and written by
// FreeCAD (a row of hole kinds, a pocket with an island and a boss; placed
// centred or on the corner, bare, as a document object or in a container).
struct SharpCase
{
    std::uint32_t seed;
    bool freecad;
    // Our block with a countersunk hole and a bore chamfered round its rim
    // opening in the top face beside its plain holes.
    bool cones = false;
};

std::string sharpCaseName(const ::testing::TestParamInfo<SharpCase>& info)
{
    return (info.param.freecad ? "Freecad"
            : info.param.cones ? "OursWithCones"
                               : "Ours") +
           std::to_string(info.param.seed);
}

// The case's block of our own writer: the seeded block, and for a case with
// cones room for a second row of holes, the plain holes on the front row and
// a countersink and a chamfered bore (seeded sizes, 60 or 90 degrees) behind.
sharpblock::Block sharpBlockOf(const SharpCase& c)
{
    sharpblock::Block b = sharpblock::seeded(c.seed);
    if (!c.cones)
        return b;
    if (c.seed == 0) {
        // The block found by hand: three blind tapping holes, a countersunk
        // hole and a bore chamfered 1 x 45 degrees.
        b = sharpblock::Block{};
        b.length = 80.0;
        b.width = 60.0;
        b.height = 14.0;
        b.foot = -14.0;
        for (const double x : {15.0, 40.0, 65.0})
            b.holes.push_back({x, 15.0, 6.8, 10.0, 0.0, 0.0, 90.0});
        b.holes.push_back({20.0, 42.0, 5.5, 0.0, 11.0, 0.0, 90.0});
        b.holes.push_back({55.0, 40.0, 20.0, 0.0, 0.0, 1.0, 90.0});
        return b;
    }
    std::mt19937 random(c.seed * 104729u);
    const auto between = [&](double low, double high) {
        return std::round(std::uniform_real_distribution<double>(low, high)(random) * 10.0) / 10.0;
    };
    const auto angle = [&] { return random() % 2 ? 90.0 : 60.0; };
    b.length = std::max(b.length, 80.0);
    b.width = std::max(b.width, 50.0);
    const double room = b.topRight() - 20.0;
    for (std::size_t k = 0; k < b.holes.size(); ++k) {
        b.holes[k].x = 10.0 + room * (k + 0.5) / b.holes.size();
        b.holes[k].y = 0.3 * b.width;
    }
    sharpblock::Hole sunk;
    sunk.diameter = between(4.5, 6.5);
    sunk.countersink = sunk.diameter + between(2.5, 5.0);
    sunk.coneAngle = angle();
    sunk.x = 0.3 * b.topRight();
    sunk.y = 0.72 * b.width;
    sunk.depth = random() % 2 ? 0.0 : std::round(0.6 * b.height);
    sharpblock::Hole bore;
    bore.diameter = std::round(between(12.0, 20.0));
    bore.chamfer = between(0.8, 1.5);
    bore.coneAngle = angle();
    bore.x = 0.68 * b.topRight();
    bore.y = 0.68 * b.width;
    b.holes.push_back(sunk);
    b.holes.push_back(bore);
    return b;
}

class ChamferEverySharpEdge : public ChamferRoad, public ::testing::WithParamInterface<SharpCase>
{
protected:
    // The case's block loaded on a stock of its size; its corner radius and
    // the top face's right end, from the block's left end.
    testing::AssertionResult loadBlock(std::string& where, double& radius, double& topRight)
    {
        const SharpCase& c = GetParam();
        if (!c.freecad) {
            const sharpblock::Block b = sharpBlockOf(c);
            char text[160];
            std::snprintf(text, sizeof text,
                          "our block %u (%g x %g x %g, corners r %g, shoulder %g x %g, %zu holes)",
                          c.seed, b.length, b.width, b.height, b.cornerRadius, b.shoulderWidth,
                          b.shoulderDepth, b.holes.size());
            where = text;
            radius = b.cornerRadius;
            topRight = b.topRight();
            // The block found by hand sat in a larger stock, its top below
            // the stock's.
            const bool inLargerStock = c.cones && c.seed == 0;
            return startWithBlock(inLargerStock ? 100.0 : b.length, inLargerStock ? 100.0 : b.width,
                                  inLargerStock ? 25.0 : b.height,
                                  [&](const std::string& file, std::vector<glm::vec3>* solid) {
                                      return sharpblock::write(b, file, solid);
                                  });
        }
        std::vector<brenwick::test::freecad::WrittenBlock> written;
        std::string error;
        if (!brenwick::test::freecad::writeBlocks({c.seed}, files.path().toStdString(), written,
                                                  error))
            return testing::AssertionFailure() << error;
        const brenwick::test::freecad::WrittenBlock& w = written.front();
        where = w.name();
        if (w.edges != 0)
            return testing::AssertionFailure() << where << " has chamfered edges";
        radius = 0.0;
        topRight = w.holes.length;
        return startWithBlock(w.holes.length, w.holes.width, w.holes.height,
                              [&](const std::string& file, std::vector<glm::vec3>* solid) {
                                  QFile::remove(QString::fromStdString(file));
                                  return holeblock::readBlock(w.step, *solid) &&
                                         QFile::copy(QString::fromStdString(w.step),
                                                     QString::fromStdString(file));
                              });
    }
};

// The top face picked from above, then the choice closed with the face
// alone, the faces' tick, or Select Contours with every contour it offers
// clicked: the face's sharp edges are the chamfer. With the shipped Chamfer
// Depth of 0 Generate says to type one; typed, the program chamfers each
// straight top edge (the shoulder's included) at the cutter's own angle,
// the cone meeting the edge at the depth and the top at its width, never
// deeper; the audit finds nothing beyond the chamfer itself. A top face pick
// closed alone said "no chamfer edge to cut"; a pick ticked did too once the
// depth was typed, its run reading the view's selection (empty by then, or
// another operation's faces) instead of the operation's own faces.
TEST_P(ChamferEverySharpEdge, TopFacePickedItsSharpEdgesChamfered)
{
    if (GetParam().freecad)
        if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
            GTEST_SKIP() << why;
    std::string where;
    double radius = 0.0;
    double topRight = 0.0;
    ASSERT_TRUE(loadBlock(where, radius, topRight)) << where;
    const double depth = GetParam().freecad ? 1.0 : 0.5 + 0.5 * (GetParam().seed % 4);
    const glm::vec3 onTop(blockBounds.min.x + 2.0f, 0.5f * (blockBounds.min.y + blockBounds.max.y),
                          blockBounds.max.z);
    const glm::AABB frame = blockInFrame();
    const double right = frame.min.x + topRight;
    const glm::vec2 middle(static_cast<float>(0.5 * (frame.min.x + right)),
                           0.5f * (frame.min.y + frame.max.y));
    const double clear = radius + 3.0 * depth + 3.0;
    const SharpEdge edges[] = {
        {0, -frame.min.y, frame.max.z, middle, 0.5 * (right - frame.min.x) - clear},
        {1, right, frame.max.z, middle, 0.5 * (frame.max.y - frame.min.y) - clear},
        {2, frame.max.y, frame.max.z, middle, 0.5 * (right - frame.min.x) - clear},
        {3, -frame.min.x, frame.max.z, middle, 0.5 * (frame.max.y - frame.min.y) - clear},
    };

    for (const FacesEnd end : {FacesEnd::Close, FacesEnd::Tick, FacesEnd::EveryContour}) {
        const char* ending = end == FacesEnd::Close  ? ", top face picked, closed"
                             : end == FacesEnd::Tick ? ", top face picked and ticked"
                                                     : ", top face picked, every contour chosen";
        const std::string road = where + ending;
        Paths* chamfer = nullptr;
        ASSERT_TRUE(chamferFaces(chamfer, {onTop}, end)) << road;
        if (end == FacesEnd::EveryContour) {
            EXPECT_GT(offeredContours, 0u) << road;
        }
        // The shipped depth of 0 (a later operation takes the one typed
        // last): the road says what lets it go on.
        if (chamfer->getDepth()->getEndDepth() == 0.0) {
            const std::size_t boxes = script.boxes.size();
            ASSERT_TRUE(generateOnCard(*chamfer)) << road;
            EXPECT_EQ(chamfer->getPathState(), PathState::Failed) << road;
            ASSERT_GT(script.boxes.size(), boxes) << road;
            EXPECT_EQ(script.boxes.back().text, CutterPathDesignArea::tr(noChamferDepthText()))
                << road << boxTexts();
        }

        ASSERT_TRUE(typeDepth(*chamfer, depth)) << road;
        ASSERT_TRUE(generateOnCard(*chamfer)) << road;
        ASSERT_EQ(chamfer->getPathState(), PathState::Success) << road << boxTexts();
        const std::string program =
            exported(*chamfer, "chamfer-sharp-" + sharpCaseName({GetParam(), 0}) +
                                   (end == FacesEnd::Close  ? "-face"
                                    : end == FacesEnd::Tick ? "-ticked"
                                                            : "-contours"));
        const audit::AuditReport report = auditedProgram(program, depth);
        EXPECT_EQ(audited(report, road), "") << road;
        EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3) << road;

        const audit::ProgramRecord moves = audit::readProgram(program);
        ASSERT_FALSE(moves.cutters.empty()) << road;
        const audit::CutterRecord& bit = moves.cutters.begin()->second;
        ASSERT_GT(bit.angle, 0.0) << road;
        for (const SharpEdge& edge : edges) {
            const EdgeFit fit = coneAlong(moves, edge, depth, bit);
            const std::string side = road + ", top edge " + std::to_string(edge.side);
            ASSERT_GT(fit.cuts, 0) << side << ": no cut along it";
            std::printf("[ audit ] %s | cone gap %.3f, rim %.3f at the foot, %.3f of %.3f at "
                        "the top\n",
                        side.c_str(), fit.least, fit.atFoot, fit.atTop, depth * coneSlopeOf(bit));
            EXPECT_NEAR(fit.least, 0.0, 0.02) << side;
            EXPECT_NEAR(fit.atFoot, 0.0, 0.02) << side << ": the chamfer's depth is missed";
            EXPECT_NEAR(fit.atTop, depth * coneSlopeOf(bit), 0.02)
                << side << ": the chamfer's width is missed";
        }
        // Each bore's rim in the top face is a sharp edge too: the cone
        // lies within the hole's new chamfer, its foot on the rim at the
        // depth and its top the chamfer's width out. A rim that already
        // has its cone is no sharp edge: whatever cuts round it stays off
        // the cone the part has. Our own blocks, whose holes the test knows.
        if (GetParam().freecad)
            continue;
        for (sharpblock::Hole h : sharpBlockOf(GetParam()).holes) {
            const glm::vec2 axis(frame.min.x + static_cast<float>(h.x),
                                 frame.min.y + static_cast<float>(h.y));
            if (h.countersink > 0.0 || h.chamfer > 0.0) {
                const RingFit fit = coneInHole(moves, axis, frame.max.z, h, bit);
                const std::string cone = road + ", the " + std::to_string(h.coneAngle) +
                                         " degree cone of the " + std::to_string(h.diameter) +
                                         " hole at " + std::to_string(h.x) + ", " +
                                         std::to_string(h.y);
                std::printf("[ audit ] %s | %d cuts round it, cone gap %.3f\n", cone.c_str(),
                            fit.cuts, fit.cuts > 0 ? fit.least : 0.0);
                if (fit.cuts > 0) {
                    EXPECT_GE(fit.least, -0.02) << cone << ": the chamfer cuts past the cone";
                }
                continue;
            }
            h.chamfer = depth * coneSlopeOf(bit);
            h.coneAngle = bit.angle;
            const RingFit fit = coneInHole(moves, axis, frame.max.z, h, bit);
            const std::string bore = road + ", the rim of the " + std::to_string(h.diameter) +
                                     " hole at " + std::to_string(h.x) + ", " + std::to_string(h.y);
            ASSERT_GT(fit.cuts, 0) << bore << ": no cut round it";
            std::printf("[ audit ] %s | cone gap %.3f, reach %.3f of %.3f at the foot, %.3f of "
                        "%.3f at the top\n",
                        bore.c_str(), fit.least, fit.atFoot, 0.5 * h.diameter, fit.atTop,
                        h.rimRadius());
            EXPECT_GE(fit.least, -0.02) << bore << ": the cone cuts past the chamfer";
            EXPECT_NEAR(fit.atFoot, 0.5 * h.diameter, 0.03) << bore << ": the depth is missed";
            EXPECT_NEAR(fit.atTop, h.rimRadius(), 0.03) << bore << ": the width is missed";
        }
    }
}

std::vector<SharpCase> sharpCases()
{
    std::vector<SharpCase> cases;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u})
        cases.push_back({seed, false});
    for (std::uint32_t seed : {0u, 1u, 3u, 6u, 7u})
        cases.push_back({seed, false, true});
    // FreeCAD's seeds whose top edges are all sharp.
    for (std::uint32_t seed : {1u, 2u, 4u, 15u})
        cases.push_back({seed, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Blocks, ChamferEverySharpEdge, ::testing::ValuesIn(sharpCases()),
                         sharpCaseName);

// A seeded plate and one of its holes.
struct ConeCase
{
    std::uint32_t seed;
    std::size_t hole;
};

class ChamferAngleMatches : public ChamferRoad, public ::testing::WithParamInterface<ConeCase>
{
};

// A seeded plate with countersunk holes and a bore chamfered round its rim,
// each cone of 60 or 90 degrees, beside the shipped 6 mm V-bit (60 degrees)
// and a 90 degree copy of it the user adds to Custom Tools. Each hole's
// cone face is picked from above and chamfered with each cutter: the
// cutter of the face's angle cuts it, its cone lying on the face from its
// foot to the top and never past it (the audit finds no cut into the
// plate); the other is refused, the refusal naming the face's angle and the
// cutter's. A 60 degree cone on 90 degree faces ticked green, cut its foot
// below the face and a ring too narrow at the top.
TEST_P(ChamferAngleMatches, EachConeFaceCutByItsOwnAngleOrRefusedNamingBoth)
{
    const sharpblock::Block b = sharpblock::seededConePlate(GetParam().seed);
    ASSERT_LT(GetParam().hole, b.holes.size());
    ASSERT_TRUE(startWithBlock(b.length, b.width, b.height,
                               [&](const std::string& file, std::vector<glm::vec3>* solid) {
                                   return sharpblock::write(b, file, solid);
                               }));
    const QString shipped = QStringLiteral("V-Bit 6 mm");
    const QString wide = QStringLiteral("V-Bit 6 mm 90");
    ASSERT_TRUE(copyIntoCustomTools({QStringLiteral("V-Bits"),
                                     shipped,
                                     wide,
                                     {{QStringLiteral("lineEdit_angle"), QStringLiteral("90")}}}))
        << boxTexts();

    const glm::AABB frame = blockInFrame();
    {
        const sharpblock::Hole& h = b.holes[GetParam().hole];
        char text[160];
        std::snprintf(text, sizeof text, "seed %u, %s %g on a %g bore, %g degrees", GetParam().seed,
                      h.countersink > 0.0 ? "countersink" : "rim chamfer",
                      h.countersink > 0.0 ? h.countersink : h.chamfer, h.diameter, h.coneAngle);
        const std::string where = text;
        const double faceSlope = std::tan(0.5 * h.coneAngle * Math::kPi / 180.0);
        const double mid = 0.5 * (0.5 * h.diameter + h.rimRadius());
        const glm::vec3 onFace(blockBounds.min.x + static_cast<float>(h.x + mid),
                               blockBounds.min.y + static_cast<float>(h.y),
                               blockBounds.max.z -
                                   static_cast<float>((mid - 0.5 * h.diameter) / faceSlope));
        for (const QString& cutter : {shipped, wide}) {
            const double cutterAngle = cutter == shipped ? 60.0 : 90.0;
            const std::string road = where + ", " + cutter.toStdString();
            Paths* chamfer = nullptr;
            ASSERT_TRUE(chamferFaces(chamfer, {onFace}, FacesEnd::Close, cutter)) << road;
            const std::size_t boxes = script.boxes.size();
            ASSERT_TRUE(generateOnCard(*chamfer)) << road;
            if (std::abs(cutterAngle - h.coneAngle) > 1e-6) {
                EXPECT_EQ(chamfer->getPathState(), PathState::Failed) << road;
                ASSERT_GT(script.boxes.size(), boxes) << road;
                const QString said = script.boxes.back().text;
                EXPECT_TRUE(said.contains(QLocale().toString(h.coneAngle, 'f', 1) + QChar(0xb0)) &&
                            said.contains(QLocale().toString(cutterAngle, 'f', 1) + QChar(0xb0)) &&
                            said.contains(cutter))
                    << road << ": " << said.toStdString();
                EXPECT_TRUE(chamfer->getMapGcodeMeshesUuid().empty()) << road;
                continue;
            }
            ASSERT_EQ(chamfer->getPathState(), PathState::Success) << road << boxTexts();
            const std::string program =
                exported(*chamfer, "chamfer-cone-" + std::to_string(GetParam().seed) + "-" +
                                       std::to_string(GetParam().hole));
            const audit::AuditReport report = auditedProgram(program, 0.0);
            EXPECT_EQ(audited(report, road), "") << road;
            const audit::ProgramRecord moves = audit::readProgram(program);
            ASSERT_FALSE(moves.cutters.empty()) << road;
            const audit::CutterRecord& bit = moves.cutters.begin()->second;
            EXPECT_NEAR(bit.angle, h.coneAngle, 1e-6) << road;
            const RingFit fit = coneInHole(moves,
                                           glm::vec2(frame.min.x + static_cast<float>(h.x),
                                                     frame.min.y + static_cast<float>(h.y)),
                                           frame.max.z, h, bit);
            ASSERT_GT(fit.cuts, 0) << road << ": no cut round the hole";
            std::printf("[ audit ] %s | cone gap %.3f, reach %.3f of %.3f at the foot, %.3f of "
                        "%.3f at the top\n",
                        road.c_str(), fit.least, fit.atFoot, 0.5 * h.diameter, fit.atTop,
                        h.rimRadius());
            EXPECT_GE(fit.least, -0.02) << road << ": the cone cuts past the face";
            EXPECT_NEAR(fit.atFoot, 0.5 * h.diameter, 0.03) << road << ": the foot is missed";
            EXPECT_NEAR(fit.atTop, h.rimRadius(), 0.03) << road << ": the rim is missed";
        }
    }
}

std::vector<ConeCase> coneCases()
{
    std::vector<ConeCase> cases;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u})
        for (std::size_t hole = 0; hole < sharpblock::seededConePlate(seed).holes.size(); ++hole)
            cases.push_back({seed, hole});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Plates, ChamferAngleMatches, ::testing::ValuesIn(coneCases()),
                         [](const ::testing::TestParamInfo<ConeCase>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "Hole" +
                                    std::to_string(info.param.hole);
                         });

// The guided 3D road on the same plates: it makes no chamfer, and what it
// says once its toolpaths stand names every countersink and bore chamfer
// it leaves, with its angle, its size and its place. It said nothing of
// them.
class ChamferAngleMatchesOnTheGuidedRoad : public ChamferRoad,
                                           public ::testing::WithParamInterface<std::uint32_t>
{
};

TEST_P(ChamferAngleMatchesOnTheGuidedRoad, EveryConeLeftUncutIsNamed)
{
    const sharpblock::Block b = sharpblock::seededConePlate(GetParam());
    const std::string file = files.filePath(QStringLiteral("plate.step")).toStdString();
    std::vector<glm::vec3> solid;
    ASSERT_TRUE(sharpblock::write(b, file, &solid));
    pressApplyOnFitQuestions(solid);
    const std::string where = "seed " + std::to_string(GetParam());
    ASSERT_TRUE(
        startWithPart(QStringLiteral("3D Model Machining"), QString::fromStdString(file), true))
        << where;
    ASSERT_TRUE(walkToToolpaths()) << where << boxTexts();
    for (const Paths* operation : auditroad::operations())
        EXPECT_EQ(dynamic_cast<const Chamfer3DPath*>(operation), nullptr) << where;

    glm::vec3 low(1e9f);
    for (const glm::vec3& p : auditroad::modelTriangles(*design.scene))
        low = glm::min(low, p);
    QString said;
    for (const ModalSeam::BoxRecord& box : script.boxes)
        if (box.text.contains(QLatin1String("countersink")))
            said = box.text;
    ASSERT_FALSE(said.isEmpty()) << where << boxTexts();
    for (const sharpblock::Hole& h : b.holes) {
        const QString place =
            QStringLiteral("(%1, %2)")
                .arg(QString::number(low.x + h.x, 'f', 2), QString::number(low.y + h.y, 'f', 2));
        const QString cone = QStringLiteral("%1 degrees, %2 mm across")
                                 .arg(QString::number(h.coneAngle, 'f', 1),
                                      QString::number(2.0 * h.rimRadius(), 'f', 2));
        EXPECT_TRUE(said.contains(place) && said.contains(cone))
            << where << ": " << place.toStdString() << " " << cone.toStdString() << " not in "
            << said.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Plates, ChamferAngleMatchesOnTheGuidedRoad, ::testing::Values(1u, 3u));

} // namespace
