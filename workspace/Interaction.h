#pragma once
// The one facade between the user interface and the 3D workspace: the
// pages and dialogs ask it to generate toolpaths, place holding tabs and
// project models, and it works on the workspace's scene and generators.
// Each group of operations lives in a source file of its own
// (Interaction*.cpp). This header stays lean. A concern with a
// collaborator of its own has its members forward there:
//   import: SceneImport
//   tabs by hand: TabClickPlacement
//   stock fit: SceneStockFit
//   arrays and clones: SceneArrays
//   display: SceneVisibility
//   selection: SceneSelection, equal 2D shapes picked together:
//   SameShapeGroups
//   image and outline tracing: SceneTrace
//   export: SceneExport
//   generation: ToolpathGeneration
//   feature measures: FeatureMeasures
// Each is handed what it works on (its scene, its engines, the view calls
// it makes) when the facade makes it, from FacadeReach; none reaches the
// bound workspace itself. The facade is handed its scene when it is made
// and its workspace view by whoever holds the view's maker (takeView), and
// the pages work with its view.
//
// Main thread only. Generation results: 0 done (or nothing to do), -3 ramp
// settings that cannot be met, -4 and -7 a cutter unfit for a chamfer (-7
// also a 3D contour starting below its end), -5 no cutter, -6 no geometry
// of the needed kind; any other negative value is the generator's code.
// Engine exceptions pass through after the scene's face selections are
// given back; the caller shows their text.

#include "cad/step/selection/StepFaceSelectionMap.h"
#include "geometry/Aabb.h"
#include "model/Support.h"
#include "scene/HubConnections.h"
#include "scene/services/MeshDepths.h"
#include "workspace/Same2DGroupCache.h"
#include "workspace/SameShape2D.h"
#include "workspace/WorkspaceReach.h"
#include "workspace/WorkspaceViewSeat.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Application;
class AxisNodeMesh;
struct CarveDepthStop;
class Chamfer2DPath;
class Chamfer3DPath;
class Contour2DBasePath;
class Contour2DPath;
class Contour3DPath;
class Coordinates;
class Drill2DPath;
class Drill3DPath;
class FeatureMeasures;
class Graphics;
class LaserImagePath;
class LaserVectorPath;
class MainWidget;
class Mesh;
class Paths;
class Pocket2DPath;
class Pocket3DPath;
class QColor;
class Relief3DPath;
class RotationReliefPath;
class Scene;
class SceneArrays;
class SameShapeGroups;
class SceneExport;
class SceneImport;
class SceneStockFit;
struct GenerationTabs;
struct SelectionMoves;
class SceneSelection;
class SceneTrace;
class SceneVisibility;
class TabClickPlacement;
class TangentialCutPath;
class ToolpathGeneration;
class Thread2DPath;
class Thread3DPath;
class VToolPath;
class WorkspaceView;

class Interaction
{
public:
    // The process-wide facade, made on the first call. A non-null widget is
    // kept when none is yet; a kept widget is never replaced.
    static Interaction* getInstance(MainWidget* widget = nullptr);
    // Destroys the facade with its hub connections, for tests that start
    // afresh; the next getInstance makes a new one.
    static void resetInstance();
    // Takes its project file hooks with it.
    ~Interaction();

    void setParentWidget(MainWidget* widget) { parentWidget = widget; }
    MainWidget* getParentWidget() const { return parentWidget; }
    // The workspace of the view: the one the view made, or null before it.
    Application* getApp() const;
    // Its main scene, or null: the one it was handed.
    Scene* getScene() const;
    // The workspace view it was handed (the transform gizmo, picking, files,
    // pictures, creation by click, the engines), which the pages work with
    // too; the idle view while there is none.
    WorkspaceView& view() const;
    // Works with `view` (not owned; null: none) from now on: the Design page
    // hands it its 3D view's each time that view makes its workspace, a
    // test the workspace of its own. A view that goes leaves the facade.
    void takeView(WorkspaceView* view);
    // Told after each view the facade takes, in the order they were added:
    // what a page installs on a workspace's engines reaches each new one.
    // Returns the id that removes the listener again.
    int addViewListener(std::function<void(WorkspaceView&)> listener);
    void removeViewListener(int id);

    // --- Core (InteractionCore.cpp) ---
    // Paints each named mesh and every node below it, support triangles
    // excepted; unknown ids are skipped.
    void setMeshColor(std::vector<std::string> ids, QColor color);

    // --- Scene file and project picture (InteractionSceneFiles.cpp; the
    // picture is SceneExport's) ---
    // The project manager reaches these through its hooks, which the facade
    // installs while it stands. Each returns false with a reason in `error`
    // and changes nothing on failure.
    // Writes the main scene (any old file is replaced only by a whole one).
    bool saveScene(QString path, QString* error = nullptr);
    // The bytes saveScene writes.
    bool sceneBytes(std::string& bytes, QString* error = nullptr);
    // Replaces the main scene with the file's and starts a new undo history.
    bool loadScene(QString path, QString* error = nullptr);
    // Has the view draw the project's models off screen (800 x 600) and
    // writes the picture as PNG once it has; gives up after the wait limit
    // (5000 ms unless changed) and refuses a call made while one waits.
    bool saveProjectImg(const QString& path, QString* error = nullptr);
    static void setProjectImageWaitLimit(int milliseconds);

