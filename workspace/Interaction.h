#pragma once
// The one facade between the user interface and the 3D workspace: the
// pages and dialogs ask it to generate toolpaths, place holding tabs and
// project models, and it works on the workspace's scene and generators.
// Each group of operations lives in a source file of its own
// (Interaction*.cpp); this header stays lean.
//
// Main thread only. Generation results: 0 done (or nothing to do), -3 ramp
// settings that cannot be met, -4 and -7 a cutter unfit for a chamfer (-7
// also a 3D contour starting below its end), -5 no cutter, -6 no geometry
// of the needed kind; any other negative value is the generator's code.
// Engine exceptions pass through after the scene's face selections are
// given back; the caller shows their text.

#include "Support.h"

#include <QList>
#include <QString>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <boost/signals2/connection.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Application;
class AxisNodeMesh;
class Chamfer2DPath;
class Chamfer3DPath;
class Contour2DPath;
class Contour3DPath;
class Drill2DPath;
class Drill3DPath;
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
class TangentialCutPath;
class Thread2DPath;
class Thread3DPath;
class VToolPath;

class Interaction
{
public:
    // The process-wide facade, made on the first call. A non-null view is
    // bound when none is yet; a bound view is never replaced.
    static Interaction* getInstance(MainWidget* widget = nullptr);

    void setParentWidget(MainWidget* widget) { parentWidget = widget; }
    MainWidget* getParentWidget() const { return parentWidget; }
    // The workspace of the view: the one the view made, or null before it.
    Application* getApp() const;
    // Its main scene, or null.
    Scene* getScene() const;

    // --- Scene lookups and display (Interaction.cpp) ---
    // The scene's meshes with these uuids, in uuid order, each once; unknown
    // uuids skipped; empty without a scene.
    std::vector<Mesh*> getPathSlectedMeshes(std::vector<std::string> uuids);
    // The same, keeping only meshes of mesh kind `kind`.
    std::vector<Mesh*> GetPathSlectedMeshes(std::vector<std::string> uuids, int kind);
    // Shows or hides each tab's marker mesh; missing markers are skipped.
    void showOrhideSupportMeshes(QList<support> supports, bool show);
    // A toolpath preview shows its rapid moves (`show`) or only its cuts.
    void showOrhideToolPathFastMove(const std::string& uuid, bool show);
    // Takes the operation's tab markers out of the scene and deletes them.
    void clearSupportFromMeshes(Paths* path);
    // Stores the path generator's G-code lines in the operation as one text,
    // each line ended by "\n".
    void SetGcodeStringToPath(Paths* path);

    // --- 2D contour, pocket and drill (InteractionGenerate2D.cpp) ---
    int generateContourPath(Contour2DPath* path);
    int generate2DPocketPath(Pocket2DPath* path);
    // Always 0: a drill run's own code is not reported.
    int generate2DDrillPath(Drill2DPath* path);

    // --- 3D relief and 3D pocket (InteractionGenerate3D.cpp) ---
    int generate3DReliefPath(Relief3DPath* path);
    int generate3DPocketPath(Pocket3DPath* path);

    // --- Chamfers (InteractionGenerateChamfer.cpp) ---
    // The flags have no effect on the operations.
    int generate2DChamferPath(Chamfer2DPath* path, bool flag);
    // `meshes` supplies the edges of an already chamfered operation and
    // comes back holding the edge lines the generator found.
    int generate3DChamferPath(Chamfer3DPath* path, bool flag, std::vector<Mesh*>& meshes);

    // --- 3D contour and 3D drill (InteractionGenerate3DContour.cpp) ---
    int generate3DContourPath(Contour3DPath* path, bool flag);
    int generate3DDrillPath(Drill3DPath* path, bool flag);
    // Whether the mesh's world box lies within the blank (the floor grid's
    // box), boundaries included, in the active coordinate system.
    bool IsBlankInside(Mesh* mesh);
    // Whether more than 95 % of the points lie within 0.001 of their mean
    // distance from their centre.
    bool isCircle2DMesh(std::vector<glm::vec3> points);

    // --- Faces and models projected to 2D (InteractionFaceProjection.cpp) ---
    // Region meshes left in the scene; the lists own nothing.
    std::vector<Mesh*> Get3DModel2DProj_SelectFace(Mesh* mesh);
    std::vector<Mesh*> Get3DModel2DProj_SelectFace_Chamfer3D(Mesh* mesh);
    std::vector<Mesh*> Get3DModel2DProj_SelectFace_Chamfer3D_AlreadyChamfer(Mesh* mesh,
                                                                            double& size);
    std::vector<Mesh*> Get3DModel2DProj_SelectModel();
    std::vector<Mesh*> get3DModelto2DProj_SelectModel();
    std::vector<Mesh*> Get3DModel2DProj(QColor colour);
    // The active coordinate system's world matrix; identity without one.
    glm::mat4 GetCurrentModelWorldTransform();

    // --- Thread and V-bit (InteractionGenerateThread.cpp) ---
    int generate2DThreadPath(Thread2DPath* path, bool flag);
    int generate3DThreadPath(Thread3DPath* path, bool flag);
    int generate2DVToolPath(VToolPath* path);

    // --- Rotary relief (InteractionGenerateRotary.cpp) ---
    int generateRotationReliefPath(RotationReliefPath* path);
    int generateToolPath4dPath(RotationReliefPath* path);

    // --- Knife and laser (InteractionGenerateKnifeLaser.cpp) ---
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
    // Gives an operation in automatic tab mode without tabs its tabs, with
    // their markers hidden.
    void ensureContour2DDefaultSupports(Contour2DPath* path);
    // The scale part of `m`: the lengths of its first three columns.
    glm::mat4 GetSxyzTransform(glm::mat4 m);

    // --- G-code job export (InteractionExport.cpp) ---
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

private:
    explicit Interaction(MainWidget* widget) : parentWidget(widget) {}

    MainWidget* parentWidget = nullptr; // not owned
    // Why the last export made no job; empty after one that did.
    QString lastExportError;
    // The operation whose tabs the clicks place, by id; empty when none.
    std::string tabPathId;
    boost::signals2::scoped_connection tabRemovedConnection;
};
