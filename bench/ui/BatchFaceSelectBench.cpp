// "Select All Curved Surfaces" clicked twice (select, then deselect) on a
// synthetic STEP model of 50 000 faces, half of them curved, beside a copy
// of the same routine whose face-list membership tests are linear scans of
// the lists. Its main first checks that both make the same selections,
// then prints both times and their ratio.
//
// The model is made in code: face records and one quad per face. Top
// shading is off for both, so the run measures the selection itself.

#include "bench/support/RatioReporter.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFacePicking.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShadingFilter.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"
#include "ui/objects/StepFaceBatchSelection.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times one pair of toggles, select then deselect, through the routine in StepFaceBatchSelection
// and through the linear copy kept below. Both act on one lazily built model and share its
// selectedFaces list, so the code that uses them has to leave that list in a known state. The main
// function first runs sameSelections, which also builds the model ahead of any timing, and it
// stops with an error if the results differ. After that the two benchmarks run and their times are
// compared.
constexpr int kFaces = 50000;

// Every other face curved: horizontal bores, spheres and tilted cones;
// the rest planes and vertical bores.
StepFaceRecord faceOf(int id)
{
    // The id modulo 6 picks the shape: 0, 2 and 4 give a horizontal cylinder, a sphere and a cone,
    // while 1, 3 and 5 give a plane, a vertical cylinder and another plane. The curved faces are
    // therefore the even ids, 25 000 of the 50 000.
    StepFaceRecord r;
    r.faceIndex = id;
    switch (id % 6) {
    case 0:
        r.surfaceKind = StepSurfaceKind::Cylinder;
        r.axis = {1.0f, 0.0f, 0.0f};
        break;
    case 1:
        r.surfaceKind = StepSurfaceKind::Plane;
        r.axis = {0.0f, 0.0f, 1.0f};
        break;
    case 2:
        r.surfaceKind = StepSurfaceKind::Sphere;
        r.axis = {0.0f, 0.0f, 1.0f};
        break;
    case 3:
        r.surfaceKind = StepSurfaceKind::Cylinder;
        r.axis = {0.0f, 0.0f, 1.0f};
        break;
    case 4:
        r.surfaceKind = StepSurfaceKind::Cone;
        r.axis = {0.0f, 1.0f, 0.0f};
        r.semiAngle = 0.2;
        break;
    default:
        r.surfaceKind = StepSurfaceKind::Plane;
        r.axis = {0.0f, 1.0f, 0.0f};
        break;
    }
    return r;
}

struct ModelScene
{
    Scene scene;
    SceneView view;
    Mesh* model = nullptr;

