// Work coordinate systems on the page: which sides are machined and where
// their origins lie, and the switch to another side.
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/WorkSidePlacement.h"
#include "ui/objects/ObjectDialogs.h"
#include "workspace/Interaction.h"
#include "workspace/MainWidget.h"

#include <iterator>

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
        const float side = static_cast<float>(stock.diameter / 1.4142135623730951);
        size.second = side;
        size.third = side;
    }
    return size;
}

// The scene node of a new system for `side`.
std::string createSideNode(Interaction* facade, int side, bool rotary, const glm::vec3& centre)
{
    using namespace WorkSidePlacement;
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

void CutterPathDesignArea::__leaveTransformModes()
{
    __closeAllSubDialogs(false);
    m_pTransforms->leaveModes();
    if (m_pMainWidget)
        m_pMainWidget->setCursor(Qt::ArrowCursor);
}

void CutterPathDesignArea::sltEditCoordinate(const bool& bShowTop, const bool& bShowBottom,
                                             const bool& bShowFront, const bool& bShowBack,
                                             const OriginPoint& origin, const bool& b4DType)
{
    // Copies: the flags may be members of a sender that this edit changes.
    const bool top = bShowTop;
    const bool bottom = bShowBottom;
    const bool front = bShowFront;
    const bool back = bShowBack;
    const bool rotary = b4DType;
    const int requested = origin;

    __leaveTransformModes();
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    project.emOriginPoint = requested;
    const GridSize grid = gridSizeOf(project.stStockInfo);
    m_pInteraction->changeGrid(grid.length, grid.second, grid.third, grid.block, !rotary);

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
        Coordinates* system = project.lstCoordinate.value(flag.side, nullptr);
        if (flag.on) {
            const Placement placement =
                placementFor(flag.side, requested, rotary, grid.length, grid.second, grid.third);
            if (system) {
                system->setOriginPoint(OriginPoint(placement.storedOrigin));
                m_pInteraction->activeCoordinateSystem(system->getUuid());
                m_pInteraction->changeCoordinateCenter(system->getUuid(), placement.centre);
                continue;
            }
            system = new Coordinates;
            system->setOriginPoint(OriginPoint(placement.storedOrigin));
            const std::string uuid =
                createSideNode(m_pInteraction, flag.side, rotary, placement.centre);
            m_pInteraction->activeCoordinateSystem(uuid);
            system->setId(flag.side);
            system->setName(sideName(flag.side));
            system->setUuid(uuid);
            project.lstCoordinate.insert(flag.side, system);
            __newActiveLayer(system);
            continue;
        }
        if (!project.lstCoordinate.contains(flag.side))
            continue;
        if (system) {
            for (Graphics* layer : system->getGraphics())
                if (layer)
                    m_pInteraction->deleteModelGraphics(layer);
            for (Paths* path : system->getPath()) {
                if (!path)
                    continue;
                m_pInteraction->deleteToolPathes(path);
                __forgetDeletedPath(path);
            }
            m_pInteraction->deleteCoordinateSystemMesh(system->getUuid());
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
        m_pInteraction->activeCoordinateSystem(active->getUuid());
        for (Graphics* layer : active->getGraphics()) {
            if (layer && layer->getActiveState()) {
                m_pInteraction->activateLayer(active, layer->getId(), layer->getColor());
                break;
            }
        }
    }
    emit sigEditCoordinateFinshed(top, bottom, front, back);
}

void CutterPathDesignArea::sltChangeCoordinate(MachiningAngle angle)
{
    __leaveTransformModes();
    m_pInteraction->unSelectedMeshes();
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* current = projects.getCurCoordinates();
    if (!current)
        return;
    if (m_pObjectDlg)
        m_pObjectDlg->clear2DLayer();
    for (Graphics* layer : current->getGraphics()) {
        if (!layer)
            continue;
        if (layer->getActiveState())
            m_pInteraction->activateLayer(current, layer->getId(), layer->getColor());
        if (m_pObjectDlg)
            m_pObjectDlg->add2DLayer(layer, -1);
    }
    for (Coordinates* system : projects.getProjectInfo().lstCoordinate)
        if (system)
            system->setActiveState(false);
    current->setActiveState(true);
    m_pInteraction->activeCoordinateSystem(current->getUuid());

    const PCBExecutionSide side = angle == MachiningTop      ? PCBExecutionSide::Top
                                  : angle == MachiningBottom ? PCBExecutionSide::Bottom
                                                             : PCBExecutionSide::Unassigned;
    m_pPCBWorkflowController->applyExecutionView(side);
}
