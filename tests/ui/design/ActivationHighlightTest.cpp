// The active operation's highlight: what is selected, which STEP faces are
// marked, and that a new highlight first removes the old one.

#include "tests/ui/design/MachiningPageFixture.h"

#include "model/Contour3DPath.h"
#include "model/Drill3DPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "ui/objects/ChooseObjBtnWgt.h"

#include <boost/signals2/connection.hpp>

namespace {

using machiningpage::MachiningPageTest;

// Calls the page's highlight slot with different operations and checks the selection, the face
// marks on the model and the picking mode afterwards. The slot looks up meshes by the uuids stored
// in the operation, so each test creates its meshes first and copies their ids in. Consecutive
// calls share the page's state: each highlight takes the place of the one before, except while an
// object-choosing session is running.
TEST_F(MachiningPageTest, ActivationHighlightMarksTheChosenFacesOfADrill)
{
    Mesh* model = work->stepModel({}, -1);
    Drill3DPath drill;
    drill.setType(PathType::Drill3D);
    // The face map is the only link to the model here: its key selects the mesh and its list marks
    // the faces. The last face listed, 9, becomes the picked one.
    drill.setStepMeshFaceSelectionMap({{model->uuid, {4, 9}}});
    page->sltActivePathMeshHighlight(&drill);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{model}));
    EXPECT_EQ(model->selectedFaces, (std::vector<int32_t>{4, 9}));
    EXPECT_EQ(model->pickedFace, 9);
    // Single-face picking was only lent to the selection.
    EXPECT_TRUE(scene()->stepSelectAll);
}

TEST_F(MachiningPageTest, ActivationHighlightSelectsTheShapesOfATwoDOperation)
{
    Mesh* a = work->rectangle(0, 0, 5, 5);
    Mesh* b = work->rectangle(10, 0, 5, 5);
    Mesh* c = work->rectangle(20, 0, 5, 5);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    pocket.setSelectedMeshesUuid({a->uuid, b->uuid, c->uuid});
    page->sltActivePathMeshHighlight(&pocket);
    // The comparison covers order too: the selection follows the operation's uuid list.
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{a, b, c}));
}

TEST_F(MachiningPageTest, ActivationHighlightReplacesTheLastOne)
{
    Mesh* model = work->stepModel({}, -1);
    Mesh* shape = work->rectangle(0, 0, 5, 5);
    Pocket3DPath pocket;
    pocket.setType(PathType::Pocket3D);
    pocket.setSelectedMeshesUuid({model->uuid});
    // The model is named both in the mesh list and in the face map, so the next highlight has to
    // undo a selection as well as face marks.
    pocket.setStepMeshFaceSelectionMap({{model->uuid, {3}}});
    Pocket2DPath flat;
    flat.setType(PathType::Pocket2D);
    flat.setSelectedMeshesUuid({shape->uuid});
    Pocket2DPath nothing;
    nothing.setType(PathType::Pocket2D);

    page->sltActivePathMeshHighlight(&pocket);
    // Confirms that the mark was set; without it, the check for -1 (no picked face) after the next
    // call would prove nothing.
    ASSERT_EQ(model->pickedFace, 3);
    page->sltActivePathMeshHighlight(&flat);
    EXPECT_EQ(model->pickedFace, -1);
    EXPECT_TRUE(model->selectedFaces.empty());
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{shape}));

    // An operation without any meshes still clears the previous highlight. The null call after it
    // starts from an empty selection and must leave it empty.
    page->sltActivePathMeshHighlight(&nothing);
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
    page->sltActivePathMeshHighlight(nullptr);
    EXPECT_TRUE(facade->getSelectedMeshes().empty());
}

TEST_F(MachiningPageTest, ActivationHighlightWaitsWhileASessionChooses)
{
    Mesh* shape = work->rectangle(0, 0, 5, 5);
    Mesh* other = work->rectangle(10, 0, 5, 5);
    Pocket2DPath pocket;
    pocket.setType(PathType::Pocket2D);
    pocket.setSelectedMeshesUuid({shape->uuid});
    ChooseObjBtnWgt button;
    Pocket2DPath chosenFor;
    chosenFor.setType(PathType::Pocket2D);
    button.setPathInfo(&chosenFor);
    // The session selects the other shape. A highlight that went ahead would replace it with the
    // pocket's own shape.
    page->sltStartChooseObj({other->uuid}, &button, 0);
    page->sltActivePathMeshHighlight(&pocket);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{other}));
}

TEST_F(MachiningPageTest, ActivationHighlightOfAFaceContourSelectsItsModels)
{
    Mesh* model = work->stepModel({}, -1);
    Contour3DPath contour;
    contour.setType(PathType::Contour3D);
    contour.setChooseType(1);
    contour.setModelMeshList({model->uuid});
    // No mesh has this uuid: for choose type 1 the selection has to come from the model list
    // instead.
    contour.setSelectedMeshesUuid({"a contour"});
    // Whole-model picking as the selection is made, and after it.
    std::vector<bool> wholeWhileSelecting;
    // Samples the flag at the moment the selection is announced, as it is already restored when
    // the slot returns. The connection is declared after the vector it writes to, so it is cut
    // before that vector is destroyed.
    boost::signals2::scoped_connection watch = Sigs::get()->sigSelectEndMeshes.connect(
        [&](std::vector<Mesh*>) { wholeWhileSelecting.push_back(scene()->stepSelectAll); });
    page->sltActivePathMeshHighlight(&contour);
    EXPECT_EQ(facade->getSelectedMeshes(), (std::vector<Mesh*>{model}));
    // One entry, and it is false: the selection was announced exactly once, with whole-model
    // picking off.
    EXPECT_EQ(wholeWhileSelecting, std::vector<bool>{false});
    EXPECT_TRUE(scene()->stepSelectAll);
}

} // namespace
