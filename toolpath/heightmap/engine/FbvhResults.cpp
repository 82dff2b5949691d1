// Read-back of the engine's results and its text log.
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/SafeFileWrite.h"

#include <iostream>
#include <utility>

namespace fbvh {

std::vector<glm::vec4> FBVH::getPathVertex() const
{
    return pathVertex;
}

std::vector<glm::vec3> FBVH::getRayPathVertex() const
{
    return rayPathVertex;
}

std::vector<int> FBVH::getPathFlags() const
{
    return pathFlags;
}

std::vector<unsigned> FBVH::getPathZFlags() const
{
    return pathZFlags;
}

std::vector<double> FBVH::getSpeeds() const
{
    return speeds;
}

glm::AABB FBVH::getRemainBox() const
{
    return remainBox;
}

void FBVH::setPathVertexList(std::vector<PathVertex> list)
{
    savedPathVertices = std::move(list);
}

void FBVH::writelog(const std::string& path, const std::string& text)
{
    // Written whole to a temporary file and renamed into place, so a failed
    // write leaves no half-written log and keeps an older one.
    const std::string content = "writelog\n" + text + "\n";
    std::string error;
    if (!Utility::writeFileReplacing(path, content.data(), content.size(), error)) {
        std::cerr << "Failed to open file: " << path << std::endl;
        return;
    }
    std::cout << "PLY file written successfully: " << path << std::endl;
}

} // namespace fbvh
