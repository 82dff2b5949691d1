// The 3D hole kinds by hand in the program's window, from a fresh data
// folder with the shipped defaults and library, on a STEP block like a new
// user's (80 x 60 x 25, a blind 6.8 mm hole 18 deep, a 10 mm through-hole
// under a 16 x 6 counterbore, an 8 mm through-hole, 2 mm chamfers on its
// top edges): a new custom three-axis project, the block added through the
// left menu, each operation through "Add Toolpath", its holes chosen with
// its card's Select by clicks on the view from above, its program
// exported and audited.

#include "tests/audit/HoleBlock.h"
#include "tests/audit/MillRoom.h"
#include "tests/audit/OperationRoad.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "model/Chamfer3DPath.h"
#include "model/Thread3DPath.h"
#include "model/Tool.h"
#include "simulation/preview/DexelVisualizer.h"
#include "simulation/preview/MillingTridexelPreviewState.h"
#include "tests/app/window/BoxSteps.h"
#include "ui/design/OperationWarnings.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/objects/SelectObjectPopupBase.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/view3d/MainWidget.h"
#include "widgets/UnitDoubleSpinBox.h"
#include "workspace/Application.h"

#include <QOpenGLFunctions_4_1_Core>

#include "tests/audit/AuditFamilies.h"
#include "tests/audit/AuditModel.h"
#include "tests/audit/AuditSetup.h"
#include "tests/support/FreecadBlocks.h"

#include "geometry/MathConstants.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <locale>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using auditroad::audited;
using holeblock::Hole;

// The block's top edges, front, right, back, left: each one's outward
// direction across the top view.
const glm::vec2 kOutward[] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};

// Where side `i` of the box lies along its outward direction.
double sidePlane(const glm::AABB& box, int i)
{
    const glm::vec2 centre = 0.5f * (glm::vec2(box.min) + glm::vec2(box.max));
    const glm::vec2 half = 0.5f * (glm::vec2(box.max) - glm::vec2(box.min));
    return glm::dot(centre, kOutward[i]) + glm::dot(half, glm::abs(kOutward[i]));
}

// A chamfer face along top edge `side` of a block, in the program's frame:
// from its lower edge on the side at `low` up to the top at `top`, `width`
// in from the side.
struct ChamferFace
{
    int side;
    double low, top, width;
    double slope() const { return width / (top - low); }
};

// How the program's cone lies against the face, over its level cuts along
// the edge (clear of the edge's ends): the least gap between cone and face
// up the face (negative: it crosses the face), the deepest tip, that
// pass's rim at the lower edge's height and the widest rim at the top,
// both measured in from the side.
struct ConeFit
{
    int cuts = 0;
    double least = 1e9;
    double deepest = 1e9;
    double atLowEdge = -1e9;
    double atTopEdge = -1e9;
};

double coneSlope(const audit::CutterRecord& bit)
{
    return std::tan(bit.angle * 0.5 * Math::kPi / 180.0);
}

ConeFit coneAgainstFace(const audit::ProgramRecord& program, const glm::AABB& block,
                        const ChamferFace& face, const audit::CutterRecord& bit)
{
    const double slope = coneSlope(bit);
    const double tipRadius = 0.5 * bit.tipDiameter;
    const glm::vec2 out = kOutward[face.side];
    const glm::vec2 along(-out.y, out.x);
    const double plane = sidePlane(block, face.side);
    const glm::vec2 centre = 0.5f * (glm::vec2(block.min) + glm::vec2(block.max));
    const double halfLength =
        glm::dot(0.5f * (glm::vec2(block.max) - glm::vec2(block.min)), glm::abs(along));
    const double reach = face.width + 0.5 * bit.diameter + 1.0;
    ConeFit fit;
    for (const audit::Move& move : program.moves) {
        // Level cuts, measured at their middle.
        if (move.code != 1 || move.to[2] >= face.top - 1e-3 ||
            std::abs(move.to[2] - move.from[2]) > 1e-6)
            continue;
        const glm::vec2 axis(static_cast<float>(0.5 * (move.from[0] + move.to[0])),
                             static_cast<float>(0.5 * (move.from[1] + move.to[1])));
        const double inward = plane - glm::dot(axis, out);
        // Along this edge and clear of its ends (where the next chamfer or
        // the block's side takes over).
        if (inward < -reach || inward > face.width + 0.5 ||
            std::abs(glm::dot(axis - centre, along)) > halfLength - face.width - 3.0)
            continue;
        ++fit.cuts;
        const double tip = move.to[2];
        const auto rim = [&](double z) { return inward + tipRadius + (z - tip) * slope; };
        const double from = std::max(tip, face.low);
        for (int k = 0; k <= 200; ++k) {
            const double z = from + k / 200.0 * (face.top - from);
            fit.least = std::min(fit.least, (z - face.low) * face.slope() - rim(z));
        }
        if (tip < fit.deepest - 1e-4) {
            fit.deepest = tip;
            fit.atLowEdge = rim(face.low);
        } else if (std::abs(tip - fit.deepest) <= 1e-4) {
            fit.atLowEdge = std::max(fit.atLowEdge, rim(face.low));
        }
        fit.atTopEdge = std::max(fit.atTopEdge, rim(face.top));
    }
    return fit;
}

void printConeFit(const std::string& what, const ConeFit& fit, const ChamferFace& face)
{
    std::printf("[ audit ] 3D chamfer %s | cone gap %.3f, deepest tip %.3f below the edge, rim "
                "%.3f at the lower edge, %.3f of %.3f at the top\n",
                what.c_str(), fit.least, face.low - fit.deepest, fit.atLowEdge, fit.atTopEdge,
                face.width);
}

