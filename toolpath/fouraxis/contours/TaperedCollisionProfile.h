#pragma once
// The solid of a tapered finishing cutter (ball or flat tip, cone, shank) cut
// at a height limit, and that solid placed at one tool pose. Heights run from
// the tool point along the tool direction.

#include "toolpath/fouraxis/contours/AtomClearance.h"
#include "toolpath/fouraxis/contours/ContourAtom.h"

#include "geometry/ToolGeometry.h"

#include <glm/vec3.hpp>

#include <optional>

namespace FourAxisContours {

struct TaperedCollisionProfile
{
    float height_limit = 0.0f;
    float allowance = 0.0f; // taken off every radius in the tests
    bool ball = false;      // a tapered ball: its tip always turns tangentially into the cone
    double tipRadius = 0.0;
    double shankRadius = 0.0;
    double taperStartHeight = 0.0;
    double taperStartRadius = 0.0;
    double taperEndHeight = 0.0; // where the cone reaches the shank radius
    double topHeight = 0.0;      // the cone's end within the height limit
    double topRadius = 0.0;
    double sinAlpha = 0.0;
    double cosAlpha = 0.0;
    double tanAlpha = 0.0;
};

// The profile of a tapered collision tool (kind 2 or 3); none for any other.
std::optional<TaperedCollisionProfile>
BuildTaperedCollisionProfile(const ToolGeometry& collisionTool, float heightLimit, float allowance);

struct ProfileQuery
{
    const TaperedCollisionProfile* profile = nullptr;
    glm::vec3 axis{0.0f}; // unit; zero for a degenerate direction
    glm::vec3 toolPoint{0.0f};
    glm::vec3 endPoint{0.0f};
    glm::vec3 boxMin{0.0f};
    glm::vec3 boxMax{0.0f};
    glm::vec3 ballCentre{0.0f};
    float margin = 0.0f;
    bool hasAxis = false;
};

ProfileQuery MakeProfileQuery(const TaperedCollisionProfile& profile, const glm::vec3& toolPoint,
                              const glm::vec3& direction, float margin);

// The largest radius of the profile from the tool point up to height t.
double ProfileRadiusUpTo(const TaperedCollisionProfile& profile, double t);

bool ProfileFrustumHitsSegment(const ToolFrameSegment& segment, double z0, double z1, double r0,
                               double r1);

// True when the placed profile touches the edge; a degenerate direction
// counts as contact.
bool ProfileHitsSegment(const FourAxisContours::ContourAtom& edge, const ProfileQuery& query,
                        const glm::vec3& edgeMin, const glm::vec3& edgeMax);

} // namespace FourAxisContours
