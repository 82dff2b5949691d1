// The cutter and its assembly as meshes, built from the tool fields of a
// status only: no lock, no state, any thread.
#include "geometry/MathConstants.h"
#include "geometry/ToolGeometry.h"
#include "simulation/CollisionRegions.h"
#include "simulation/MillingTridexel.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace tridexel {

namespace {

// Steps of 10 degrees around the cutter and 7.5 around the assembly; a full quarter-circle ball
// profile gets rings 5 degrees apart.
constexpr int kToolSegments = 36;
constexpr int kAssemblySegments = 48;
constexpr int kBallRings = 18;

// The kinds are 0 for a straight flat tool, 1 for a straight one with a round tip, 2 for a tapered
// one with a round tip and 3 for a tapered one without. Variant 2 occurs only with kind 2 and
// moves the height where toolSurface ends the round tip.
ToolGeometry statusToolGeometry(const MillingTridexel::Status& status)
{
    ToolGeometry g;
    if (status.toolTapered) {
        g.kind = status.toolRoundTip ? 2 : 3;
        g.variant = status.toolRoundTip && status.toolAngleFromCornerRadius ? 2 : 1;
        g.tipDiameter = status.tipDiameter;
        g.taperHalfAngle = status.toolAngle;
    } else {
        g.kind = status.toolRoundTip ? 1 : 0;
        g.variant = 1;
        g.tipDiameter = status.toolDiameter;
        g.taperHalfAngle = 0.0;
    }
    g.shankDiameter = status.toolDiameter;
    // Both lengths are the flute length, so this mesh stops where the shank profile of
    // toolAssemblySurface begins.
    g.overallLength = status.fluteLength;
    g.cuttingLength = status.fluteLength;
    return g;
}

glm::vec3 normalisedOrZero(const glm::dvec3& v)
{
    const double length = glm::length(v);
    return length > 0.0 ? glm::vec3(v / length) : glm::vec3(0.0f);
}

// A centre vertex and a ring at height h facing down (bottom) or up.
void addCap(SurfaceMesh& mesh, double h, double radius, int segments, bool top)
{
    const glm::vec3 normal(0.0f, 0.0f, top ? 1.0f : -1.0f);
    // Taken before the push, so ring vertex i sits at centre + 1 + i. The cap has vertices of its
    // own because its normals differ from those of the wall it meets.
    const auto centre = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({glm::vec3(0.0f, 0.0f, static_cast<float>(h)), normal});
    for (int i = 0; i < segments; ++i) {
        const double phi = 2.0 * Math::kPi * i / segments;
        mesh.vertices.push_back(
            {glm::vec3(glm::dvec3(radius * std::cos(phi), radius * std::sin(phi), h)), normal});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = centre + 1 + static_cast<std::uint32_t>(i);
        // The modulo closes the ring: with 36 segments, i = 35 leads back to the first ring
        // vertex.
        const std::uint32_t b = centre + 1 + static_cast<std::uint32_t>((i + 1) % segments);
        if (top) {
            mesh.indices.insert(mesh.indices.end(), {centre, a, b});
        } else {
            // Swapped order keeps the bottom triangles counter-clockwise when seen from below.
            mesh.indices.insert(mesh.indices.end(), {centre, b, a});
        }
    }
}

// One profile of the assembly: flat along the profile, smooth around it.
SurfaceMesh revolveProfile(const std::vector<glm::dvec2>& profile)
{
    // Profile points are (height, radius), and there must be at least one, since the ends are read
    // for the caps.
    SurfaceMesh mesh;
    for (std::size_t p = 0; p + 1 < profile.size(); ++p) {
        const double h0 = profile[p].x;
        const double r0 = profile[p].y;
        const double h1 = profile[p + 1].x;
        const double r1 = profile[p + 1].y;
        const double d = std::hypot(h1 - h0, r1 - r0);
        // Drops segments without length, which would divide by zero below. This happens when the
        // shoulder is no longer than the flutes and the first two shank points coincide.
        if (!(d > 1e-10)) {
            continue;
        }
        for (int k = 0; k < kAssemblySegments; ++k) {
            const double phi0 = 2.0 * Math::kPi * k / kAssemblySegments;
            const double phi1 = 2.0 * Math::kPi * (k + 1) / kAssemblySegments;
            const auto n = static_cast<std::uint32_t>(mesh.vertices.size());
            const auto normal = [&](double phi) {
                // The profile direction turned by 90 degrees, pointing away from the material. A
                // vertical wall gives a purely radial normal; a step from radius 3 to 5 at one
                // height has d = 2 and z = (3 - 5) / 2 = -1, facing down.
                return glm::vec3(glm::dvec3((h1 - h0) / d * std::cos(phi),
                                            (h1 - h0) / d * std::sin(phi), (r0 - r1) / d));
            };
            const auto at = [](double r, double phi, double h) {
                return glm::vec3(glm::dvec3(r * std::cos(phi), r * std::sin(phi), h));
            };
            mesh.vertices.push_back({at(r0, phi0, h0), normal(phi0)});
            mesh.vertices.push_back({at(r0, phi1, h0), normal(phi1)});
            mesh.vertices.push_back({at(r1, phi0, h1), normal(phi0)});
            mesh.vertices.push_back({at(r1, phi1, h1), normal(phi1)});
            mesh.indices.insert(mesh.indices.end(), {n, n + 1, n + 2, n + 1, n + 3, n + 2});
        }
    }
    // An end on the axis is already closed and needs no cap.
    if (profile.front().y > 0.0) {
        addCap(mesh, profile.front().x, profile.front().y, kAssemblySegments, false);
    }
    if (profile.back().y > 0.0) {
        addCap(mesh, profile.back().x, profile.back().y, kAssemblySegments, true);
    }
    return mesh;
}

} // namespace

