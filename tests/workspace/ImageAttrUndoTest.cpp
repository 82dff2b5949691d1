// Image adjustments through the facade: one undo step each, the record
// shown on the hub and recomputed by the workspace's image processor on
// redo and undo, the values the panel does not set kept from the image.

#include "tests/workspace/FacadeScene.h"

#include "import/image/ImageProgress.h"
#include "scene/Sigs.h"
#include "workspace/Interaction.h"
#include "workspace/commands/CommandManager.h"
#include "workspace/commands/ImageTransfromCommand.h"

#include <gtest/gtest.h>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace {

using facadetest::FacadeScene;

// Records what it is asked to recompute and keeps the record on the mesh,
// as the real processor does for a readable picture.
class RecordingImageProgress : public ImageProgress
{
public:
    void toHandleImage(Mesh* mesh, const Image_Attr& attr) override
    {
        // The record is stored by value and in call order, so in the first test entries 0, 1 and 2
        // are the adjustment, its undo and its redo.
        handled.emplace_back(mesh, attr);
        mesh->imageAttr = attr;
    }
    std::vector<std::pair<Mesh*, Image_Attr>> handled;
};

class ImageAttrUndo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CommandManager::instance()->clearHistory();
        auto fake = std::make_unique<RecordingImageProgress>();
        // The raw pointer is taken before ownership moves into the workspace, so the tests can
        // still read what was recorded.
        images = fake.get();
        realImages = std::exchange(work.app.imageProgress, std::move(fake));
        shown = Sigs::get()->sigImageAttr.connect(
            [this](Image_Attr attr) { shownAttrs.push_back(attr); });
    }
    void TearDown() override
    {
        // The history is shared by the process and its commands refer to meshes of this scene, so
        // it is emptied before the fixture's scene goes away.
        CommandManager::instance()->clearHistory();
        work.app.imageProgress = std::move(realImages);
    }

    FacadeScene work;
    Interaction* facade = Interaction::getInstance();
    RecordingImageProgress* images = nullptr;
    std::unique_ptr<ImageProgress> realImages;
    std::vector<Image_Attr> shownAttrs;
    // Declared after shownAttrs and so destroyed before it: the slot is disconnected while the
    // vector it writes to still exists.
    boost::signals2::scoped_connection shown;
};

TEST_F(ImageAttrUndo, AdjustmentIsOneStepThatUndoShowsAndRecomputesBack)
{
    Mesh* image = work.box(MeshType::Image, glm::vec3(0.0f), glm::vec3(10.0f, 10.0f, 0.0f));
    image->imageAttr->brightness = 5.0;
    image->imageAttr->gamma = 1.0;
    image->imageAttr->dpiX = 254;
    image->imageAttr->cutOffValue = 40;

    facade->setImageTransform(20.0, 10.0, 1.5); // nothing selected
    EXPECT_TRUE(CommandManager::instance()->undoStack.empty());
    EXPECT_TRUE(images->handled.empty());

    work.scene()->selectMeshes({image}, true);
    facade->setImageTransform(20.0, 10.0, 1.5);
    ASSERT_EQ(CommandManager::instance()->undoStack.size(), 1u);
    EXPECT_EQ(CommandManager::instance()->undoStack.front()->name, "ImageTransfrom");
    ASSERT_EQ(shownAttrs.size(), 1u);
    ASSERT_EQ(images->handled.size(), 1u);
    EXPECT_EQ(images->handled[0].first, image);
    // The hub and the processor must get the same record, so both copies go through the same
    // checks.
    for (const Image_Attr& applied : {shownAttrs[0], images->handled[0].second}) {
        EXPECT_EQ(applied.brightness, 20.0);
        EXPECT_EQ(applied.contrastRatio, 10.0);
        EXPECT_EQ(applied.gamma, 1.5);
        EXPECT_EQ(applied.dpiX, 254); // the image's own values stay
        EXPECT_EQ(applied.cutOffValue, 40);
    }

    facade->undo();
    ASSERT_EQ(shownAttrs.size(), 2u);
    ASSERT_EQ(images->handled.size(), 2u);
    for (const Image_Attr& restored : {shownAttrs[1], images->handled[1].second}) {
        EXPECT_EQ(restored.brightness, 5.0);
        // The test never set a contrast; 0 is the value the image had before the adjustment.
        EXPECT_EQ(restored.contrastRatio, 0.0);
        EXPECT_EQ(restored.gamma, 1.0);
    }
    EXPECT_EQ(image->imageAttr->brightness, 5.0);

    facade->redo();
    ASSERT_EQ(images->handled.size(), 3u);
    // Redo recomputes from the adjusted record, and the fake stores it on the mesh, which is why
    // the mesh's gamma is 1.5 again.
    EXPECT_EQ(images->handled[2].second.brightness, 20.0);
    EXPECT_EQ(image->imageAttr->gamma, 1.5);
}

TEST_F(ImageAttrUndo, WithoutAnImageProcessorTheValuesAreStillShown)
{
    Mesh* image = work.box(MeshType::Image);
    Image_Attr attr;
    attr.brightness = 30.0;
    // This destroys the fake, so the fixture's images pointer must not be used from here on.
    // TearDown puts the real processor back.
    work.app.imageProgress.reset();
    // The command is run directly, not through the CommandManager, so no undo step is left holding
    // a pointer to this local object.
    ImageTransfromCommand command(image, attr);
    command.redo();
    command.undo();
    ASSERT_EQ(shownAttrs.size(), 2u);
    EXPECT_EQ(shownAttrs[0].brightness, 30.0);
    // Undo shows the image's own brightness, which the test left untouched, and not the 30 of the
    // new record.
    EXPECT_EQ(shownAttrs[1].brightness, 0.0);
}

} // namespace
