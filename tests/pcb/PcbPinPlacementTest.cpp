// The registration pins of a double-sided board: the layout rule from the
// stock and the insets, the diameter rule, the hidden machining pins and
// the visible previews, the commit of a dragged handle, and the pin lists
// through a project that frees the scene's meshes.
#include "tests/pcb/PcbAlignmentFixture.h"

#include "pcb/workflow/PCBMillimeterInput.h"
#include "pcb/workflow/alignment/PCBRegistrationPinDiameterSpinBox.h"
#include "pcb/workflow/alignment/PCBRegistrationPinLayout.h"

#include <limits>

namespace {

// Checks pin placement from three sides: through the page's input fields and the controller,
// through the layout function called directly, and through the meshes in the scene. The insets and
// diameter in the pin state determine two positions, and each position refers to a hidden
// machining mesh. Refreshing with true adds the visible previews, the first of which serves as the
// drag handle. The helpers fetch the lists anew on each call, because a refresh may replace the
// meshes.
class PcbPinPlacement : public PcbAlignmentFixture
{
protected:
    PCBRegistrationPinState& pins() { return pcb().registrationPins; }

    QStringList machiningUuids() { return registrationPinMeshLists().machiningUuids; }
    // Returns null when there is no preview at that index, which the tests use to check for
    // absence.
    Mesh* previewAt(int i) { return registrationPinPreviewMeshes(scene()).value(i, nullptr); }
    static glm::vec3 centreOf(Mesh* mesh)
    {
        const glm::AABB box = mesh->getWorldBounds();
        return (box.min + box.max) * 0.5f;
    }
};

} // namespace

TEST_F(PcbPinPlacement, TheFirstRefreshLaysTwoPinsFiveMillimetresIn)
{
    makePages();
    EXPECT_TRUE(pins().enabled);
    EXPECT_DOUBLE_EQ(pins().diameterMm, 2.0);
    EXPECT_DOUBLE_EQ(pins().datumX, 5.0);
    EXPECT_DOUBLE_EQ(pins().datumY, 5.0);
    EXPECT_EQ(pins().strLayoutMode, "HorizontalStockMirror");
    EXPECT_EQ(pins().layoutRuleVersion, "horizontal_stock_y_axis_mirror_v1");
    EXPECT_EQ(pins().xySemanticsVersion, "stock_front_left_inward_offset_v1");
    EXPECT_EQ(pins().executionSide, PCBExecutionSide::Top);
    ASSERT_EQ(pins().positions.size(), 2);
    EXPECT_EQ(pins().positions[0].pointId, "registration-pin-left");
    // The insets count inward from the stock's edges, with the origin in the middle. For stock of
    // 100 by 80 mm, the left pin is at x = -50 + 5 = -45 and y = -40 + 5 = -35. The right pin
    // mirrors x to 45 and keeps y.
    EXPECT_DOUBLE_EQ(pins().positions[0].x, -45.0);
    EXPECT_DOUBLE_EQ(pins().positions[0].y, -35.0);
    EXPECT_EQ(pins().positions[1].pointId, "registration-pin-right");
    EXPECT_DOUBLE_EQ(pins().positions[1].x, 45.0);
    EXPECT_DOUBLE_EQ(pins().positions[1].y, -35.0);
    EXPECT_NEAR(registrationPinStockFrame(project()).pinZ, 0.82, 1e-12);
    EXPECT_TRUE(changed()) << "a board that never had pins gets the layout rule";

    // The hidden machining pins the positions point at.
    ASSERT_EQ(machiningUuids().size(), 2);
    // Positions and machining meshes share one order, so index i must name the same pin in both
    // lists; the mesh names count from 1.
    for (int i = 0; i < 2; ++i) {
        const PCBObjectReference& reference = pins().positions[i].geometryReference;
        EXPECT_EQ(reference.referenceState, PCBReferenceState::Valid);
        EXPECT_EQ(reference.graphicsId, -1);
        ASSERT_EQ(reference.meshUuids, QStringList{machiningUuids()[i]});
        Mesh* mesh = scene()->getMeshById(machiningUuids()[i].toStdString());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, "pcb_registration_pin_machining_" + std::to_string(i + 1));
        EXPECT_FALSE(mesh->visibility());
        EXPECT_FALSE(mesh->pickable);
        const glm::vec3 centre = centreOf(mesh);
        EXPECT_NEAR(centre.x, pins().positions[i].x, 1e-4);
        EXPECT_NEAR(centre.y, -35.0, 1e-4);
        EXPECT_NEAR(centre.z, 0.82, 1e-4);
    }
    // bindPage refreshes without previews; the Top page with them.
    EXPECT_EQ(previewAt(0), nullptr);
    controller->refreshWidgets(true);
    for (int i = 0; i < 2; ++i) {
        Mesh* preview = previewAt(i);
        ASSERT_NE(preview, nullptr) << i;
        EXPECT_TRUE(preview->visibility());
        EXPECT_FALSE(preview->pickable);
        EXPECT_EQ(preview->name, "pcb_registration_pin_preview_" + std::to_string(i + 1));
        // Finding the prefix at index 0 is a starts-with test.
        EXPECT_EQ(preview->uuid.rfind("pcb-derived-1:", 0), 0u);
        EXPECT_NEAR(centreOf(preview).x, pins().positions[i].x, 1e-4);
    }
    EXPECT_NE(
        PCBSourceService::derivedLayer(project(), PCBSourceService::DerivedLayer::RegistrationPins),
        nullptr);
    double x = 0.0, y = 0.0;
    // The handle's centre is that of the left pin, the one whose position gives the insets
    // directly.
    ASSERT_TRUE(registrationPinHandleCenter(scene(), x, y));
    EXPECT_NEAR(x, -45.0, 1e-4);
    EXPECT_NEAR(y, -35.0, 1e-4);
}