    // The view is installed first because selectStepFacesLinear takes no scene and finds it
    // through SceneView::current(). The object lives in a function-level static, so the installed
    // pointers to its members stay good while the benchmarks run.
    ModelScene()
    {
        view.mainScene = &scene;
        SceneView::install(&view);
        g_step_face_similarity_config().useTopShading = false;
        model = new Mesh("synthetic.step", nullptr, MeshType::StepModel);
        model->stepFaceCount = kFaces;
        auto* g = new Geometry();
        g->face_id.enabled = true;
        // Ids start at 1, so the record of face id sits at index id - 1, with one empty neighbour
        // entry beside it. The faces lie on a grid 250 wide: face 251 has its corner at x = 1, y =
        // 1.
        for (int id = 1; id <= kFaces; ++id) {
            model->stepFaceCache->stepFaceRecords.push_back(faceOf(id));
            model->stepFaceCache->stepFaceNeighbours.emplace_back();
            const float x = float(id % 250);
            const float y = float(id / 250);
            // Read before the four corners are pushed, so base is the index of this face's first
            // vertex. Corners are not shared between quads, because each vertex carries a single
            // face id; this makes 200 000 vertices and 300 000 indices. A float holds ids of this
            // size exactly.
            const auto base = static_cast<uint32_t>(g->position.data.size());
            for (const glm::vec3& p : {glm::vec3(x, y, 0), glm::vec3(x + 1, y, 0),
                                       glm::vec3(x + 1, y + 1, 0), glm::vec3(x, y + 1, 0)}) {
                g->position.data.push_back(p);
                g->face_id.data.push_back(float(id));
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                g->indices.data.push_back(base + i);
        }
        model->geometry = g;
        scene.add("Models", model);
        StepFaceSelection::ensureCurrentStepFaceSignatures(model);
    }
};

ModelScene& modelScene()
{
    static ModelScene scene;
    return scene;
}

// The same routine with the membership tests as linear scans of the
// face lists: the reference the hashed one is measured against.
void selectStepFacesLinear(const StepFaceBatchSelection::StepFacePredicate& predicate)
{
    SceneView* view = SceneView::current();
    Scene* scene = view ? view->mainScene : nullptr;
    if (!scene || !predicate)
        return;
    struct Matched
    {
        Mesh* mesh;
        std::vector<int> ids;
    };
    std::vector<Matched> matched;
    // One verdict for the whole scene: a single missing face in one matched mesh turns the click
    // into a select for all of them. Faces are taken out only if every matched mesh already has
    // all its matches selected.
    bool allSelected = true;
    std::vector<Mesh*> stack;
    // Both this loop and the one over children push in reverse, so that within a layer meshes are
    // popped in list order and a parent comes before its children, first child first.
    for (auto& layer : scene->layers)
        for (auto it = layer.second.rbegin(); it != layer.second.rend(); ++it)
            stack.push_back(*it);
    while (!stack.empty()) {
        Mesh* mesh = stack.back();
        stack.pop_back();
        if (!mesh)
            continue;
        // The kind and visibility tests come first, so signatures are not computed for other
        // meshes. A mesh that fails here is skipped itself, but its children are still visited
        // below.
        if (mesh->kind == MeshType::StepModel && mesh->visibility() &&
            StepFaceSelection::ensureCurrentStepFaceSignatures(mesh)) {
            std::vector<int> ids;
            for (const StepFaceRecord& face : mesh->stepFaceCache->stepFaceWorldRecords)
                if (predicate(face))
                    ids.push_back(face.faceIndex);
            StepFaceSelection::filterBatchSelectedFacesByTopShading(mesh, ids);
            if (!ids.empty()) {
                const auto& selected = mesh->selectedFaces;
                // Scans the selected list once per matched id. With 25 000 ids in the same order
                // in both lists, the k-th search takes k steps, about 312 million comparisons in
                // all. An empty list settles the answer without any scan.
                if (selected.empty() || std::any_of(ids.begin(), ids.end(), [&](int id) {
                        return std::find(selected.begin(), selected.end(), id) == selected.end();
                    }))
                    allSelected = false;
                matched.push_back({mesh, std::move(ids)});
            }
        }
        for (auto it = mesh->children.rbegin(); it != mesh->children.rend(); ++it)
            stack.push_back(*it);
    }
    // With no match the click changes nothing and sends no signal.
    if (matched.empty())
        return;
    // A copy, so the edits below do not reach the scene's own list before selectMeshes is called.
    std::vector<Mesh*> selection = scene->selectedMeshes;
    StepFaceSelection::normalizeSelectedMeshes(selection);
    for (const Matched& entry : matched) {
        auto& faces = entry.mesh->selectedFaces;
        if (allSelected) {
            // Drops the matched ids and keeps the others in their order, so a selection of 1 and 3
            // made earlier survives a deselect of the curved faces.
            faces.erase(std::remove_if(faces.begin(), faces.end(),
                                       [&](int id) {
                                           return std::find(entry.ids.begin(), entry.ids.end(),
                                                            id) != entry.ids.end();
                                       }),
                        faces.end());
        } else {
            // Appends what is missing behind the faces already selected. The search covers ids
            // added in this loop too, so no id goes in twice.
            for (int id : entry.ids)
                if (std::find(faces.begin(), faces.end(), id) == faces.end())
                    faces.push_back(id);
        }
        // Looked up afresh for each entry, since the erase or push_back of the previous round may
        // have invalidated iterators.
        const auto listed = std::find(selection.begin(), selection.end(), entry.mesh);
        if (faces.empty()) {
            // pickedFace follows the list: -1 when it is empty, otherwise its last face.
            entry.mesh->pickedFace = -1;
            if (listed != selection.end())
                selection.erase(listed);
        } else {
            entry.mesh->pickedFace = faces.back();
            if (listed == selection.end())
                selection.push_back(entry.mesh);
        }
    }
    StepFaceSelection::markCurrentChooseFaceSelectionChanged();
    // The signals come after this call because they pass on scene->selectedMeshes, which must
    // already hold the new selection.
    scene->selectMeshes(selection, true);
    Sigs::get()->sigSelectEndMeshes(scene->selectedMeshes);
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

void curvedHashed()
{
    StepFaceBatchSelection::__selectStepFaces(StepFaceBatchSelection::__isCurvedStepFace);
}

void curvedLinear()
{
    selectStepFacesLinear(StepFaceBatchSelection::__isCurvedStepFace);
}

template <typename Toggle> void toggleTwice(benchmark::State& state, Toggle toggle)
{
    Mesh* model = modelScene().model;
    // The first toggle must find nothing selected, or it might deselect. The second one empties
    // the list again, so each iteration starts from the same state and its time covers two clicks.
    model->selectedFaces.clear();
    for (auto _ : state) {
        toggle(); // selects every curved face
        toggle(); // and takes them out again
        benchmark::DoNotOptimize(model->selectedFaces.data());
    }
    state.counters["faces"] = kFaces;
}

void BM_CurvedToggleHashed(benchmark::State& state)
{
    toggleTwice(state, curvedHashed);
}

void BM_CurvedToggleLinearScan(benchmark::State& state)
{
    toggleTwice(state, curvedLinear);
}

// Three runs a side, as the linear scan's.
BENCHMARK(BM_CurvedToggleHashed)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CurvedToggleLinearScan)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both routines, from the same start, give the same selections after one
// click and after two.
bool sameSelections()
{
    Mesh* model = modelScene().model;
    // Index 0 holds the hashed routine's lists and index 1 the linear one's, each with the state
    // after one click and after two.
    std::vector<std::vector<int32_t>> seen[2];
    int index = 0;
    for (void (*toggle)() : {curvedHashed, curvedLinear}) {
        // Faces 1 and 3, a plane and a vertical bore, are not among the curved ones. The linear
        // routine turns this into 1, 3, 2, 4, 6 and so on up to 50 000, and its second click
        // brings back 1, 3.
        model->selectedFaces = {1, 3};
        model->pickedFace = 3;
        toggle();
        seen[index].push_back(model->selectedFaces);
        toggle();
        seen[index].push_back(model->selectedFaces);
        ++index;
    }
    model->selectedFaces.clear();
    model->pickedFace = -1;
    // Comparing vectors checks the order of the ids as well. The size test rejects a run in which
    // neither routine matched anything, as both would then keep the two starting faces and look
    // equal.
    return seen[0] == seen[1] && seen[0][0].size() > 2;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!sameSelections()) {
        std::fprintf(stderr, "the hashed and the linear routine select differently\n");
        return 1;
    }
    std::printf("selections equal: yes (%d faces)\n", kFaces);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double hashed = reporter.timeOf("BM_CurvedToggleHashed");
    const double linear = reporter.timeOf("BM_CurvedToggleLinearScan");
    // Requiring both times to be above zero also keeps the division defined.
    if (hashed > 0 && linear > 0)
        std::printf("two clicks on 50 000 faces: hashed %.2f ms, linear scan %.2f ms, "
                    "linear / hashed %.1f\n",
                    hashed, linear, linear / hashed);
    // The row of the run's summary table.
    reporter.summarize("two clicks on 50 000 faces vs linear-scan routine", "BM_CurvedToggleHashed",
                       "BM_CurvedToggleLinearScan");
    return 0;
}
