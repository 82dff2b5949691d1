// The layers the program builds itself: prefixes and kinds, the project
// kinds that may hold them, the revision counter, names, removal and
// visibility; and the registration pins as editable meshes: made and
// adopted by uuid, refused off the Top side, read back after a move,
// hidden out of the selection and parked on reset, where the operations
// that machined them lose their toolpaths.

#include "tests/pcb/PcbProjectFixture.h"

#include "model/Paths.h"
#include "render/core/Geometry.h"
#include "scene/CircleGeometry.h"
#include "scene/MeshType.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using Layer = PCBSourceService::DerivedLayer;

// The tests hand a project to the static PCBSourceService calls and read the result back from the
// coordinates' Graphics lists, the scene's meshes and the stored pin state. The base fixture
// supplies `top`; this class adds the Bottom coordinate that the Bottom outline is filed under.
class PcbDerivedLayers : public PcbProjectFixture
{
protected:
    void SetUp() override
    {
        // Must run first, because the lines below already write into project().
        PcbProjectFixture::SetUp();
        bottom = new Coordinates();
        bottom->setId(1);
        // Index 1 places it directly behind the coordinate already in the list. The project's list
        // and `bottom` point to the same object, and this class does not delete it.
        project().lstCoordinate.insert(1, bottom);
        project().stStockInfo.height = 1.6;
    }

    // Builds a layer that is in no coordinate, for tests that need only its uuid list. `owned`
    // frees it with the fixture, so the returned pointer must not be handed to a project or
    // deleted by the caller.
    Graphics* plainLayer(const std::vector<std::string>& uuids)
    {
        auto* layer = new Graphics();
        layer->setType(static_cast<GraphicsType>(2));
        layer->setMeshesUuidList(uuids);
        owned.emplace_back(layer);
        return layer;
    }
    // Writes the pin parameters only; meshes appear once materializeRegistrationPins runs. Uuids
    // pair with points by index, and the list may be shorter: a point without one keeps an empty
    // mesh reference, leaving the service to supply the mesh.
    void enablePins(const QList<QPair<QString, QPointF>>& points, const QStringList& uuids = {})
    {
        PCBRegistrationPinState& pins = pcb().registrationPins;
        pins.enabled = true;
        pins.diameterMm = 3.0;
        pins.executionSide = PCBExecutionSide::Top;
        pins.strLayoutMode = "HorizontalStockMirror";
        // Clearing first makes a second call replace the points instead of adding to them.
        pins.positions.clear();
        for (int i = 0; i < points.size(); ++i) {
            PCBPointInfo point;
            point.pointId = points[i].first;
            point.x = points[i].second.x();
            point.y = points[i].second.y();
            if (i < uuids.size())
                point.geometryReference.meshUuids = QStringList{uuids[i]};
            pins.positions.append(point);
        }
    }
    // Asks the service for the group on each call, so the result follows a materialisation or a
    // reset. It is a snapshot in point order, and empty when there is no group; tests that index
    // it directly rely on having asserted the materialisation first.
    std::vector<Mesh*> pinMeshes()
    {
        Mesh* group = PCBSourceService::editableRegistrationPinGroup(project(), scene());
        return group ? group->children.elements() : std::vector<Mesh*>();
    }

    Coordinates* bottom = nullptr;
    // Holds just the layers from plainLayer; layers made by registerDerivedLayer are not put here.
    std::vector<std::unique_ptr<Graphics>> owned;
};

} // namespace

TEST_F(PcbDerivedLayers, PrefixesTellTheKind)
{
    EXPECT_EQ(PCBSourceService::derivedMeshPrefix(Layer::BottomOutline), "pcb-derived-3:");
    EXPECT_EQ(PCBSourceService::derivedMeshPrefix(Layer::RegistrationPins), "pcb-derived-1:");
    // One prefixed uuid is enough, and it need not be the first: "abc" tells nothing, the second
    // entry decides.
    EXPECT_EQ(PCBSourceService::derivedLayerKind(plainLayer({"abc", "pcb-derived-2:x"})),
              Layer::TopOutline);
    // The prefix is compared with its case, so the capitals make this an ordinary layer.
    EXPECT_EQ(PCBSourceService::derivedLayerKind(plainLayer({"PCB-DERIVED-1:x"})), Layer::None);
    EXPECT_EQ(PCBSourceService::derivedLayerKind(plainLayer({})), Layer::None);
    EXPECT_EQ(PCBSourceService::derivedLayerKind(nullptr), Layer::None);
}