TEST_F(PcbPinPlacement, TheLayoutRuleReportsWhatItCannotPlace)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* label;
        StockShapeType shape;
        double height;
        double diameter, insetX, insetY;
        bool doubleSided;
        QString message;
        int positions;
        double diameterAfter;
    };
    // The allowed insets keep the whole pin in the stock, and X also stops short of the middle.
    // With radius 1, X runs from 1 to 50 - 1 = 49, so 49.5 is refused, and Y runs from 1 to 80 - 1
    // = 79, so 0.5 is refused. A diameter of zero, below zero or NaN is not refused but replaced
    // by 2 mm, and two pins are placed.
    const Case cases[] = {
        {"X inset past the middle", Square, 1.6, 2, 49.5, 5, true,
         "X offset must be between 1.00 and 49.00 mm for the current stock.", 0, 2},
        {"Y inset inside the radius", Square, 1.6, 2, 5, 0.5, true,
         "Y offset must be between 1.00 and 79.00 mm for the current stock.", 0, 2},
        {"round stock", RoundBar, 1.6, 2, 5, 5, true,
         "Registration pins require rectangular stock.", 0, 2},
        {"stock of height 0", Square, 0.0, 2, 5, 5, true,
         "The stock dimensions are invalid. Registration pins are unavailable.", 0, 2},
        {"diameter 0", Square, 1.6, 0, 5, 5, true, "", 2, 2},
        {"negative diameter", Square, 1.6, -3, 5, 5, true, "", 2, 2},
        {"NaN diameter", Square, 1.6, nan, 5, 5, true, "", 2, 2},
        {"single-sided board", Square, 1.6, 2, 5, 5, false, "", 0, 2},
    };
    for (const Case& c : cases) {
        // The stock belongs to the project and carries over between cases, so both fields are
        // written for each one; the pin state starts fresh.
        project().stStockInfo.StockShape = c.shape;
        project().stStockInfo.height = c.height;
        PCBRegistrationPinState state;
        state.enabled = true;
        state.layoutRuleVersion = "horizontal_stock_y_axis_mirror_v1";
        state.diameterMm = c.diameter;
        state.datumX = c.insetX;
        state.datumY = c.insetY;
        // The stock frame is taken from the project here, after the case has changed it. The state
        // is updated in place and holds the outcome.
        applyRegistrationPinLayout(projectRecord(), scene(), state, c.doubleSided,
                                   registrationPinStockFrame(project()));
        EXPECT_EQ(state.strLayoutMessage, c.message) << c.label;
        EXPECT_EQ(state.positions.size(), c.positions) << c.label;
        EXPECT_DOUBLE_EQ(state.diameterMm, c.diameterAfter) << c.label;
        // Despite its name, this is also true for the two refused insets: they yield no positions
        // but still get the Top side. The side is unassigned for a single-sided board or unusable
        // stock.
        const bool placed = c.doubleSided && c.shape == Square && c.height > 0;
        EXPECT_EQ(state.executionSide,
                  placed ? PCBExecutionSide::Top : PCBExecutionSide::Unassigned)
            << c.label;
        // A single-sided board also loses the rule versions and the layout mode, not just the
        // positions.
        if (!c.doubleSided) {
            EXPECT_FALSE(state.enabled);
            EXPECT_TRUE(state.layoutRuleVersion.isEmpty());
            EXPECT_TRUE(state.xySemanticsVersion.isEmpty());
            EXPECT_EQ(state.strLayoutMode, "Unspecified");
        }
    }

    // A single-sided project gets no pin meshes at all.
    project().stStockInfo.StockShape = Square;
    // The last case left usable stock, but setting it again makes the board mode the one reason
    // for having no pins.
    project().stStockInfo.height = 1.6;
    // Must be set before the pages are made, because making them already refreshes the pins.
    pcb().boardMode = PCBBoardMode::SingleTop;
    makePages();
    controller->refreshWidgets(true);
    EXPECT_TRUE(machiningUuids().isEmpty());
    EXPECT_EQ(previewAt(0), nullptr);
    EXPECT_FALSE(pins().enabled);
}

