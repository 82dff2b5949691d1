// The 3D hole kinds by hand in the program's window, from a fresh data
// folder with the shipped defaults and library, on a STEP block like a new
// user's (80 x 60 x 25, a blind 6.8 mm hole 18 deep, a 10 mm through-hole
// under a 16 x 6 counterbore, an 8 mm through-hole, 2 mm chamfers on its
// top edges): a new custom three-axis project, the block added through the
// left menu, each operation through "Add Toolpath", its holes chosen with
// its card's Select by clicks on the view from above, its program
// exported and audited.

#include "tests/audit/HoleBlock.h"
#include "tests/audit/OperationRoad.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "model/Chamfer3DPath.h"
#include "model/Tool.h"
#include "ui/design/OperationWarnings.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using auditroad::audited;
using holeblock::Hole;

class Holes3DRoad : public auditroad::OperationRoad
{
protected:
    // A new custom three-axis project, its stock typed as high as the block
    // (the block then sits in it), the block added through the left menu,
    // until its face records are made.
    testing::AssertionResult startWithBlock()
    {
        if (auto shown = showProgramWindow(1400, 950); !shown)
            return shown;
        if (auto made = roadsteps::newCustom3AxisProject(*window, design); !made)
            return made;
        QWidget* setup = roadsteps::shownNamed(design.page, QStringLiteral("wgtCusProjectInfo"));
        QWidget* height = setup ? byhand::find(setup, QStringLiteral("dspbHeight")) : nullptr;
        if (!height || !byhand::scrollTo(height) ||
            !byhand::type(height, QString::number(holeblock::kHeight)))
            return testing::AssertionFailure() << "the stock's height cannot be typed";
        if (auto typed = testwait::pumpUntil(
                "the stock typed",
                [] { return auditroad::project().stStockInfo.height == holeblock::kHeight; });
            !typed)
            return typed;
        const QString file = files.filePath(QStringLiteral("block.step"));
        if (!holeblock::writeBlock(file.toStdString()))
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
        // Measured before any pick: a mesh's bounds follow its picked faces.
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
        return card;
    }