class Holes3DRoad : public auditroad::OperationRoad
{
protected:
    // A new custom three-axis project, its stock typed as high as the block
    // (the block then sits in it), the block added through the left menu,
    // until its face records are made. What the programs are audited
    // against is what this asked for: the shipped stock with the sizes
    // typed, the block centred in it, and the block's triangles as `write`
    // made them.
    testing::AssertionResult
    startWithBlock(double stockHeight = holeblock::kHeight,
                   const std::function<bool(const std::string&, std::vector<glm::vec3>*)>& write =
                       holeblock::writeBlock,
                   double stockLength = 0.0, double stockWidth = 0.0)
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        askShippedStock(QStringLiteral("Custom 3-Axis Machining"));
        askedStock.height = stockHeight;
        if (stockLength > 0.0)
            askedStock.length = stockLength;
        if (stockWidth > 0.0)
            askedStock.width = stockWidth;
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        QWidget* setup = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
        // The sides only where the block is larger than the shipped stock.
        for (const auto& [field, size] : {std::pair{"dspbLength", stockLength},
                                          {"dspbWidth", stockWidth},
                                          {"dspbHeight", stockHeight}}) {
            QWidget* input = setup ? byhand::find(setup, QLatin1String(field)) : nullptr;
            if (size > 0.0 &&
                (!input || !byhand::scrollTo(input) || !byhand::type(input, QString::number(size))))
                return testing::AssertionFailure() << "the stock's " << field << " cannot be typed";
        }
        if (auto typed = testwait::pumpUntil(
                "the stock typed",
                [&] {
                    const StockInfo& stock = auditroad::project().stStockInfo;
                    return std::abs(stock.height - stockHeight) < 1e-6 &&
                           (stockLength <= 0.0 || std::abs(stock.length - stockLength) < 1e-6) &&
                           (stockWidth <= 0.0 || std::abs(stock.width - stockWidth) < 1e-6);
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
        // Measured before any pick: a mesh's bounds follow its picked faces,
        // and the picks hang meshes of their own under the block.
        block->updateBoundingBox();
        blockBounds = block->getWorldBounds();
        placedFindings =
            audit::placementFindings(auditroad::modelTriangles(*design.scene), askedBlock(), 0.05)
                .findings;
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

    // Where a click from above lands for the hole: its floor for a blind
    // hole, its opening's middle for a through-hole, the ring halfway out
    // on a counterbore (`counterbore`).
    glm::vec3 clickPoint(const Hole& hole, bool counterbore = false) const
    {
        const glm::AABB& b = blockBounds;
        glm::vec3 at(b.min.x + hole.x, b.min.y + hole.y, b.max.z);
        if (counterbore) {
            at.x += 0.25f * static_cast<float>(hole.diameter + hole.counterboreDiameter);
            at.z -= static_cast<float>(hole.counterboreDepth);
        } else if (!hole.through()) {
            at.z -= static_cast<float>(hole.depth);
        }
        return at;
    }

    // The holes whose faces are chosen on the block, by their diameters.
    std::multiset<double> chosenDiameters(const std::vector<int32_t>& faces) const
    {
        std::set<int32_t> holes;
        std::multiset<double> diameters;
        for (const StepFaceRecord& r : block->stepFaceCache->stepFaceWorldRecords)
            if (std::find(faces.begin(), faces.end(), r.faceIndex) != faces.end() &&
                r.closedHoleId > 0 && holes.insert(r.closedHoleId).second)
                diameters.insert(std::round(20.0 * r.closedHoleRadius) / 10.0);
        return diameters;
    }

    // The operation's card in the list, once the panel is closed.
    KnifePathDragWdg* cardOf(Paths& operation)
    {
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        KnifePathDragWdg* card = nullptr;
        if (list)
            testwait::pumpUntil("the operation's card", [&] {
                card = list->cardOf(operation.getId());
                return card && byhand::onScreen(card);
            });
        // A card folded away among many is opened by its arrow.
        QWidget* body = card ? card->findChild<QWidget*>(QStringLiteral("widget_body")) : nullptr;
        if (body && !body->isVisible() && byhand::scrollTo(card) &&
            byhand::click(card, QStringLiteral("checkBox_Arrow")))
            testwait::pumpUntil("the card unfolded", [&] { return body->isVisible(); });
        return card;
    }

    // How a face choice on the chamfer panel ends: its tick, then Close; a
    // click on the card's Chamfer Depth with the panel open; Select
    // Contours pressed while clicking faces (their contours offered), then
    // Close without a contour.
    enum class FacesEnd { Tick, ClickOnTheCard, SelectContoursThenClose };

    // A new 3D chamfer's card Select, "Select Faces", a click from above at
    // each point until its face is counted (the hint counting them and
    // Select Contours ready), the choice ended as `end` says.
    testing::AssertionResult chamferFacesByHand(Paths*& chamfer, const std::vector<glm::vec3>& at,
                                                FacesEnd end = FacesEnd::Tick)
    {
        BasePathWgt* panel = nullptr;
        if (auto opened = openOperation(QStringLiteral("3D Chamfer"), panel, chamfer); !opened)
            return opened;
        if (auto closed = closePanel(*panel); !closed)
            return closed;
        KnifePathDragWdg* card = cardOf(*chamfer);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        if (!chooser || !byhand::click(chooser, QStringLiteral("btnChooseObj")))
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
        // What the panel says with the faces clicked, before any tick.
        const QString counted = at.size() == 1 ? QStringLiteral("1 face chosen")
                                               : QStringLiteral("%1 faces chosen").arg(at.size());
        if (!byhand::onScreen(hint) || !hint->text().startsWith(counted))
            return testing::AssertionFailure() << "the hint says " << hint->text().toStdString();
        if (!contours->isEnabled())
            return testing::AssertionFailure() << "Select Contours is grey with faces clicked";
        byhand::saveGrab(popup, QStringLiteral("chamfer-faces-clicked"));
        switch (end) {
        case FacesEnd::Tick:
            if (!byhand::click(faces, QStringLiteral("btnImgOkObj")))
                return testing::AssertionFailure() << "the faces' choice cannot be confirmed";
            if (popup->isOpen() && !byhand::click(popup, QStringLiteral("btnClose")))
                return testing::AssertionFailure() << "the choice cannot be closed";
            break;
        case FacesEnd::ClickOnTheCard: {
            QWidget* depth = byhand::find(card, QStringLiteral("chamfer3DDepth"));
            if (!depth || !byhand::click(depth))
                return testing::AssertionFailure() << "the card's Chamfer Depth cannot be clicked";
            break;
        }
        case FacesEnd::SelectContoursThenClose: {
            if (!byhand::click(contours, QStringLiteral("btnChooseObj")))
                return testing::AssertionFailure() << "Select Contours cannot be clicked";
            auto* operation = dynamic_cast<Chamfer3DPath*>(chamfer);
            if (auto offered =
                    testwait::pumpUntil("the contours offered",
                                        [&] {
                                            return operation &&
                                                   !operation->getContourMeshList().empty() &&
                                                   !contours->getIsEndChoose();
                                        });
                !offered)
                return offered;
            if (!hint->text().startsWith(QLatin1String("Click the contours")))
                return testing::AssertionFailure()
                       << "the hint says " << hint->text().toStdString();
            if (!byhand::click(popup, QStringLiteral("btnClose")))
                return testing::AssertionFailure() << "the choice cannot be closed";
            break;
        }
        }
        return testwait::pumpUntil("the choice closed", [&] { return !popup->isOpen(); });
    }

    // The block's world bounds in the frame the programs are written in.
    // The block where it was asked to be, in the programs' frame.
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

    // The card's Select, a click from above at each point, its confirm.
    testing::AssertionResult chooseFromAbove(Paths& operation, const std::vector<glm::vec3>& at)
    {
        KnifePathDragWdg* card = cardOf(operation);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        if (!chooser || !byhand::scrollTo(chooser) ||
            !byhand::click(chooser, QStringLiteral("btnChooseObj")))
            return testing::AssertionFailure() << "the card's Select cannot be clicked";
        auto* selection = qobject_cast<SelectObject3DCard*>(chooser->popup());
        if (!selection ||
            !testwait::pumpUntil("the selection card", [&] { return byhand::onScreen(selection); }))
            return testing::AssertionFailure() << "no selection card";
        for (const glm::vec3& point : at) {
            const std::vector<int32_t> before = block->selectedFaces;
            if (auto clicked = byhand::hoverAndClickView(*design.view, point); !clicked)
                return clicked;
            if (auto taken = testwait::pumpUntil("the pick taken",
                                                 [&] { return block->selectedFaces != before; });
                !taken)
                return taken << " at " << point.x << ", " << point.y << ", " << point.z;
        }
        chosenFaces = block->selectedFaces;
        byhand::saveGrab(window, QStringLiteral("holes-chosen-from-above"));
        if (!byhand::click(selection->chooseObjBtn(), QStringLiteral("btnImgOkObj")))
            return testing::AssertionFailure() << "the confirm cannot be clicked";
        return testwait::pumpUntil("the choice ended", [&] {
            return !selection->isVisible() && chooser->getIsEndChoose();
        });
    }

    // The card's Generate Toolpath, until the operation is computed or
    // refused.
    testing::AssertionResult generateOnCard(Paths& operation)
    {
        KnifePathDragWdg* card = cardOf(operation);
        if (!card || !byhand::scrollTo(card) ||
            !byhand::click(card, QStringLiteral("btnApplyPath")))
            return testing::AssertionFailure() << "Generate Toolpath cannot be clicked";
        return testwait::pumpUntil(
            "the operation computed or refused",
            [&] { return operation.getPathState() != PathState::None; }, std::chrono::seconds(120));
    }

    // The panel's cutter replaced by the library's `name`: the library's
    // box answered by hand, then Calculate (which keeps the panel's fields
    // into the operation; with no hole chosen yet it says how they are
    // chosen) and Close.
    testing::AssertionResult takeCutter(BasePathWgt& panel, Paths& operation, const QString& name)
    {
        if (auto asked = replacePanelCutter(panel, name); !asked)
            return asked;
        if (auto computed = calculate(panel, operation); !computed)
            return computed;
        if (auto closed = closePanel(panel); !closed)
            return closed;
        operation.setPathState(PathState::None);
        if (operation.getTools().isEmpty() || operation.getTools().first()->getToolName() != name)
            return testing::AssertionFailure()
                   << "the operation's cutter is not " << name.toStdString();
        return testing::AssertionSuccess();
    }

    // The operation's program exported and audited against the stock the
    // road set and the block where it was asked to be; the header's STOCK
    // (s) and the scene's placed mesh once loaded (m) checked against them.
    // Its figures printed.
    audit::AuditReport auditedProgram(Paths& operation, const std::string& name,
                                      const audit::AuditLimits& limits = {})
    {
        const audit::ModelSolid model(askedBlock());
        audit::AuditReport report =
            audit::auditAgainst(audit::readProgram(exported(operation, name)),
                                audit::knownStock(askedStock), &model, limits);
        report.breaches.insert(report.breaches.end(), placedFindings.begin(), placedFindings.end());
        std::printf("[ audit ] %s | gouge %.3f\n", name.c_str(), report.figures.largestGouge);
        return report;
    }

    // The flat-edge chamfer by hand on the block loaded: its card's Select,
    // where "Select Contours" has nothing to choose before any face and the
    // panel says so; "Select Faces" and the block's top face clicked, its
    // outline offered as the contour and clicked in the view, the choice
    // confirmed. A Chamfer Depth of 0 is refused with what to do; typed on
    // the card, the chamfer runs along the top outline: on every side the
    // cone meets the edge at the chamfer's depth and the top at its width,
    // never deeper.
    void chamferTopOutlineByHand(const std::string& name)
    {
        BasePathWgt* panel = nullptr;
        Paths* chamfer = nullptr;
        ASSERT_TRUE(openOperation(QStringLiteral("3D Chamfer"), panel, chamfer));
        ASSERT_TRUE(closePanel(*panel));
        // Generate with nothing chosen says what to choose.
        const std::size_t unchosen = script.boxes.size();
        ASSERT_TRUE(generateOnCard(*chamfer));
        EXPECT_EQ(chamfer->getPathState(), PathState::Failed);
        ASSERT_GT(script.boxes.size(), unchosen);
        EXPECT_EQ(script.boxes.back().text, CutterPathDesignArea::tr(noChamferChosenText()))
            << boxTexts();
        chamfer->setPathState(PathState::None);
        KnifePathDragWdg* card = cardOf(*chamfer);
        ASSERT_NE(card, nullptr);
        auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
        ASSERT_TRUE(chooser && byhand::click(chooser, QStringLiteral("btnChooseObj")));
        SelectObjectPopupBase* popup = chooser->popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(testwait::pumpUntil("the chamfer's choice", [&] { return popup->isOpen(); }));
        auto* faces = popup->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
        auto* contours = popup->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseContourBtn"));
        auto* hint = popup->findChild<QLabel*>(QStringLiteral("lblContourHint"));
        ASSERT_TRUE(faces && contours && hint);
        // Nothing to choose yet, and the panel says why.
        EXPECT_FALSE(contours->isEnabled());
        EXPECT_TRUE(byhand::onScreen(hint));
        EXPECT_TRUE(hint->text().startsWith(QLatin1String("Select Faces first")))
            << hint->text().toStdString();
        byhand::saveGrab(window, QStringLiteral("chamfer-contours-before-faces"));

        ASSERT_TRUE(byhand::click(faces, QStringLiteral("btnChooseObj")));
        const glm::vec3 topMiddle(0.5f * (blockBounds.min.x + blockBounds.max.x),
                                  0.5f * (blockBounds.min.y + blockBounds.max.y),
                                  blockBounds.max.z);
        ASSERT_TRUE(byhand::hoverAndClickView(*design.view, topMiddle));
        ASSERT_TRUE(
            testwait::pumpUntil("the face counted", [&] { return faces->getObjCount() > 0; }));
        ASSERT_TRUE(byhand::click(faces, QStringLiteral("btnImgOkObj")));
        // The top face's outline is offered; the contour choice starts.
        auto* operation = dynamic_cast<Chamfer3DPath*>(chamfer);
        ASSERT_NE(operation, nullptr);
        ASSERT_TRUE(testwait::pumpUntil("the contour choice", [&] {
            return !operation->getContourMeshList().empty() && !contours->getIsEndChoose() &&
                   contours->isEnabled();
        }));
        EXPECT_TRUE(hint->text().startsWith(QLatin1String("Click the contours")))
            << hint->text().toStdString();
        const glm::vec3 frontEdge(topMiddle.x, blockBounds.min.y, blockBounds.max.z);
        ASSERT_TRUE(byhand::hoverAndClickView(*design.view, frontEdge));
        ASSERT_TRUE(testwait::pumpUntil("the contour counted",
                                        [&] { return contours->getObjCount() > 0; }));
        byhand::saveGrab(window, QStringLiteral("chamfer-contour-picked"));
        ASSERT_TRUE(byhand::click(contours, QStringLiteral("btnImgOkObj")));
        ASSERT_TRUE(testwait::pumpUntil("the choice closed", [&] { return !popup->isOpen(); }));
        // The clicked outline is the choice, among the contours offered (the
        // rims of the bores opening in the face are offered too).
        const std::vector<std::string> offered = operation->getContourMeshList();
        ASSERT_EQ(chamfer->getSelectedMeshesUuid().size(), 1u);
        EXPECT_NE(std::find(offered.begin(), offered.end(), chamfer->getSelectedMeshesUuid()[0]),
                  offered.end());
        EXPECT_FALSE(operation->alreadyChamfer);

        // The shipped Chamfer Depth is 0: refused, with what to do.
        const std::size_t boxes = script.boxes.size();
        ASSERT_TRUE(generateOnCard(*chamfer));
        EXPECT_EQ(chamfer->getPathState(), PathState::Failed);
        ASSERT_GT(script.boxes.size(), boxes);
        EXPECT_EQ(script.boxes.back().text, CutterPathDesignArea::tr(noChamferDepthText()))
            << boxTexts();

        const double depth = 1.0;
        card = cardOf(*chamfer);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(byhand::type(byhand::find(card, QStringLiteral("chamfer3DDepth")),
                                 QString::number(depth), Qt::Key_Return));
        ASSERT_TRUE(testwait::pumpUntil("the depth typed", [&] {
            return std::abs(chamfer->getDepth()->getEndDepth() - depth) < 1e-9;
        }));
        chamfer->setPathState(PathState::None);
        ASSERT_TRUE(generateOnCard(*chamfer));
        ASSERT_EQ(chamfer->getPathState(), PathState::Success) << boxTexts();

        const audit::ProgramRecord program = audit::readProgram(exported(*chamfer, name));
        ASSERT_FALSE(program.cutters.empty());
        const audit::CutterRecord& bit = program.cutters.begin()->second;
        ASSERT_GT(bit.angle, 0.0);
        // The chamfer itself takes the block's edge: the model's allowance is
        // its depth, and its cone is measured against the chamfer it makes.
        audit::AuditLimits limits;
        limits.standard.allowance += depth;
        const audit::AuditReport report = auditedProgram(*chamfer, name, limits);
        EXPECT_EQ(audited(report, "3D chamfer, the top outline chosen"), "");
        EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);
        const glm::AABB frame = blockInFrame();
        for (int i = 0; i < 4; ++i) {
            const ChamferFace face{i, frame.max.z - depth, frame.max.z, depth * coneSlope(bit)};
            const ConeFit fit = coneAgainstFace(program, frame, face, bit);
            const std::string edge = "the top outline, edge " + std::to_string(i);
            ASSERT_GT(fit.cuts, 0) << edge << ": no cut along it";
            printConeFit(edge, fit, face);
            EXPECT_NEAR(fit.least, 0.0, 0.02) << edge;
            EXPECT_NEAR(fit.atLowEdge, 0.0, 0.02) << edge << ": the chamfer's depth is missed";
            EXPECT_NEAR(fit.atTopEdge, face.width, 0.02)
                << edge << ": the chamfer's width is missed";
        }
    }

    // Each chamfer face of the block loaded (its first `block.edges` top
    // edges) picked from above by its middle, the 3D chamfer generated on
    // its card: refused, naming both angles, where the faces' angle is not
    // the cutter's; else its program audited: the cone meets every picked face
    // without crossing it; the deepest pass meets the face's lower edge
    // where the cone is no wider than the face, and its rim reaches the top
    // edge where the face is as steep as the cone.
    void chamferEveryFaceByHand(const holeblock::ChamferedBlock& block, const std::string& where,
                                const std::string& name, FacesEnd end = FacesEnd::Tick)
    {
        // The middle of each chamfer face, clicked from above.
        std::vector<glm::vec3> faces;
        const glm::vec2 middle = 0.5f * (glm::vec2(blockBounds.min) + glm::vec2(blockBounds.max));
        for (int i = 0; i < block.edges; ++i) {
            const glm::vec2 out = kOutward[i];
            const float in = static_cast<float>(0.5 * block.chamferWidth);
            const float edge = static_cast<float>(sidePlane(blockBounds, i)) - in;
            const glm::vec2 at = middle + out * (edge - glm::dot(middle, out));
            faces.emplace_back(at,
                               blockBounds.max.z - static_cast<float>(0.5 * block.chamferHeight));
        }
        Paths* chamfer = nullptr;
        ASSERT_TRUE(chamferFacesByHand(chamfer, faces, end)) << where;
        // The faces picked stay on the card once the choice has closed.
        KnifePathDragWdg* card = cardOf(*chamfer);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        ASSERT_NE(chooser, nullptr) << where;
        EXPECT_EQ(chooser->getObjCount(), block.edges) << where;
        auto* shown = chooser->findChild<QPushButton*>(QStringLiteral("btnChooseObj"));
        ASSERT_NE(shown, nullptr) << where;
        EXPECT_NE(shown->text(), QStringLiteral("Select")) << where;
        byhand::saveGrab(window, QStringLiteral("chamfer-faces-on-card"));
        const std::size_t boxes = script.boxes.size();
        ASSERT_TRUE(generateOnCard(*chamfer)) << where;
        // A cutter of another angle than the faces' is refused, both named.
        ASSERT_FALSE(chamfer->getTools().isEmpty()) << where;
        const Tool& cutter = *chamfer->getTools().first();
        const double faceAngle =
            2.0 * std::atan(block.chamferWidth / block.chamferHeight) * 180.0 / Math::kPi;
        if (std::abs(faceAngle - cutter.getAngle()) > 1.0) {
            EXPECT_EQ(chamfer->getPathState(), PathState::Failed) << where;
            ASSERT_GT(script.boxes.size(), boxes) << where;
            const QString said = script.boxes.back().text;
            EXPECT_TRUE(said.contains(QLocale().toString(faceAngle, 'f', 1)) &&
                        said.contains(QLocale().toString(cutter.getAngle(), 'f', 1)) &&
                        said.contains(cutter.getToolName()))
                << where << ": " << said.toStdString();
            EXPECT_TRUE(chamfer->getMapGcodeMeshesUuid().empty()) << where;
            return;
        }
        ASSERT_EQ(chamfer->getPathState(), PathState::Success) << where << boxTexts();

        const audit::AuditReport report = auditedProgram(*chamfer, name);
        EXPECT_EQ(audited(report, where), "") << where;
        EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3) << where;
        EXPECT_LE(report.figures.largestGouge, 0.02) << where;

        const audit::ProgramRecord program =
            audit::readProgram(exported(*chamfer, name + "-moves"));
        ASSERT_FALSE(program.cutters.empty()) << where;
        const audit::CutterRecord& bit = program.cutters.begin()->second;
        ASSERT_GT(bit.angle, 0.0) << where;
        const glm::AABB frame = blockInFrame();
        for (int i = 0; i < block.edges; ++i) {
            const ChamferFace face{i, frame.max.z - block.chamferHeight, frame.max.z,
                                   block.chamferWidth};
            const ConeFit fit = coneAgainstFace(program, frame, face, bit);
            const std::string edge = where + ", edge " + std::to_string(i);
            ASSERT_GT(fit.cuts, 0) << edge << ": no cut along it";
            printConeFit(edge, fit, face);
            EXPECT_NEAR(fit.least, 0.0, 0.02) << edge << ": the cone does not meet the face";
            if (coneSlope(bit) <= face.slope() + 1e-3) {
                EXPECT_NEAR(fit.atLowEdge, 0.0, 0.02)
                    << edge << ": the deepest pass misses the depth";
            }
            if (coneSlope(bit) >= face.slope() - 1e-3) {
                EXPECT_NEAR(fit.atTopEdge, face.width, 0.02)
                    << edge << ": the rim misses the width";
            } else {
                EXPECT_LE(fit.atTopEdge, face.width + 0.02) << edge;
            }
        }
    }

    // The list's preview with every operation ticked in its dialog,
    // played to the end; the stock as the view then draws it: its bricks'
    // vertices read back from the view's buffers, in the program's frame.
    testing::AssertionResult simulatedStock(std::vector<tridexel::SurfaceVertex>& stock,
                                            glm::vec3& low, glm::vec3& high)
    {
        if (auto shown = testwait::pumpUntil("the preview button",
                                             [&] {
                                                 QWidget* b = roadsteps::shownNamed(
                                                     design.page,
                                                     QStringLiteral("btnTxtMainPrevierPath"));
                                                 return b && b->isEnabled();
                                             });
            !shown)
            return shown;
        script.act(roadsteps::clickingNamed(QStringLiteral("btnTxtExport")));
        if (!byhand::click(design.page, QStringLiteral("btnTxtMainPrevierPath")))
            return testing::AssertionFailure() << "the preview button cannot be clicked";
        if (auto bar = testwait::pumpUntil(
                "the preview's playback bar",
                [&] {
                    return byhand::onScreen(
                        roadsteps::shownNamed(design.page, "previewPlaybackWgt"));
                },
                std::chrono::seconds(120));
            !bar)
            return bar << boxTexts();
        cutsim::DexelVisualizer& dexel = *design.view->application()->dexelVisualizer;
        if (!byhand::click(design.page, QStringLiteral("btnPreviewPlayOrStop")))
            return testing::AssertionFailure() << "play cannot be clicked";
        if (auto played = testwait::pumpUntil(
                "the whole program played and drawn",
                [&] {
                    design.view->update();
                    return !dexel.IsPlaying() && dexel.GetCurrentProgress() == 1.0f &&
                           !dexel.Preview()->IsSeeking();
                },
                std::chrono::seconds(600));
            !played)
            return played;
        if (auto painted = byhand::framesPainted(*design.view, 4); !painted)
            return painted;
        cutsim::MillingTridexelPreview::Private& preview = dexel.Preview()->state();
        design.view->makeCurrent();
        auto* gl = QOpenGLContext::currentContext()->versionFunctions<QOpenGLFunctions_4_1_Core>();
        if (!gl)
            return testing::AssertionFailure() << "no OpenGL 4.1 functions";
        stock.clear();
        for (const auto& entry : preview.gl.brickMeshes) {
            GLint bytes = 0;
            gl->glBindBuffer(GL_ARRAY_BUFFER, entry.second.vbo);
            gl->glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
            std::vector<tridexel::SurfaceVertex> vertices(std::size_t(bytes) /
                                                          sizeof(tridexel::SurfaceVertex));
            gl->glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
            stock.insert(stock.end(), vertices.begin(), vertices.end());
        }
        gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
        design.view->doneCurrent();
        low = preview.status.stockMin;
        high = preview.status.stockMax;
        if (stock.empty())
            return testing::AssertionFailure() << "the view holds no stock";
        return testing::AssertionSuccess();
    }

    QTemporaryDir files;
    Mesh* block = nullptr;
    glm::AABB blockBounds;
    // The block's triangles as its writer made them, in the file's frame,
    // and (m), the scene's placed mesh against them once loaded.
    std::vector<glm::vec3> blockSolid;
    std::vector<audit::Breach> placedFindings;
    std::vector<int32_t> chosenFaces;
};

// From the top view a through-hole shows no wall and a blind hole its
// floor: with nothing chosen Calculate says how holes are chosen; then the
// card's Select takes, from above, the blind hole by its floor, the 8 mm
// through-hole by a click into its opening and the counterbored hole by its
// counterbore's ring, each as its bore's walls.
TEST_F(Holes3DRoad, HolePickedByFloorFromTheTopViewEachHoleTakesItsWalls)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    // With the panel open a click picks the whole block, no hole.
    ASSERT_TRUE(byhand::hoverAndClickView(*design.view, clickPoint(holeblock::kBlind)));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(calculate(*panel, *drill));
    EXPECT_EQ(drill->getPathState(), PathState::Failed);
    ASSERT_GT(script.boxes.size(), boxes);
    EXPECT_EQ(script.boxes[boxes].text, CutterPathDesignArea::tr(noHoleChosenText())) << boxTexts();
    ASSERT_TRUE(closePanel(*panel));

