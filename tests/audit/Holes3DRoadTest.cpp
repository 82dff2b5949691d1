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
#include "ui/design/OperationWarnings.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/SelectObject3DCard.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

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

} // namespace
