// The trace panel over the real Interaction with an image processor that
// records what it is asked and draws one preview mesh an image: the first
// preview on opening, the cut-off kept below the threshold, a held slider
// previewing once at its release (also when it lost the focus on the way),
// "OK" deleting or hiding the images, the title bar as Cancel, and the 3D
// page's picking modes and its warning.
#include "import/image/ImageProgress.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "tests/support/ModalScript.h"
#include "tests/ui/objects/ObjectDialogFixture.h"
#include "ui/objects/TraceDlg.h"
#include "widgets/UnitSpinBox.h"
#include "workspace/ImportLayers.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

using objectdialogs::DialogTest;

// One request to the image processor for one image. The levels are cut to whole numbers, so they
// compare exactly with the inputs.
struct TraceCall
{
    int cutOff;
    int threshold;
    QColor colour;
    bool first;
    double smoothness;
    double optimize;
};

// Replaces the real image processing: it notes the arguments and does no tracing, so the tests
// depend on what the panel asks for and not on image contents.
class RecordingImages : public ImageProgress
{
public:
    std::vector<std::string> toTraceImageUuids(Scene* scene, Mesh* mesh, double low, double high,
                                               const QColor& colour, bool first, double alphaMax,
                                               double curveTolerance) override
    {
        previews.push_back({static_cast<int>(low), static_cast<int>(high), colour, first, alphaMax,
                            curveTolerance});
        // A two-point line is enough of an outline. Its name starts with "image contour_", which
        // is how previewMeshes finds it again.
        Mesh* outline = MeshHelper::createLines({glm::vec3(0.0f), glm::vec3(1.0f, 0.0f, 0.0f)});
        outline->name = "image contour_" + mesh->uuid;
        // The mesh is really put into the scene, so a test can see whether the panel takes its
        // previews away.
        scene->addToCoordinate(outline);
        return {outline->uuid};
    }
    std::vector<std::string> toTraceImageUuidsEnd(Scene*, Mesh*, double low, double high,
                                                  const QColor& colour, double alphaMax,
                                                  double curveTolerance) override
    {
        // The final request has no "first" argument, so false is recorded. It draws nothing and
        // returns no ids.
        finals.push_back({static_cast<int>(low), static_cast<int>(high), colour, false, alphaMax,
                          curveTolerance});
        return {};
    }
    std::vector<TraceCall> previews;
    std::vector<TraceCall> finals;
};

class ObjectTraceDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The fixture keeps the recorder and the workspace just points to it. It is in place
        // before the panel is made.
        workspace->images = &images;
        ProjectManager::getInstance().resetProjectInfo();
        system = new Coordinates();
        ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
        project.lstCoordinate.insert(project.emCurMachiningAngle, system);
        // Two flat images of 10 by 10 side by side, with a gap of 10 between them.
        first = box({0, 0, 0}, {10, 10, 0}, MeshType::Image);
        second = box({20, 0, 0}, {30, 10, 0}, MeshType::Image);
        auto* layer = new Graphics();
        layer->setId(1);
        layer->setType(static_cast<GraphicsType>(importlayers::ImageLayer));
        layer->setShowState(true);
        // The layer lists the first image alone. The second has no layer, so "OK" has to cope with
        // an image for which there is no layer to hide.
        layer->setMeshesUuidList({first->uuid});
        system->setGraphics({layer});
        dialog = new TraceDlg(facade(), host.get());
        // Starts hidden, so a test opens the page it needs itself.
        dialog->hide();
    }
    void TearDown() override
    {
        // Taken down from the user to the used: the panel, then the base fixture, the workspace,
        // and last the shared project.
        delete dialog;
        DialogTest::TearDown();
        workspace.reset();
        ProjectManager::getInstance().resetProjectInfo();
    }

    // The selection is set before the panel opens. The opening test checks that it is still the
    // same afterwards.
    void openOnImages()
    {
        select({first, second});
        dialog->showForImage({first->uuid, second->uuid});
        dialog->show();
    }
    void clickOn(const char* name)
    {
        auto* button = child<QAbstractButton>(dialog, name);
        // A disabled button would swallow the click without a sign, so that state is checked too.
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << name;
        // A radio button is hit at its circle near the left edge, since its middle may lie beyond
        // the text. Other buttons take the click in the middle.
        const QPoint at = qobject_cast<QRadioButton*>(button) ? QPoint(8, button->height() / 2)
                                                              : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
    }
    UnitSpinBox* level(const char* name) { return child<UnitSpinBox>(dialog, name); }
    std::size_t previewMeshes()
    {
        std::size_t count = 0;
        // rfind with start 0 can match just at the beginning, so this tests for the prefix. Empty
        // child entries are skipped.
        for (Mesh* node : scene().getCoordinateById(workspace->coordinateId)->children)
            if (node && node->name.rfind("image contour_", 0) == 0)
                ++count;
        return count;
    }
    // Drags the slider's handle with the left button by `pixels`, first
    // giving it the focus; `midway` runs while the button is held.
    void dragHandle(QSlider* slider, int pixels, const std::function<void()>& midway = {})
    {
        // The slider needs the focus first, or the case that takes it away during the drag would
        // have nothing to take.
        slider->setFocus(Qt::MouseFocusReason);
        // The handle's place depends on the style. QSlider's own way of filling this option is
        // protected, so the fields the style needs are copied by hand.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                             QStyle::SC_SliderHandle, slider);
        const QPoint from = handle.center();
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        // Moves in four steps, for 20 pixels at 5, 10, 15 and 20, so the slider sees a drag and
        // not one jump.
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + QPoint(pixels * step / 4, 0);
            // A move has no button of its own. The held left button is given as state instead.
            QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(slider, &move);
        }
        // Runs after the last move and before the release, the moment when the input must have
        // followed and no preview may have been asked for.
        if (midway)
            midway();
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(pixels, 0));
    }

    RecordingImages images;
    Coordinates* system = nullptr;
    Mesh* first = nullptr;
    Mesh* second = nullptr;
    TraceDlg* dialog = nullptr;
};

