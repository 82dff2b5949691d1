#pragma once
// The toolpath preview of a height-map result path and its machining time,
// shared by the relief generators: the line list the preview mesh draws
// (which the G-code writers read back as the toolpath) and a distance-over-
// feed time estimate.
//
// A result vertex with w > 0.5 is a link vertex: the tool leaves the
// material after it. Every other w (0.0, 0.1, not a number) is cutting.

#include "toolpath/engine/ContourParam.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class Mesh;
class Scene;

namespace ReliefPreview {

// The line list of a path: entries in pairs, one segment each; `sources`
// names the path vertex each entry stands for, so callers can carry any
// per-vertex list of the engine along (entry k takes vertex sources[k]'s).
struct Segments
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> colours;
    std::vector<std::size_t> sources;
};

// One segment per step i -> i + 1, coloured `link` when it starts at a link
// vertex and `cut` otherwise. A step from a link vertex to a vertex with w
// exactly 0.0 becomes three segments of the link colour: a zero-length one
// at i, the link i -> i + 1 and a zero-length one at i + 1. A path of fewer
// than two vertices gives no entries.
Segments buildSegments(const std::vector<glm::vec4>& path, const glm::vec3& link,
                       const glm::vec3& cut);

// A per-vertex list carried to the entries; throws std::invalid_argument
// naming `what` when the list does not hold one value per path vertex.
template <typename T>
std::vector<T> perEntry(const std::vector<T>& perVertex, const Segments& segments,
                        std::size_t pathLength, const char* what)
{
    if (perVertex.size() != pathLength)
        throw std::invalid_argument(std::string("The toolpath's ") + what +
                                    " list does not hold one value per vertex.");
    std::vector<T> out;
    out.reserve(segments.sources.size());
    for (std::size_t k : segments.sources)
        out.push_back(perVertex[k]);
    return out;
}

// 1 on the first entry, 0 on every other.
std::vector<int32_t> startFlags(const Segments& segments);

// The highest speed (mm/min) the machine reaches at a vertex, or 0 for no
// limit there; an empty function limits nothing.
using SpeedCap = std::function<double(const glm::vec4& vertex)>;

// Seconds to machine `path` with the record's feeds: the approach from the
// start height, every cutting run at the feed, and every link as retract,
// traverse, descent to two step-downs above the entry and plunge. Each term
// is a length over a speed times 60; a speed that is zero, negative or not
// finite (after the cap) makes its term add nothing, as does a term that is
// not finite. Fewer than two vertices: 0.
double estimatedSeconds(const std::vector<glm::vec4>& path, const ContourParam& param,
                        const SpeedCap& cap = {});

// A new "gcode_polyline" preview mesh (kind toolpath) of the segments,
// under the scene's active coordinate system or at the scene root without
// one; the scene owns it. Null, and nothing added, when there are no
// entries. CPU data only: no GL context is needed.
Mesh* publish(Scene& scene, const Segments& segments);

} // namespace ReliefPreview