// A PCB project may hold derived layers even without a source, a Custom3D project only once it has
// one, and the CNC2D project is refused in spite of its source.
TEST_F(PcbDerivedLayers, OnlyBoardProjectsHoldThem)
{
    const struct
    {
        SchemeType type;
        bool withSource;
        bool made;
    } cases[] = {{SchemeType::CNC2D, true, false},
                 {SchemeType::Custom3D, false, false},
                 {SchemeType::Custom3D, true, true},
                 {SchemeType::PCB, false, true}};
    for (const auto& c : cases) {
        // Clears the previous round's layer. Without this, the layer made by the third case would
        // still be found in the fourth, which would then pass even if its registration had been
        // refused.
        PCBSourceService::removeDerivedLayer(project(), Layer::TopOutline);
        project().emSchemeType = c.type;
        pcb().sources.clear();
        // A blank record will do: that a source exists is what counts here, not what it holds.
        if (c.withSource)
            pcb().sources.append(PCBSourceRecord());
        PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline,
                                               {"pcb-derived-2:a"});
        EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::TopOutline) != nullptr, c.made)
            << int(c.type) << c.withSource;
    }
}

TEST_F(PcbDerivedLayers, RegistrationCountsRealChangesOnly)
{
    // The counter is read without naming a project, so its value may come from earlier work. The
    // test therefore compares against this starting value and not against zero.
    const int start = PCBSourceService::derivedLayerRevision();
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {"pcb-derived-3:a", "pcb-derived-3:b"});
    Graphics* layer = PCBSourceService::derivedLayer(project(), Layer::BottomOutline);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(bottom->getGraphics().contains(layer));
    EXPECT_EQ(layer->getName(), "PCB outline");
    EXPECT_EQ(layer->getColor(), QColor("#FF00D9"));
    EXPECT_TRUE(layer->getShowState());
    // A new layer is shown but not active.
    EXPECT_FALSE(layer->getActiveState());
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), start + 1);

    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {"pcb-derived-3:a", "pcb-derived-3:b"});
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), start + 1);
    // The same two uuids in another order count as a change, so the counter goes from start + 1 to
    // start + 2. The existing Graphics is updated in place, which is why the coordinate still
    // holds one layer afterwards.
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {"pcb-derived-3:b", "pcb-derived-3:a"});
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), start + 2);
    EXPECT_EQ(bottom->getGraphics().size(), 1);

    // Registration already left the layer visible, so this sets nothing new and the counter stays.
    // Hiding it next is a real change and adds one.
    PCBSourceService::setDerivedLayerVisible(project(), Layer::BottomOutline, true);
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), start + 2);
    PCBSourceService::setDerivedLayerVisible(project(), Layer::BottomOutline, false);
    EXPECT_EQ(PCBSourceService::derivedLayerRevision(), start + 3);
    EXPECT_FALSE(layer->getShowState());
}

TEST_F(PcbDerivedLayers, DefaultNamesFollowUserNamesStay)
{
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::RegistrationPins,
                                           {"pcb-derived-1:g"});
    Graphics* pins = PCBSourceService::derivedLayer(project(), Layer::RegistrationPins);
    ASSERT_NE(pins, nullptr);
    EXPECT_EQ(pins->getName(), "PCB registration pins");
    // A name that is not one of the program's defaults must survive a registration, even one that
    // brings new uuids as the next call does.
    pins->setName("Dowels");
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::RegistrationPins,
                                           {"pcb-derived-1:h"});
    EXPECT_EQ(pins->getName(), "Dowels");

    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline, {"pcb-derived-2:a"});
    Graphics* outline = PCBSourceService::derivedLayer(project(), Layer::TopOutline);
    // Unlike "Dowels", this name is taken for a default and is replaced by the current one at the
    // next registration.
    outline->setName("PCB top outline");
    // Cleared so that the last expectation proves something: the uuids registered next are the
    // same as before, so the rename alone has to set the flag again.
    ProjectManager::getInstance().setIsProjectChanged(false);
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline, {"pcb-derived-2:a"});
    EXPECT_EQ(outline->getName(), "PCB outline");
    EXPECT_TRUE(ProjectManager::getInstance().getIsProjectChanged());
}