TEST_F(ObjectTraceDialog, OpeningOnTwoImagesPreviewsOnceInMagentaAndKeepsThemSelected)
{
    openOnImages();
    EXPECT_EQ(level("spinBox_cutOffValue")->getValue(), 0);
    EXPECT_EQ(level("spinBox_thresholdValue")->getValue(), 128);
    EXPECT_EQ(child<QSlider>(dialog, "horizontalSlider_threshold")->value(), 128);
    // One preview call: one outline per image.
    ASSERT_EQ(images.previews.size(), 2u);
    for (const TraceCall& call : images.previews) {
        EXPECT_EQ(call.cutOff, 0);
        EXPECT_EQ(call.threshold, 128);
        EXPECT_EQ(call.colour, QColor(255, 0, 255));
        // Set on the opening preview. The previews after a changed level have it false.
        EXPECT_TRUE(call.first);
        EXPECT_EQ(call.smoothness, 1.0);
        EXPECT_EQ(call.optimize, 0.0);
    }
    // Compares the order too, so the outlines must neither join the selection nor reshuffle it.
    EXPECT_EQ(scene().selectedMeshes, (std::vector<Mesh*>{first, second}));
    EXPECT_EQ(dialog->size(), QSize(280, 320));
}

TEST_F(ObjectTraceDialog, TheCutOffStaysBelowTheThreshold)
{
    openOnImages();
    struct Row
    {
        const char* changed;
        int value;
        int cutOff;
        int threshold;
    };
    // The rows build on each other. 200 is above the threshold of 128 and is cut to 128, so equal
    // levels are allowed. 50 fits and stays. Lowering the threshold to 30 then pulls the cut-off
    // down from 50 to 30.
    const Row rows[] = {{"spinBox_cutOffValue", 200, 128, 128},
                        {"spinBox_cutOffValue", 50, 50, 128},
                        {"spinBox_thresholdValue", 30, 30, 30}};
    for (const Row& row : rows) {
        // Drops the previews of opening or of the row before, so the count is that of one change.
        images.previews.clear();
        level(row.changed)->setValue(row.value);
        EXPECT_EQ(level("spinBox_cutOffValue")->getValue(), row.cutOff) << row.changed;
        // Input and slider show the same level, so a clamped value has to reach both.
        EXPECT_EQ(child<QSlider>(dialog, "horizontalSlider_cutOff")->value(), row.cutOff);
        // One preview of both images, with the clamped levels, not first.
        ASSERT_EQ(images.previews.size(), 2u) << row.changed << " " << row.value;
        EXPECT_EQ(images.previews.back().cutOff, row.cutOff);
        EXPECT_EQ(images.previews.back().threshold, row.threshold);
        EXPECT_FALSE(images.previews.back().first);
    }
}

TEST_F(ObjectTraceDialog, AHeldSliderPreviewsOnceAtItsReleaseEvenAfterLosingTheFocus)
{
    openOnImages();
    auto* slider = child<QSlider>(dialog, "horizontalSlider_threshold");
    // The second pass goes on from the level the first one left, so it compares with its own
    // starting value and not with 128.
    for (bool loseFocus : {false, true}) {
        SCOPED_TRACE(loseFocus ? "focus lost while dragging" : "focused throughout");
        images.previews.clear();
        const int before = slider->value();
        dragHandle(slider, 20, [&] {
            EXPECT_NE(level("spinBox_thresholdValue")->getValue(), before) << "the input follows";
            EXPECT_TRUE(images.previews.empty()) << "no preview while held";
            if (loseFocus)
                child<QWidget>(dialog, "pushButton_ok")->setFocus(Qt::OtherFocusReason);
        });
        // One preview of two images. The focus loss must add none, and must not swallow the one
        // due at the release.
        ASSERT_EQ(images.previews.size(), 2u);
        EXPECT_EQ(images.previews.back().threshold, slider->value());
        // Released: the input previews again at once.
        images.previews.clear();
        // A different value is needed for the input to report a change. If the panel still
        // believed the slider held, this preview would not come.
        level("spinBox_thresholdValue")->setValue(slider->value() - 10);
        EXPECT_EQ(images.previews.size(), 2u);
    }
}

