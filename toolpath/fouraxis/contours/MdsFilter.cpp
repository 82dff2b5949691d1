/*
 * Sorts a layer's segments into kept and dropped by length, through one template that both public
 * overloads call with their own planner's minimum. The first pass measures every segment and notes
 * which contours own a long one. The second pass needs those flags complete, because a long
 * segment may come after the short ones of its contour in the input.
 */
#include "toolpath/fouraxis/contours/MdsFilter.h"

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"

#include <glm/geometric.hpp>

#include <stdexcept>

namespace FourAxisContours {

namespace {

// Adds up the atoms' straight start-to-end distances, so a gap between two atoms adds nothing. The
// contour index is used unchecked; filterShort tests it before calling.
template <typename Segment>
float filterSegmentLength(const Segment& segment, const LayerAtoms& layer)
{
    const std::vector<ContourAtom>& contour = layer.contours[std::size_t(segment.contour)];
    float length = 0.0f;
    for (const std::int32_t i : segment.atoms)
        length +=
            glm::length(contour[std::size_t(i)].endPoint - contour[std::size_t(i)].startPoint);
    return length;
}

template <typename Segment>
void filterShort(BasicMdsFilterResult<Segment>& result, LayerAtoms& layer,
                 const std::vector<Segment>& segments, float minimum)
{
    result = {};
    std::vector<bool> hasLong(layer.contours.size(), false);
    std::vector<float> lengths;
    lengths.reserve(segments.size());
    for (const Segment& segment : segments) {
        if (segment.contour < 0 || std::size_t(segment.contour) >= layer.contours.size())
            throw std::runtime_error("MDS segment references an invalid contour");
        lengths.push_back(filterSegmentLength(segment, layer));
        if (minimum > 0.0f && lengths.back() > minimum + 1e-6f)
            hasLong[std::size_t(segment.contour)] = true;
    }
    result.kept.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const Segment& segment = segments[i];
        // A length within 1e-6 of the minimum counts as neither long nor short. With a minimum of
        // 5, a contour with lengths 8 and 3 loses the 3, while one with 5 and 3 keeps both. A
        // minimum of zero or less drops nothing.
        if (minimum > 0.0f && minimum > lengths[i] + 1e-6f &&
            hasLong[std::size_t(segment.contour)]) {
            ++result.droppedCount;
            result.droppedLength += lengths[i];
            for (const std::int32_t a : segment.atoms)
                layer.contours[std::size_t(segment.contour)][std::size_t(a)].filteredShort = true;
        } else {
            result.kept.push_back(segment);
        }
    }
}

} // namespace

void FilterShortMdsSegments(MdsFilterResult& result, LayerAtoms& layer,
                            const std::vector<MdsSegment>& segments, const MiddlePlanner& planner)
{
    filterShort(result, layer, segments, planner.Parameters().min_mds_segment_length_mm);
}

void FilterShortMdsSegments(MdsFilterResult& result, FourAxisContours::LayerAtoms& layer,
                            const std::vector<MdsSegment>& segments, const FinishPlanner& planner)
{
    filterShort(result, layer, segments, planner.Parameters().min_mds_segment_length_mm);
}

} // namespace FourAxisContours
