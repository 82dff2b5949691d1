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

// What a lent selection makes of a STEP model the operation picked whole
// (one it selects but holds no faces of).
enum class WholePickedModels {
    KeepViewSelection, // the faces the view shows stay on it
    SelectNoFace,      // it has no face selected, as a whole-body pick reads
};

// Gives each STEP model mesh the operation names (in the workspace's scene)
// the operation's face ids above 0, each once in their first order, as its
// selected and stored faces, the last of them as its current and stored
// current face (-1 for none); a model picked whole as `whole` says. Returns
// what the meshes held; empty without an operation, a workspace or a scene.
StepFaceSelectionBackup
applyPathStepFaceSelection(Paths* path,
                           WholePickedModels whole = WholePickedModels::KeepViewSelection);

// Gives every mesh of the backup its saved selection back and empties it.
void restoreStepFaceSelectionBackup(StepFaceSelectionBackup& backup);

// Lends for the lifetime of the object, so the selection comes back on
// every way out of a generation, an engine exception included.
class StepFaceSelectionLoan
{
public:
    explicit StepFaceSelectionLoan(Paths* path,
                                   WholePickedModels whole = WholePickedModels::KeepViewSelection)
        : backup(applyPathStepFaceSelection(path, whole))
    {
    }
    StepFaceSelectionLoan(const StepFaceSelectionLoan&) = delete;
    StepFaceSelectionLoan& operator=(const StepFaceSelectionLoan&) = delete;
    ~StepFaceSelectionLoan() { restoreStepFaceSelectionBackup(backup); }

private:
    StepFaceSelectionBackup backup;
};
