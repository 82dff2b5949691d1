/*
 * Builds a workspace into an Application, connects it to the global signals and takes it apart
 * again. The build starts with the camera and the scenes, because the helper meshes, gizmos,
 * generators and voxel manager that follow work on the main scene, and it ends by installing the
 * hooks once the members exist. The teardown removes hooks and connections first, then the
 * generators, then the scene they point to, and the shared singletons after the members. Callbacks
 * made here capture the Application by reference, so it must stay at its address from build to
 * teardown.
 */
#include "workspace/WorkspaceBuild.h"
#include "workspace/WorkspacePreviewContext.h"

#include "render/CustomCubeGizmo.h"
#include "render/GizmoOverlay.h"
#include "render/MouseTrackRect.h"
#include "render/PostPass.h"
#include "render/PostPassAO.h"
#include "render/ScreenQuad.h"
#include "render/SelectedOutlineHelper.h"
#include "render/SelectionRequest.h"
#include "render/gizmo/GizmoCollection.h"
#include "render/gizmo/GizmoController.h"
#include "workspace/Application.h"
#include "workspace/DeveloperPanelHooks.h"
#include "workspace/WorkspaceHooks.h"

#include "base/AppPaths.h"
#include "import/LoadingManager.h"
#include "import/image/ImageProgress.h"
#include "render/FrameBuffer.h"
#include "render/core/Camera.h"
#include "render/core/FontUtil.h"
#include "render/core/GbufferMaterial.h"
#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshDashedLineMaterial.h"
#include "render/core/MeshOutlineMaterial.h"
#include "render/core/ShaderProgram.h"
#include "render/core/TextureManager.h"
#include "render/gcodepreview/GcodeViewer.h"
#include "scene/AxisHelper.h"
#include "scene/DynamicGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "scene/Sprite.h"
#include "simulation/heightfield/CDLOD.h"
#include "simulation/prototypes/VoxelNodeManager.h"
#include "workspace/commands/CommandManager.h"

#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/RotationVReliefGenerator.h"
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"
#include "toolpath/heightmap/rotary/Rotation4dGenerator.h"
#include "toolpath/special/BladeGenerator.h"
#include "toolpath/special/LaserPathGenerator.h"
#include "toolpath/special/Screw2DGenerator.h"
#include "toolpath/special/Thread3DGenerator.h"
#include "toolpath/special/VPathGenerator.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>
#include <utility>

