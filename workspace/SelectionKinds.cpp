/*
 * Looks uuids up in the scene as mesh pointers, then tests, narrows, groups or widens such lists
 * by mesh kind. The lookups drop unknown uuids, and the functions that take a mesh list skip null
 * entries, so a result can be passed from one to the next. No state is kept between calls, and the
 * returned lists point at the scene's meshes without owning them.
 */
#include "workspace/SelectionKinds.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <set>

namespace selectionkinds {

namespace {

// True when one mesh of this kind is enough to fail the rule. A rule value outside the listed
// cases reaches the final return and rejects every kind.
bool kindBreaks(int kind, KindRule rule)
{
    switch (rule) {
    case KindRule::OnlyImages:
        return kind != MeshType::Image;
    case KindRule::NoModelOrImage:
        return kind == MeshType::Model || kind == MeshType::Image;
    case KindRule::NoModelImageOrStep:
        return kind == MeshType::Model || kind == MeshType::Image || kind == MeshType::StepModel;
    case KindRule::OnlyModels:
        return kind != MeshType::Model;
    case KindRule::NoVectorOrImage:
        return kind == MeshType::Vector2D || kind == MeshType::Image;
    case KindRule::OnlyStepModels:
        return kind != MeshType::StepModel;
    case KindRule::OnlyStepParts:
        return kind != MeshType::StepModel && kind != MeshType::StepEdges;
    case KindRule::ModelsVectorsOrStep:
        return kind != MeshType::Model && kind != MeshType::Vector2D &&
               kind != MeshType::StepModel && kind != MeshType::StepEdges;
    case KindRule::ModelsOrStep:
        return kind != MeshType::Model && kind != MeshType::StepModel &&
               kind != MeshType::StepEdges;
    case KindRule::ModelsAndVectorsNoImage:
        return kind == MeshType::Image;
    }
    return true;
}

} // namespace

bool holds(const std::vector<Mesh*>& meshes, KindRule rule)
{
    bool any = false;
    for (const Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        if (kindBreaks(mesh->kind, rule))
            return false;
        any = true;
    }
    // An empty list, or one of nulls alone, satisfies no rule, even one that merely forbids kinds.
    if (!any)
        return false;
    // The loop judges one mesh at a time and cannot see a missing partner, so this rule looks at
    // the whole list again: a drawing alone fails, a drawing with a STEP model passes, a drawing
    // with just STEP edges fails.
    if (rule == KindRule::ModelsAndVectorsNoImage)
        return anyOfKind(meshes, MeshType::Vector2D) &&
               (anyOfKind(meshes, MeshType::Model) || anyOfKind(meshes, MeshType::StepModel));
    return true;
}

bool anyOfKind(const std::vector<Mesh*>& meshes, int kind)
{
    return std::any_of(meshes.begin(), meshes.end(),
                       [kind](const Mesh* mesh) { return mesh && mesh->kind == kind; });
}

// Keeps duplicates: a uuid given twice yields its mesh twice, here and in resolveVisible, which
// builds on this.
std::vector<Mesh*> resolve(Scene& scene, const std::vector<std::string>& uuids)
{
    std::vector<Mesh*> meshes;
    for (const std::string& uuid : uuids)
        if (Mesh* mesh = scene.getMeshById(uuid))
            meshes.push_back(mesh);
    return meshes;
}

std::vector<Mesh*> resolveOnce(Scene& scene, const std::vector<std::string>& uuids)
{
    std::vector<Mesh*> meshes;
    std::set<std::string> seen;
    for (const std::string& uuid : uuids) {
        if (!seen.insert(uuid).second)
            continue;
        if (Mesh* mesh = scene.getMeshById(uuid))
            meshes.push_back(mesh);
    }
    return meshes;
}

std::vector<Mesh*> resolveVisible(Scene& scene, const std::vector<std::string>& uuids)
{
    std::vector<Mesh*> meshes;
    for (Mesh* mesh : resolve(scene, uuids))
        if (mesh->visibility())
            meshes.push_back(mesh);
    return meshes;
}

std::vector<Mesh*> ofKind(const std::vector<Mesh*>& meshes, int kind)
{
    std::vector<Mesh*> kept;
    for (Mesh* mesh : meshes)
        if (mesh && mesh->kind == kind)
            kept.push_back(mesh);
    return kept;
}

// Order and duplicates follow `meshes`; `uuids` serves as a plain membership list.
std::vector<Mesh*> ofKindAndIds(const std::vector<Mesh*>& meshes, int kind,
                                const std::vector<std::string>& uuids)
{
    std::vector<Mesh*> kept;
    for (Mesh* mesh : ofKind(meshes, kind))
        if (std::find(uuids.begin(), uuids.end(), mesh->uuid) != uuids.end())
            kept.push_back(mesh);
    return kept;
}

// Adds to `count` without resetting it, so the caller sets the start value. From 0, two models
// under one parent, a STEP model under another and one drawing give 1 + 2 = 3. Meshes without a
// parent share the null entry. The map is ordered by pointer, so its order may differ between
// runs.
std::map<Mesh*, std::vector<Mesh*>> groupByOwner(const std::vector<Mesh*>& meshes, int& count)
{
    std::map<Mesh*, std::vector<Mesh*>> owners;
    for (Mesh* mesh : meshes) {
        if (!mesh)
            continue;
        if (mesh->kind == MeshType::Model || mesh->kind == MeshType::StepModel ||
            mesh->kind == MeshType::StepEdges)
            owners[mesh->parent].push_back(mesh);
        else if (mesh->kind == MeshType::Vector2D || mesh->kind == MeshType::Image)
            ++count;
    }
    count += static_cast<int>(owners.size());
    return owners;
}

std::vector<Mesh*> selectableNodes(Mesh* root)
{
    std::vector<Mesh*> nodes;
    if (!root)
        return nodes;
    root->traverse([&nodes](Mesh* node) {
        if (node && node->geometry && node->kind != MeshType::TabMarker)
            nodes.push_back(node);
    });
    return nodes;
}

std::vector<Mesh*> widenStepParts(const std::vector<Mesh*>& selection)
{
    std::vector<Mesh*> widened;
    std::set<Mesh*> handled;
    for (Mesh* mesh : selection) {
        if (!mesh)
            continue;
        // Kinds are tested as bit flags here, so one mask covers both STEP kinds.
        if ((mesh->kind & (MeshType::StepModel | MeshType::StepEdges)) == 0) {
            widened.push_back(mesh);
            continue;
        }
        Mesh* model = mesh->parent;
        // The children go in where the model's first part stood: two selected parts of a model
        // with five children give those five once.
        if (!model || handled.count(model) || model->kind != MeshType::StepModel)
            continue;
        handled.insert(model);
        widened.insert(widened.end(), model->children.begin(), model->children.end());
    }
    return widened;
}

} // namespace selectionkinds
