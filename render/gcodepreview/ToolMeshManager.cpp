/*
 * Keeps one solid and one pose per tool number in two separate tables, and draws a solid where
 * both are known or where the caller supplies the pose. Either build function starts by clearing
 * both tables, so poses have to be set again after it. A build turns a tool into a profile, lets
 * ToolMesh revolve it and hands the result to store(), which colours it and takes ownership. A
 * tool whose mesh fails or comes out empty is left out without stopping the rest.
 */
#include "render/gcodepreview/ToolMeshManager.h"

#include "render/gcodepreview/PreviewCnc.h"

#include "cutsim/CNC.h"
#include "geometry/MathConstants.h"

#include <cmath>
#include <iostream>
#include <stdexcept>

namespace Controller {

// Three cosines 120 degrees apart give the channels, each within 0 to 1. Tool 3 has hue 412.5 -
// 360 = 52.5, so its red is about 0.80.
glm::vec3 toolColorFor(std::int32_t number)
{
    const double hue = std::fmod(static_cast<double>(number) * 137.5, 360.0);
    const auto channel = [hue](double shift) {
        return static_cast<float>(0.5 + 0.5 * std::cos((hue + shift) * Math::kRadPerDeg));
    };
    return {channel(0.0), channel(120.0), channel(240.0)};
}

ToolMeshManager::~ToolMeshManager()
{
    clear();
}

void ToolMeshManager::clear()
{
    meshes.clear();
    poses.clear();
}

void ToolMeshManager::releaseGL()
{
    for (auto& [number, mesh] : meshes)
        mesh->releaseGL();
}

void ToolMeshManager::store(std::int32_t number, std::unique_ptr<ToolMesh> mesh)
{
    // The mesh must not be null, as it is coloured before it moves into the table.
    mesh->setColor(toolColorFor(number));
    meshes[number] = std::move(mesh);
}

void ToolMeshManager::createFromParsedCNC(const cutsim::CNC& program)
{
    clear();
    for (const cutsim::CNCToolInfo& tool : program.tools) {
        const std::int32_t n = tool.number;
        if (n <= 0)
            continue;
        if (tool.profileRadii.empty() || tool.profileHeights.empty()) {
            std::cerr << "Tool " << n << " has no profile data, skipping" << std::endl;
            continue;
        }
        auto mesh = std::make_unique<ToolMesh>();
        bool built = true;
        // A bad profile throws; catching it inside the loop costs this tool only.
        try {
            mesh->createFromToolInfo(tool, 48);
        } catch (const std::invalid_argument&) {
            built = false;
        }
        if (built && mesh->vertexCount() > 0) {
            store(n, std::move(mesh));
            std::cout << "Created tool mesh for tool #" << n << std::endl;
        } else {
            std::cerr << "Failed to create tool mesh for tool #" << n << std::endl;
        }
    }
    std::cout << "Created " << meshes.size() << " tool meshes from parsed CNC" << std::endl;
}

void ToolMeshManager::createFromCNC(const CNC& program)
{
    clear();
    for (const auto& [key, tool] : program.tools) {
        cutsim::CNCToolInfo info;
        info.number = tool.number;
        info.diameter = 0.0f;
        const float L = tool.length;
        // Type 0 gets a rounded tip: 17 points climb a quarter circle from (0, 0) to about (r, r),
        // then the side runs up to L and closes on the axis. With r = 3, k = 8 gives radius 2.12
        // and height 0.88.
        if (tool.type == 0) {
            const float r = tool.r1;
            for (int k = 0; k <= 16; ++k) {
                const float theta = static_cast<float>(k) * 0.0625f * Math::kPiTo5PlacesF * 0.5f;
                info.profileRadii.push_back(r * std::sin(theta));
                info.profileHeights.push_back(r * (1.0f - std::cos(theta)));
            }
            info.profileRadii.insert(info.profileRadii.end(), {r, 0.0f});
            info.profileHeights.insert(info.profileHeights.end(), {L, L});
        } else if (tool.type == 2) {
            // A tip radius of zero or less becomes 0.1, so the end keeps some width before the
            // side slopes to r2 at height L.
            const float tip = tool.r1 > 0.0f ? tool.r1 : 0.1f;
            info.profileRadii = {0.0f, tip, tool.r2, 0.0f};
            info.profileHeights = {0.0f, 0.0f, L, L};
        } else {
            info.profileRadii = {0.0f, tool.r1, tool.r1, 0.0f};
            info.profileHeights = {0.0f, 0.0f, L, L};
        }
        auto mesh = std::make_unique<ToolMesh>();
        try {
            mesh->createFromToolInfo(info, 48);
        } catch (const std::invalid_argument&) {
            continue;
        }
        if (mesh->vertexCount() > 0)
            store(tool.number, std::move(mesh));
    }
    std::cout << "Created " << meshes.size() << " tool meshes" << std::endl;
}

void ToolMeshManager::drawAll(const glm::mat4& view, const glm::mat4& projection)
{
    if (!visible)
        return;
    for (auto& [number, mesh] : meshes) {
        // A mesh without a pose is skipped, so clearToolPositions() hides the cutters here but not
        // in drawTool().
        const auto pose = poses.find(number);
        if (pose != poses.end())
            mesh->draw(view, projection, pose->second.position, pose->second.angle);
    }
}

void ToolMeshManager::drawTool(int toolNumber, const glm::mat4& view, const glm::mat4& projection,
                               const glm::vec3& position, float angleDegrees)
{
    if (!visible)
        return;
    const auto found = meshes.find(toolNumber);
    if (found != meshes.end())
        found->second->draw(view, projection, position, angleDegrees);
}

void ToolMeshManager::setToolPosition(int toolNumber, const glm::vec3& position, float angleDegrees)
{
    poses[toolNumber] = {position, angleDegrees};
}

} // namespace Controller