namespace {

void say(const char* line)
{
    // puts adds the line's end; the flush puts the line out at once, so the last one seen tells
    // how far a build came that then stopped.
    std::puts(line);
    std::fflush(stdout);
}

// A helper mesh of the workspace: never picked, never saved.
Mesh* helperMesh(Scene& scene, Mesh* mesh, const char* name, bool visible)
{
    mesh->name = name;
    mesh->pickable = false;
    mesh->show(visible);
    mesh->updateBoundingBox();
    scene.addNoSave(mesh);
    return mesh;
}

void loadAntiAliasing(Application& app)
{
    const std::string vertex = getAppDataPath("predefines/shaders/fxaa.vs").toStdString();
    const std::string fragment = getAppDataPath("predefines/shaders/fxaa.fs").toStdString();
    // The smart pointer owns the program until the pass takes it. If loading fails, the program is
    // freed on return and fxaaPass is not set, so users of the pass have to allow for null.
    auto program = std::make_unique<ShaderProgram>();
    // The files are read now; the program is compiled at its first use.
    if (program->loadFromFile(vertex, fragment))
        app.fxaaPass = std::make_unique<PostPass>(program.release());
    else
        qCritical().noquote() << "FXAA disabled because its shaders could not be loaded:"
                              << QString::fromStdString(vertex) << QString::fromStdString(fragment);
    // The developer switch: only the environment of the program's start
    // turns the panel on.
    app.developerPanelVisible = qgetenv("BRENWICK_DEVELOPER_PANEL") == "1";
}

void addGenerators(Application& app)
{
    // Each generator gets this same plain pointer, so the main scene must exist before this call
    // and outlive them all.
    Scene* main = app.scene.get();
    app.pathGenerator = std::make_unique<PathGenerator>(main);
    say("path_generator init");
    app.thread3DGenerator = std::make_unique<Thread3DGenerator>(main);
    app.screw2DGenerator = std::make_unique<Screw2DGenerator>(main);
    app.vPathGenerator = std::make_unique<VPathGenerator>(main);
    app.laserPathGenerator = std::make_unique<LaserPathGenerator>(main);
    // The laser's pictures come through the image import, which the
    // toolpath engines cannot reach themselves.
    LaserImageServices images;
    // These lambdas capture nothing and forward to static functions, so the generator may keep
    // them without any tie to the workspace's lifetime.
    images.getImage = [](Mesh* mesh) { return ImageProgress::getImage(mesh); };
    images.toSetImageDPI = [](QImage& image, float pitch, float width, float height) {
        ImageProgress::toSetImageDPI(image, pitch, width, height);
    };
    images.toDotHandle = [](QImage& image) { ImageProgress::toDotHandle(image); };
    images.toReverseImage = [](QImage& image) { ImageProgress::toReverseImage(image); };
    app.laserPathGenerator->setImageServices(std::move(images));
    say("laserpathgenerator init");
    app.reliefGenerator = std::make_unique<ReliefGenerator>(main);
    app.rotationVReliefGenerator = std::make_unique<RotationVReliefGenerator>(main);
    app.rotation4dGenerator = std::make_unique<Rotation4dGenerator>(main);
    app.pocket3DGenerator = std::make_unique<Pocket3DGenerator>(main);
    app.bladeGenerator = std::make_unique<BladeGenerator>(main);
}

// The collection reaches the workspace's scene, loader and folder through
// these; a workspace being torn down answers null.
GizmoHost gizmoHostOf(Application& app)
{
    GizmoHost host;
    // Asked at each call rather than stored, so the answer follows the workspace: the scene while
    // it lives, null once it is reset.
    host.scene = [&app] { return app.scene.get(); };
    host.loader = [&app] { return app.loadingManager.get(); };
    host.programFolder = [] { return QCoreApplication::applicationDirPath().toStdWString(); };
    return host;
}

} // namespace

