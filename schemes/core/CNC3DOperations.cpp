/*
 * Supplies the pieces the 3D operations are put together from: a tool list with one library
 * cutter, merged face selections, and the contour along chosen faces. A selection maps a mesh id
 * to its face ids, and meshesWithFaces decides which meshes count as chosen. mergeFaceSelection
 * only appends, so sortFaceSelection has to run after the last merge.
 */
#include "schemes/core/CNC3DOperations.h"

#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "project/scheme/BaseSchemeItemInfo.h"
#include "schemes/core/SchemeConversionServices.h"

#include <QList>

#include <algorithm>

namespace CNC3DOperations {

QString numberedName(const char* source, int number)
{
    return schemeText(source) + QString::number(number);
}

SchemeTools libraryCutter(const QString& cutterId, const std::function<void(Tool&)>& adjust)
{
    const SchemeConversionServices& services = SchemeConversionServices::get();
    QList<Tool> group;
    int index = -1;
    SchemeTools tools;
    // An unknown id or an index outside the group gives an empty list, not a substitute cutter,
    // and `adjust` is then not called.
    if (!services.findCutterGroup(cutterId, group, index) || index < 0 || index >= group.size())
        return tools;
    // Works on a copy of the group's entry. The material's data goes in first, so that `adjust`
    // can read it and overwrite it.
    auto tool = std::make_unique<Tool>(group.at(index));
    services.applyMaterialCuttingData(*tool);
    if (adjust)
        adjust(*tool);
    tools.push_back(std::move(tool));
    return tools;
}

std::vector<std::string> meshesWithFaces(const StepFaceSelectionMap& selection)
{
    std::vector<std::string> meshes;
    for (const auto& entry : selection)
        if (!entry.first.empty() && !entry.second.empty())
            meshes.push_back(entry.first);
    return meshes;
}

void applyFaceSelection(Paths& path, const StepFaceSelectionMap& selection)
{
    if (selection.empty())
        return;
    path.setStepMeshFaceSelectionMap(selection);
    const std::vector<std::string> meshes = meshesWithFaces(selection);
    // A map whose entries all lack faces is still stored above, but the operation's own mesh list
    // stays as it was.
    if (!meshes.empty())
        path.setSelectedMeshesUuid(meshes);
}

void mergeFaceSelection(StepFaceSelectionMap& target, const StepFaceSelectionMap& source)
{
    for (const auto& entry : source) {
        if (entry.first.empty() || entry.second.empty())
            continue;
        // operator[] creates the entry, so the check above has to come first; otherwise a
        // selection without faces would no longer test as empty().
        std::vector<int>& faces = target[entry.first];
        faces.insert(faces.end(), entry.second.begin(), entry.second.end());
    }
}

void sortFaceSelection(StepFaceSelectionMap& selection)
{
    for (auto& entry : selection) {
        std::vector<int>& faces = entry.second;
        // unique removes neighbouring repeats only, hence the sort before it: {7, 3, 7} becomes
        // {3, 7}.
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    }
}

bool metalStock()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo.material.metalDuty != 0;
}

void setHoleContourBasics(Contour3DPath& path)
{
    path.isShowStrategy2 = true;
    path.setContourPosition(ContourPosition(1));
    path.setPocketStrategy(PocketStrategy(0));
    path.setDirection(Direction(2));
    path.setPositionOffset(0.0);
    path.setEndOffset(0.0);
    path.bEnableStartPosition = false;
    path.keepModelOpaque = false;
}

std::unique_ptr<Contour3DPath> makeFaceContourMilling(const QString& cutterId,
                                                      const StepFaceSelectionMap& selection,
                                                      const BaseSchemeItemInfo& item,
                                                      const QString& name)
{
    auto path = makeSchemeOperation<Contour3DPath>(PathType::Contour3D, "Contour3DPath.json",
                                                   libraryCutter(cutterId), name, item);
    std::vector<std::string> objects = meshesWithFaces(selection);
    if (objects.empty())
        objects = item.lstSelectMashID;
    // Counted from the selection even when the meshes above fell back to the item's own.
    const int32_t count = SchemeConversionServices::get().displayUnits(selection, true);

    // The basics leave selectModel, outerContourOnly and the choose type alone, so a caller has to
    // set these itself.
    setHoleContourBasics(*path);
    path->selectModel = false;
    path->outerContourOnly = false;
    path->setChooseType(1);
    path->setModelMeshList(objects);
    path->setModelObjCount(static_cast<int32_t>(objects.size()));
    path->setSelectedMeshesUuid(objects);
    path->setSelectObjCount(count);
    path->setStepMeshFaceSelectionMap(selection);
    return path;
}

} // namespace CNC3DOperations