    ASSERT_TRUE(
        chooseFromAbove(*drill, {clickPoint(holeblock::kBlind), clickPoint(holeblock::kThrough),
                                 clickPoint(holeblock::kCounterbored, true)}));
    // The counterbore's ring stands for the hole under it.
    EXPECT_EQ(chosenDiameters(chosenFaces),
              (std::multiset<double>{holeblock::kBlind.diameter, holeblock::kThrough.diameter,
                                     holeblock::kCounterbored.diameter}));
    const Paths::FaceSelectionMap faces = drill->getStepMeshFaceSelectionMap();
    ASSERT_EQ(faces.count(block->uuid), 1u);
    EXPECT_EQ(chosenDiameters(
                  std::vector<int32_t>(faces.at(block->uuid).begin(), faces.at(block->uuid).end())),
              chosenDiameters(chosenFaces));
    // Every chosen face is a hole's wall: no floor, no top face.
    for (const StepFaceRecord& r : block->stepFaceCache->stepFaceWorldRecords) {
        if (std::find(chosenFaces.begin(), chosenFaces.end(), r.faceIndex) != chosenFaces.end()) {
            EXPECT_TRUE(r.inClosedHole && r.surfaceKind == 1) << "face " << r.faceIndex;
        }
    }
}

// A click on the block's top face away from every hole chooses a face of
// no hole: Generate refuses it naming the face, the card is not ticked and
// no toolpath is made.
TEST_F(Holes3DRoad, DrillHoleKindsTopFaceChosenByHandRefusedNamed)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 6.35 mm"))) << boxTexts();
    const glm::vec3 top(blockBounds.min.x + 40.0f, blockBounds.min.y + 10.0f, blockBounds.max.z);
    ASSERT_TRUE(chooseFromAbove(*drill, {top}));
    ASSERT_FALSE(chosenFaces.empty());
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(generateOnCard(*drill));
    EXPECT_EQ(drill->getPathState(), PathState::Failed) << boxTexts();
    ASSERT_GT(script.boxes.size(), boxes) << "refused without a word";
    EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("is no hole's face")))
        << boxTexts();
    EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("Pick a hole's wall")))
        << boxTexts();
    EXPECT_TRUE(drill->getMapGcodeMeshesUuid().empty());
}

