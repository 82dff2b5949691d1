/*
 * Copying takes two steps: copyOperation picks the concrete class by kind and copy-constructs it,
 * then relinkCopyToClones replaces the mesh ids that the copy still has in common with its source.
 * The map handed to the second step goes from old id to clone id, and its keys are expected to
 * come from ownedMeshIds. Until that step has run, a copied 3D contour or 3D chamfer still names
 * the meshes of its source; for other kinds the step changes nothing.
 */
#include "ui/operations/list/OperationCopy.h"

#include "model/Chamfer2DPath.h"
#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "model/Drill2DPath.h"
#include "model/Drill3DPath.h"
#include "model/LaserImagePath.h"
#include "model/LaserVectorPath.h"
#include "model/Pocket2DPath.h"
#include "model/Pocket3DPath.h"
#include "model/Relief3DPath.h"
#include "model/RotationReliefPath.h"
#include "model/RotationV4DPath.h"
#include "model/RotationVReliefPath.h"
#include "model/TangentialCutPath.h"
#include "model/Thread2DPath.h"
#include "model/Thread3DPath.h"
#include "model/VCarvePath.h"
#include "model/VToolPath.h"

#include <set>
#include <typeinfo>

namespace {

// Copy-constructs the source as Kind, or gives null when it is not one. The cast also accepts
// classes derived from Kind, and such a source would lose its derived part, so the caller has to
// choose the class closely enough.
template <class Kind> std::unique_ptr<Paths> copyAs(const Paths& source)
{
    if (const auto* typed = dynamic_cast<const Kind*>(&source))
        return std::make_unique<Kind>(*typed);
    return nullptr;
}

// Translates ids in their order and leaves out those without a clone: a, b, c with clones a to x
// and c to z become x, z.
std::vector<std::string> mapped(const std::vector<std::string>& ids,
                                const std::map<std::string, std::string>& clones)
{
    std::vector<std::string> result;
    for (const std::string& id : ids) {
        const auto clone = clones.find(id);
        if (clone != clones.end())
            result.push_back(clone->second);
    }
    return result;
}

// Rebuilds the tab list from the tabs whose own mesh was cloned; a tab with an empty or uncloned
// mesh id is dropped. An outline id without a clone stays as it is and does not cost the tab its
// place.
void relinkTabs(Contour3DPath& copy, int sourceGroupId,
                const std::map<std::string, std::string>& clones,
                const std::function<int(const std::vector<std::string>&)>& makeGroup)
{
    QList<support> tabs;
    std::vector<std::string> members;
    for (support tab : copy.getSupportList()) {
        const auto clone = tab.idmesh.empty() ? clones.end() : clones.find(tab.idmesh);
        if (clone == clones.end())
            continue;
        tab.idmesh = clone->second;
        const auto outline = clones.find(tab.mesh_uuid);
        if (outline != clones.end())
            tab.mesh_uuid = outline->second;
        members.push_back(tab.idmesh);
        tabs.append(tab);
    }
    copy.setSupportList(tabs);
    copy.setSupportMeshesuuid(mapped(copy.getSupportMeshesuuid(), clones));
    // The copy never keeps the group id of its source, since that group holds the source's tabs. A
    // new group is made only if the source had one, at least one tab survived and a callback was
    // given; otherwise -1 stands for no group.
    int group = -1;
    if (sourceGroupId >= 0 && !members.empty() && makeGroup)
        group = makeGroup(members);
    copy.setSupportGroupId(group);
}

} // namespace

