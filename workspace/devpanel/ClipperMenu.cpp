#include "workspace/devpanel/ClipperMenu.h"

#include "workspace/devpanel/GcodeControllerMenu.h"

#include "import/gerber/MyGerberParser.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/engine/ContourParam.h"
#include "toolpath/engine/PathGenerator.h"
#include "workspace/Application.h"
#include "workspace/FuncYK.h"

#include <QDebug>

#include <imgui.h>

#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

int g_slice_num = 0;

namespace {

using Selection = std::vector<Mesh*>;

// A queued item running `run` on the generator and the selection; nothing
// without the workspace's scene or its generator.
DevMenuItem generatorItem(const char* label,
                          std::function<void(PathGenerator&, const Selection&)> run)
{
    return {label, "", DevMenuItem::Kind::Queued, [run = std::move(run)](Application& app) {
                if (!app.scene || !app.pathGenerator)
                    return;
                const Selection selection = app.scene->selectedMeshes;
                run(*app.pathGenerator, selection);
            }};
}

// The same when at least `least` meshes are selected.
DevMenuItem selectionItem(const char* label, std::size_t least,
                          std::function<void(PathGenerator&, const Selection&)> run)
{
    return generatorItem(
        label, [least, run = std::move(run)](PathGenerator& generator, const Selection& selection) {
            if (selection.size() >= least)
                run(generator, selection);
        });
}

// The offset tests' record: defaults, path mode 4 and the given offset.
ContourParam offsetRecord(float offset)
{
    ContourParam param;
    param.contourType = 4;
    param.positionOffset = offset;
    return param;
}

// Only the generator is needed: it reads its own selection.
DevMenuItem sceneOffsetItem(const char* label, float offset)
{
    return {label, "", DevMenuItem::Kind::Queued, [offset](Application& app) {
                if (!app.pathGenerator)
                    return;
                ContourParam param = offsetRecord(offset);
                app.pathGenerator->generateToSceneClipper(param);
            }};
}

DevMenuItem pathOffsetItem(const char* label, float offset)
{
    return generatorItem(label, [offset](PathGenerator& generator, const Selection& selection) {
        ContourParam param = offsetRecord(offset);
        generator.generatePathClipper(selection, param, 200);
    });
}

// The buffer is refilled every frame, so the field shows "0" unless it is
// being edited; the number keeps the last text typed.
DevMenuItem sliceNumberField()
{
    return {"slice_num", "", DevMenuItem::Kind::Widget, [](Application&) {
                char buffer[256] = "0";
                if (ImGui::InputText("slice_num", buffer, sizeof(buffer), 0, nullptr, nullptr))
                    g_slice_num = parseSliceNumber(buffer);
            }};
}

void loadGerberTest(Application& app)
{
    if (!app.scene)
        return;
    const QString path = developerTestFile(QStringLiteral("GerberTest"));
    if (path.isEmpty())
        return;
    auto parser = std::make_unique<MyGerberParser>();
    std::vector<Mesh*> meshes;
    try {
        if (!parser->load(path.toStdString()))
            return;
        meshes = parser->toMeshes();
    } catch (const std::exception& error) {
        qWarning().noquote() << "Gerber test file not read:" << error.what();
        return;
    }
    if (meshes.empty())
        return;
    if (!app.scene->addToCoordinate("gerber", meshes, glm::mat4(1.0f)))
        for (Mesh* mesh : meshes) // no active coordinate system took them
            delete mesh;
}

} // namespace

int parseSliceNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    if (at < text.size() && text[at] == '+')
        ++at;
    int value = 0;
    const char* first = text.data() + at;
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

DevMenu clipperMenu()
{
    using G = PathGenerator;
    using S = const Selection&;
    return {
        "Clipper",
        {generatorItem("project_2d_contour",
                       [](G& g, S s) { g.generateContour2DByProjectMesh(s, glm::vec3(1, 0, 0)); }),
         generatorItem("project_2d_boundary_contour",
                       [](G& g, S s) { g.generateContour2DByBoundaryMesh(s, glm::vec3(1, 0, 0)); }),
         generatorItem("test_tris_simple", [](G& g, S s) { g.meshesSimplify(s, true); }),
         {"test_centerline", "", DevMenuItem::Kind::Queued, [](Application&) {}},
         {"test_hole", "", DevMenuItem::Kind::Queued,
          [](Application& app) {
              if (!app.scene)
                  return;
              FuncYK::FindSameCircle2DFromScene(app.scene.get());
              FuncYK::FindSameRect2DFromScene(app.scene.get());
          }},
         generatorItem("test_cutting_simulation", [](G& g, S s) { g.testCuttingSimulation(s, 0); }),
         sliceNumberField(),
         generatorItem("test_slice_paths", [](G& g, S s) { g.testSlicePath(s, g_slice_num); }),
         generatorItem("test_suitable_radius", [](G& g, S s) { g.testSuitableRadius(s); }),
         generatorItem("test_slice_single_path",
                       [](G& g, S s) { g.testSliceSinglePath(s, g_slice_num); }),
         generatorItem("test_narrow_dist", [](G& g, S s) { g.testNarrowDist(s); }),
         generatorItem("test_round_corner", [](G& g, S s) { g.testRoundCorner(s); }),
         // The first selected mesh alone; nothing without one.
         selectionItem("test_vertical_round_corner", 1,
                       [](G& g, S s) { g.testVerticalRoundCorner_3d({s.front()}); }),
         generatorItem("test_round_corner_3d", [](G& g, S s) { g.testRoundCorner_3d(s); }),
         sceneOffsetItem("offset-1", -0.5f),
         sceneOffsetItem("offset+1", 0.1f),
         selectionItem("test contain", 2, [](G& g, S s) { g.computeInsideOrNot(s, true); }),
         generatorItem("test pair",
                       [](G& g, S s) {
                           std::printf("group size%d\n",
                                       static_cast<int>(g.groupMeshesForOffset(s, true).size()));
                           std::fflush(stdout);
                       }),
         pathOffsetItem("test offset", -0.5f),
         pathOffsetItem("test offset tiny", -0.05f),
         selectionItem("test union", 2, [](G& g, S s) { g.mesh_union(s, 0); }),
         selectionItem("test subtract", 2, [](G& g, S s) { g.mesh_union(s, 1); }),
         selectionItem("export Arc to pts", 1, [](G& g, S s) { g.getPolys(s); }),
         {"load gerber test", "", DevMenuItem::Kind::Queued,
          [](Application& app) { loadGerberTest(app); }}}};
}