// The 3D thread given a face of no hole (the top, a chamfer round it) by a
// click from above: refused as the drill's pick is, naming the face, the
// card not ticked and no toolpath made.
TEST_F(Holes3DRoad, ThreadOnWallFaceOfNoHoleChosenByHandRefusedNamed)
{
    ASSERT_TRUE(startWithBlock());
    const float top = blockBounds.max.z;
    const float half = static_cast<float>(0.5 * holeblock::kChamfer);
    for (const glm::vec3& at :
         {glm::vec3(blockBounds.min.x + 40.0f, blockBounds.min.y + 10.0f, top),
          glm::vec3(blockBounds.min.x + 40.0f, blockBounds.min.y + half, top - half)}) {
        const std::string what = "the face at " + std::to_string(at.x - blockBounds.min.x) + ", " +
                                 std::to_string(at.y - blockBounds.min.y);
        BasePathWgt* panel = nullptr;
        Paths* thread = nullptr;
        ASSERT_TRUE(openOperation(QStringLiteral("3D Thread"), panel, thread)) << what;
        ASSERT_TRUE(takeCutter(*panel, *thread, QStringLiteral("Thread 6 mm")))
            << what << boxTexts();
        ASSERT_TRUE(chooseFromAbove(*thread, {at})) << what;
        ASSERT_FALSE(chosenFaces.empty()) << what;
        const std::size_t boxes = script.boxes.size();
        ASSERT_TRUE(generateOnCard(*thread)) << what;
        EXPECT_EQ(thread->getPathState(), PathState::Failed) << what << boxTexts();
        ASSERT_GT(script.boxes.size(), boxes) << what << ": refused without a word";
        const QString said = script.boxes.back().text;
        for (const char* part : {"is no hole's face: a thread mill threads holes", "face around (",
                                 "Pick a hole's wall"})
            EXPECT_TRUE(said.contains(QLatin1String(part))) << what << ": " << said.toStdString();
        EXPECT_TRUE(thread->getMapGcodeMeshesUuid().empty()) << what;
    }
    byhand::saveGrab(window, QStringLiteral("thread-face-of-no-hole"));
}

// The 3D drill by hand: the library's 6.35 mm drill (its flute 19.05) in
// the blind 6.8 mm hole drills it to its floor within the stock and the
// block, and the header tells the moves' time; the holes deeper than its
// flute (the 8 mm one and the 10 mm one under its counterbore, 25 and 19
// deep) are refused before anything is made.
TEST_F(Holes3DRoad, DrillByHandTheBlindHoleDrilledTheDeepOnesRefused)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 6.35 mm"))) << boxTexts();
    ASSERT_TRUE(chooseFromAbove(*drill, {clickPoint(holeblock::kBlind)}));
    ASSERT_TRUE(generateOnCard(*drill));
    ASSERT_EQ(drill->getPathState(), PathState::Success) << boxTexts();
    const audit::AuditReport report = auditedProgram(*drill, "drill-3d-blind");
    EXPECT_EQ(audited(report, "3D drill, blind 6.8 hole"), "");
    EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);
    EXPECT_LE(report.figures.largestGouge, 0.01);
    EXPECT_NEAR(report.figures.headerSeconds, report.figures.movesSeconds,
                0.01 * report.figures.movesSeconds);

    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(chooseFromAbove(
        *drill, {clickPoint(holeblock::kThrough), clickPoint(holeblock::kCounterbored)}));
    drill->setPathState(PathState::None);
    ASSERT_TRUE(generateOnCard(*drill));
    EXPECT_EQ(drill->getPathState(), PathState::Failed);
    ASSERT_GT(script.boxes.size(), boxes);
    EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("flute"))) << boxTexts();
    // Each refused hole named by its place.
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLatin1String("through hole at (")) &&
                said.contains(QLatin1String("counterbored hole at (")))
        << boxTexts();
}

// The library's 6.35 drill refused for the block's 25 mm through-holes, its
// flute too short: the refusal also says what it would leave of the holes
// it was given (each narrower than its hole, the counterbore above one), so
// that one look tells all there is to mend.
TEST_F(Holes3DRoad, HoleKindsFromPartARefusalSaysWhatTheDrillLeaves)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 6.35 mm"))) << boxTexts();
    ASSERT_TRUE(chooseFromAbove(
        *drill, {clickPoint(holeblock::kThrough), clickPoint(holeblock::kCounterbored)}));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(generateOnCard(*drill));
    EXPECT_EQ(drill->getPathState(), PathState::Failed);
    ASSERT_EQ(script.boxes.size(), boxes + 1) << boxTexts();
    const QString said = script.boxes.back().text;
    for (const char* part : {"flute", "smaller than the hole of diameter 8.00",
                             "smaller than the hole of diameter 10.00",
                             "The counterbore of diameter 16.00 and depth 6.00 above the hole"})
        EXPECT_TRUE(said.contains(QLatin1String(part))) << part << boxTexts();
    EXPECT_TRUE(drill->getMapGcodeMeshesUuid().empty());
}

// One depth from the part and the drill's own point, wherever the card
// says it: the 12 mm tap hole's floor is the end depth and the program's
// deepest point; in the 25 mm through-hole the library's 6.35 drill (118
// degrees) goes on by its point, 26.91 deep, and the refusal of its 19.05
// flute says that one depth, in the gate's words and the hole's.
TEST_F(Holes3DRoad, HoleKindsFromPartOneDepthFromTheDrillsTip)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 6.35 mm"))) << boxTexts();
    ASSERT_TRUE(chooseFromAbove(*drill, {clickPoint(holeblock::kShallowTap)}));
    ASSERT_TRUE(generateOnCard(*drill));
    ASSERT_EQ(drill->getPathState(), PathState::Success) << boxTexts();
    EXPECT_NEAR(drill->getDepth()->getEndDepth(), holeblock::kShallowTap.depth, 1e-3);
    const audit::ProgramRecord program = audit::readProgram(exported(*drill, "drill-tap-depth"));
    double deepest = 0.0;
    for (const audit::Move& move : program.moves)
        deepest = std::min(deepest, move.to[2]);
    EXPECT_NEAR(deepest, -holeblock::kShallowTap.depth, 1e-3);

    const double point = 0.5 * 6.35 / std::tan(59.0 * Math::kPi / 180.0);
    const double tip = holeblock::kHeight + point;
    ASSERT_TRUE(chooseFromAbove(
        *drill, {clickPoint(holeblock::kShallowTap), clickPoint(holeblock::kThrough)}));
    const std::size_t boxes = script.boxes.size();
    drill->setPathState(PathState::None);
    ASSERT_TRUE(generateOnCard(*drill));
    EXPECT_EQ(drill->getPathState(), PathState::Failed);
    EXPECT_NEAR(drill->getDepth()->getEndDepth(), tip, 1e-3);
    ASSERT_GT(script.boxes.size(), boxes);
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QStringLiteral("the cut depth is %1 mm").arg(tip, 0, 'f', 3)))
        << boxTexts();
    EXPECT_TRUE(said.contains(QStringLiteral("is %1 mm deep").arg(tip, 0, 'f', 2))) << boxTexts();
}

// The stock stands 2.5 mm higher than the block, which sits in its middle:
// the 18 mm blind hole is 18 mm deep in the material whatever lies above
// the part, so the library's 6.35 drill (a 19.05 flute) and its 6 mm drill
// (an 18 mm flute, the hole's own depth) drill it to its floor, 19.25 mm
// below the work zero, where the card's gate refused the 6 mm drill's
// flute for that 19.25.
TEST_F(Holes3DRoad, HoleKindsFromPartTheStockAboveIsNoDepthOfTheHole)
{
    ASSERT_TRUE(startWithBlock(holeblock::kHeight + 2.5));
    for (const QString& cutter : {QStringLiteral("Drill 6.35 mm"), QStringLiteral("Drill 6 mm")}) {
        SCOPED_TRACE(cutter.toStdString());
        BasePathWgt* panel = nullptr;
        Paths* drill = nullptr;
        ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
        ASSERT_TRUE(takeCutter(*panel, *drill, cutter)) << boxTexts();
        ASSERT_TRUE(chooseFromAbove(*drill, {clickPoint(holeblock::kBlind)}));
        const std::size_t boxes = script.boxes.size();
        ASSERT_TRUE(generateOnCard(*drill));
        ASSERT_EQ(drill->getPathState(), PathState::Success) << boxTexts();
        for (std::size_t k = boxes; k < script.boxes.size(); ++k) {
            EXPECT_FALSE(script.boxes[k].text.contains(QLatin1String("flute"))) << boxTexts();
        }
        const audit::ProgramRecord program =
            audit::readProgram(exported(*drill, "drill-below-stock-top"));
        double deepest = 0.0;
        for (const audit::Move& move : program.moves)
            deepest = std::min(deepest, move.to[2]);
        // The hole's floor, below the block's top as placed in the stock.
        EXPECT_NEAR(deepest, blockInFrame().max.z - holeblock::kBlind.depth, 1e-3);
    }
}

