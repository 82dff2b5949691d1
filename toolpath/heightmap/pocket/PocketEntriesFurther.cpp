// The pocket's further entries beside the live road: the earlier road one
// selected mesh at a time, the road over groups of linked meshes, and the
// outline polygons of meshes.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketGroupOrder.h"
#include "toolpath/heightmap/pocket/PocketUnitMeshes.h"

#include "toolpath/heightmap/engine/Fbvh.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "toolpath/engine/PathGenerator.h"

#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

// With i = 2 and count = 5 the stage label reads "2/5". The step is the caller's own counter,
// taken by reference and put back to 1, so the caller goes on counting from the same value the bar
// shows.
void openUnitProgress(int i, int count, int maximum, int& step)
{
    Sigs::get()->sigProgressStage(QString::number(i) + QStringLiteral("/") + QString::number(count),
                                  maximum);
    step = 1;
    Sigs::get()->sigProgress(step);
    Sigs::get()->sigProgressVisible(true);
}

// Containment 0 is inside, 1 outside; other values leave it as it was.
void takeContainment(const ContourParam& p, bool& outside)
{
    if (p.nToolContainment == 0)
        outside = false;
    else if (p.nToolContainment == 1)
        outside = true;
}

} // namespace

// Each selected mesh is one unit, worked from the highest world top down, with its own outlines,
// groups and passes. A unit without regions is passed over unless it is the only one. An open
// outline, no group or no pass instead ends the whole run at once, after earlier units have
// already gone through parses.
int Pocket3DGenerator::parseSelected(const ContourParam& p)
{
    // Null entries go first because the sort below and the loop dereference every pointer. The
    // member itself is pruned and then reordered, so both changes outlast this call.
    selectedMeshes.erase(std::remove(selectedMeshes.begin(), selectedMeshes.end(), nullptr),
                         selectedMeshes.end());
    const std::vector<Mesh*> models = getAll3DMeshesFromScene();
    prepareEngine(p, models, int(selectedMeshes.size()), 9);
    std::sort(selectedMeshes.begin(), selectedMeshes.end(), [](Mesh* a, Mesh* b) {
        return a->getWorldBounds().max.z > b->getWorldBounds().max.z;
    });
    const int count = int(selectedMeshes.size());
    for (int i = 1; i <= count; ++i) {
        Mesh* mesh = selectedMeshes[std::size_t(i - 1)];
        if (i >= 2)
            openUnitProgress(i, count, 6, progressStep);
        takeContainment(p, containmentOutside);
        std::vector<glm::polygon> outlines;
        OwnedPocketMeshes regions;
        // The regions container holds the meshes for this unit, while the groups built from it
        // carry plain pointers, so it has to stay in scope until the last pass is computed.
        for (Mesh* m : getMeshesFromPolygonList(models, outlines, mesh))
            regions.emplace_back(m);
        if (regions.empty()) {
            if (count == 1)
                return NoRegion;
            continue;
        }
        advance();
        if (anyOpenOutline(regions))
            return OpenOutline;
        PathGenerator generator(scene);
        std::vector<std::vector<Mesh*>> groups =
            generator.groupMeshesForOffset(rawPocketMeshes(regions), true);
        advance();
        if (groups.empty())
            return NoGroup;
        PocketGroupOrder::order(groups, p, scene);
        // One unit's passes are gathered over all its groups. Without this clear the next unit
        // would start with the previous unit's vertices.
        passVertices.clear();
        for (const std::vector<Mesh*>& g : groups) {
            const std::vector<PathVertex> passes =
                generator.parseClipperPocket3D2(g, outlines, p, containmentOutside, 0.0f);
            passVertices.insert(passVertices.end(), passes.begin(), passes.end());
        }
        if (passVertices.empty())
            return NoPass;
        advance();
        parses({}, p, false);
    }
    return Done;
}