// Builds the cutter as stacked rings: first the heights where the outline bends, then one ring of
// vertices per height, then the walls between neighbouring rings and the end caps. An invalid tool
// gives an empty mesh.
SurfaceMesh MillingTridexel::toolSurface(const Status& status)
{
    SurfaceMesh mesh;
    if (!status.toolValid) {
        return mesh;
    }
    const ToolGeometry g = statusToolGeometry(status);
    ValidateToolGeometry(g);
    const double r = g.tipDiameter / 2.0;
    const double s = g.shankDiameter / 2.0;
    const double L = g.overallLength;
    const double a = Math::radiansOf(g.taperHalfAngle);
    const bool rounded = g.kind == 1 || g.kind == 2;
    const bool tapered = g.kind == 2 || g.kind == 3;
    // B is the height where the round tip ends. In the tapered case of variant 1 the ball meets
    // the cone tangentially: r = 2 and a = 30 degrees give B = (1 - 0.5) x 2 = 1.
    double B = 0.0;
    if (g.kind == 1 || (g.kind == 2 && g.variant == 2)) {
        B = r;
    } else if (g.kind == 2) {
        B = (1.0 - std::sin(a)) * r;
    }
    // The angle swept from the tip to B around the ball's centre. In the same example it is 60
    // degrees, and (1 - cos 60) x 2 is again 1.
    const double sweep = g.kind == 2 && g.variant == 1 ? Math::kPi / 2.0 - a : Math::kPi / 2.0;

    std::vector<double> heights{0.0};
    // Compares with the last height only, so heights must arrive in ascending order. Ball rings
    // above L are clamped to it and merge: with r = 5 and L = 3, rings 14 to 18 become one.
    const auto keep = [&](double h) {
        if (std::fabs(h - heights.back()) > 1e-9) {
            heights.push_back(h);
        }
    };
    if (rounded) {
        for (int i = 1; i <= kBallRings; ++i) {
            keep(std::min((1.0 - std::cos(i * sweep / kBallRings)) * r, L));
        }
    }
    if (tapered && a > 0.0) {
        const double q = B >= 0.0 && B <= L ? ToolRadiusAtHeight(g, B) : 0.0;
        // Puts a ring exactly where the cone reaches the shank radius, so no triangle spans the
        // bend. With q = 1, s = 3 and a 45-degree half angle it lies at B + 2. If B is above L,
        // the clamp gives L whatever q is.
        keep(std::min((s - q) / std::tan(a) + B, L));
    }
    keep(L);

    for (const double h : heights) {
        const double q = ToolRadiusAtHeight(g, h);
        for (int i = 0; i < kToolSegments; ++i) {
            const double phi = 2.0 * Math::kPi * i / kToolSegments;
            const glm::dvec3 position(q * std::cos(phi), q * std::sin(phi), h);
            glm::vec3 normal;
            // Ball normals point away from the centre at height r; the tolerance keeps the ring at
            // B itself on the ball.
            if (rounded && h < B + 1e-10) {
                normal = normalisedOrZero(position - glm::dvec3(0.0, 0.0, r));
            } else if (tapered && q < s - 1e-10) {
                // The radius grows with height, so the cone's normal tilts downwards,
                // perpendicular to the wall direction (tan a, 1).
                normal = normalisedOrZero(glm::dvec3(std::cos(phi), std::sin(phi), -std::tan(a)));
            } else {
                normal = glm::vec3(glm::dvec3(std::cos(phi), std::sin(phi), 0.0));
            }
            mesh.vertices.push_back({glm::vec3(position), normal});
        }
    }
    for (std::size_t ring = 0; ring + 1 < heights.size(); ++ring) {
        // Each ring holds kToolSegments vertices in height order, so ring k starts at k x
        // kToolSegments.
        const auto p0 = static_cast<std::uint32_t>(ring * kToolSegments);
        const auto c0 = static_cast<std::uint32_t>((ring + 1) * kToolSegments);
        for (std::uint32_t i = 0; i < kToolSegments; ++i) {
            const std::uint32_t j = (i + 1) % kToolSegments;
            mesh.indices.insert(mesh.indices.end(),
                                {p0 + i, p0 + j, c0 + i, p0 + j, c0 + j, c0 + i});
        }
    }
    const double bottom = ToolRadiusAtHeight(g, 0.0);
    if (bottom > 0.0) {
        addCap(mesh, 0.0, bottom, kToolSegments, false);
    }
    const double top = ToolRadiusAtHeight(g, L);
    if (top > 0.0) {
        addCap(mesh, L, top, kToolSegments, true);
    }
    return mesh;
}

