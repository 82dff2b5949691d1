/*
 * Reads depths off face boxes and writes them to a Depth. Each measure maps every box to one
 * number, collapse() reduces these to a shared value or a mark, and the write helpers skip
 * kNoValue so that the field keeps its content.
 */
#include "ui/design/FaceDepthMeasures.h"

#include "model/Depth.h"
#include "model/DepthMarks.h"

#include <algorithm>
#include <functional>

namespace FaceDepth {

namespace {

std::vector<double> perFace(const std::vector<glm::AABB>& boxes,
                            const std::function<double(const glm::AABB&)>& value)
{
    std::vector<double> values;
    values.reserve(boxes.size());
    for (const glm::AABB& box : boxes)
        values.push_back(value(box));
    return values;
}

double bottomDepth(const glm::AABB& box)
{
    // Depth counts downwards, hence the sign: a box from Z = -12 to Z = -3 has bottom depth 12 and
    // top depth 3.
    return -static_cast<double>(box.min.z);
}

double topDepth(const glm::AABB& box)
{
    return -static_cast<double>(box.max.z);
}

void writeStart(Depth& depth, double value)
{
    if (value != kNoValue)
        depth.setStartDepth(value);
}

void writeEnd(Depth& depth, double value)
{
    if (value != kNoValue)
        depth.setEndDepth(value);
}

} // namespace

double collapse(const std::vector<double>& values, double severalMark)
{
    if (values.empty())
        return kNoValue;
    const double first = values.front();
    // Compared without tolerance: {12, 12} gives 12, {12, 12.001} gives the mark.
    const bool allEqual =
        std::all_of(values.begin(), values.end(), [first](double v) { return v == first; });
    return allEqual ? first : severalMark;
}

double lowestDepth(const std::vector<glm::AABB>& boxes)
{
    // Bottoms at 12 and 5 give kDepthNotSet, not the deeper 12.
    return collapse(perFace(boxes, bottomDepth), kDepthNotSet);
}

void threadDepths(const std::vector<glm::AABB>& boxes, Depth& depth)
{
    if (boxes.empty())
        return;
    writeStart(depth, collapse(perFace(boxes, topDepth), kDepthNotSet));
    writeEnd(depth, collapse(perFace(boxes, bottomDepth), kDepthNotSet));
}

void chamferDepths(const std::vector<glm::AABB>& boxes, Depth& depth, bool alreadyChamfer)
{
    if (boxes.empty())
        return;
    writeStart(depth, collapse(perFace(boxes, bottomDepth), kDepthNotSet));
    // Without an existing chamfer only the start is measured and the end depth keeps its value.
    if (!alreadyChamfer)
        return;
    // The height in single precision, as the boxes hold it.
    auto height = [](const glm::AABB& box) { return static_cast<double>(box.max.z - box.min.z); };
    writeEnd(depth, collapse(perFace(boxes, height), kChamferEndDepthNotSet));
}

} // namespace FaceDepth
