/*
 * Keeps the project's coordinate systems, their scene nodes and the page in step when the machined
 * sides, the origin or the current side change. edit sizes the grid from the stock, then creates,
 * moves or deletes one system per side, and finally makes a remaining system active again. change
 * refreshes the layer list, the active flags and the PCB view for a side that is already current
 * in the project. Both leave the transform modes first, so no open dialog or mode is left working
 * on nodes about to change.
 */
#include "ui/design/WorkCoordinates.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/WorkSidePlacement.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Interaction.h"

#include <glm/mat4x4.hpp>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stock size the grid and the placements use: a round bar is seen
// through the square inscribed in its section.
struct GridSize
{
    float length = 0.0f;
    float second = 0.0f;
    float third = 0.0f;
    bool block = true;
};

GridSize gridSizeOf(const StockInfo& stock)
{
    GridSize size;
    size.length = static_cast<float>(stock.length);
    size.block = stock.StockShape != RoundBar;
    if (size.block) {
        size.second = static_cast<float>(stock.width);
        size.third = static_cast<float>(stock.height);
    } else {
        // The side of a square inscribed in a circle is the diameter over the square root of 2: a
        // 100 mm bar gives about 70.71 mm for both width and height.
        const float side = static_cast<float>(stock.diameter / 1.4142135623730951);
        size.second = side;
        size.third = side;
    }
    return size;
}

// Moves the system's node to `centre` with everything it holds kept where
// it lies: a new origin is a new reference on the same stock, not a move of
// the drawings placed on it.
void moveOriginKeepingPlaces(Interaction& facade, const std::string& uuid, const glm::vec3& centre)
{
    // World matrices are read before the origin moves and written back after it; read later, they
    // would already hold the shifted places. With the origin going from x = -100 to 0, a drawing
    // at world x = 30 is set back to 30. Direct children are enough, since what lies below them
    // follows its parent, but the whole subtree is synced and its bounds marked stale afterwards.
    // If no node is found the list is empty and just the centre change is passed on.
    Scene* scene = facade.getScene();
    AxisNodeMesh* node = scene ? scene->getCoordinateById(uuid) : nullptr;
    std::vector<std::pair<Mesh*, glm::mat4>> kept;
    if (node) {
        node->syncTransform();
        for (Mesh* child : node->children)
            if (child) {
                child->syncTransform();
                kept.emplace_back(child, glm::mat4(child->worldMatrix));
            }
    }
    facade.changeCoordinateCenter(uuid, centre);
    for (const auto& [child, world] : kept) {
        child->setTransform(world, true);
        child->traverse([](Mesh* mesh) {
            mesh->syncTransform();
            mesh->markBoundsDirty();
        });
    }
}

// The scene node of a new system for `side`.
std::string createSideNode(Interaction* facade, int side, bool rotary, const glm::vec3& centre)
{
    using namespace WorkSidePlacement;
    // TOP takes this branch in rotary work too, with its Z axis up. The axis points down for
    // BOTTOM in three-axis work alone; a rotary BOTTOM is made below, with an angle of 90 degrees.
    if (!rotary || side == Top) {
        const float up = !rotary && side == Bottom ? -1.0f : 1.0f;
        return facade->addInitCoordinateSystem(centre, glm::vec3(0.0f, 1.0f, 0.0f),
                                               glm::vec3(0.0f, 0.0f, up), std::string());
    }
    const float angle = side == Front ? 0.0f : side == Bottom ? 90.0f : 180.0f;
    return facade->addUserDefinedCoordinateSystem(centre, glm::vec3(1.0f, 0.0f, 0.0f), angle,
                                                  false);
}

} // namespace

void WorkCoordinates::leaveTransformModes()
{
    m_in.closeAllSubDialogs(false);
    m_in.transforms.leaveModes();
    if (m_in.view)
        m_in.view->setCursor(Qt::ArrowCursor);
}