// Stacks the parts upwards from the end of the flutes, each starting at the height where the one
// below ends. The result is empty for an invalid or non-mechanical tool or without a positive
// flute length.
ToolAssemblySurface MillingTridexel::toolAssemblySurface(const Status& status)
{
    ToolAssemblySurface out;
    if (!status.toolValid || !status.toolMechanical || !(status.fluteLength > 0.0f)) {
        return out;
    }
    const double R = status.toolDiameter / 2.0;
    // Without a shank diameter the shank is as wide as the cutter, and the step at J0 vanishes.
    const double H = status.shankDiameter > 0.0f ? status.shankDiameter / 2.0 : R;
    const double F = status.fluteLength;
    // A shoulder shorter than the flutes is raised to F, so the profile never runs back down.
    const double J0 = std::max(static_cast<double>(status.shoulderLength), F);
    const double J = J0 + kShankAboveShoulder;
    const double neck = J + kCollarHeight;
    const double cone = neck + kHolderNeckHeight;
    const double top = cone + kHolderConeHeight;
    out.shank = revolveProfile({{F, R}, {J0, R}, {J0, H}, {J, H}});
    out.collar = revolveProfile({{J, kCollarRadius}, {neck, kCollarRadius}});
    out.holder = revolveProfile({{neck, kHolderNeckRadius},
                                 {cone, kHolderNeckRadius},
                                 {top, kHolderTopRadius},
                                 {neck + kHolderHeight, kHolderTopRadius}});
    return out;
}

} // namespace tridexel
