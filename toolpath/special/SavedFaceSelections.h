#pragma once
// The face selections of STEP model meshes, saved on construction and put
// back on destruction, so that a generation that points a mesh's selection
// at one wall after another leaves the user's selection as it found it on
// every way out.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class Mesh;

namespace SpecialPaths {

class SavedFaceSelections
{
public:
    // Saves the committed and current face ids of every non-null STEP model
    // mesh (kind 1024) of the list.
    explicit SavedFaceSelections(const std::vector<Mesh*>& meshes);
    SavedFaceSelections(const SavedFaceSelections&) = delete;
    SavedFaceSelections& operator=(const SavedFaceSelections&) = delete;
    ~SavedFaceSelections();

    // Points a saved mesh's selection at a wall's faces: those committed,
    // the last one current. Meshes not saved are left alone.
    void select(Mesh* mesh, const std::vector<int32_t>& faceIds);

private:
    std::unordered_map<Mesh*, std::pair<std::vector<int32_t>, int32_t>> saved;
};

} // namespace SpecialPaths