// The 3D thread panel by hand: an end depth offset, the thread's size and
// pitch typed and left with Tab, the left-hand thread clicked, then Close
// without Calculate; the operation keeps them all, its card's details open at once, and the panel
// opened again from them shows what was typed.
TEST_F(Holes3DRoad, PanelKeepsTypedValuesOnCloseWithoutCalculate)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Thread"), panel, thread));
    ASSERT_TRUE(closePanel(*panel));
    ASSERT_TRUE(chooseFromAbove(*thread, {clickPoint(holeblock::kShallowTap)}));
    KnifePathDragWdg* card = cardOf(*thread);
    ASSERT_NE(card, nullptr);
    QWidget* details = byhand::find(card, QStringLiteral("btnImgShowDetail"));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isEnabled()) << "the details stay grey with a hole chosen";

    ASSERT_TRUE(byhand::click(details));
    ASSERT_TRUE(testwait::pumpUntil("the panel shown", [&] { return byhand::onScreen(panel); }));
    QWidget* offset = byhand::find(panel, QStringLiteral("lineEditEndDepthOffset"));
    ASSERT_TRUE(offset && byhand::scrollTo(offset) && byhand::type(offset, QStringLiteral("-1.5")));
    // The thread's size and pitch, typed into the cutter's values.
    for (const auto& [field, text] :
         {std::pair{"wgtThreadSize", "10"}, {"wgtThreadPitch", "1.5"}}) {
        QWidget* input = byhand::findAll(panel, QString::fromLatin1(field)).value(0);
        ASSERT_TRUE(input && byhand::scrollTo(input) && byhand::type(input, QLatin1String(text)))
            << field;
    }
    QWidget* leftHand = byhand::find(panel, QStringLiteral("radioButton_leftHand"));
    ASSERT_TRUE(leftHand && byhand::scrollTo(leftHand) && byhand::clickMark(leftHand));
    ASSERT_TRUE(qobject_cast<QAbstractButton*>(leftHand)->isChecked());
    byhand::saveGrab(window, QStringLiteral("thread-panel-typed"));
    ASSERT_TRUE(closePanel(*panel));
    auto* threaded = dynamic_cast<Thread3DPath*>(thread);
    ASSERT_NE(threaded, nullptr);
    EXPECT_NEAR(threaded->offset, -1.5, 1e-9);
    EXPECT_TRUE(threaded->zuoXuan);
    ASSERT_FALSE(thread->getTools().isEmpty());
    EXPECT_DOUBLE_EQ(thread->getTools().first()->getThreadSpecification(), 10.0);
    EXPECT_DOUBLE_EQ(thread->getTools().first()->getPitch(), 1.5);
    EXPECT_EQ(thread->getPathState(), PathState::None);

    // Opened again from the card: the typed values, not the old ones.
    card = cardOf(*thread);
    details = card ? byhand::find(card, QStringLiteral("btnImgShowDetail")) : nullptr;
    ASSERT_TRUE(details && details->isEnabled() && byhand::click(details));
    ASSERT_TRUE(
        testwait::pumpUntil("the panel shown again", [&] { return byhand::onScreen(panel); }));
    // Read where they stand, the panel scrolled as it was left.
    const auto field = [&](const char* name) {
        return qobject_cast<UnitDoubleSpinBox*>(
            byhand::findAll(panel, QString::fromLatin1(name)).value(0));
    };
    for (const auto& [name, value] : {std::pair{"lineEditEndDepthOffset", -1.5},
                                      {"wgtThreadSize", 10.0},
                                      {"wgtThreadPitch", 1.5}}) {
        UnitDoubleSpinBox* shown = field(name);
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_NEAR(shown->getValue(), value, 1e-9) << name;
    }
    auto* left = qobject_cast<QAbstractButton*>(
        byhand::findAll(panel, QStringLiteral("radioButton_leftHand")).value(0));
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->isChecked());
    ASSERT_TRUE(closePanel(*panel));
}

// The 3D chamfer panel by hand: its Chamfer Depth and Tip Depth Offset
// typed and each left with Tab, then Close without Calculate: the
// operation keeps both (it kept neither) and its card shows the depth. The
// card's own Chamfer Depth left with Tab is kept too.
TEST_F(Holes3DRoad, PanelKeepsTypedValuesOnTheChamferPanelLeftWithTab)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* chamfer = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Chamfer"), panel, chamfer));
    auto* chamfered = dynamic_cast<Chamfer3DPath*>(chamfer);
    ASSERT_NE(chamfered, nullptr);
    const auto field = [&](const char* name) {
        return qobject_cast<UnitDoubleSpinBox*>(
            byhand::findAll(panel, QString::fromLatin1(name)).value(0));
    };
    for (const auto& [name, text] :
         {std::pair{"lineEditEndDepth", "1.25"}, {"lineEditEndDepthOffset", "-0.3"}}) {
        UnitDoubleSpinBox* input = field(name);
        ASSERT_TRUE(input && byhand::scrollTo(input) &&
                    byhand::type(input, QLatin1String(text), Qt::Key_Tab))
            << name;
        EXPECT_FALSE(input->hasFocus()) << name << ": Tab did not leave the field";
    }
    byhand::saveGrab(window, QStringLiteral("chamfer-panel-typed"));
    ASSERT_TRUE(closePanel(*panel));
    EXPECT_NEAR(chamfer->getDepth()->getEndDepth(), 1.25, 1e-9);
    EXPECT_NEAR(chamfered->chamferTipOffset, -0.3, 1e-9);
    EXPECT_EQ(chamfer->getPathState(), PathState::None);

    KnifePathDragWdg* card = cardOf(*chamfer);
    ASSERT_NE(card, nullptr);
    auto* onCard =
        qobject_cast<UnitDoubleSpinBox*>(byhand::find(card, QStringLiteral("chamfer3DDepth")));
    ASSERT_NE(onCard, nullptr);
    EXPECT_NEAR(onCard->getValue(), 1.25, 1e-9);
    // The card's field left with Tab, not Return, in the window the user
    // works in.
    window->activateWindow();
    ASSERT_TRUE(testwait::pumpUntil("the window active",
                                    [&] { return QApplication::activeWindow() == window; }));
    ASSERT_TRUE(byhand::type(onCard, QStringLiteral("0.75"), Qt::Key_Tab));
    ASSERT_TRUE(testwait::pumpUntil("the card's depth kept", [&] {
        return std::abs(chamfer->getDepth()->getEndDepth() - 0.75) < 1e-9;
    }));
}

// The 3D thread by hand with the library's M8 x 1.25 thread mill (14.5 mm
// out of its holder): the 18 mm deep tap hole is refused, its holder would
// hit the block; the 12 mm deep one is threaded within the stock and the
// block, to the thread's own depth in its wall.
TEST_F(Holes3DRoad, ThreadByHandTheTapHoleThreadedAndAudited)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Thread"), panel, thread));
    ASSERT_TRUE(takeCutter(*panel, *thread, QStringLiteral("Thread 6 mm"))) << boxTexts();
    ASSERT_TRUE(chooseFromAbove(*thread, {clickPoint(holeblock::kBlind)}));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(generateOnCard(*thread));
    EXPECT_EQ(thread->getPathState(), PathState::Failed);
    ASSERT_GT(script.boxes.size(), boxes);
    EXPECT_TRUE(script.boxes.back().text.contains(QLatin1String("the holder would hit the part")))
        << boxTexts();

    // The deep hole's floor clicked again leaves the choice, the shallow
    // one's joins it.
    ASSERT_TRUE(chooseFromAbove(
        *thread, {clickPoint(holeblock::kBlind), clickPoint(holeblock::kShallowTap)}));
    EXPECT_EQ(chosenDiameters(chosenFaces), std::multiset<double>{holeblock::kShallowTap.diameter});
    thread->setPathState(PathState::None);
    ASSERT_TRUE(generateOnCard(*thread));
    ASSERT_EQ(thread->getPathState(), PathState::Success) << boxTexts();
    // The thread itself goes into the hole's wall, to its major diameter:
    // the model's allowance is its depth.
    const double threadDepth = 0.5 * (8.0 - holeblock::kShallowTap.diameter);
    audit::AuditLimits limits;
    limits.standard.allowance += threadDepth;
    const audit::AuditReport report = auditedProgram(*thread, "thread-3d-tap", limits);
    EXPECT_EQ(audited(report, "3D thread, 12 deep 6.8 hole"), "");
    std::printf("[ audit ] 3D thread | beyond the thread's major diameter %.3f\n",
                report.figures.largestGouge - threadDepth);
    EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);
    EXPECT_NEAR(report.figures.headerSeconds, report.figures.movesSeconds,
                0.01 * report.figures.movesSeconds);
}

// The 3D thread with the shipped cutter (M4 x 0.7) on the 6.8 mm tap hole,
// 12 deep: the refusal says the hole fits M8 x 1.25 and offers it on a
// button; one click takes it onto the cutter (its pilot hole the hole
// itself) and computes the thread at once, within the stock and the block;
// Generate Toolpath again asks nothing.
TEST_F(Holes3DRoad, ThreadProposalOneStep3DTheFittingThreadTakenInOneClick)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* thread = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Thread"), panel, thread));
    ASSERT_TRUE(closePanel(*panel));
    ASSERT_TRUE(chooseFromAbove(*thread, {clickPoint(holeblock::kShallowTap)}));
    const QString take = QStringLiteral("Use M8 x 1.25");
    script.act([take](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == take) {
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        return dialog.result();
    });
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(generateOnCard(*thread));
    ASSERT_GT(script.boxes.size(), boxes);
    const ModalSeam::BoxRecord& asked = script.boxes[boxes];
    EXPECT_TRUE(asked.text.contains(QLatin1String("does not fit the hole of diameter 6.80")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QLatin1String("fits a thread M8 x 1.25")))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.buttons.contains(take)) << asked.buttons.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(thread->getPathState(), PathState::Success) << boxTexts();
    ASSERT_FALSE(thread->getTools().isEmpty());
    const Tool& cutter = *thread->getTools().first();
    EXPECT_DOUBLE_EQ(cutter.getThreadSpecification(), 8.0);
    EXPECT_DOUBLE_EQ(cutter.getPitch(), 1.25);
    EXPECT_NEAR(cutter.getDrillDiameter(), 6.8, 0.01);
    byhand::saveGrab(window, QStringLiteral("thread-3d-proposal-taken"));
    const double threadDepth = 0.5 * (8.0 - holeblock::kShallowTap.diameter);
    audit::AuditLimits limits;
    limits.standard.allowance += threadDepth;
    EXPECT_EQ(audited(auditedProgram(*thread, "thread-3d-taken", limits), "3D thread M8 taken"),
              "");

    const std::size_t before = script.boxes.size();
    thread->setPathState(PathState::None);
    ASSERT_TRUE(generateOnCard(*thread));
    EXPECT_EQ(thread->getPathState(), PathState::Success) << boxTexts();
    EXPECT_EQ(script.boxes.size(), before) << boxTexts();
}

