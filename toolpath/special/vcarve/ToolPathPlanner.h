#pragma once
// Plans the V-bit carving of one outline group (an outer contour with its
// holes) in depth layers: in each layer the band between the outline and the
// region the cone's reach leaves untouched is carved along the medial axis,
// the inner region's boundary is cut once and the inner region cleared with
// rings (by the clearing tool when there is one). Stateless: calls may run
// at the same time.

#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

#include "toolpath/engine/ContourParam.h"

#include <array>
#include <cstdint>
#include <vector>

class ToolPathPlanner
{
public:
    struct LayerOptions
    {
        double included_angle = 90; // degrees
        double start_depth = 0;     // depth of the top of layer 0
        double layer_step = 1;
        double depth_limit = 1e6; // not finite: no limit
        double radius_offset = 0;
        double tolerance = 1e-6;
    };

    struct LayerToolpath
    {
        std::vector<std::array<float, 3>> points; // z = -depth
        int32_t param_index = -1;                 // the record whose tool cuts it
        int64_t id = 0;                           // creation order within one call
        uint64_t group = 0;
        uint64_t layer_index = 0;
        bool closed = false; // the first vertex is repeated at the end
    };

    struct Layer
    {
        uint64_t index = 0;
        double top_depth = 0;
        double bottom_depth = 0;
        // The whole outline, or the band and then the inner region.
        std::vector<Clipper2Lib::PathsD> regions;
        std::vector<LayerToolpath> toolpaths; // in cutting order
    };

    struct Options
    {
        double node_merge_tolerance = 0.08;
        double direction_radius_tolerance = 0.02;
        double ordering_distance_tolerance = 5.0;
    };

    struct MachiningChain
    {
        std::vector<segment_voronoi::MedialPoint> points;
        uint64_t component = 0;
        bool closed = false;
    };

    // The layers of one outline group, shallowest first. Throws
    // std::invalid_argument for layer options that cannot end (see the
    // definition), and passes on the medial axis's and the chains' errors.
    static std::vector<Layer> generateLayerToolpaths(const Clipper2Lib::PathsD& contours,
                                                     const LayerOptions& layerOptions,
                                                     const std::vector<ContourParam>& params,
                                                     const segment_voronoi::Options& medialOptions,
                                                     const Options& chainOptions);

    // Medial polylines joined at shared ends into chains, split at junctions,
    // open chains turned to start at their narrow end, in cutting order.
    static std::vector<MachiningChain>
    buildMachiningChains(const std::vector<segment_voronoi::MedialPolyline>& polylines,
                         const Options& options);

    // Clearing rings of the layer's inner region appended to its toolpaths:
    // the clearing tool's first, then the V-bit's over what that tool cannot
    // reach. A V-bit spaces its rings by its step-over of its diameter,
    // never wider than half of its tip plus coneWidthPerLayer (the width its
    // cone cuts one layer step deep). Throws std::invalid_argument without a
    // V-bit record or when a tool's rings would not advance.
    static void generateInnerContourLayer(Layer& layer, const std::vector<ContourParam>& params,
                                          int32_t vbitIndex, int32_t clearIndex, int32_t firstRing,
                                          int32_t layerIndex, int32_t& nextId);
    static void generateInnerContourLayer(Layer& layer, const std::vector<ContourParam>& params,
                                          int32_t vbitIndex, int32_t clearIndex, int32_t firstRing,
                                          int32_t layerIndex, int32_t& nextId,
                                          double coneWidthPerLayer);
};

// The medial axis clipped to the layer's first region, with the depth its
// deepest point reaches (the layer's bottom when nothing is left).
std::vector<segment_voronoi::MedialPolyline> createFirtBandVoronoiMedialAxis(
    const ToolPathPlanner::Layer& layer, const ToolPathPlanner::LayerOptions& layerOptions,
    const std::vector<segment_voronoi::MedialPolyline>& medialAxis, double& reachedDepth);