TEST_F(PcbPinPlacement, ALargerDiameterPushesTheInsetsInwardOnlyWhereTheyFit)
{
    makePages();
    auto* diameter =
        topPage->findChild<PCBRegistrationPinDiameterSpinBox*>("doubleSpinBoxDiameter");
    auto* insetX = topPage->findChild<PCBMillimeterInput*>("doubleSpinBoxOffsetX");
    ASSERT_NE(diameter, nullptr);
    ASSERT_NE(insetX, nullptr);
    // An inset of 3 is fine for the 2 mm pin but lies inside the 5 mm radius set next, so X is
    // pushed to 5. Y is already 5 and stays.
    insetX->setValue(3.0);
    EXPECT_DOUBLE_EQ(pins().datumX, 3.0);
    diameter->setValue(10.0);
    EXPECT_DOUBLE_EQ(pins().diameterMm, 10.0);
    EXPECT_DOUBLE_EQ(pins().datumX, 5.0);
    EXPECT_DOUBLE_EQ(pins().datumY, 5.0);
    EXPECT_DOUBLE_EQ(insetX->getValue(), 5.0) << "the page shows the clamped inset";

    // Stock narrower than twice the diameter: nothing is clamped, and the
    // layout rule says why there are no pins.
    project().stStockInfo.length = 15.0;
    insetX->setValue(3.0);
    diameter->setValue(12.0);
    // With radius 6 a clamp would have raised this to 6; the entered value is kept.
    EXPECT_DOUBLE_EQ(pins().datumX, 3.0);
    EXPECT_TRUE(pins().positions.isEmpty());
    // Half of 15 less the radius of 6 is 1.5, below the lower limit of 6. The upper limit is not
    // reported below the lower one, so both read 6.00.
    EXPECT_TRUE(pins().strLayoutMessage.startsWith("X offset must be between 6.00 and 6.00"))
        << pins().strLayoutMessage.toStdString();
}