TEST_F(PcbDerivedLayers, RemovalTakesOnlyThatLayer)
{
    // A real mesh in the scene, to show what removing its layer does to it. The Bottom outline's
    // uuid below has no mesh, and its registration works all the same.
    auto* kept = new Mesh("outline mesh", nullptr, MeshType::Vector2D);
    kept->uuid = "pcb-derived-2:kept";
    scene()->addToCoordinate(kept);
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::TopOutline,
                                           {"pcb-derived-2:kept"});
    PCBSourceService::registerDerivedLayer(projectRecord(), Layer::BottomOutline,
                                           {"pcb-derived-3:a"});
    // None matches no layer, so both stay: one on Top and one on Bottom, 2 together.
    PCBSourceService::removeDerivedLayer(project(), Layer::None);
    EXPECT_EQ(top->getGraphics().size() + bottom->getGraphics().size(), 2);
    PCBSourceService::removeDerivedLayer(project(), Layer::TopOutline);
    EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::TopOutline), nullptr);
    EXPECT_NE(PCBSourceService::derivedLayer(project(), Layer::BottomOutline), nullptr);
    // Removal drops the Graphics entry only; the mesh stays in the scene under its uuid.
    EXPECT_EQ(scene()->getMeshById("pcb-derived-2:kept"), kept);
}

TEST_F(PcbDerivedLayers, PinsBecomeMeshesThatKeepTheirUuids)
{
    const QString first = "pcb-derived-1:pin-a";
    const QString second = "pcb-derived-1:pin-b";
    // The uuids are given in advance, as in a project that already stores its pins, and the new
    // meshes must take them over in point order.
    enablePins({{"left", QPointF(-45.0, 10.0)}, {"right", QPointF(45.0, 10.0)}}, {first, second});
    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    EXPECT_TRUE(PCBSourceService::hasEditableRegistrationPins(project()));
    const std::vector<Mesh*> meshes = pinMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0]->uuid, first.toStdString());
    EXPECT_EQ(meshes[1]->uuid, second.toStdString());
    // The mesh name is a fixed prefix followed by the point id.
    EXPECT_EQ(meshes[0]->name, "pcb_registration_pin_left");
    EXPECT_EQ(meshes[1]->name, "pcb_registration_pin_right");
    auto* circle = dynamic_cast<CircleGeometry*>(meshes[1]->geometry.get());
    ASSERT_NE(circle, nullptr);
    // The radius is half the 3.0 mm set by enablePins. The z of 0.82 below equals half the 1.6 mm
    // stock height plus 0.02.
    EXPECT_FLOAT_EQ(circle->radius, 1.5f);
    EXPECT_FLOAT_EQ(circle->center.x, 45.0f);
    EXPECT_FLOAT_EQ(circle->z, 0.82f);
    EXPECT_EQ(pcb().registrationPins.positions[0].geometryReference.referenceState,
              PCBReferenceState::Valid);
    Graphics* layer = PCBSourceService::derivedLayer(project(), Layer::RegistrationPins);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(top->getGraphics().contains(layer));

    // A second run has to leave the stored state as it was, references included, and reuse the
    // group: two pins, not four.
    const QJsonObject before = pcb().registrationPins.toJson();
    EXPECT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    EXPECT_EQ(pcb().registrationPins.toJson(), before);
    EXPECT_EQ(pinMeshes().size(), 2u);
}

TEST_F(PcbDerivedLayers, PinsRefusedOffTheTopSide)
{
    enablePins({{"left", QPointF(0.0, 0.0)}});
    // Set after enablePins, which would otherwise put the side back to Top.
    pcb().registrationPins.executionSide = PCBExecutionSide::Bottom;
    EXPECT_FALSE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    EXPECT_EQ(pcb().registrationPins.strLayoutMode, "HorizontalStockMirror");
    EXPECT_EQ(PCBSourceService::editableRegistrationPinGroup(project(), scene()), nullptr);
}

TEST_F(PcbDerivedLayers, AMovedPinIsReadBack)
{
    enablePins({{"left", QPointF(-45.0, 10.0)}, {"right", QPointF(45.0, 10.0)}});
    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    // The first read settles the points on the circles' mean vertex.
    PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), scene());
    // The return value tells whether the stored points changed. It has to be false here, or the
    // true after the move could come from the settling instead.
    EXPECT_FALSE(PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), scene()));

    Mesh* right = pinMeshes()[1];
    // Shifts the right pin by 5 in x, so its stored point goes from (45, 10) to (50, 10) while the
    // left one stays at -45.
    right->setTransform(glm::translate(glm::mat4(1.0f), glm::vec3(5.0f, 0.0f, 0.0f)), true);
    EXPECT_TRUE(PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), scene()));
    // A reference to the stored list, not a copy: the size of 3 checked further down is seen
    // through it without fetching the list again.
    const QList<PCBPointInfo>& points = pcb().registrationPins.positions;
    ASSERT_EQ(points.size(), 2);
    EXPECT_NEAR(points[1].x, 50.0, 1e-4);
    EXPECT_NEAR(points[1].y, 10.0, 1e-4);
    EXPECT_NEAR(points[0].x, -45.0, 1e-4);
    EXPECT_EQ(points[1].pointId, "right");
    EXPECT_FALSE(PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), scene()));

    // A pin without a stored point is named after its mesh.
    auto* circle = new CircleGeometry();
    circle->setPos(glm::vec2(0.0f, -30.0f), 1.0f, 0.0f);
    auto* extra = new Mesh(circle, nullptr, MeshType::Vector2D);
    PCBSourceService::editableRegistrationPinGroup(project(), scene())->add(extra);
    EXPECT_TRUE(PCBSourceService::synchronizeEditableRegistrationPins(projectRecord(), scene()));
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[2].pointId, "registration-pin-" + QString::fromStdString(extra->uuid));
}