    // --- Coordinate systems, layers, scene settings (InteractionLayers.cpp) ---
    // Empties the undo history, then every saved mesh of the scene; the
    // workspace's unsaved helpers stay.
    void clearScene();
    // clearScene for a closed project: its coordinate systems go as well.
    void clearProjectScene();
    // No effect (kept for the pages that call them).
    void resetScene() {}
    void hideGraphics(int) {}
    void showGraphics(int) {}
    // Fits the workspace to a stock of x by y by z; not undoable.
    void changeGrid(float x, float y, float z, bool blockStock, bool threeAxis);
    // The new coordinate-system node's uuid; empty without a scene.
    std::string addInitCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                        const glm::vec3& b, std::string name);
    std::string addCoordinateSystem(const glm::vec3& origin, const glm::vec3& a,
                                    const glm::vec3& b);
    std::string addUserDefinedCoordinateSystem(const glm::vec3& origin, const glm::vec3& normal,
                                               float angle, bool flip);
    // The text is not used.
    void editCoordinateSystem(std::string);
    void changeCoordinateCenter(std::string uuid, const glm::vec3& origin);
    void deleteCoordinateSystemMesh(std::string uuid);
    // An empty text keeps the active system.
    void activeCoordinateSystem(std::string uuid);
    // Gives the layer a group node under the active coordinate system; true
    // when there is a scene.
    bool addNewLayertoCoordinate(Graphics* layer);
    // The layer of `system` with this id becomes the scene's current layer;
    // an unknown id changes nothing.
    void activateLayer(Coordinates* system, int id, QColor colour);
    // Orders the layer nodes like the current coordinate system's layers.
    void updateLayersOrder();

    // --- Scene lookups (Interaction.cpp) ---
    // The scene's meshes with these uuids, in uuid order, each once; unknown
    // uuids skipped; empty without a scene.
    std::vector<Mesh*> getPathSlectedMeshes(std::vector<std::string> uuids);
    // The meshes of the uuids (repeats kept) whose mesh kind is `kind`.
    static std::vector<Mesh*> GetPathSlectedMeshes(std::vector<std::string> uuids, int kind);
    // The same, keeping only uuids that are also in `allowed`.
    static std::vector<Mesh*> GetPathSlectedMeshes(std::vector<std::string> uuids, int kind,
                                                   std::vector<std::string> allowed);
    // Takes the operation's tab markers out of the scene and deletes them.
    void clearSupportFromMeshes(Paths* path);
    // The first node with geometry under a rotary support node; empty when
    // none.
    std::string get4DReliefSupportMeshId(std::string id);
    // Stores in the operation the program its toolpath meshes give through
    // the job export's writer (InteractionExport.cpp, SceneExport): the
    // text the export writes for the operation alone between its start
    // marker and the end lines. A toolpath the writer refuses stores an
    // empty text and keeps the reason for exportToolPaths.
    void SetGcodeStringToPath(Paths* path);
    // Why the job export cannot write the operation's program (a toolpath
    // the writer refuses, such as a move at a NaN); empty when it can.
    QString operationProgramError(Paths* path);
    // The same, and where it can, the operation holds that program, as
    // SetGcodeStringToPath leaves it; a refused operation keeps what it held.
    QString keepOperationProgram(Paths* path);
    // What the check after generation finds of the operation's program
    // against the 3D models it machines (SceneExport, the check in
    // PartCollisionCheck): one sentence when the tool goes into a model
    // deeper than the operation's tolerance, empty when it stays out or the
    // kind machines no 3D part.
    QString operationPartCollision(Paths* path);
    // The job's one verdict (SceneExport::judgeJob) over the operations in
    // their order; judgeJobOf judges the job `path` belongs to: the made
    // operations of its coordinate system (the current one's when no
    // system lists it yet), with `path` in its place.
    void judgeJob(const QList<Paths*>& paths);
    void judgeJobOf(Paths* path);
    // How far the operation's laser burns reach beyond the sides of the
    // project's stock, in millimetres (SceneExport): 0 when every burn lies
    // on it, when the operation burns nothing (a cutter's kind) or when its
    // program cannot be written.
    double operationBurnBeyondStock(Paths* path);
    // How far a milling operation's cutter runs wholly off the project's
    // stock while it cuts below the stock's top (its centre past the sides
    // by more than its radius), in millimetres (SceneExport): 0 when it
    // keeps on the stock, for a laser's operation, on the rotary axis, or
    // when its program cannot be written.
    double operationCutBeyondStock(Paths* path);
    // Stores with the operation the machining time its program gives, read
    // from the moves the job export writes for it (rapids at the machine's
    // feed ceiling), for the kinds whose generators time nothing: the laser
    // runs and the stored four-axis program. A program the writer refuses
    // leaves the time as it was.
    void storeProgramTime(Paths* path);

    // --- Selection (InteractionSelection.cpp, SceneSelection) ---
    // The selection does not enter the undo history. Layer selections bind
    // the gizmo and tell the Design page through the hub.
    std::vector<Mesh*> getSelectedMeshes();
    // Something is selected and all of it is models, STEP models or parts.
    bool isSelected3DModelOrStepMesh();
    void unSelectedMeshes();
    // Adds (removes) the drawn nodes below the layer's meshes, tab markers
    // excepted.
    void selectMeshes(Graphics* layer);
    void unselectMeshes(Graphics* layer);
    // The visible meshes of the uuids become the selection; an empty list
    // clears it.
    void selectedMeshes(std::vector<std::string> uuids);
    // Adds the visible meshes of the uuids and returns them.
    std::vector<Mesh*> SelectMeshes(std::vector<std::string> uuids);
    // The meshes of the uuids, hidden ones too; the selection is untouched.
    std::vector<Mesh*> getMeshesByIds(std::vector<std::string> uuids);
    // getPathSlectedMeshes; with the flag, the first mesh of each group of
    // outlines that would be offset together.
    std::vector<Mesh*> getContour3DPathAddSupportMeshes(std::vector<std::string> uuids,
                                                        bool oneOfEachGroup);
    // Selected STEP parts become their whole STEP models.
    void updateSelectedMeshes();
    // Steps the undo history and drops from the selection what the step
    // took out of the scene.
    void undo();
    void redo();

    // --- Deletion (InteractionDeletion.cpp) ---
    // Removed meshes leave every mesh group and the scene but stay allocated
    // (the history or the clipboard may still hold them). Nothing without a
    // scene. None of these but deleteSelection enters the undo history.
    // Clears a non-empty selection, then takes the layer's meshes out; the
    // layer object stays the caller's.
    void deleteModelGraphics(Graphics* layer);
    // The operation's toolpath meshes, all keys of its map.
    void deleteToolPathes(Paths* path);
    // The meshes of the uuids; unknown ones skipped.
    void deleteToolPathMeshes(std::vector<std::string> uuids);
    // The operation's contour and tab meshes, then its toolpath meshes.
    void deletePathMeshesFromPaths(Paths* path);
    // On the scheme page, when no coordinate system holds an operation:
    // every toolpath mesh of the scene.
    void sanitizeSchemeOrphanToolpathMeshes();
    // Deletes the selection as one undo step, a model's layer node with it,
    // and records the 3D-model layers it touches for undo; the gizmo is
    // switched off and the selection cleared. Always true.
    bool deleteSelection();

    // --- Clipboard (InteractionClipboard.cpp) ---
    // Each an undo step; nothing without a selection (a clipboard for the
    // paste, which shifts its copies 5 mm along X).
    void copySelection();
    void cutSelection();
    void pasteSelection();

    // --- Clones and groups (InteractionArrays.cpp, SceneArrays) ---
    // Clones the layer's meshes under the active coordinate system into
    // `to`, which then lists the clones, painted in its colour.
    void cloneModelMeshes(Graphics* from, Graphics* to);
    // Clones each mesh with its subtree, hidden, beside its source (under
    // the clone of its parent when that was cloned first); old uuid -> new
    // uuid for every cloned node.
    std::map<std::string, std::string> cloneMeshesByUuids(const std::vector<std::string>& uuids);
    // A new scene mesh group of the meshes found; -1 when none is found.
    int makeMeshGroup(const std::vector<std::string>& uuids);

    // --- Selection queries and picking switches (InteractionSelectQueries.cpp,
    // SceneSelection) ---
    // The selection forms read the scene's selection; the id-list forms test
    // the meshes the uuids resolve to (unknown ones skipped) and are false
    // when none resolves. None changes anything.
    bool isSelected();
    bool isSelectedImage();
    bool isSelectedVector(); // a STEP model counts as a drawing here
    bool isSelected3DModel();
    bool isSelected3DModelAndVector();
    bool isSelectedStepMesh();
    bool isSelectedStepMeshModel();
    bool isSelectedStepMeshOr3DModelOrVector();
    bool isSelectedGCodeMesh();
    // The gizmo's planar flag: its meshes included a drawing or an image.
    bool isSelected2DShape();
    bool isSelectedImage(std::vector<std::string> ids);
    bool isSelectedVector(std::vector<std::string> ids);  // a STEP model is not
    bool isSelected3DModel(std::vector<std::string> ids); // not a drawing or image
    bool isSelected3DModelAndVector(std::vector<std::string> ids);
    bool isSelectedStepMesh(std::vector<std::string> ids);
    bool isSelectedStepMeshModel(std::vector<std::string> ids);
    bool isSelectedStepMeshOr3DModelOrVector(std::vector<std::string> ids);
    // Narrows the selection list in place: no highlight change, no signal.
    void SetSelectedMeshesForType(int type);
    void SetSelectedMeshesForTypeAndIDS(int type, std::vector<std::string> ids);
    // In whole-model picking: the selected models and STEP meshes per owner,
    // `count` raised by each drawing or image and by the number of owners.
    // Otherwise an empty map and `count` set to the selection's size.
    std::map<Mesh*, std::vector<Mesh*>> getMapSelectedMeshes(int& count);
    // Picking switches the next pick obeys.
    void SetSelectIgnore(int type);
    void SetMousePick(bool pending);
    void setKeyShiftSimulation(bool on);
    void setStepSelectModeToAll(bool wholeModels, bool expand);

    // --- Import into the scene (InteractionImport.cpp) ---
    // Layer ids mapped to the uuids of the meshes each layer holds.
    using ImportResult = std::map<int, std::vector<std::string>>;
    // Imports one file as layers of the project by its extension: drawings,
    // images and board layers into the current coordinate system, 3D models
    // into the project's model list. Nothing without a current coordinate
    // system or for another extension; no undo step.
    void importModelFile(QString path);
    // One layer per mesh, ids from `firstId`; `names` receives the mesh
    // names. `liftForFourAxis` raises flat meshes onto a rotary stock.
    ImportResult importVectorModel(QString path, int firstId, QList<QString>& names,
                                   bool liftForFourAxis);
    // The same, every file read as a board layer.
    ImportResult importPCBModel(QString path, int firstId, QList<QString>& names);
    // One layer holding every mesh of the file, or nothing.
    ImportResult importImageModel(QString path, int id, bool liftForFourAxis);
    ImportResult import3DModel(QString path, int id);
    // The file name of `path`, numbered "(n)" when a layer already has it;
    // among the current system's layers, else among the 3D models.
    QString reGraphicsName(const QString& path, bool amongCoordinateLayers);
    // Paints the layer's meshes (tab markers keep their colour); 0..1.
    void setModelMeshColor(Graphics* layer, float r, float g, float b);
    // Places a freshly imported layer on the stock as the project's
    // placement options ask; the selection is empty afterwards.
    void autoProcessModelOnLoad(Graphics* layer, bool autoProcess, bool isStep);

    // --- Transforms and centring (InteractionTransforms.cpp) ---
    // Typed values act on the selection through the scene's gizmo maths and
    // are recorded as one undo step each. Without a scene, a selection or a
    // current coordinate system the operations end silently.
    // Any flag enables the gizmo in rotate, else scale, else move mode; no
    // flag disables it.
    void setTransformType(bool move, bool rotate, bool scale);
    void setAnchorMode(int mode);
    int getAnchorMode();
    // Applies the one component that matches the gizmo's operation: move
    // offsets, absolute angles (degrees), scale changes (0 unchanged).
    void setTransform(float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                      float sy, float sz);
    // The nine values straight to the gizmo.
    void setTransform2(float tx, float ty, float tz, float rx, float ry, float rz, float sx,
                       float sy, float sz);
    // One turn about one world axis: Y when y is not 0, else Z, else X.
    void setRotationWorld(float x, float y, float z);
    // The gizmo's anchor in the active coordinate system; 0 without one.
    glm::vec3 getSelectedGizmoPositionInCoordinate();
    // Centres the selection on the work area for the origin choice.
    void moveModeltoCenter(int originPoint);
    // Centres the selection on the stock for the current origin choice;
    // nothing when it is there already.
    void quickAlignSelectedToStockCenter();
    void quickAlignGraphicsToStockCenter(Graphics* layer);
    void quickAlignAllModelsToStockCenter();
    // Turns every selected mesh back to no rotation about its box centre,
    // as one undo step.
    void resetSelectedOrientation();
    // 0 off (also clears the scene's pending pick), 1 first pick.
    void setCentertoCenterMode(int mode);
    // New brightness, contrast and gamma for the first selected image, as
    // one undo step; the rest of its record stays.
    void setImageTransform(double brightness, double contrast, double gamma);

    // --- Stock box and fitting (InteractionStockFit.cpp, SceneStockFit) ---
    // Boxes in the active coordinate system (two-corner rule); empty without
    // a scene, a coordinate node, the stock or a selection.
    glm::AABB getStockAABBInCoord();
    // The depth of the stock's bottom face below the active system's origin
    // plane (positive downwards); false without a stock box or on a
    // four-axis project, whose depths are radial. Depths measured from a
    // model stop there.
    bool stockBottomDepth(double& depth);
    glm::AABB getSelectedAABBInCoord();
    // The box of those of the meshes that are 3D models (triangle or STEP
    // models, not drawings, pictures or toolpaths).
    glm::AABB getModelsAABBInCoord(const std::vector<std::string>& ids);
    glm::AABB buildStockAABBInCoordFromSize(Scene* scene, double length, double width,
                                            double height, double diameter);
    // Against the stock box, 0.001 allowed.
    bool isSelectedOutOfStockXY();
    bool isSelectedOutOfStockZ();
    bool isSelectedOutOfStockZ(double length, double width, double height, double diameter);
    bool is2DCompletelyOutsideStock();
    // Whether the mesh's world box lies within the blank (the floor grid's
    // box), boundaries included, in the active coordinate system.
    bool IsBlankInside(Mesh* mesh);
    // Applies a world matrix to every selected mesh (about the world
    // origin), as one undo step.
    void applyWorldTransformToSelected(const glm::mat4& transform);
    // Moves the gizmo anchor onto the stock centre (XY) and to -zOffset (Z).
    void alignSelectedToStock(bool alignXY, bool alignZ, float zOffset);
    // Scales the selection to fill 90 % of the stock in its tightest
    // direction; a stock of size 0 leaves it alone.
    void autoScaleObjectToStockSize();
    void autoRotateLongAxisHorizontal();
    void autoRotateTableFaceDown();
    // Re-places the project's models after the stock changed, when the
    // project places models automatically and is not a four-axis one.
    void autoProcessOnStockSizeChanged(bool checkXY, bool checkZ);
    enum OffsetType { OffsetInside = 0, OffsetOutside = 1, OffsetPocket = 2 };
    // The offset outline and region of the meshes, in place of the last
    // (workspace/OffsetPreview).
    void showPreviewArea(std::vector<Mesh*> meshes, float offset, OffsetType type, float,
                         const glm::vec3&);
    void clearPreviewArea();

    // --- Generation (InteractionGenerate.cpp; ToolpathGeneration*.cpp) ---
    // 2D contour, pocket and drill.
    int generateContourPath(Contour2DPath* path);
    int generate2DPocketPath(Pocket2DPath* path);
    // Always 0: a drill run's own code is not reported.
    int generate2DDrillPath(Drill2DPath* path);

    // 3D relief and 3D pocket.
    int generate3DReliefPath(Relief3DPath* path);
    int generate3DPocketPath(Pocket3DPath* path);

    // Chamfers.
    // The flags have no effect on the operations.
    int generate2DChamferPath(Chamfer2DPath* path, bool flag);
    // `meshes` supplies the edges of an already chamfered operation and
    // comes back holding the edge lines the generator found.
    int generate3DChamferPath(Chamfer3DPath* path, bool flag, std::vector<Mesh*>& meshes);

    // 3D contour and 3D drill.
    int generate3DContourPath(Contour3DPath* path, bool flag);
    int generate3DDrillPath(Drill3DPath* path, bool flag);
    // What the operation's first drill cannot make of its picked holes:
    // refusals (too short a flute or stick-out, a drill wider than the
    // hole) and notes (a drill narrower than the hole, a counterbore left).
    // Nothing when the operation has no tool or no model.
    void drill3DFindings(Drill3DPath* path, QStringList& refusals, QStringList& notes);
    // The holes of a 2D drilling wider than its drill (each comes out the
    // drill's size), named; empty when none is, or without a tool.
    QString drill2DNote(Drill2DPath* path);
    // The deepest of the 3D drill's picked holes in words ("the plain hole
    // of diameter 8.50 at (20.00, 37.50)"), by where its drill's tip goes;
    // empty when it picks none. `tipDepth`, where given and the operation
    // has a cutter, gets that depth (the depth offset in it).
    // `inMaterial`, where given and the operation has a cutter, gets how
    // deep the tip goes below the top of its own hole at most (the stock
    // above the part is no depth of a hole), and the hole named is then
    // that one.
    QString drill3DDeepestHole(Drill3DPath* path, double* tipDepth = nullptr,
                               double* inMaterial = nullptr);
    // A 3D thread whose picked faces are none of a hole's nor a boss's
    // round side: each face named; empty otherwise.
    QStringList thread3DNoHoleRefusals(Thread3DPath* path);

    // --- Faces and models projected to 2D (InteractionFaceProjection.cpp) ---
    // Region meshes left in the scene; the lists own nothing.
    std::vector<Mesh*> Get3DModel2DProj_SelectFace(Mesh* mesh);
    std::vector<Mesh*> Get3DModel2DProj_SelectFace_Chamfer3D(Mesh* mesh);
    // The edge lines below the chamfer faces: new meshes outside the scene,
    // the caller's.
    std::vector<Mesh*> Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(Mesh* mesh,
                                                                            double& size);
    std::vector<Mesh*> Get3DModel2DProj_SelectModel();
    std::vector<Mesh*> get3DModelto2DProj_SelectModel();
    std::vector<Mesh*> Get3DModel2DProj(QColor colour);
    // The active coordinate system's world matrix; identity without one.
    glm::mat4 GetCurrentModelWorldTransform();

    // Thread and V-bit.
    int generate2DThreadPath(Thread2DPath* path, bool flag);
    int generate3DThreadPath(Thread3DPath* path, bool flag);
    int generate2DVToolPath(VToolPath* path);
    // Whether the last V-bit carving stopped at the stock's bottom, the
    // Max Depth or its cutters' flute where its shapes' width asks for more.
    CarveDepthStop vToolDepthStop();

    // Rotary relief.
    int generateRotationReliefPath(RotationReliefPath* path);
    int generateToolPath4dPath(RotationReliefPath* path);

    // Knife and laser.
    int generateTangentialCutPath(TangentialCutPath* path);
    int generateLaserVectorPath(LaserVectorPath* path);
    int generateLaserImagePath(LaserImagePath* path);

    // --- Automatic holding tabs (InteractionAutoTabs.cpp) ---
    // Places tabs on the outer outlines among `meshes` (mode must be 1) and
    // appends their records to `supports`; earlier records stay.
    void addSupportToMeshesAuto(int mode, std::vector<Mesh*> meshes, int shape, int layout,
                                float distance, float count, float width, float height,
                                QList<support>& supports);
    // The older placement: every mesh, tabs by walked length.
    void addSupportToMeshesAutoOLD(int mode, std::vector<Mesh*> meshes, int shape, int layout,
                                   float distance, float count, float width, float height,
                                   QList<support>& supports);
    // Gives a 2D contour or tangential cut in automatic tab mode without tabs
    // its tabs, with their markers hidden.
    void ensureContour2DDefaultSupports(Contour2DBasePath* path);
    // The scale part of `m`: the lengths of its first three columns.
    glm::mat4 GetSxyzTransform(glm::mat4 m);

    // --- G-code job export (InteractionExport.cpp, SceneExport) ---
    // The job's ";@KSW|" header for the current project; `flag` changes
    // nothing.
    std::string getMetadataHeader(QList<Paths*> paths, bool flag);
    // The whole job text: header, toolpaths, end lines and, when the view
    // delivers a picture in time, the thumbnail block. Empty when no job
    // can be made (a refused four-axis job is also shown as a warning).
    std::string exportPathsToGcode(QList<Paths*> paths, bool preview, bool arcFitting);
    // For the Preview page: with the project's arc-fitting setting.
    std::string exportPathsToGcodeForPreview(QList<Paths*> paths);
    // Writes the job (without preview) to the file through a temporary file,
    // so a failure leaves any old file as it was. False, with the reason in
    // `error`, when no job was made, the name is empty or the file cannot
    // be written. `flag` changes nothing.
    bool exportToolPaths(QList<Paths*> paths, QString fileName, bool flag,
                         QString* error = nullptr);
    // exportPathsToGcode of the process-wide facade, with the project's
    // arc-fitting setting.
    static std::string exportPathsToGcode_imGUI(QList<Paths*> paths, bool preview);
    // Shows the export's warnings (title, text); the shell installs its
    // warning box. Without one the text goes to the log.
    using WarningReporter = std::function<void(const QString& title, const QString& text)>;
    static void setWarningReporter(WarningReporter reporter);
    // How long the export waits for its thumbnail (milliseconds, 5000
    // unless changed) before it goes on without one.
    static void setThumbnailWaitLimit(int milliseconds);

    // --- Holding tabs by hand and tab meshes (InteractionTabs.cpp) ---
    // Mode 2 enters tab placement by clicking with a handler for the shape
    // (0 triangle, 1 rectangle; any other shape installs none) that adds
    // tabs to the operation's tab list (2D or 3D contour); mode 1 only
    // leaves the placement mode and keeps the sizes; other modes do nothing.
    // The handler keeps the operation's id and finds it again on every
    // click (the operation being edited, else the project's); when it is
    // gone the mode ends. A tab marker the workspace announces as removed
    // takes its record with it and is freed. `layout` and `distance` have no
    // effect.
    void addSupportToMeshes(int mode, int shape, int layout, float distance, float width,
                            float height, Paths* path);
    // Removes every tab click handler; the mode stays.
    void ClearSupportFuncs();
    // Every tab whose marker is in the scene takes the shape (1 for any
    // shape but 0), the width as length and the height as thickness; its
    // marker is rebuilt at half size width / 2.
    void ResetSupportFuncs(int shape, float width, float height, QList<support>& supports);
    // Leaves tab placement: mode 0, no handlers, no pick restriction.
    void exitAddSupportMode();
    // Dissolves a mesh group of the scene; no mesh is deleted.
    void deletegroupSupportAndMeshes(int group);
    // No effect (kept for the dialogs that call them).
    void clearSupportFromMeshes(const std::string& id);
    void deleteSupportFromMeshes(QList<std::string> ids);
    // The scene's mesh with this uuid, or null.
    Mesh* GetMeshByUUID(const std::string& uuid);
    // Hides every named mesh and takes it out of the scene.
    void EraseMesh(std::vector<std::string>& uuids);
    // Hides and takes out of the scene the named meshes not in `keep`;
    // true when at least one was taken out.
    bool ClearTempConnectMesh(std::vector<std::string> uuids, std::vector<std::string> keep);
    bool ClearLastConnectMesh(std::vector<std::string> uuids, std::vector<std::string> keep);
    // Connection maps: none are kept.
    using IdMap = std::map<std::string, std::vector<std::string>>;
    IdMap GetPathMappingIds() { return IdMap(); }
    IdMap GetPathConnectMappingIds() { return IdMap(); }
    IdMap GetPathConnectModelId() { return IdMap(); }
    IdMap GetMeshMappingIds() { return IdMap(); }
    void SetPathConnectMappingIds(IdMap) {}
    void SetPathConnectModelId(IdMap) {}
    // The axis node's world frame with the coordinate node's position moved
    // from its own origin code to the current one (asked on the hub's
    // origin signal; 0 when nothing answers) over the project's stock.
    glm::mat4 GetMat4CoordinateTransfer(Mesh* coordinate, AxisNodeMesh* axis);

    // --- Arrays and mirroring (InteractionArrays.cpp, SceneArrays) ---
    // Copies the selection into an array, `countY` rows by `countX` columns
    // (or, with `fillStock`, as far as copies fit on the stock), neighbours
    // `spacing` apart, as one undo step; progress through the hub. False,
    // with nothing made, for a step that is not a positive number or more
    // than 10 000 copies; the dialog tells the user.
    bool arrayGraphicObj(float spacingX, float spacingY, int countY, int countX, bool fillStock);
    // Mirrors the selection across x (`horizontal`) or y about its own
    // centre (models each about their own origin) or about the stock centre
    // (models through their parent frame), in place or as copies, as one
    // undo step.
    void mirrorGraphicObj(bool horizontal, bool aboutObjectCentre, bool createCopy);

    // --- Creating graphics and models (InteractionCreate.cpp) ---
    // Arming stores the sizes and appends one callback for the kind (0
    // circle, 1 rectangle, 2 ellipse; 0 cube, 1 cylinder, 2 truncated cone);
    // a placement click runs every callback, each one undo step. Arming
    // twice without leaving gives two objects per click.
    void creatGraphicObj(int kind, float first, float second, bool fourAxis, float r1, float r2,
                         float r3, float r4, float e1, float e2);
    // Drops the drawing callbacks and leaves either creation mode.
    void exitCreatGraphicObj();
    void creatModelObj(int kind, float x, float y, float z, bool fourAxis);
    void creatModelObj(int kind, float diameter, float height, bool fourAxis);
    // The cone from `d1` (bottom) and `d2` (top); the first flag is unused.
    void creatModelObj(int kind, double d1, double d2, double height, bool, bool fourAxis);
    // Drops the model callbacks and leaves either creation mode.
    void exitCreatModelObj();
    // A truncated cone (kind 2; other kinds make nothing) at the world point,
    // as one undo step.
    void addModelDirectly(int kind, glm::vec3 point, double d1, double d2, double height,
                          bool turned);

    // --- Image and outline tracing (InteractionTrace.cpp, SceneTrace) ---
    // A preview of every selected image; it hides, and never removes, an
    // image's confirmed trace.
    void setTraceImage(int cutOff, int threshold, QColor colour, bool first, double smoothness,
                       double optimize);
    // The final trace of every selected image, in place of its earlier one;
    // closes the progress display.
    void setTraceImageEnd(int cutOff, int threshold, QColor colour, double smoothness,
                          double optimize);
    // Removes the preview meshes and shows the confirmed traces again.
    void cancelTraceImage();
    // Hides the image layers whose first mesh is selected.
    void highGraphicImage();
    // Outlines the selected models into the drawing layer named after the
    // first one's parent (made when missing); 0, or -1 when the selection
    // is empty or holds anything but models.
    int trace3DModelToVector();

    // --- Visibility (InteractionVisibility.cpp, SceneVisibility) ---
    // Shows or hides the mesh and the drawn nodes below it (hidden ones
    // leave the selection; tab markers are never shown); pickMode 1 makes
    // the mesh unpickable, 2 pickable.
    void showOrhideToolPath(std::string uuid, bool show, int pickMode);
    // Shows or hides each tab's marker mesh; missing markers are skipped.
    void showOrhideSupportMeshes(QList<support> supports, bool show);
    // A toolpath preview shows its rapid moves (`show`) or only its cuts.
    void showOrhideToolPathFastMove(const std::string& uuid, bool show);
    // The scene's stock boundary from the project's stock record.
    void updateStockBoundaryRendering();
    // Only the 3D-model layers' meshes keep the stock boundary effect.
    void syncStockBoundaryModels();
    // The colour the view clears to (0..1 each).
    void setOpenglWidgetBackgroundColor(float r, float g, float b);
    // Ghosts (pale, unpickable) or restores the models of a 3D contour or
    // 3D chamfer operation; other kinds and null do nothing.
    void showOrtransparentModel(Paths* op, bool show);
    // setStepShow of the mesh with this uuid; unknown ids do nothing.
    void showOrhideStepMesh(std::string id, bool show);
    void setStepShow(std::string id, bool show);
    // Solid or ghost look for the mesh and the STEP faces and edges below
    // it (the whole tree under a model or group); toolpaths below become
    // unpickable; a ghosted mesh leaves a selection of several.
    void setStepShow(Mesh* mesh, bool show);
    // Shows or hides a 2D drawing; any other kind is left alone.
    void setNormal2DShow(std::string id, bool show);

    // STEP display switches: no effect (kept for the dialogs and helpers
    // that call them).
    void setStepShow_ID(std::string id, bool show);
    void ResetStepShow(std::string id);

    // --- Same-shape search in 2D (InteractionSameShape.cpp, SameShapeGroups) ---
    // The visible drawings of every coordinate system measured in the active
    // one (SameShape2D.h). Empty without a scene or an active system.
    std::vector<SameSizeGroup2D> FindSameBox2DFromScene();
    std::vector<SameSizeGroup2D> FindSameRect2DFromScene();
    std::vector<SameCircleGroup2D> FindSameCircle2DFromScene();
    // The group that equals `mesh` by its own kind: circle, else rectangle,
    // else box; kind -1 when none holds it.
    SameGeometry2DMatch FindSameGeometry2DFromScene(Mesh* mesh);
    // 0 circle, 1 rectangle, 2 anything else.
    int ClassifyMeshType(Mesh* mesh);
    CircleTest IsCircle(Mesh* mesh);
    RectangleTest IsRectangle(Mesh* mesh);
    // The mesh's world box corners under `matrix`: the signed difference of
    // the upper and lower corner (x, y); invalid below 0.001.
    BoxSize2D GetBoundingBoxSize(glm::mat4 matrix, Mesh* mesh);
    // The feature detectors, each made and dropped around one query.
    float detectRoundCorner_2D(const std::vector<Mesh*>& meshes, bool option);
    float detectNarrowDist_2D(const std::vector<Mesh*>& meshes, bool option);
    float detectRoundCorner_3D(const std::vector<Mesh*>& meshes);
    float detectVerticalRounderCorner(const std::vector<Mesh*>& meshes, float value, bool option);
    // Clearing-tool diameters among the standard ones that suit the mesh;
    // empty without a scene.
    std::vector<float> detectSuitableKniefDiameters(Mesh* mesh, const std::vector<float>& diameters,
                                                    bool option);
    // Runs the two-plane search (FuncYK) over a copy of the selection when
    // it holds two meshes or more and drops its result: only the meshes'
    // boxes are brought up to date.
    void YKTT();

    // --- Same-2D group cache (InteractionSameGroupCache.cpp, SameShapeGroups) ---
    // Built when a choosing session starts, cleared when it ends. Groups
    // keep their members by uuid and resolve them in the scene at every
    // lookup, so a member removed (or freed) meanwhile is never handed out.
    void buildSame2DGroupCache(Choose2DSameGroupMode mode);
    void clearSame2DGroupCache();
    // The group of `mesh` as it stands in the scene; `mesh` alone when it
    // is in no group, nothing for null.
    std::vector<Mesh*> getSameGroupMeshes(Mesh* mesh) const;
    // The selection after a pick of the first mesh's group: with `toggle`,
    // the group is added when none of it is in `current`, else each of its
    // members is taken out once; without, the group itself.
    std::vector<Mesh*> applySame2DGroupPick(const std::vector<Mesh*>& picked,
                                            const std::vector<Mesh*>& current, bool toggle) const;

    // --- Feature measures from the selection (InteractionFeatureMeasure.cpp,
    // FeatureMeasures) ---
    // Depths are positive below the active system's origin plane; -99999 no
    // depth, 123456789 depths that differ. Diameters come from the circle
    // groups of the cache (built in SameCircle mode).
    static constexpr double kNoDepth = meshdepths::kNoDepth;
    static constexpr double kDifferentDepths = meshdepths::kDifferentDepths;
    double calcMinDiameterFromSelected(const std::vector<std::string>& ids) const;
    QList<double> calcSelectedDiametersFromSelected(const std::vector<std::string>& ids) const;
    bool hasNonCircularSelected(const std::vector<std::string>& ids) const;
    // Per face number above 0 (first appearance, repeats once) the points of
    // its triangles under `M` and their box. Face numbers that are not
    // finite and indices beyond the vertices are skipped.
    static void getStepFaceGeomsAndBoxes(Mesh* mesh, const std::vector<int>& faceIds,
                                         const glm::mat4& M,
                                         std::vector<std::vector<glm::vec3>>& geoms,
                                         std::vector<glm::AABB>& boxes);
    static double calcDepthFromMeshBounds(const std::vector<std::string>& ids);
    static double calcDepthFromFaceBoxes(const std::vector<glm::AABB>& boxes);
    static double calcDepthFromSelectedFaces(const StepFaceSelectionMap& faces);
    // From the project stock's top down to the lowest point of the meshes.
    double getRequiredCutDepth(const std::vector<std::string>& ids);
    // From the project stock's top down to the lowest of the chosen faces,
    // or of the meshes where no face is chosen: the depth an operation that
    // finds its own bottom cuts its walls to.
    double getDeepestCutDepth(const StepFaceSelectionMap& faces,
                              const std::vector<std::string>& ids);
    // Whether more than 95 % of the points lie within 0.001 of their mean
    // distance from their centre.
    bool isCircle2DMesh(std::vector<glm::vec3> points);

    // The same-2D group cache: member uuids per group, the group index by
    // uuid, and (SameCircle builds only) the circle groups with diameters.
    std::vector<std::vector<std::string>> same2DGroups;
    std::unordered_map<std::string, int> same2DGroupIndex;
    std::vector<Same2DCircleGroup> same2DCircleGroups;

    // The meshes the last preview-area display put into the scene, and the
    // preview meshes of the current image trace; the scene owns them.
    std::vector<std::string> previewAreaMeshIds;
    std::vector<std::string> traceImageMeshIds;