TEST_F(PcbPinPlacement, ADraggedHandleCommitsTheInsetItsCentreGives)
{
    makePages();
    topPage->findChild<PCBRegistrationPinDiameterSpinBox*>("doubleSpinBoxDiameter")->setValue(4.0);
    // The handle is a preview mesh, so the previews must be refreshed before it can be fetched.
    controller->refreshWidgets(true);
    Mesh* handle = previewAt(0);
    ASSERT_NE(handle, nullptr);
    // To 1 mm from the left edge: the pin cannot come closer than its radius.
    handle->setPosLocal(glm::vec3(-49.0f, -30.0f, 0.82f));
    // Clears the flag that the setup and the diameter change may have set, so the check below is
    // about the commit alone.
    ProjectManager::getInstance().setIsProjectChanged(false);
    ASSERT_TRUE(controller->commitRegistrationPinMove());
    // The handle at x = -49 would give an inset of 1, which is raised to the radius of 2. Y needs
    // no limit: -30 is 10 mm in from the edge at -40.
    EXPECT_DOUBLE_EQ(pins().datumX, 2.0);
    EXPECT_NEAR(pins().datumY, 10.0, 1e-4);
    EXPECT_TRUE(changed());
    ASSERT_EQ(pins().positions.size(), 2);
    // The other pin follows the stored inset, not the dragged mesh: 50 - 2 = 48.
    EXPECT_NEAR(pins().positions[1].x, 48.0, 1e-9);

    // A read-only part stores nothing.
    pcb().bReadOnly = true;
    // This would give an X inset of 10 if it were stored, so an unchanged 2 shows that the commit
    // did nothing.
    handle->setPosLocal(glm::vec3(-40.0f, -30.0f, 0.82f));
    EXPECT_FALSE(controller->commitRegistrationPinMove());
    EXPECT_DOUBLE_EQ(pins().datumX, 2.0);
}

TEST_F(PcbPinPlacement, MachiningPinsAreReusedUntilAPositionMoves)
{
    makePages();
    const QStringList first = machiningUuids();
    ASSERT_EQ(first.size(), 2);
    controller->refreshWidgets(false);
    // Unchanged ids mean the same meshes were kept, so references to them stay valid over a plain
    // refresh.
    EXPECT_EQ(machiningUuids(), first);

    // Even a shift of 1e-8 mm counts as a move. Both pins are rebuilt, since the inset shifts them
    // both.
    pins().datumX = 5.0 + 1e-8;
    controller->refreshWidgets(false);
    const QStringList rebuilt = machiningUuids();
    ASSERT_EQ(rebuilt.size(), 2);
    EXPECT_NE(rebuilt[0], first[0]);
    EXPECT_NE(rebuilt[1], first[1]);
    EXPECT_EQ(scene()->getMeshById(first[0].toStdString()), nullptr) << "the old pins are gone";
    // The position must follow to the new mesh, or it would refer to one that has been removed.
    EXPECT_EQ(pins().positions[0].geometryReference.meshUuids, QStringList{rebuilt[0]});
}

TEST_F(PcbPinPlacement, PinListsSurviveAProjectThatFreesTheScene)
{
    makePages();
    controller->refreshWidgets(true);
    ASSERT_NE(previewAt(0), nullptr);
    ASSERT_EQ(machiningUuids().size(), 2);

    // Closing the project: the scene frees every mesh it holds, the pins
    // included, behind the lists' back.
    scene()->clear(true);
    scene()->releaseRetiredMeshes();
    // The list still knew these pins a moment ago; it must answer null rather than hand out a
    // freed mesh.
    EXPECT_EQ(previewAt(0), nullptr);

    // Opening the next one: the stale pins are dropped, not touched, and
    // fresh ones are made.
    ProjectInfo& info = project();
    // The member is overwritten first, so the old coordinate can be reached only through the
    // project's map. There take removes the entry and hands it over for deletion, and the new one
    // goes in under the same key, 0.
    top = new Coordinates();
    top->setId(0);
    top->setName("TOP");
    delete info.lstCoordinate.take(0);
    info.lstCoordinate.insert(0, top);
    const std::string axis = scene()->addCoordinate(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f),
                                                    glm::vec3(0.0f, 0.0f, 1.0f), "TOP");
    scene()->activateCoordinate(axis);
    // Ties the project's coordinate to the axis just added to the scene, whose id is known only
    // once addCoordinate returns.
    top->setUuid(axis);
    controller->restoreProjectState(QString());
    controller->refreshWidgets(true);
    ASSERT_NE(previewAt(0), nullptr);
    EXPECT_TRUE(previewAt(0)->visibility());
    ASSERT_EQ(machiningUuids().size(), 2);
    // The listed id must lead to a live mesh in the scene, not merely be present in the list.
    EXPECT_NE(scene()->getMeshById(machiningUuids()[0].toStdString()), nullptr);

    // And once more through the frees, ending with the controller's reset.
    scene()->clear(true);
    scene()->releaseRetiredMeshes();
    // Runs while the lists may still refer to freed pins, so the reset has to empty them without
    // using the meshes.
    controller->reset();
    EXPECT_TRUE(machiningUuids().isEmpty());
}