TEST_F(PcbDerivedLayers, HidingTheSelectedPinKeepsTheRestSelected)
{
    enablePins({{"left", QPointF(-45.0, 10.0)}});
    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    auto* other = new Mesh("board", nullptr, MeshType::Vector2D);
    scene()->addToCoordinate(other);
    Mesh* pin = pinMeshes()[0];
    scene()->selectMeshes({pin, other}, true);

    // The last two arguments are visibility and editing. Shown but not editable, the pin can't be
    // picked and leaves the selection, while the other mesh stays selected.
    PCBSourceService::showEditableRegistrationPins(project(), scene(), true, false);
    EXPECT_TRUE(pin->visibility());
    EXPECT_FALSE(pin->pickable);
    EXPECT_EQ(scene()->selectedMeshes, std::vector<Mesh*>{other});

    PCBSourceService::showEditableRegistrationPins(project(), scene(), true, true);
    EXPECT_TRUE(pin->pickable);
    // Visibility wins: editing is still asked for, yet a hidden pin is not pickable.
    PCBSourceService::showEditableRegistrationPins(project(), scene(), false, true);
    EXPECT_FALSE(pin->visibility());
    EXPECT_FALSE(pin->pickable);
}

TEST_F(PcbDerivedLayers, ResetParksThePinsAndItsOperationsLoseTheirPaths)
{
    // Reset while not editable does nothing.
    PCBSourceService::resetRegistrationPinsToParameters(project(), scene());
    EXPECT_EQ(pcb().registrationPins.strLayoutMode, "Unspecified");

    enablePins({{"left", QPointF(-45.0, 10.0)}, {"right", QPointF(45.0, 10.0)}});
    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    // Kept to compare pointers after the second materialisation, when equal uuids alone would not
    // prove that the meshes were reused.
    const std::vector<Mesh*> meshes = pinMeshes();
    auto* toolpath = new Mesh("toolpath", nullptr, MeshType::Vector2D);
    scene()->addToCoordinate(toolpath);
    // Linked to the pins by the selected uuid and to its toolpath mesh by the map. The second
    // operation selects something that is no pin and serves as the control.
    auto* drill = new Paths();
    drill->setSelectedMeshesUuid({meshes[0]->uuid});
    drill->setMapGcodeMeshesUuid({{0, {toolpath->uuid}}});
    drill->setPathState(PathState::Success);
    auto* elsewhere = new Paths();
    elsewhere->setSelectedMeshesUuid({"board"});
    elsewhere->setPathState(PathState::Success);
    top->setPath({drill, elsewhere});

    PCBSourceService::resetRegistrationPinsToParameters(project(), scene());
    EXPECT_FALSE(PCBSourceService::hasEditableRegistrationPins(project()));
    // The reset ends the editable state but keeps the layout mode the pins were set up with.
    EXPECT_EQ(pcb().registrationPins.strLayoutMode, "HorizontalStockMirror");
    EXPECT_EQ(PCBSourceService::derivedLayer(project(), Layer::RegistrationPins), nullptr);
    EXPECT_EQ(PCBSourceService::editableRegistrationPinGroup(project(), scene()), nullptr);
    // The operation itself stays; its state falls back to None and its toolpath mesh is hidden.
    EXPECT_EQ(drill->getPathState(), PathState::None);
    EXPECT_FALSE(toolpath->visibility());
    EXPECT_EQ(elsewhere->getPathState(), PathState::Success);
    // Parked, not freed: the next materialisation adopts them by uuid.
    EXPECT_EQ(scene()->getMeshById(meshes[1]->uuid), meshes[1]);
    EXPECT_FALSE(meshes[1]->visibility());

    ASSERT_TRUE(PCBSourceService::materializeRegistrationPins(projectRecord(), scene()));
    const std::vector<Mesh*> again = pinMeshes();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0], meshes[0]);
    EXPECT_EQ(again[1], meshes[1]);
    EXPECT_TRUE(again[1]->visibility());
}