TEST_F(ObjectTraceDialog, OkDeletesTheImagesOrHidesTheirLayers)
{
    // Hiding has to come first, because the deleting pass removes the images for good.
    for (bool deleteImages : {false, true}) {
        SCOPED_TRACE(deleteImages ? "deleting" : "hiding");
        // Brings back the image that the hiding pass made invisible.
        first->show(true);
        openOnImages();
        if (deleteImages)
            clickOn("checkBoxAfterTraceDeleteImage");
        // Made after opening, so signals sent on the way there are not counted.
        QSignalSpy closes(dialog, &TraceDlg::sigcloseBtnCheckable);
        QSignalSpy committed(dialog, &TraceDlg::sigupdateImageTraceMesh);
        clickOn("pushButton_ok");
        // One final request per image. The recorder is emptied at the end of a pass, so the second
        // pass counts from zero as well.
        ASSERT_EQ(images.finals.size(), 2u);
        EXPECT_EQ(images.finals.back().threshold, 128);
        EXPECT_EQ(committed.size(), 1);
        ASSERT_EQ(closes.size(), 1);
        // The signal carries the panel's name, so a receiver can tell which one closed.
        EXPECT_EQ(closes.front().at(0).toString(), QStringLiteral("TraceDlg"));
        EXPECT_FALSE(dialog->isVisible());
        if (deleteImages) {
            EXPECT_EQ(scene().getMeshById(first->uuid), nullptr);
            EXPECT_EQ(scene().getMeshById(second->uuid), nullptr);
            // Both images go in a single command, so one undo step covers the pair.
            EXPECT_EQ(CommandManager::instance()->undoStack.size(), 1u);
        } else {
            // The layer's state and the mesh's visibility are separate, and both must be switched
            // off.
            EXPECT_FALSE(system->getGraphics().front()->getShowState());
            EXPECT_FALSE(first->visibility());
            // The image without a layer must still exist: hiding removes nothing from the scene.
            EXPECT_NE(scene().getMeshById(second->uuid), nullptr);
        }
        images.finals.clear();
    }
}

TEST_F(ObjectTraceDialog, TheTitleBarRemovesThePreviewAsCancelDoes)
{
    // The same panel is opened again for the second way, which also shows that closing leaves it
    // usable.
    for (const char* way : {"pushButton_cancel", "btnImgCloseWindow"}) {
        openOnImages();
        // Makes sure there is a preview to remove, or the check for 0 below would prove nothing.
        ASSERT_EQ(previewMeshes(), 2u) << way;
        QSignalSpy closes(dialog, &TraceDlg::sigcloseBtnCheckable);
        clickOn(way);
        EXPECT_EQ(previewMeshes(), 0u) << way;
        EXPECT_EQ(closes.size(), 1) << way;
        EXPECT_FALSE(dialog->isVisible()) << way;
        EXPECT_TRUE(images.finals.empty());
    }
}

TEST_F(ObjectTraceDialog, The3DPagePicksWholeModelsAndCancelWithFacesClearsTheSelection)
{
    Mesh* model = box({0, 0, 0}, {5, 5, 5});
    for (bool faces : {false, true}) {
        SCOPED_TRACE(faces ? "Choose Face" : "Choose Solid");
        dialog->showFor3D();
        dialog->show();
        EXPECT_EQ(dialog->size(), QSize(280, 160));
        // Opening starts with whole models. In the second pass this also shows that picking faces
        // earlier has no lasting effect.
        EXPECT_TRUE(scene().stepSelectAll);
        if (faces) {
            clickOn("radioButton_face");
            EXPECT_FALSE(scene().stepSelectAll);
        }
        select({model});
        clickOn("pushButton_cancel_3D");
        // The switch to faces must not survive the panel, or later picks elsewhere in the scene
        // would still go by face.
        EXPECT_TRUE(scene().stepSelectAll);
        // The flag doubles as the expected result: after picking faces the selection is empty,
        // after picking solids the model stays selected.
        EXPECT_EQ(scene().selectedMeshes.empty(), faces);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(ObjectTraceDialog, OkOnThe3DPageWithNothingSelectedWarnsAndStaysOpen)
{
    dialog->showFor3D();
    dialog->show();
    select({});
    // In place before the click, because the warning box opens during it.
    ModalScript boxes;
    QSignalSpy closes(dialog, &TraceDlg::sigcloseBtnCheckable);
    clickOn("pushButton_ok_3D");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes.front().title, QStringLiteral("error"));
    EXPECT_EQ(boxes.boxes.front().text, QStringLiteral("No 3D model selected"));
    // The user can pick a model and press "OK" again, so the panel neither hides nor announces
    // that it closed.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(closes.isEmpty());
}

} // namespace