    // The card's Select, a click from above at each point, its confirm.
    testing::AssertionResult chooseFromAbove(Paths& operation, const std::vector<glm::vec3>& at)
    {
        KnifePathDragWdg* card = cardOf(operation);
        auto* chooser =
            card ? card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj")) : nullptr;
        if (!chooser || !byhand::click(chooser, QStringLiteral("btnChooseObj")))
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
        if (!card || !byhand::click(card, QStringLiteral("btnApplyPath")))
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
        const std::size_t boxes = script.boxes.size();
        script.act([name](QDialog& dialog, const ModalSeam::BoxRecord&) {
            return roadsteps::chooseInLibraryByHand(dialog, name);
        });
        QWidget* choose = byhand::findAll(&panel, QStringLiteral("btnChooseTool")).value(0);
        if (!choose || !byhand::scrollTo(choose) || !byhand::click(choose))
            return testing::AssertionFailure() << "the panel's cutter cannot be chosen";
        if (auto asked = testwait::pumpUntil("the library asked",
                                             [&] { return script.boxes.size() > boxes; });
            !asked)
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

    // The operation's program exported and audited against the stock its
    // header names and the block's own mesh; its figures printed.
    audit::AuditReport auditedProgram(Paths& operation, const std::string& name,
                                      const audit::AuditLimits& limits = {})
    {
        const audit::ModelSolid model(auditroad::modelTriangles(*design.scene));
        const audit::AuditReport report =
            audit::auditProgram(exported(operation, name), &model, limits);
        std::printf("[ audit ] %s | gouge %.3f\n", name.c_str(), report.figures.largestGouge);
        return report;
    }

    QTemporaryDir files;
    Mesh* block = nullptr;
    glm::AABB blockBounds;
    std::vector<int32_t> chosenFaces;
};

// From the top view a through-hole shows no wall and a blind hole its
// floor: with nothing chosen Calculate says how holes are chosen; then the
// card's Select takes, from above, the blind hole by its floor, the 8 mm
// through-hole by a click into its opening and the counterbore by its ring,
// each as its walls.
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
    EXPECT_EQ(chosenDiameters(chosenFaces),
              (std::multiset<double>{holeblock::kBlind.diameter, holeblock::kThrough.diameter,
                                     holeblock::kCounterbored.counterboreDiameter}));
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

// The 3D chamfer by hand on the block's chamfered top edges: its card's
// Select, "Select Faces", two chamfer faces clicked from above, the choice
// confirmed and the dialog closed, then Generate Toolpath. Each picked
// face gives its own edge (the whole top outline once per face, moved into
// the work frame twice, matched no face and cut nothing): the program runs
// along the left and right edges only, within the stock and the block.
TEST_F(Holes3DRoad, Chamfer3DByHandThePickedFacesMakeAChamferToolpath)
{
    ASSERT_TRUE(startWithBlock());
    BasePathWgt* panel = nullptr;
    Paths* chamfer = nullptr;
    ASSERT_TRUE(openOperation(QStringLiteral("3D Chamfer"), panel, chamfer));
    ASSERT_TRUE(closePanel(*panel));
    KnifePathDragWdg* card = cardOf(*chamfer);
    ASSERT_NE(card, nullptr);
    auto* chooser = card->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObj"));
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(byhand::click(chooser, QStringLiteral("btnChooseObj")));
    SelectObjectPopupBase* popup = chooser->popup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testwait::pumpUntil("the chamfer's choice", [&] { return popup->isOpen(); }));
    auto* faces = popup->findChild<ChooseObjBtnWgt*>(QStringLiteral("wgtChooseObjBtn"));
    ASSERT_NE(faces, nullptr);
    ASSERT_TRUE(byhand::click(faces, QStringLiteral("btnChooseObj")));
    // The chamfers along the block's left and right top edges, 1 mm in.
    const glm::AABB& b = blockBounds;
    const float middle = 0.5f * (b.min.y + b.max.y);
    for (const glm::vec3& at : {glm::vec3(b.min.x + 1.0f, middle, b.max.z - 1.0f),
                                glm::vec3(b.max.x - 1.0f, middle, b.max.z - 1.0f)}) {
        const int before = faces->getObjCount();
        ASSERT_TRUE(byhand::hoverAndClickView(*design.view, at));
        ASSERT_TRUE(
            testwait::pumpUntil("the face counted", [&] { return faces->getObjCount() > before; }));
    }
    ASSERT_TRUE(byhand::click(faces, QStringLiteral("btnImgOkObj")));
    // The contour phase follows the faces' choice; the user closes it.
    if (popup->isOpen()) {
        ASSERT_TRUE(byhand::click(popup, QStringLiteral("btnClose")));
    }
    ASSERT_TRUE(testwait::pumpUntil("the choice closed", [&] { return !popup->isOpen(); }));

    ASSERT_TRUE(generateOnCard(*chamfer));
    ASSERT_EQ(chamfer->getPathState(), PathState::Success) << boxTexts();
    EXPECT_FALSE(chamfer->getMapGcodeMeshesUuid().empty());
    const audit::AuditReport report = auditedProgram(*chamfer, "chamfer-3d-faces");
    EXPECT_EQ(audited(report, "3D chamfer, two picked top edges"), "");
    EXPECT_GE(report.figures.deepestCutAboveBottom, -1e-3);
    EXPECT_LE(report.figures.largestGouge, 0.01);
    // Below the stock top it cuts along the two picked edges only, one line
    // just outside each, over the edge's whole length.
    const audit::ProgramRecord program =
        audit::readProgram(exported(*chamfer, "chamfer-3d-faces-moves"));
    std::set<long> sides;
    double lowY = 1e9;
    double highY = -1e9;
    for (const audit::Move& move : program.moves) {
        if (move.code != 1 || move.to[2] >= program.stock.top() - 1e-3)
            continue;
        sides.insert(std::lround(move.to[0]));
        lowY = std::min(lowY, move.to[1]);
        highY = std::max(highY, move.to[1]);
    }
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_GT(*sides.rbegin() - *sides.begin(), b.max.x - b.min.x);
    EXPECT_NEAR(highY - lowY, b.max.y - b.min.y, 0.01);
    std::printf("[ audit ] 3D chamfer | deepest above bottom %.3f, gouge %.3f, header %.1f s, "
                "moves %.1f s\n",
                report.figures.deepestCutAboveBottom, report.figures.largestGouge,
                report.figures.headerSeconds, report.figures.movesSeconds);
}

} // namespace