// The 3D chamfer by hand on the block's chamfered top edges: its card's
// Select, "Select Faces", two chamfer faces clicked from above, the choice
// confirmed and the dialog closed, then Generate Toolpath. The faces lie at
// 45 degrees and the shipped V-bit's cone is 60: its foot would cut below
// the faces, so Generate refuses, naming both angles and the cutter, and
// makes nothing.
TEST_F(Holes3DRoad, Chamfer3DByHandThePickedFacesMakeAChamferToolpath)
{
    ASSERT_TRUE(startWithBlock());
    const glm::AABB& b = blockBounds;
    const float middle = 0.5f * (b.min.y + b.max.y);
    Paths* chamfer = nullptr;
    ASSERT_TRUE(chamferFacesByHand(chamfer, {glm::vec3(b.min.x + 1.0f, middle, b.max.z - 1.0f),
                                             glm::vec3(b.max.x - 1.0f, middle, b.max.z - 1.0f)}));
    const std::size_t boxes = script.boxes.size();
    ASSERT_TRUE(generateOnCard(*chamfer));
    EXPECT_EQ(chamfer->getPathState(), PathState::Failed);
    EXPECT_TRUE(chamfer->getMapGcodeMeshesUuid().empty());
    ASSERT_GT(script.boxes.size(), boxes);
    ASSERT_FALSE(chamfer->getTools().isEmpty());
    const QString said = script.boxes.back().text;
    EXPECT_TRUE(said.contains(QLocale().toString(90.0, 'f', 1)) &&
                said.contains(QLocale().toString(60.0, 'f', 1)) &&
                said.contains(chamfer->getTools().first()->getToolName()))
        << said.toStdString();
}

// The flat-edge chamfer by hand on a plain block of our own writer, its top
// outline chosen as the contour (chamferTopOutlineByHand).
TEST_F(Holes3DRoad, Chamfer3DSelectContoursByHandTheChosenEdgeIsChamfered)
{
    const holeblock::ChamferedBlock plain{60.0, 40.0, 20.0, 0.0, 0.0, 0};
    ASSERT_TRUE(
        startWithBlock(plain.height, [&](const std::string& file, std::vector<glm::vec3>* solid) {
            return holeblock::writeChamferedBlock(plain, file, solid);
        }));
    chamferTopOutlineByHand("chamfer-3d-contour");
}

// A seeded family of plain blocks (30-100 x 25-80 x 10-30 mm, the longer
// side along X), one to four
// top edges chamfered 0.5-3 mm wide, either at 45 degrees (refused for the
// shipped 60 degree V-bit, both angles named) or as steep as the shipped
// V-bit's cone, each chamfer face picked from above: the
// program's cone meets every picked face without crossing it; the deepest
// pass meets the face's lower edge (the chamfer's depth) where the cone is
// no wider than the face, and its rim reaches the top edge (the chamfer's
// width) where the face is as steep as the cone.
class Chamfer3DOnBlocks : public Holes3DRoad, public ::testing::WithParamInterface<std::uint32_t>
{
};

