#include "ui/design/WorkSidePlacement.h"

namespace WorkSidePlacement {

QString sideName(int side)
{
    switch (side) {
    case Top:
        return QStringLiteral("TOP");
    case Bottom:
        return QStringLiteral("BOTTOM");
    case Front:
        return QStringLiteral("FRONT");
    case Back:
        return QStringLiteral("BACK");
    default:
        return QString();
    }
}

Placement placementFor(int side, int requestedOrigin, bool rotary, float length, float width,
                       float height)
{
    const float halfL = length / 2.0f;
    const float halfW = width / 2.0f;
    const float halfH = height / 2.0f;
    Placement placement;
    if (rotary) {
        // By side id: TOP 11, BOTTOM 13, FRONT 12, BACK 14.
        static const int rotaryStored[] = {11, 13, 12, 14};
        placement.storedOrigin = side >= Top && side <= Back ? rotaryStored[side] : 11;
        placement.centre = glm::vec3(-halfL, 0.0f, 0.0f);
        return placement;
    }
    int point = requestedOrigin;
    if (point >= 5 && point <= 9)
        point -= 5;
    if (point < 0 || point > 4)
        point = 0;
    // The five points of the top face seen from above (x, y signs); the
    // bottom face is the top face turned over about the Y axis, so left and
    // right swap.
    static const float xSign[] = {-1.0f, 1.0f, 0.0f, -1.0f, 1.0f};
    static const float ySign[] = {-1.0f, -1.0f, 0.0f, 1.0f, 1.0f};
    if (side == Bottom) {
        placement.storedOrigin = point + 5;
        placement.centre = glm::vec3(-xSign[point] * halfL, ySign[point] * halfW, -halfH);
    } else {
        placement.storedOrigin = point;
        placement.centre = glm::vec3(xSign[point] * halfL, ySign[point] * halfW, halfH);
    }
    return placement;
}

} // namespace WorkSidePlacement