void buildWorkspace(Application& app, cutsim::PreviewBackend backend)
{
    // The window size must be set in the Application before the build; the camera, fonts, gizmo
    // viewport and screen quad all take it from there.
    const float w = static_cast<float>(app.width), h = static_cast<float>(app.height);
    app.camera = std::make_unique<Camera>(w, h);
    app.scene = std::make_unique<Scene>();
    app.secondScene = std::make_unique<Scene>();
    Scene& main = *app.scene;
    main.gbufferMaterial = new GbufferMaterial();
    app.imageProgress = std::make_unique<ImageProgress>();
    // The loader keeps a pointer to the image progress, which is therefore made first and, in the
    // teardown, destroyed after it.
    app.loadingManager = std::make_unique<LoadingManager>(app.imageProgress.get());
    // The returned pointers are not needed here; the teardown releases both singletons again.
    Sigs::get();
    TextureManager::get();
    say("scene Init");

    // A slab of 400 x 400 x 10 about the origin. The name matters: applyStockBoundary finds the
    // grid by it to place the stock boundary, and without it falls back to the identity matrix.
    helperMesh(main,
               MeshHelper::createGridCube2(glm::vec3(-200.0f, -200.0f, -5.0f),
                                           glm::vec3(200.0f, 200.0f, 5.0f),
                                           glm::vec3(0.529f, 0.529f, 0.529f)),
               "grid", true);
    say("grid create");
    say("grid Init");
    helperMesh(main, MeshHelper::createSphere(glm::vec3(0.0f, 100000.0f, 0.0f), 2.0f), "mousepoint",
               false);
    say("FAAA Init");

    loadAntiAliasing(app);
    app.aoPass = std::make_unique<PostPassAO>();
    ImGuizmo::SetOrthographic(false);
    app.viewCube = std::make_unique<CustomCubeGizmo>();
    say("Binding Init");
    app.initBinding();
    FontUtil::get().setWindowSize(app.width, app.height);
    CommandManager::instance();

    app.mouseTrack = std::make_unique<MouseTrackRect>();
    // The controller and the collection each get a host of their own, both reading the same
    // Application.
    app.gizmoController = std::make_unique<Gizmo::GizmoController>(&app, gizmoHostOf(app));
    app.gizmoCollection = std::make_unique<GizmoCollection>(&app, gizmoHostOf(app));
    // Paired with RenderCommand::Release in the teardown.
    ImRender::RenderCommand::Init();
    SetGizmoViewportSize(app.width, app.height);

    Mesh* box = helperMesh(
        main, MeshHelper::createCube(glm::vec3(0.0f), glm::vec3(100.0f), glm::vec3(0.5f)),
        "highlightbox", false);
    box->kind = MeshType::BoundingBox;

    say("AxisHelper Init");
    // The scene gets the axis helper and the Application keeps a plain pointer beside it, which
    // the teardown sets to null before the scene goes.
    auto* axis = new AxisHelper(30.0f);
    // The upper side, as for a point above the work.
    axis->select(glm::vec3(0.0f, 0.0f, 5.0f));
    axis->show(false);
    axis->pickable = false;
    main.addNoSave(axis);
    app.axisHelper = axis;

    // The collection makes one circle per fixture as it reads them; none is
    // read yet.
    say("AxisMesh Circle init");

    addGenerators(app);
    // The hook is optional, and an empty one is skipped. It runs after the generators are made but
    // before this_instance is set below, so it has to use the Application it is handed.
    if (const auto& generatorBuilt = developerPanelHooks().generatorBuilt)
        generatorBuilt(app, *app.pathGenerator);
    Application::this_instance = &app;

    // Without the geometry's default 100 mm square: it has nothing to draw
    // until something fills it, so no yellow square lies over the work of a
    // new project, whoever shows the layer. Hidden and out of picking too.
    auto* dynamicGeometry = new DynamicGeometry();
    // All four arrays are emptied together, so no index is left pointing at a vertex that is gone;
    // the bounding box is then worked out anew, as it would otherwise still be that of the square.
    dynamicGeometry->position.data.clear();
    dynamicGeometry->normal.data.clear();
    dynamicGeometry->uv.data.clear();
    dynamicGeometry->indices.data.clear();
    dynamicGeometry->updateBoundingBox();
    auto* dynamic =
        new Mesh(dynamicGeometry, new MeshBasicMaterial(glm::vec3(1.0f, 1.0f, 0.0f), std::string()),
                 MeshType::Model);
    dynamic->name = "dgmesh";
    dynamic->show(false);
    dynamic->pickable = false;
    // Without an active coordinate system the scene would not take it: it
    // stays a helper of the workspace instead of being lost.
    if (!main.addToCoordinate(dynamic))
        main.addNoSave(dynamic);

    app.dashedLineMaterial = std::make_shared<MeshDashedLineMaterial>();
    app.outlineMaterial = std::make_shared<MeshOutlineMaterial>();
    app.cdlod = std::make_unique<CDLOD>();
    // The scene pointer is taken once, now, whereas the grid's box is asked for at each call and
    // so follows later changes of the stock.
    voxel::VoxelContext voxelContext;
    voxelContext.gridBox = [&app] { return app.getGridSize(); };
    voxelContext.scene = app.scene.get();
    app.voxelNodeManager = std::make_unique<voxel::VoxelNodeManager>(std::move(voxelContext));
    app.screenQuad = std::make_unique<ScreenQuad>();
    app.screenQuad->init();
    app.screenQuad->initGLStuff(app.width, app.height);
    app.selectedOutline = std::make_unique<Utility::SelectedOutlineHelper>();
    app.dexelVisualizer = std::make_unique<cutsim::DexelVisualizer>();
    // The backend is chosen before Initialize, and the preview context is handed over after it.
    app.dexelVisualizer->SetBackend(backend);
    cutsim::DexelVisualizerOptions options;
    options.reserved = 0;
    options.forceCylinderStock = false;
    options.title = "Dexel Volume Raymarch Viewer";
    options.cellSize[0] = 0.2;
    options.cellSize[1] = 0.4;
    app.dexelVisualizer->Initialize(options);
    app.dexelVisualizer->SetContext(workspacePreviewContext());
    app.gcodeViewer = std::make_unique<Controller::GcodeViewer>();

    // Last, so that a hook called straight away finds every member built above.
    installWorkspaceHooks(app);
}

