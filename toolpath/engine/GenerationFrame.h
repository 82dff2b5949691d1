#pragma once
// The frame every generation entry of PathGenerator runs its strategy in:
// what goes before (the previous previews and result) and what comes after
// on every way out, an exception included.

#include <vector>

class Mesh;
class PathGenerator;

namespace GenerationFrame {

// Takes the meshes named in the preview map out of the scene and frees
// them (ids whose mesh is gone are skipped), empties the map and the
// published records, and releases the result holder.
void removePreviousPreviews(PathGenerator& generator);

// Hides the progress and frees the temporary meshes; with `firstRings`
// also the first-ring meshes, and forgets the further tools.
void closeGeneration(PathGenerator& generator, bool firstRings);

void deleteMeshes(std::vector<Mesh*>& meshes);

// Runs the strategy, then closes the generation, also when the strategy
// throws (the exception is passed on after the closing).
template <typename Strategy>
void runFramed(PathGenerator& generator, bool firstRings, Strategy&& strategy)
{
    try {
        strategy();
    } catch (...) {
        closeGeneration(generator, firstRings);
        throw;
    }
    closeGeneration(generator, firstRings);
}

} // namespace GenerationFrame
