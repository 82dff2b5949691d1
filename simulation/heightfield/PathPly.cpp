/*
 * Formats point sets as ASCII PLY text and supplies small helpers for thinning and distances. Each
 * writer hands writeCloud a callback that prints its rows; the whole text is built in memory
 * before the file is opened. Thinning relies on a text key per grid cell, and both distance
 * functions project the point onto the segment and clamp the result to its ends.
 */
#include "simulation/heightfield/PathPly.h"

#include "geometry/MathConstants.h"
#include "geometry/SafeFileWrite.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <iostream>
#include <locale>
#include <sstream>
#include <unordered_set>

namespace {

// The header and one line per point of `rows`, each a triple of numbers
// written in the stream's default form (6 significant digits).
template <typename Rows>
bool writeCloud(const std::string& path, std::size_t count, const Rows& rows)
{
    std::ostringstream text;
    // Without this a global locale could group digits, turning a vertex count of 12000 into
    // 12,000. The count must also equal the number of rows the callback prints.
    text.imbue(std::locale::classic());
    text << "ply\nformat ascii 1.0\nelement vertex " << count
         << "\nproperty float x\nproperty float y\nproperty float z\nend_header\n";
    rows(text);
    const std::string content = text.str();

    Utility::SafeFileWrite file(path);
    if (!file.open()) {
        std::cerr << "Failed to open file: " << path << "\n";
        return false;
    }
    // The commit runs only after a complete write.
    if (!file.write(content.data(), content.size()) || !file.commit()) {
        std::cerr << file.errorText() << "\n";
        return false;
    }
    std::cout << "PLY file written successfully: " << path << "\n";
    return true;
}

} // namespace

bool writePLY(const std::string& path, const std::vector<PathVertex>& vertices)
{
    return writeCloud(path, vertices.size(), [&](std::ostream& out) {
        for (const PathVertex& v : vertices)
            out << v.x << " " << v.y << " " << v.z << "\n";
    });
}

bool writeCylinderPLY(const std::string& path, const std::vector<PathVertex>& vertices)
{
    return writeCloud(path, vertices.size(), [&](std::ostream& out) {
        for (const PathVertex& v : vertices) {
            // The angle runs from +z towards +y and is moved into 0 to 2 pi: y = -1, z = 0 gives
            // -pi/2, then 3 pi/2, so u is 15.
            float a = std::atan2(static_cast<float>(v.y), static_cast<float>(v.z));
            if (a < 0.0f)
                a += Math::kTwoPiF;
            const float u = 20.0f * a / Math::kTwoPiF;
            const float r = static_cast<float>(std::sqrt(v.y * v.y + v.z * v.z));
            out << static_cast<float>(v.x) << " " << u << " " << r << "\n";
        }
    });
}

bool writeCenterPly(const std::string& path, const std::vector<glm::vec3>& points)
{
    return writeCloud(path, points.size(), [&](std::ostream& out) {
        for (const glm::vec3& p : points)
            out << p.x << " " << p.y << " " << p.z << "\n";
    });
}

std::string getGridIndex(const glm::vec3& p)
{
    // A point (0.12, 0, 0.26) gives "2,0,5". The commas keep 1,23 apart from 12,3.
    return std::to_string(static_cast<int>(p.x / 0.05f)) + "," +
           std::to_string(static_cast<int>(p.y / 0.05f)) + "," +
           std::to_string(static_cast<int>(p.z / 0.05f));
}

std::vector<glm::vec3> downsamplePoints(const std::vector<PathVertex>& path)
{
    std::unordered_set<std::string> seen;
    std::vector<glm::vec3> kept;
    for (const PathVertex& v : path) {
        const glm::vec3 p(static_cast<float>(v.x), static_cast<float>(v.y),
                          static_cast<float>(v.z));
        // The insertion succeeds only for a new key, so a path that returns to a cell later adds
        // nothing.
        if (seen.insert(getGridIndex(p)).second)
            kept.push_back(p);
    }
    return kept;
}

float distancePointToSegment(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 d = b - a;
    const float lengthSq = glm::dot(d, d);
    // Below a length of about 0.001 the segment counts as the point a, which avoids dividing by
    // almost zero.
    if (lengthSq < 1e-6f)
        return std::hypot(p.x - a.x, p.y - a.y);
    // For a = (0,0), b = (10,0) and p = (12,3), t is 1.2 and clamps to 1, so the distance is
    // measured from b.
    const float t = std::fmin(std::fmax(glm::dot(p - a, d) / lengthSq, 0.0f), 1.0f);
    const glm::vec2 q = a + t * d;
    return std::hypot(p.x - q.x, p.y - q.y);
}

float distancePointToSegment3D(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = b - a;
    const float lengthSq = glm::dot(d, d);
    // Only an exactly zero length is treated as a point here.
    if (lengthSq == 0.0f)
        return std::hypot(p.x - a.x, p.y - a.y, p.z - a.z);
    const float t = std::fmin(std::fmax(glm::dot(p - a, d) / lengthSq, 0.0f), 1.0f);
    const glm::vec3 q = a + t * d;
    return std::hypot(p.x - q.x, p.y - q.y, p.z - q.z);
}