void WorkCoordinates::edit(bool top, bool bottom, bool front, bool back, OriginPoint origin,
                           bool rotary)
{
    const int requested = origin;

    leaveTransformModes();
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.emOriginPoint = requested;
    // The same sizes feed the grid and the placements below, so origins land on the stock as it is
    // drawn.
    const GridSize grid = gridSizeOf(project.stStockInfo);
    m_in.facade->changeGrid(grid.length, grid.second, grid.third, grid.block, !rotary);

    using namespace WorkSidePlacement;
    struct SideFlag
    {
        int side;
        bool on;
    };
    // Three-axis work machines the top and the bottom only.
    const SideFlag rotarySides[] = {{Top, top}, {Front, front}, {Bottom, bottom}, {Back, back}};
    const SideFlag threeAxisSides[] = {{Top, top}, {Bottom, bottom}};
    const SideFlag* first = rotary ? rotarySides : threeAxisSides;
    const SideFlag* last = rotary ? std::end(rotarySides) : std::end(threeAxisSides);

    for (const SideFlag* it = first; it != last; ++it) {
        const SideFlag& flag = *it;
        // Null both when the side has no entry and when the entry holds no system; a side that is
        // on is created in either case.
        Coordinates* system = project.lstCoordinate.value(flag.side, nullptr);
        if (flag.on) {
            // For a 200 x 100 x 20 block with point 0 requested, TOP gets stored origin 0 at
            // (-100, -50, 10) and BOTTOM gets 5 at (100, -50, -10).
            const Placement placement =
                placementFor(flag.side, requested, rotary, grid.length, grid.second, grid.third);
            if (system) {
                // Only a new origin point keeps the drawings in place: the
                // same point again (a project opening, a face added) sets
                // the node where it always did, with what it holds.
                const bool newOrigin = system->getOriginPoint() != placement.storedOrigin;
                system->setOriginPoint(OriginPoint(placement.storedOrigin));
                m_in.facade->activeCoordinateSystem(system->getUuid());
                if (newOrigin)
                    moveOriginKeepingPlaces(*m_in.facade, system->getUuid(), placement.centre);
                else
                    m_in.facade->changeCoordinateCenter(system->getUuid(), placement.centre);
                continue;
            }
            // The node comes first because its uuid ties the system to the scene. The system is
            // filled in and entered in the project before newActiveLayer is called, so the
            // callback gets one that is complete and registered. The id equals the map key, which
            // the fallback to TOP below relies on.
            system = new Coordinates;
            system->setOriginPoint(OriginPoint(placement.storedOrigin));
            const std::string uuid =
                createSideNode(m_in.facade, flag.side, rotary, placement.centre);
            m_in.facade->activeCoordinateSystem(uuid);
            system->setId(flag.side);
            system->setName(sideName(flag.side));
            system->setUuid(uuid);
            project.lstCoordinate.insert(flag.side, system);
            m_in.newActiveLayer(system);
            continue;
        }
        // Tests the key and not the pointer, so an entry holding null is removed as well.
        if (!project.lstCoordinate.contains(flag.side))
            continue;
        if (system) {
            // What hangs on the system is taken out of the scene while its lists can still be
            // read; the system itself is deleted last. forgetDeletedPath lets the page drop its
            // references before they could dangle.
            for (Graphics* layer : system->getGraphics())
                if (layer)
                    m_in.facade->deleteModelGraphics(layer);
            for (Paths* path : system->getPath()) {
                if (!path)
                    continue;
                m_in.facade->deleteToolPathes(path);
                m_in.forgetDeletedPath(path);
            }
            m_in.facade->deleteCoordinateSystemMesh(system->getUuid());
        }
        project.lstCoordinate.remove(flag.side);
        delete system;
    }

    // The current side, or TOP when the current side is gone; the current
    // side follows, so the current system is never a removed one.
    Coordinates* active = project.lstCoordinate.value(project.emCurMachiningAngle, nullptr);
    if (!active) {
        active = project.lstCoordinate.value(Top, nullptr);
        if (active)
            project.emCurMachiningAngle = active->getId();
    }
    if (active) {
        active->setActiveState(true);
        m_in.facade->activeCoordinateSystem(active->getUuid());
        // The first layer marked active is enough; the search stops there.
        for (Graphics* layer : active->getGraphics()) {
            if (layer && layer->getActiveState()) {
                m_in.facade->activateLayer(active, layer->getId(), layer->getColor());
                break;
            }
        }
    }
    // Called even when no system is left, with the flags just as they were passed in.
    m_in.editFinished(top, bottom, front, back);
}

// The project's current side must already be the new one: the system is taken from the project,
// and `angle` serves just to pick the PCB view. With no current system the modes are left and the
// selection is cleared, but the layer list and the PCB view stay as they were.
void WorkCoordinates::change(MachiningAngle angle)
{
    leaveTransformModes();
    m_in.facade->unSelectedMeshes();
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* current = projects.getCurCoordinates();
    if (!current)
        return;
    if (m_in.objectDlg)
        m_in.objectDlg->clear2DLayer();
    for (Graphics* layer : current->getGraphics()) {
        if (!layer)
            continue;
        if (layer->getActiveState())
            m_in.facade->activateLayer(current, layer->getId(), layer->getColor());
        if (m_in.objectDlg)
            m_in.objectDlg->add2DLayer(layer, -1);
    }
    // All flags are cleared before one is set, so a single system in the project is marked active.
    for (Coordinates* system : projects.getProjectInfo().lstCoordinate)
        if (system)
            system->setActiveState(false);
    current->setActiveState(true);
    m_in.facade->activeCoordinateSystem(current->getUuid());

    // Sides other than top and bottom have no PCB side of their own and give Unassigned.
    const PCBExecutionSide side = angle == MachiningTop      ? PCBExecutionSide::Top
                                  : angle == MachiningBottom ? PCBExecutionSide::Bottom
                                                             : PCBExecutionSide::Unassigned;
    m_in.pcb->applyExecutionView(side);
}
