#pragma once
// The final stock of a G-code program: the material left once every move
// has been cut. The rebuilder simulates nothing itself; it hands the parsed
// program to one libcutsim milling session, lets the session's worker mill
// the whole program at full speed, waits for it, copies the dexel map out
// and builds a surface of axis-aligned rectangles from its columns.
//
// Threads: a build blocks its caller until the session's worker has
// finished; one thread at a time uses a rebuilder, and its accessors are not
// called during a build. The session lives inside one build only.
//
// Failures never leave a build: it returns false, the rebuilder is back in
// its empty state and lastError() names the cause (empty after success).
#include "simulation/rebuild/DexelSurfaceMesh.h"
#include "simulation/rebuild/DexelVoxelRebuildOutput.h"
#include "simulation/rebuild/DexelVoxelRebuilderOptions.h"
#include "simulation/rebuild/VoxelGrid.h"

#include "cutsim/CNC.h"
#include "cutsim/CompressVolume.h"

#include <cstdint>
#include <string>
#include <vector>

class Mesh;

namespace cutsim {

class DexelVoxelRebuilder
{
public:
    bool BuildFromCNC(const CNC& program, const DexelVoxelRebuilderOptions& options);
    bool BuildFromGCode(const std::string& text, const DexelVoxelRebuilderOptions& options);
    // Reads exactly the path given; a file that does not open fails the
    // build with "failed to open CNC file: " and the path.
    bool BuildFromFile(const std::string& path, const DexelVoxelRebuilderOptions& options);
    // The same, copying the result into `output` on success and leaving a
    // default record there on failure.
    bool BuildFromCNC(const CNC& program, DexelVoxelRebuildOutput& output,
                      const DexelVoxelRebuilderOptions& options);
    bool BuildFromGCode(const std::string& text, DexelVoxelRebuildOutput& output,
                        const DexelVoxelRebuilderOptions& options);
    bool BuildFromFile(const std::string& path, DexelVoxelRebuildOutput& output,
                       const DexelVoxelRebuilderOptions& options);

    // Back to the empty state, releasing the storage of every list.
    void Reset();
    // Built, with at least one surface vertex.
    bool HasResult() const;
    const std::string& lastError() const { return error; }

    // Valid until the next build or Reset.
    const DexelMap& GetDexelMap() const { return dexelMap; }
    const VoxelGrid& GetVoxelGrid() const { return voxelGrid; }
    const std::vector<std::uint8_t>& GetVoxelData() const { return voxelGrid.data; }
    const DexelSurfaceMesh& GetSurfaceMesh() const { return surfaceMesh; }

    // Replaces the surface by that of the dexel map.
    void BuildSurfaceMesh();

    // A new scene mesh "DexelVoxelMesh" of the surface that the caller owns,
    // or null without a result.
    Mesh* CreateSceneMesh() const;
    // Without a result these write nothing. A file that cannot be opened or
    // written throws std::runtime_error naming the path; the old file, if
    // any, is kept.
    void ExportObj(const std::string& path) const;
    void ExportStl(const std::string& path) const;
    // Writes the grid's bytes; nothing when the grid holds none.
    void ExportVoxelRaw(const std::string& path) const;

private:
    bool fail(const std::string& text);
    bool copyOut(bool built, DexelVoxelRebuildOutput& output) const;

    DexelVoxelRebuilderOptions options;
    DexelMap dexelMap;
    VoxelGrid voxelGrid;
    DexelSurfaceMesh surfaceMesh;
    bool hasResult = false;
    std::string error;
};

} // namespace cutsim