private:
    // Connects the hub's model-created, pasted, mirrored and layer-restore
    // signals (in that order) to the project's model layers.
    Interaction(MainWidget* widget, Reach<Scene> scene);
    static void installProjectFileHooks();
    static void removeProjectFileHooks();

    // After undo or redo: meshes that left the scene leave the selection.
    void __syncSelectionAfterHistoryChange();
    // The transform members the stock fit and the import move the
    // selection with.
    SelectionMoves selectionMoves();
    // The tab members the toolpath generation places and clears tabs with.
    GenerationTabs generationTabs();

    MainWidget* parentWidget = nullptr; // not owned
    // Asked each time: the view is made after the facade and may be made
    // again, and opening a project replaces the scene.
    Reach<Scene> sceneReach;
    // The view it was handed, which its collaborators' view calls ask for.
    WorkspaceViewSeat viewSeat;
    Reach<WorkspaceView> heldView();
    // The collaborators the members forward to.
    // Made before the collaborators it is handed to.
    std::unique_ptr<SceneSelection> selection;
    std::unique_ptr<TabClickPlacement> tabPlacement;
    std::unique_ptr<SceneStockFit> stockFit;
    std::unique_ptr<SceneArrays> arrays;
    std::unique_ptr<SceneVisibility> visibility;
    std::unique_ptr<SceneImport> importer;
    std::unique_ptr<SameShapeGroups> sameShapes;
    std::unique_ptr<SceneTrace> tracing;
    std::unique_ptr<SceneExport> exporter;
    std::unique_ptr<ToolpathGeneration> generation;
    std::unique_ptr<FeatureMeasures> measures;
    // The four model-layer connections; they go with the facade.
    std::vector<boost::signals2::scoped_connection> layerConnections;
};