// Here a unit is a group of linked meshes rather than one mesh, and its depths come from the
// floor's own heights. A failed unit is reported to run: true from fail returns that code at once,
// false moves on to the next unit, and run.result() gives the code at the end.
int Pocket3DGenerator::parseSelectedNew2(const ContourParam& p)
{
    // The list is passed by value, so the selection keeps its content and order here, unlike in
    // parseSelected.
    std::vector<std::vector<Mesh*>> units = getProcessSelectedMeshesResult(selectedMeshes);
    PocketGroupOrder::byTopDescending(units);
    const std::vector<Mesh*> models = getAll3DMeshesFromScene();
    prepareEngine(p, models, int(units.size()), 11);
    const int count = int(units.size());
    PocketUnitRun run(count);
    for (int i = 1; i <= count; ++i) {
        if (i >= 2)
            openUnitProgress(i, count, 8, progressStep);
        takeContainment(p, containmentOutside);
        std::vector<glm::polygon> outlines;
        OwnedPocketMeshes regions;
        for (Mesh* m :
             getMeshesFromPolygonListNew(models, outlines, units[std::size_t(i - 1)], false))
            regions.emplace_back(m);
        // Depths count downwards and z upwards, hence the minus sign. With startDepth 2 the start
        // lies at z = -2, so a lowest floor at z = -1 is above it and the unit fails, while one at
        // -5 goes on.
        if (floorMinZ > -p.startDepth) {
            if (run.fail(FloorAboveStart))
                return FloorAboveStart;
            continue;
        }
        // The depths differ per unit, so they are written to a copy and never carry over. With
        // floorMaxZ = -3 and floorMinZ = -5 the end depth is 5, and the start depth is 3 when
        // finishing, otherwise the caller's value.
        ContourParam q = p;
        q.startDepth = p.finishing ? -floorMaxZ : p.startDepth;
        q.endDepth = -floorMinZ;
        PathGenerator generator(scene);
        OwnedPocketMeshes widened;
        std::vector<std::vector<Mesh*>> ordered;
        // False has two meanings: with run.end set the whole run stops with that code, otherwise
        // only this unit is dropped.
        if (!unitGroupsInRun(run, i, generator, regions, outlines, p, q, true, widened, ordered)) {
            if (run.end)
                return *run.end;
            continue;
        }
        passVertices.clear();
        for (const std::vector<Mesh*>& g : ordered) {
            const std::vector<PathVertex> passes =
                generator.parseClipperPocket3D3(g, outlines, q, containmentOutside, 0.0f);
            passVertices.insert(passVertices.end(), passes.begin(), passes.end());
        }
        if (passVertices.empty()) {
            if (run.fail(NoPass))
                return NoPass;
            continue;
        }
        advance();
        parses({}, q, false);
        run.produced = true;
    }
    return run.result();
}

// Finds the connected groups of the link graph, so indirect links count too. If A lists B, B lists
// C and D has no link, the result is {A, B, C} and {D}. Groups follow the order of their first
// mesh in the input, and a pointer given twice appears once.
std::vector<std::vector<Mesh*>>
Pocket3DGenerator::getProcessSelectedMeshesResult(std::vector<Mesh*> meshes)
{
    meshes.erase(std::remove(meshes.begin(), meshes.end(), nullptr), meshes.end());
    std::map<std::string, std::vector<Mesh*>> linked;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        for (std::size_t j = i + 1; j < meshes.size(); ++j) {
            const std::vector<std::string>& listed = *std::as_const(*meshes[i]).traceMeshIds;
            if (std::find(listed.begin(), listed.end(), meshes[j]->uuid) == listed.end())
                continue;
            // The link is entered in both directions so that the walk can reach the whole group
            // from whichever mesh it starts at.
            linked[meshes[i]->uuid].push_back(meshes[j]);
            linked[meshes[j]->uuid].push_back(meshes[i]);
        }
    std::vector<std::vector<Mesh*>> groups;
    std::set<Mesh*> visited;
    for (Mesh* start : meshes) {
        if (visited.count(start) != 0)
            continue;
        groups.emplace_back();
        std::vector<Mesh*> stack{start};
        // Depth first, neighbours in list order.
        while (!stack.empty()) {
            Mesh* m = stack.back();
            stack.pop_back();
            // A mesh can be stacked twice before it is visited. With A, B and C all linked to each
            // other, C is pushed from A and again from B, and the second pop is dropped here.
            if (!visited.insert(m).second)
                continue;
            groups.back().push_back(m);
            const std::vector<Mesh*>& next = linked[m->uuid];
            // The stack returns the last push first, so pushing in reverse makes the first
            // neighbour the next one walked.
            for (auto it = next.rbegin(); it != next.rend(); ++it)
                if (visited.count(*it) == 0)
                    stack.push_back(*it);
        }
    }
    return groups;
}

// Replaces the stored polygons with one per mesh in the given order, so entry i belongs to
// meshes[i]. The parameter set and the number play no part in the result.
void Pocket3DGenerator::parseClipper(std::vector<Mesh*> meshes, const ContourParam&, float)
{
    clipperPolygons.clear();
    // Outlines in the active frame need the scene that holds it.
    PathGenerator generator(scene);
    for (Mesh* mesh : meshes)
        clipperPolygons.push_back(generator.getLineClipper(mesh, true));
}
