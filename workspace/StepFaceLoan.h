#pragma once
// Lending an operation's STEP face selection to the scene while a 3D
// generation runs: the generators read the faces to machine from the model
// meshes themselves, so the operation's own choice is put there for the run
// and each mesh gets its own selection back afterwards.

#include <cstdint>
#include <map>
#include <vector>

class Mesh;
class Paths;

struct MeshFaceSelectionState
{
    std::vector<int32_t> selectedFaces;
    int32_t pickedFace = -1;
    std::vector<int32_t> savedSelectedFaces;
    int32_t savedPickedFace = -1;
};

using StepFaceSelectionBackup = std::map<Mesh*, MeshFaceSelectionState>;

// Gives each STEP model mesh the operation names (in the workspace's scene)
// the operation's face ids above 0, each once in their first order, as its
// selected and stored faces, the last of them as its current and stored
// current face (-1 for none). Returns what the meshes held; empty without an
// operation, a workspace or a scene.
StepFaceSelectionBackup applyPathStepFaceSelection(Paths* path);

// Gives every mesh of the backup its saved selection back and empties it.
void restoreStepFaceSelectionBackup(StepFaceSelectionBackup& backup);

// Lends for the lifetime of the object, so the selection comes back on
// every way out of a generation, an engine exception included.
class StepFaceSelectionLoan
{
public:
    explicit StepFaceSelectionLoan(Paths* path) : backup(applyPathStepFaceSelection(path)) {}
    StepFaceSelectionLoan(const StepFaceSelectionLoan&) = delete;
    StepFaceSelectionLoan& operator=(const StepFaceSelectionLoan&) = delete;
    ~StepFaceSelectionLoan() { restoreStepFaceSelectionBackup(backup); }

private:
    StepFaceSelectionBackup backup;
};