holeblock::ChamferedBlock seededBlock(std::uint32_t seed)
{
    std::mt19937 random(seed);
    const auto between = [&](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    holeblock::ChamferedBlock block{};
    // Its long side along X, as the program lays a part down.
    block.length = std::round(between(30.0, 100.0));
    block.width = std::round(between(25.0, std::min(80.0, block.length)));
    block.height = std::round(between(10.0, 30.0));
    block.chamferWidth = std::round(between(0.5, 3.0) * 10.0) / 10.0;
    // Steep as a 60 degree cone on odd seeds.
    block.chamferHeight = seed % 2 ? block.chamferWidth * std::sqrt(3.0) : block.chamferWidth;
    block.edges = 1 + static_cast<int>(random() % 4);
    return block;
}

TEST_P(Chamfer3DOnBlocks, TheConeMeetsEveryPickedChamferFace)
{
    const holeblock::ChamferedBlock block = seededBlock(GetParam());
    // As the audit's table reads it: the family, then the operation.
    char text[160];
    std::snprintf(text, sizeof text,
                  "seed %u (block %g x %g x %g, chamfer %g x %.2f on %d edges), 3D Chamfer",
                  GetParam(), block.length, block.width, block.height, block.chamferWidth,
                  block.chamferHeight, block.edges);
    const std::string where = text;
    ASSERT_TRUE(startWithBlock(block.height, [&](const std::string& file,
                                                 std::vector<glm::vec3>* solid) {
        return holeblock::writeChamferedBlock(block, file, solid);
    })) << where;

    chamferEveryFaceByHand(block, where, "chamfer-3d-block-" + std::to_string(GetParam()));
}

// The family's first seeds unless AUDIT_FIRST_SEED / AUDIT_SEEDS say.
std::vector<std::uint32_t> chamferBlockSeeds()
{
    if (std::getenv("AUDIT_SEEDS") || std::getenv("AUDIT_FIRST_SEED"))
        return audit::auditSeeds(1);
    return {1, 2, 3, 4};
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chamfer3DOnBlocks, ::testing::ValuesIn(chamferBlockSeeds()));

// Blocks written by a STEP writer other than ours (tests/data/step-elsewhere,
// made by its make_blocks.py): their faces in another order, loops from
// other vertices, edges either way, the part centred or below zero, a
// 90 x 50 x 30 block with a 2 mm chamfer round its top among them. Each
// chamfered edge's face picked from above gets its chamfer (or, at another
// angle than the shipped V-bit's, a refusal naming both); a block with
// sharp edges gets one along the top outline chosen as its contour.
struct ElsewhereBlock
{
    std::string name;
    holeblock::ChamferedBlock block;
};

std::vector<ElsewhereBlock> elsewhereBlocks()
{
    std::vector<ElsewhereBlock> blocks;
    std::ifstream list(std::string(brenwick::test::testDataDir()) + "/step-elsewhere/blocks.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        ElsewhereBlock b;
        row >> b.name >> b.block.length >> b.block.width >> b.block.height >>
            b.block.chamferWidth >> b.block.chamferHeight >> b.block.edges;
        if (row)
            blocks.push_back(b);
    }
    return blocks;
}

class Chamfer3DWrittenElsewhere : public Holes3DRoad,
                                  public ::testing::WithParamInterface<ElsewhereBlock>
{
};

TEST_P(Chamfer3DWrittenElsewhere, EveryChamferedEdgeOrTheSharpOutlineGetsItsChamfer)
{
    const ElsewhereBlock& b = GetParam();
    const std::string where = b.name + ", 3D Chamfer";
    const std::string source =
        std::string(brenwick::test::testDataDir()) + "/step-elsewhere/" + b.name + ".step";
    // The audit measures against the file's own solid, read through
    // OpenCASCADE's reader, not the program's.
    ASSERT_TRUE(startWithBlock(b.block.height, [&](const std::string& file,
                                                   std::vector<glm::vec3>* solid) {
        QFile::remove(QString::fromStdString(file));
        return holeblock::readBlock(source, *solid) &&
               QFile::copy(QString::fromStdString(source), QString::fromStdString(file));
    })) << where;
    EXPECT_NEAR(blockBounds.max.x - blockBounds.min.x, b.block.length, 1e-3) << where;
    EXPECT_NEAR(blockBounds.max.y - blockBounds.min.y, b.block.width, 1e-3) << where;
    EXPECT_NEAR(blockBounds.max.z - blockBounds.min.z, b.block.height, 1e-3) << where;
    if (b.block.edges > 0)
        chamferEveryFaceByHand(b.block, where, "chamfer-elsewhere-" + b.name);
    else
        chamferTopOutlineByHand("chamfer-elsewhere-" + b.name);
}

INSTANTIATE_TEST_SUITE_P(Blocks, Chamfer3DWrittenElsewhere, ::testing::ValuesIn(elsewhereBlocks()),
                         [](const ::testing::TestParamInfo<ElsewhereBlock>& info) {
                             std::string name;
                             for (char c : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Blocks FreeCAD writes (tests/support/FreecadBlocks.h), seeded: sharp or
// with one to four top edges chamfered at 45 degrees or as steep as a 60
// degree cone, beside a row of five hole kinds, a pocket with an island and
// a boss, and on some seeds a ledge; written bare, as a document object or
// in a placed container, centred or on the corner. The same rule as above.
class Chamfer3DWrittenElsewhereByFreecad : public Holes3DRoad,
                                           public ::testing::WithParamInterface<unsigned>
{
protected:
    // The seed's block written by FreeCAD, loaded on a stock of its size,
    // its chamfer faces picked from above (the choice ended as `end` says)
    // or, sharp, its top outline chosen as the contour.
    void chamferByHand(FacesEnd end)
    {
        if (const std::string why = brenwick::test::freecad::unavailable(); !why.empty())
            GTEST_SKIP() << why;
        std::vector<brenwick::test::freecad::WrittenBlock> written;
        std::string error;
        ASSERT_TRUE(brenwick::test::freecad::writeBlocks({GetParam()}, files.path().toStdString(),
                                                         written, error))
            << error;
        const brenwick::test::freecad::WrittenBlock& w = written.front();
        const holeblock::ChamferedBlock block{w.holes.length, w.holes.width,   w.holes.height,
                                              w.chamferWidth, w.chamferHeight, w.edges};
        const std::string where = w.name() + ", 3D Chamfer";
        ASSERT_TRUE(startWithBlock(
            block.height,
            [&](const std::string& file, std::vector<glm::vec3>* solid) {
                QFile::remove(QString::fromStdString(file));
                return holeblock::readBlock(w.step, *solid) &&
                       QFile::copy(QString::fromStdString(w.step), QString::fromStdString(file));
            },
            block.length, block.width))
            << where;
        EXPECT_NEAR(blockBounds.max.x - blockBounds.min.x, block.length, 1e-3) << where;
        EXPECT_NEAR(blockBounds.max.y - blockBounds.min.y, block.width, 1e-3) << where;
        EXPECT_NEAR(blockBounds.max.z - blockBounds.min.z, block.height, 1e-3) << where;
        const std::string name = "chamfer-freecad-" + std::to_string(GetParam());
        if (block.edges > 0)
            chamferEveryFaceByHand(block, where, name, end);
        else
            chamferTopOutlineByHand(name);
    }
};

TEST_P(Chamfer3DWrittenElsewhereByFreecad, EveryChamferedEdgeOrTheSharpOutlineGetsItsChamfer)
{
    chamferByHand(FacesEnd::Tick);
}

// The same blocks' chamfer faces, the choice ended without the tick.
class Chamfer3DWrittenElsewhereFacesKept : public Chamfer3DWrittenElsewhereByFreecad
{
};

// The faces clicked and, before any tick, a click on the card (which
// closes the panel): the faces are kept and chamfered. They were dropped,
// and Generate said "the shapes intersect" with nothing chosen.
TEST_P(Chamfer3DWrittenElsewhereFacesKept, FacesClickedThenTheCardKeepsTheFaces)
{
    chamferByHand(FacesEnd::ClickOnTheCard);
}

// Select Contours pressed while the faces are being clicked takes them and
// offers their contours (it did nothing); closed without a contour, the
// faces are the chamfer.
TEST_P(Chamfer3DWrittenElsewhereFacesKept, SelectContoursWhileClickingFacesTakesThem)
{
    chamferByHand(FacesEnd::SelectContoursThenClose);
}

// Sharp (1), four edges at 45 (3) and 60 degrees (12), one steep edge beside
// a ledge in a placed container (7), two steep edges (9).
// The audit's seeds where scripts/audit names them.
std::vector<unsigned> freecadChamferSeeds(std::vector<unsigned> fixed)
{
    if (!std::getenv("AUDIT_SEEDS") && !std::getenv("AUDIT_FIRST_SEED"))
        return fixed;
    const std::vector<std::uint32_t> seeds = audit::auditSeeds(1);
    return {seeds.begin(), seeds.end()};
}

INSTANTIATE_TEST_SUITE_P(Seeds, Chamfer3DWrittenElsewhereByFreecad,
                         ::testing::ValuesIn(freecadChamferSeeds({1u, 3u, 7u, 9u, 12u})));
INSTANTIATE_TEST_SUITE_P(Seeds, Chamfer3DWrittenElsewhereFacesKept,
                         ::testing::ValuesIn(freecadChamferSeeds({3u, 7u, 9u, 12u})));

// The 3D drill and the 3D thread over seeded blocks with a hole of every
// kind, written by our own writer and by FreeCAD: each hole chosen from
// above (a blind hole by its floor, a drill point by its cone, a
// counterbore by its ring, a countersink by its cone, a through-hole by
// its opening), the library's Drill 3.175 mm and Thread 6 mm (M8) each
// given it alone, Generate on the card. Each program is audited against
// the stock the road typed (the block's own size), the origin on its top
// front left corner and the generator's own solid laid in that stock,
// never the program's header or the scene; a refusal must name the hole
// and a reason the family expects (a flute or a holder too short, a
// thread that does not fit the hole). A thread mill not narrower than the
// hole by the program's margin must be refused for its width, and one
// narrower never is.
struct HoleBlockCase
{
    std::uint32_t seed;
    bool freecad;
};

std::string holeFigure(double value)
{
    if (std::isnan(value))
        return "-";
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(3);
    text << value;
    return text.str();
}

class Holes3DOnBlocks : public Holes3DRoad, public ::testing::WithParamInterface<HoleBlockCase>
{
protected:
    // How far the program's measure of a wall (the box of its tessellated
    // points) may lie from the hole the generator made.
    static constexpr double kMeasured = 0.005;

    // Empty when a refusal is one the family expects: it names the hole by
    // its place, and gives the mill's width as its reason exactly where the
    // mill has no room in the hole (naming that hole's size), else a flute
    // or a holder too short or a thread that does not fit the hole.
    static std::string refusalBreach(const QString& said, millroom::Verdict room, double hole)
    {
        if (!said.contains(QLatin1String("hole")) || !said.contains(QLatin1String("at (")))
            return "refused, naming no hole by its place";
        const bool forTheMill = millroom::millRefusal(said);
        if (room == millroom::Verdict::Refused && !forTheMill)
            return "refused, but not for the mill that has no room in the hole of " +
                   holeFigure(hole);
        if (room == millroom::Verdict::Fits && forTheMill)
            return "refused for the mill, though it has room in the hole of " + holeFigure(hole);
        if (forTheMill) {
            const QString key = QStringLiteral("hole of diameter ");
            const int at = said.indexOf(key) + key.size();
            const int end = said.indexOf(QLatin1Char(' '), at);
            const double named = QLocale::c().toDouble(said.mid(at, end - at));
            // Printed to two decimals where the mill is wider.
            return std::abs(named - hole) <= kMeasured + 0.005
                       ? ""
                       : "refused for the mill in a hole of " + holeFigure(named) +
                             ", not the one of " + holeFigure(hole);
        }
        const bool expected = said.contains(QLatin1String("flute"), Qt::CaseInsensitive) ||
                              said.contains(QLatin1String("is wider than the hole")) ||
                              said.contains(QLatin1String("out of its holder")) ||
                              said.contains(QLatin1String("the holder would hit")) ||
                              said.contains(QLatin1String("does not fit"));
        return expected ? "" : "refused";
    }

    // The operation's card deleted by its own button, its question
    // answered: the list keeps one card at a time.
    testing::AssertionResult removeOperation(Paths& operation)
    {
        KnifePathDragWdg* card = cardOf(operation);
        auto* list = design.page->findChild<KnifePathControl*>(QStringLiteral("PathListWidget"));
        const std::string id = operation.getId();
        script.answer(QMessageBox::Ok);
        if (!card || !list || !byhand::click(card, QStringLiteral("btnImgDelPath")))
            return testing::AssertionFailure() << "the card cannot be deleted";
        return testwait::pumpUntil("the card gone", [&] { return list->cardOf(id) == nullptr; });
    }

    // The case's block laid out and written by its writer (FreeCAD's
    // through OpenCASCADE's own reader for the solid, not the program's
    // loading), then the road started with a stock of its size, a hair
    // taller where its height has more decimals than the field takes.
    // `narrow` as for the layout. Where FreeCAD is missing the caller skips.
    testing::AssertionResult startWithCaseBlock(const HoleBlockCase& c, bool narrow)
    {
        written.clear();
        corner = glm::dvec2(0.0);
        std::function<bool(const std::string&, std::vector<glm::vec3>*)> write;
        if (c.freecad) {
            std::string error;
            if (!brenwick::test::freecad::writeBlocks({c.seed}, files.path().toStdString(), written,
                                                      error, narrow))
                return testing::AssertionFailure() << error;
            layout = written.front().holes;
            corner = {written.front().x0, written.front().y0};
            write = [this](const std::string& to, std::vector<glm::vec3>* solid) {
                QFile::remove(QString::fromStdString(to));
                return holeblock::readBlock(written.front().step, *solid) &&
                       QFile::copy(QString::fromStdString(written.front().step),
                                   QString::fromStdString(to));
            };
        } else {
            layout = brenwick::test::holekinds::seededBlock(c.seed, narrow);
            write = [c, narrow](const std::string& to, std::vector<glm::vec3>* solid) {
                return holeblock::writeHoleKindBlock(c.seed, to, solid, narrow);
            };
        }
        return startWithBlock(std::ceil(layout.height * 100.0 - 1e-9) / 100.0, write, layout.length,
                              layout.width);
    }

    brenwick::test::holekinds::Block layout;
    glm::dvec2 corner{0.0}; // the layout's frame: the block's lowest corner
    std::vector<brenwick::test::freecad::WrittenBlock> written;

    // Where a click from above lands on the hole: `top` the block's top
    // in the world, (x, y) the hole's axis there.
    static glm::vec3 pickPoint(const brenwick::test::holekinds::Hole& h, glm::vec2 axis, float top)
    {
        using brenwick::test::holekinds::Kind;
        const float ring = static_cast<float>(0.25 * (h.diameter + h.stepDiameter));
        switch (h.kind) {
        case Kind::Blind:
            return {axis, top - static_cast<float>(h.wallDepth)};
        case Kind::DrillPoint:
            // Halfway out on the point's cone.
            return {axis.x + static_cast<float>(0.25 * h.diameter), axis.y,
                    top - static_cast<float>(h.wallDepth + 0.5 * h.pointLength())};
        case Kind::Counterbored:
            return {axis.x + ring, axis.y, top - static_cast<float>(h.stepDepth)};
        case Kind::Countersunk:
            return {axis.x + ring, axis.y, top - static_cast<float>(0.5 * h.stepDiameter - ring)};
        case Kind::Through:
            break;
        }
        return {axis, top};
    }
};

TEST_P(Holes3DOnBlocks, EveryHoleDrilledAndThreadedOrRefusedWithItsReason)
{
    using brenwick::test::holekinds::Hole;
    const HoleBlockCase c = GetParam();
    const char* family = c.freecad ? "hole block FreeCAD" : "hole block";
    if (const std::string why = brenwick::test::freecad::unavailable(); c.freecad && !why.empty())
        GTEST_SKIP() << why;
    const std::string where = "seed " + std::to_string(c.seed) + " (" + family + ")";
    ASSERT_TRUE(startWithCaseBlock(c, false)) << where;
    // The stock the road typed, its zero and the generator's part in it.
    const audit::StockRecord known = audit::knownStock(askedStock);
    const audit::ModelSolid model(askedBlock());
    for (const audit::Breach& b : placedFindings) {
        std::printf("[ BREACH ] seed %u | %s | holes3d | - | (%c) %s\n", c.seed, family, b.rule,
                    b.what.c_str());
        ADD_FAILURE() << where << ": " << b.what;
    }

    int programs = 0;
    for (const Hole& hole : layout.holes) {
        const glm::vec2 axis(blockBounds.min.x + static_cast<float>(hole.x - corner.x),
                             blockBounds.min.y + static_cast<float>(hole.y - corner.y));
        const glm::vec3 at = pickPoint(hole, axis, blockBounds.max.z);
        for (const auto& [kind, cutter] :
             {std::pair{"3D Drilling", "Drill 3.175 mm"}, {"3D Thread", "Thread 6 mm"}}) {
            const std::string operation =
                std::string(kind) + " " + brenwick::test::holekinds::kindName(hole.kind) + " hole";
            const std::string what = where + ", " + operation;
            BasePathWgt* panel = nullptr;
            Paths* path = nullptr;
            ASSERT_TRUE(openOperation(QString::fromLatin1(kind), panel, path)) << what;
            ASSERT_TRUE(takeCutter(*panel, *path, QString::fromLatin1(cutter)))
                << what << boxTexts();
            ASSERT_TRUE(chooseFromAbove(*path, {at})) << what;
            const std::size_t boxes = script.boxes.size();
            ASSERT_TRUE(generateOnCard(*path)) << what;
            // A thread mill's room in the hole the generator made, its
            // wall measured by the program to within kMeasured.
            const bool thread = path->getType() == PathType::Thread3D;
            const millroom::Verdict room =
                thread && !path->getTools().isEmpty()
                    ? millroom::verdict(path->getTools().first()->getDiameter(), hole.diameter,
                                        kMeasured)
                    : millroom::Verdict::Fits;
            if (path->getPathState() != PathState::Success) {
                ASSERT_GT(script.boxes.size(), boxes) << what << ": refused without a word";
                QString said = script.boxes.back().text;
                said.replace(QLatin1Char('\n'), QLatin1Char(' '));
                const std::string why = refusalBreach(said, room, hole.diameter);
                std::printf("[ %s ] seed %u | %s | holes3d | %s | (r) %s | %s\n",
                            why.empty() ? "said" : "BREACH", c.seed, family, operation.c_str(),
                            why.empty() ? "refused as the family expects" : why.c_str(),
                            said.toStdString().c_str());
                EXPECT_TRUE(why.empty()) << what << ": " << why << ": " << said.toStdString();
                ASSERT_TRUE(removeOperation(*path)) << what;
                continue;
            }
            if (room == millroom::Verdict::Refused) {
                const std::string why = "a program, though the mill has no room in the hole of " +
                                        holeFigure(hole.diameter);
                std::printf("[ BREACH ] seed %u | %s | holes3d | %s | (r) %s\n", c.seed, family,
                            operation.c_str(), why.c_str());
                ADD_FAILURE() << what << ": " << why;
            }
            const audit::ProgramRecord record = audit::readProgram(exported(*path, operation));
            // Finishing to the part: the drill to its hole, the thread
            // mill into the wall by the thread's depth (printed as a
            // stock to leave below zero).
            audit::AuditLimits limits;
            limits.standard.allowance = 0.08;
            if (path->getType() == PathType::Thread3D && !path->getTools().isEmpty())
                limits.standard.allowance +=
                    0.5 * (path->getTools().first()->getThreadSpecification() - hole.diameter);
            limits.toolpaths[1] = limits.standard;
            const audit::AuditReport report = audit::auditAgainst(record, known, &model, limits);
            const audit::AuditFigures& f = report.figures;
            std::printf(
                "[ audit ] holes3d | %s | %u | %s | rapid %s | bottom %s | gouge %s leave "
                "%s | profile %s | time %s / %s\n",
                family, c.seed, operation.c_str(), holeFigure(f.lowestLateralRapidAboveTop).c_str(),
                holeFigure(f.deepestCutAboveBottom).c_str(), holeFigure(f.largestGouge).c_str(),
                holeFigure(0.08 - limits.standard.allowance).c_str(),
                holeFigure(f.profileDepthOverLowest).c_str(), holeFigure(f.headerSeconds).c_str(),
                holeFigure(f.movesSeconds).c_str());
            for (const audit::Breach& b : report.breaches) {
                std::printf("[ BREACH ] seed %u | %s | holes3d | %s | (%c) %s | %s\n", c.seed,
                            family, operation.c_str(), b.rule, b.what.c_str(), b.text.c_str());
                ADD_FAILURE() << what << ": (" << b.rule << ") " << b.what << " at line " << b.line
                              << ": " << b.text;
            }
            ++programs;
            ASSERT_TRUE(removeOperation(*path)) << what;
        }
    }
    std::printf("[ holes3d ] %s, seed %u: %d programs\n", family, c.seed, programs);
}

std::vector<HoleBlockCase> holeBlockCases()
{
    std::vector<HoleBlockCase> cases;
    for (std::uint32_t seed : audit::auditSeeds(1))
        for (bool freecad : {false, true})
            cases.push_back({seed, freecad});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, Holes3DOnBlocks, ::testing::ValuesIn(holeBlockCases()),
                         [](const ::testing::TestParamInfo<HoleBlockCase>& info) {
                             return std::string(info.param.freecad ? "Freecad" : "Ours") +
                                    std::to_string(info.param.seed);
                         });

// Narrow openings (bores of 2 to 5 mm, a few pixels across in the view)
// on seeded blocks of both writers: a click from above at each hole's
// centre on the top picks that hole, whatever its kind, never the top
// face round it.
class HolePickedAnyFaceFromAbove : public Holes3DOnBlocks
{
};

TEST_P(HolePickedAnyFaceFromAbove, EveryNarrowOpeningPicksItsHole)
{
    using brenwick::test::holekinds::Hole;
    const HoleBlockCase c = GetParam();
    const std::string where =
        "seed " + std::to_string(c.seed) + (c.freecad ? " (FreeCAD, narrow)" : " (ours, narrow)");
    if (const std::string why = brenwick::test::freecad::unavailable(); c.freecad && !why.empty())
        GTEST_SKIP() << why;
    ASSERT_TRUE(startWithCaseBlock(c, true)) << where;
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill)) << where;
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 3.175 mm")))
        << where << boxTexts();
    std::vector<glm::vec3> centres;
    std::multiset<double> bores;
    for (const Hole& hole : layout.holes) {
        centres.emplace_back(blockBounds.min.x + static_cast<float>(hole.x - corner.x),
                             blockBounds.min.y + static_cast<float>(hole.y - corner.y),
                             blockBounds.max.z);
        bores.insert(std::round(10.0 * hole.diameter) / 10.0);
    }
    ASSERT_TRUE(chooseFromAbove(*drill, centres)) << where;
    // One hole a click, each its own: the bores' sizes, the top face never.
    EXPECT_EQ(chosenDiameters(chosenFaces), bores) << where;
    for (const StepFaceRecord& r : block->stepFaceCache->stepFaceWorldRecords)
        if (std::find(chosenFaces.begin(), chosenFaces.end(), r.faceIndex) != chosenFaces.end()) {
            EXPECT_TRUE(r.inClosedHole) << where << ": face " << r.faceIndex << " is no hole's";
        }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HolePickedAnyFaceFromAbove, ::testing::ValuesIn(holeBlockCases()),
                         [](const ::testing::TestParamInfo<HoleBlockCase>& info) {
                             return std::string(info.param.freecad ? "Freecad" : "Ours") +
                                    std::to_string(info.param.seed);
                         });

// The simulation of the whole program by hand: the blind tap hole drilled
// with the library's 6.35 drill and threaded M8 x 1.25 with its thread
// mill (its End Depth Offset typed to keep above the drill's point), both
// operations ticked in the list's preview dialog and played to the end.
// The simulated stock, as the view holds it to draw, is open on the hole's
// axis down to where the drill's tip went, and its wall lies at the
// thread's major diameter down to the lowest turn.
TEST_F(Holes3DRoad, SimulationShowsHolesDrilledAndThreadedInTheWholeProgram)
{
    // The stock stands 5 mm above the block: the part's top is not the job's.
    ASSERT_TRUE(startWithBlock(holeblock::kHeight + 5.0));
    BasePathWgt* panel = nullptr;
    Paths* drill = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Drilling"), panel, drill));
    ASSERT_TRUE(takeCutter(*panel, *drill, QStringLiteral("Drill 6.35 mm"))) << boxTexts();
    ASSERT_TRUE(chooseFromAbove(*drill, {clickPoint(holeblock::kShallowTap)}));
    ASSERT_TRUE(generateOnCard(*drill));
    ASSERT_EQ(drill->getPathState(), PathState::Success) << boxTexts();
    Paths* thread = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Thread"), panel, thread));
    ASSERT_TRUE(replacePanelCutter(*panel, QStringLiteral("Thread 6 mm"))) << boxTexts();
    // Above the drill's point, where its full diameter ends.
    QWidget* offset = byhand::find(panel, QStringLiteral("lineEditEndDepthOffset"));
    ASSERT_TRUE(offset && byhand::scrollTo(offset) && byhand::type(offset, QStringLiteral("-2")));
    ASSERT_TRUE(closePanel(*panel));
    ASSERT_TRUE(chooseFromAbove(*thread, {clickPoint(holeblock::kShallowTap)}));
    ASSERT_TRUE(generateOnCard(*thread));
    ASSERT_EQ(thread->getPathState(), PathState::Success) << boxTexts();

    // Where the hole lies in the program, and how deep the drill's tip and
    // the thread's lowest turn go.
    const audit::ProgramRecord drilled = audit::readProgram(exported(*drill, "simulated-drill"));
    const audit::ProgramRecord threaded = audit::readProgram(exported(*thread, "simulated-thread"));
    double tip = 1e9, x = 0.0, y = 0.0;
    for (const audit::Move& move : drilled.moves)
        if (move.to[2] < tip) {
            tip = move.to[2];
            x = move.to[0];
            y = move.to[1];
        }
    double lowestTurn = 1e9;
    for (const audit::Move& move : threaded.moves)
        if (move.code != 0 && std::hypot(move.to[0] - x, move.to[1] - y) > 0.5)
            lowestTurn = std::min(lowestTurn, move.to[2]);
    ASSERT_LT(tip, -5.0);
    ASSERT_LT(lowestTurn, -3.0);

    std::vector<tridexel::SurfaceVertex> stock;
    glm::vec3 low(0.0f), high(0.0f);
    ASSERT_TRUE(simulatedStock(stock, low, high));
    byhand::saveGrab(window, QStringLiteral("simulation-shows-holes"));
    std::printf("[ simulation ] stock %.3f..%.3f, %.3f..%.3f, %.3f..%.3f; hole at (%.3f, %.3f), "
                "tip %.3f, lowest turn %.3f\n",
                low.x, high.x, low.y, high.y, low.z, high.z, x, y, tip, lowestTurn);
    double deepest = 0.0, widest = 0.0;
    const double nominal = 8.0;
    for (const tridexel::SurfaceVertex& v : stock) {
        const double from = std::hypot(v.position.x - x, v.position.y - y);
        if (from < 2.5 && v.position.z > low.z + 0.5f)
            deepest = std::max(deepest, -double(v.position.z));
        if (v.position.z < -1.0f && v.position.z > lowestTurn + 1.0 && from < 0.5 * nominal + 1.0)
            widest = std::max(widest, from);
    }
    EXPECT_NEAR(deepest, -tip, 0.5) << "the hole is not open to the drill's tip";
    EXPECT_NEAR(widest, 0.5 * nominal, 0.4) << "the thread does not show";
}

} // namespace
