#pragma once
// The private record of MillingTridexelPreview: the control side's fields
// and the OpenGL objects and caches of its drawing.

#include "simulation/MillingTridexel.h"
#include "simulation/preview/MillingTridexelPreview.h"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace cutsim {

// A mesh on the GPU: vertices of 24 bytes (position, normal or colour) and
// 32-bit indices; `count` is the index count, or the vertex count for a
// mesh without indices.
struct PreviewGpuMesh
{
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int count = 0;
};

struct PreviewGl
{
    unsigned program = 0;
    std::map<std::uint64_t, PreviewGpuMesh> brickMeshes;
    PreviewGpuMesh toolMesh;
    PreviewGpuMesh assemblyMeshes[3];
    PreviewGpuMesh removedRegionMeshes[3];
    PreviewGpuMesh pathMesh;
    // The laser's burns of the uploaded toolpath, marked on the stock as
    // far as the simulation has run: the index of each burn's segment,
    // ascending, and its line in the mesh.
    PreviewGpuMesh burnMesh;
    std::vector<std::uint64_t> burnSegments;
    std::shared_ptr<const std::vector<tridexel::PathSegment>> uploadedToolpath;
    std::shared_ptr<const tridexel::RemovedRegionMesh> uploadedRemovedRegions;
    std::shared_ptr<const tridexel::CollisionFrame> uploadedCollisionFrame;
    unsigned collisionColumnsTexture = 0;
    std::uint64_t collisionTextureWidth = 0;
    std::uint64_t collisionTextureHeight = 0;
    unsigned regionBoundaryTexture = 0;
    unsigned regionBoundaryBuffer = 0;
    unsigned displayTextureId = 0;
    unsigned pcbTexture = 0;
    int pcbTextureWidth = 0;
    int pcbTextureHeight = 0;
    float pcbSpacing = 0.0f;
    bool pcbMapValid = false;
    unsigned depthFramebuffer = 0;
    unsigned depthColorTexture = 0;
    unsigned depthRenderbuffer = 0;
    int depthTargetWidth = 0;
    int depthTargetHeight = 0;
};

struct MillingTridexelPreview::Private
{
    using Status = tridexel::MillingTridexel::Status;

    PreviewContext context;
    ResultView resultView = ResultView::CollisionMarks;
    std::shared_ptr<const tridexel::RemovedRegionMesh> pendingRemovedRegions;
    std::shared_ptr<const tridexel::CollisionFrame> pendingCollisionFrame;
    tridexel::MillingTridexel engine;
    Status status;
    Status toolStatus;
    std::uint64_t surfaceMove = 0;
    std::map<std::uint64_t, tridexel::SurfaceMesh> pendingBricks;
    DexelVisualizerOptions options;
    PreviewRunMode runMode = PreviewRunMode::Normal;
    PreviewMaterial material = PreviewMaterial::Standard;
    std::optional<tridexel::PcbMapImage> pendingPcbMap;
    bool loaded = false;
    bool stockVisible = false;
    bool toolVisible = true;
    bool pathLineVisible = true;
    bool textureVisible = true;
    bool controlsVisible = false;
    bool surfaceReceived = false;
    bool dropBrickMeshes = false;
    bool displayTextureDirty = false;
    bool playPending = false;
    bool externalTexture = false;
    float playTarget = 1.0f;
    int speedLevel = 0;
    int displayTextureWidth = 0;
    int displayTextureHeight = 0;
    std::vector<std::uint8_t> displayTexture;
    std::string errorText;

    PreviewGl gl;

    bool cutting() const;
    void applySpeed();
};

} // namespace cutsim
