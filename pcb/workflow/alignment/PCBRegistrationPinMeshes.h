#pragma once
// The registration pin meshes of the whole program: the visible preview
// circles (the first is the drag handle) and the hidden machining circles
// that drill operations select. The scene owns the meshes; the lists keep
// their uuids and resolve them at each use, because opening or closing a
// project frees the scene's meshes behind the lists' back. An entry that no
// longer resolves is stale and is left alone.

#include <QList>
#include <QPointF>
#include <QStringList>

#include <limits>

class Mesh;
class PCBRegistrationPinState;
class ProjectInfo;
class ProjectRecord;
class Scene;
struct PCBRegistrationPinStockFrame;

struct PCBRegistrationPinMeshLists
{
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    QStringList previewUuids;
    double previewDiameter = kNone;
    QStringList machiningUuids;
    QList<QPointF> machiningPositions;
    double machiningDiameter = kNone;
    double machiningZ = kNone;
};

// The one set of lists every alignment controller shares.
PCBRegistrationPinMeshLists& registrationPinMeshLists();
// Forgets every entry without touching the scene (tests start clean).
void resetRegistrationPinMeshListsForTests();

// The pin meshes live in the `scene` each function is handed; without one
// none resolves and nothing is shown or deleted.
// The mesh a listed uuid names in the scene, or null.
Mesh* resolveRegistrationPinMesh(Scene* scene, const QString& uuid);
// The preview meshes that still resolve, in list order (nulls for stale).
QList<Mesh*> registrationPinPreviewMeshes(Scene* scene);
QList<Mesh*> registrationPinMachiningMeshes(Scene* scene);

// The centre of the drag handle's world bounds while it is shown.
bool registrationPinHandleCenter(Scene* scene, double& x, double& y);
// Hides, unselects and makes unpickable the preview pins (they stay in the
// scene) and hides the project's pin layer when it has no editable pins.
void hideRegistrationPinPreview(ProjectInfo& project, Scene* scene);
// Deletes the machining pins from the scene and empties their lists.
void clearRegistrationPinMachiningPreview(Scene* scene);
// Deletes the preview pins from the scene and empties their list.
void deleteRegistrationPinPreviewMeshes(Scene* scene);
// Builds or reuses the hidden machining pins for the laid-out positions and
// points the positions' references at them.
void updateRegistrationPinMachiningPreview(Scene* scene, PCBRegistrationPinState& pins,
                                           const PCBRegistrationPinStockFrame& frame);
// Shows a preview pin on every laid-out position, reusing those there are,
// and registers them as the project's pin layer; hides them where pins do
// not apply.
void showRegistrationPinPreview(const ProjectRecord& record, Scene* scene,
                                const PCBRegistrationPinState& pins, bool doubleSided,
                                const PCBRegistrationPinStockFrame& frame);
// Every position's reference back to none.
void resetRegistrationPinReferences(PCBRegistrationPinState& pins);