std::unique_ptr<Paths> copyOperation(const Paths& source)
{
    switch (source.getType()) {
    case PathType::Pocket2D:
        return copyAs<Pocket2DPath>(source);
    case PathType::Contour2D:
        return copyAs<Contour2DPath>(source);
    case PathType::Drill2D:
        return copyAs<Drill2DPath>(source);
    case PathType::LaserImage:
        return copyAs<LaserImagePath>(source);
    case PathType::LaserVector:
        return copyAs<LaserVectorPath>(source);
    case PathType::VCarve:
        return copyAs<VCarvePath>(source);
    case PathType::Relief3D:
        return copyAs<Relief3DPath>(source);
    case PathType::Pocket3D:
        return copyAs<Pocket3DPath>(source);
    case PathType::Contour3D:
        return copyAs<Contour3DPath>(source);
    case PathType::Thread2D:
        return copyAs<Thread2DPath>(source);
    case PathType::Drill3D:
        return copyAs<Drill3DPath>(source);
    case PathType::RotationRelief:
        return copyAs<RotationReliefPath>(source);
    case PathType::Thread3D:
        return copyAs<Thread3DPath>(source);
    case PathType::Chamfer2D:
        return copyAs<Chamfer2DPath>(source);
    case PathType::Chamfer3D:
        return copyAs<Chamfer3DPath>(source);
    case PathType::Rotation4D:
        // The four-axis kind holds one of three classes; only the exact
        // four-axis class is copied as itself.
        if (typeid(source) == typeid(RotationV4DPath))
            return copyAs<RotationV4DPath>(source);
        // Null here means the class did not match, not that copying failed, so the remaining class
        // is tried next.
        if (auto copy = copyAs<RotationReliefPath>(source))
            return copy;
        return copyAs<RotationVReliefPath>(source);
    case PathType::VTool:
        return copyAs<VToolPath>(source);
    case PathType::TangentialCut:
        return copyAs<TangentialCutPath>(source);
    }
    return nullptr;
}

bool ownsSceneMeshes(const Paths& path)
{
    return path.getType() == PathType::Contour3D || path.getType() == PathType::Chamfer3D;
}

// Decides by class and gives an empty list for other classes. Contours c1, c2 and tabs t1 and one
// without a mesh give c1, c2, t1. The chamfer's helper meshes are not listed.
std::vector<std::string> ownedMeshIds(const Paths& path)
{
    std::vector<std::string> owned;
    if (const auto* contour = dynamic_cast<const Contour3DPath*>(&path)) {
        owned = contour->getContourMeshList();
        for (const support& tab : contour->getSupportList())
            if (!tab.idmesh.empty())
                owned.push_back(tab.idmesh);
    } else if (const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(&path)) {
        owned = chamfer->getContourMeshList();
    }
    return owned;
}

void relinkCopyToClones(Paths& copy, int sourceGroupId,
                        const std::map<std::string, std::string>& clones,
                        const std::function<int(const std::vector<std::string>&)>& makeGroup)
{
    if (!ownsSceneMeshes(copy))
        return;
    // Gathered before the lists below are rewritten; afterwards they would yield clone ids, and
    // the selection could no longer tell an owned mesh from a shared one.
    const std::vector<std::string> owned = ownedMeshIds(copy);
    const std::set<std::string> ownedSet(owned.begin(), owned.end());
    if (auto* contour = dynamic_cast<Contour3DPath*>(&copy)) {
        contour->setContourMeshList(mapped(contour->getContourMeshList(), clones));
        relinkTabs(*contour, sourceGroupId, clones, makeGroup);
    } else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(&copy)) {
        chamfer->setContourMeshList(mapped(chamfer->getContourMeshList(), clones));
        // The dialog's helper meshes are made again when the copy is edited.
        chamfer->ownedMeshes1.clear();
        chamfer->ownedMeshes2.clear();
        chamfer->ownedMeshes3.clear();
        chamfer->ownedMeshes4.clear();
    }
    // Each selected id takes one of three ways: with a clone it is replaced, owned but without a
    // clone it is dropped, and otherwise it is a shared mesh and stays. With c1 cloned to k1 and
    // c2 owned but not cloned, the selection c1, c2, m becomes k1, m.
    std::vector<std::string> selection;
    for (const std::string& id : copy.getSelectedMeshesUuid()) {
        const auto clone = clones.find(id);
        if (clone != clones.end())
            selection.push_back(clone->second);
        else if (!ownedSet.count(id))
            selection.push_back(id);
    }
    // The count is taken first, because the next line moves the list away.
    copy.setSelectObjCount(static_cast<int32_t>(selection.size()));
    copy.setSelectedMeshesUuid(std::move(selection));
}