void bindWorkspaceSignals(Application& app)
{
    // Call this once for each build: a second call would add a second pair of slots, and each
    // signal would be handled twice. The connections are kept so that the teardown can cut them,
    // as the slots hold a reference to the Application.
    Sigs* sigs = Sigs::get();
    app.hubConnections.push_back(sigs->sigSelectMeshes.connect([&app](std::vector<Mesh*> meshes) {
        // The scene is checked at each signal, because it is null before the build and after the
        // teardown.
        if (app.scene)
            applySelectionRequest(*app.scene, meshes);
    }));
    app.hubConnections.push_back(sigs->sigAddSprite.connect([&app](Mesh* sprite) {
        if (app.scene && sprite)
            app.scene->add("sprite", sprite);
    }));
}

void tearDownWorkspace(Application& app)
{
    // Hooks and signals go before any member, so nothing calls into a workspace that is half gone.
    removeWorkspaceHooks(app);
    // Destroying a boost connection object does not disconnect its slot, so clearing the list
    // alone would leave the slots alive with their reference to the Application.
    for (boost::signals2::connection& c : app.hubConnections)
        c.disconnect();
    app.hubConnections.clear();

    app.camera.reset();
    // The generators hold the main scene: they go first.
    app.pathGenerator.reset();
    app.vPathGenerator.reset();
    app.screw2DGenerator.reset();
    app.thread3DGenerator.reset();
    app.reliefGenerator.reset();
    app.rotationVReliefGenerator.reset();
    app.laserPathGenerator.reset();
    app.pocket3DGenerator.reset();
    app.rotation4dGenerator.reset();
    app.bladeGenerator.reset();
    app.axisHelper = nullptr;
    // The collection takes its fixtures and labels out of the scene.
    app.gizmoCollection.reset();
    // From here on the hosts' scene function answers null, which is what the gizmo controller,
    // reset further down, gets if it asks.
    app.scene.reset();
    app.secondScene.reset();
    app.gBuffer.reset();
    app.colorTarget.reset();
    app.selectedOutline.reset();
    app.fxaaPass.reset();
    app.aoPass.reset();
    app.mouseTrack.reset();
    app.gizmoController.reset();
    app.viewCube.reset();
    app.cdlod.reset();
    app.voxelNodeManager.reset();
    app.screenQuad.reset();
    app.dexelVisualizer.reset();
    // The loader goes before the image progress it points to.
    app.loadingManager.reset();
    app.imageProgress.reset();
    app.gcodeViewer.reset();

    // The singletons are released after the members above, whose destructors may still use them.
    Sigs::release();
    TextureManager::release();
    delete FontUtil::instance;
    // Set to null so that no pointer to the deleted object remains; deleting null in a repeated
    // teardown does nothing.
    FontUtil::instance = nullptr;
    // The history outlives every workspace: only its commands go.
    CommandManager::instance()->clearHistory();
    releaseDeveloperPanel();
    ImRender::RenderCommand::Release();

    // These are shared pointers: the reset gives up the Application's share, and a material still
    // held elsewhere lives on.
    app.dashedLineMaterial.reset();
    app.outlineMaterial.reset();
    // Stored callbacks can hold references to objects of the old workspace, so they are dropped
    // rather than kept for the next build.
    app.graphicPlacementCallbacks.clear();
    app.supportPlacementCallbacks.clear();
    app.modelPlacementCallbacks.clear();
    app.screenshotCallback = nullptr;
    // Taking the request and ignoring the result throws away one still waiting, so that a later
    // workspace does not answer it.
    if (app.hasOffscreenRequest())
        app.takeOffscreenRequest();
    app.onOffscreenRequest = nullptr;
    app.hover = HoverTracking();
    // Cleared only if it still points here: when another Application has been built since,
    // this_instance is that one's and must stay.
    if (Application::this_instance == &app)
        Application::this_instance = nullptr;
}
