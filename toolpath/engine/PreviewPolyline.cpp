/*
 * Turns path vertices into coloured line segments and reads colour texts. collapseRepeatedRapids
 * first thins out the rapids, then buildPreviewPolyline walks neighbouring vertices and pushes
 * points in twos, one pair per segment, with a colour for every point.
 */
#include "toolpath/engine/PreviewPolyline.h"

#include <QColor>
#include <QString>

namespace OffsetEngine {

namespace {

const glm::vec3 kRed(1.0f, 0.0f, 0.0f);
const glm::vec3 kBlue(0.0f, 0.0f, 1.0f);
const glm::vec3 kCyan(0.0f, 1.0f, 1.0f);

glm::vec3 point(const PathVertex& v)
{
    return glm::vec3(static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
}

} // namespace

std::vector<PathVertex> collapseRepeatedRapids(const std::vector<PathVertex>& vertices,
                                               bool anyPlace)
{
    std::vector<PathVertex> kept;
    kept.reserve(vertices.size());
    for (const PathVertex& v : vertices) {
        // The comparison is with the last kept vertex, and coordinates must match exactly, without
        // tolerance.
        const bool repeat =
            !kept.empty() && v.moveKind == PathVertex::kRapid &&
            kept.back().moveKind == PathVertex::kRapid &&
            (anyPlace || (v.x == kept.back().x && v.y == kept.back().y && v.z == kept.back().z));
        if (repeat)
            kept.back() = v;
        else
            kept.push_back(v);
    }
    return kept;
}

PreviewPolyline buildPreviewPolyline(const std::vector<PathVertex>& v, bool oldest)
{
    PreviewPolyline out;
    // Written as a + 1 < size so that an empty list does not wrap the unsigned size; fewer than
    // two vertices give no segments.
    for (size_t a = 0; a + 1 < v.size(); ++a) {
        const PathVertex& from = v[a];
        const PathVertex& to = v[a + 1];
        const bool cut = to.moveKind == PathVertex::kCut;
        const glm::vec3 colour = cut ? (oldest ? kCyan : kBlue) : kRed;
        auto add = [&](const PathVertex& p, int32_t marker) {
            out.points.push_back(point(p));
            out.colours.push_back(colour);
            if (!oldest)
                out.markers.push_back(marker);
        };
        add(from, a == 0 ? 1 : 0);
        const bool leavesCut = from.moveKind == PathVertex::kCut;
        const bool toRamp = to.moveKind == PathVertex::kRamp;
        const bool toRapid = to.moveKind == PathVertex::kRapid;
        // With the points pushed before and after, a cut at A followed by a ramp to B gives the
        // pairs A-A, A-B and B-B; the four points added here carry marker 1.
        if (leavesCut && (toRapid || (toRamp && !oldest))) {
            const int32_t marker = toRamp ? 1 : 0;
            add(from, marker);
            add(from, marker);
            add(to, marker);
            add(to, marker);
        }
        add(to, 0);
    }
    return out;
}

glm::vec3 colorHexToVec3(const char* text)
{
    QString name = QString::fromLatin1(text != nullptr ? text : "").trimmed();
    // The prefix also turns a colour name such as "red" into "#red", which is invalid and so gives
    // white.
    if (!name.startsWith(QLatin1Char('#')))
        name.prepend(QLatin1Char('#'));
    QColor colour;
    colour.setNamedColor(name);
    if (!colour.isValid())
        return glm::vec3(1.0f);
    return glm::vec3(static_cast<float>(colour.redF()), static_cast<float>(colour.greenF()),
                     static_cast<float>(colour.blueF()));
}

} // namespace OffsetEngine
