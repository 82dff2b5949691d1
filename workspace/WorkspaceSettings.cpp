// The workspace's small settings: preview backend, ambient-occlusion
// parameters (clamped; fixed fallbacks without a pass) and the floor grid's
// boxes.
#include "workspace/Application.h"

#include "render/PostPassAO.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include <algorithm>

namespace {

// Upper bound first, then the lower one.
float clampSetting(float value, float low, float high)
{
    // With the bounds 2 and 96, a value of 120 becomes 96 in the inner step and 1 becomes 2 in the
    // outer one.
    return std::max(std::min(value, high), low);
}

} // namespace

void Application::setPreviewBackend(cutsim::PreviewBackend backend)
{
    // Without a visualizer the choice is dropped, not kept for later, and getPreviewBackend() goes
    // on answering TriDexel.
    if (dexelVisualizer)
        dexelVisualizer->SetBackend(backend);
}

cutsim::PreviewBackend Application::getPreviewBackend() const
{
    return dexelVisualizer ? dexelVisualizer->GetBackend() : cutsim::PreviewBackend::TriDexel;
}

bool Application::isDexelCutting() const
{
    return dexelVisualizer && dexelVisualizer->IsCutting();
}

bool Application::isDexelFinalResultComputing() const
{
    return dexelVisualizer && dexelVisualizer->IsFinalResultComputing();
}

float Application::getAORadiusPixels() const
{
    // The 24 stands in only while there is no pass; it lies inside the setter's range of 2 to 96,
    // so handing it back to the setter leaves it unchanged.
    return aoPass ? aoPass->radiusPixels : 24.0f;
}

void Application::setAORadiusPixels(float value)
{
    if (aoPass)
        aoPass->radiusPixels = clampSetting(value, 2.0f, 96.0f);
}

float Application::getAOBiasRatio() const
{
    return aoPass ? aoPass->biasRatio : 0.01f;
}

void Application::setAOBiasRatio(float value)
{
    if (aoPass)
        aoPass->biasRatio = clampSetting(value, 0.001f, 0.1f);
}

float Application::getAOPower() const
{
    return aoPass ? aoPass->aoPower : 1.0f;
}

void Application::setAOPower(float value)
{
    if (aoPass)
        aoPass->aoPower = clampSetting(value, 0.25f, 4.0f);
}

float Application::getAOStrength() const
{
    return aoPass ? aoPass->aoStrength : 0.65f;
}

void Application::setAOStrength(float value)
{
    if (aoPass)
        aoPass->aoStrength = clampSetting(value, 0.0f, 1.0f);
}

int Application::getAODebugView() const
{
    return aoPass ? aoPass->debugView : 0;
}

void Application::setAODebugView(int value)
{
    // Whole numbers from 0 to 4 pass; 7 becomes 4 and -1 becomes 0, which is also the getter's
    // answer without a pass.
    if (aoPass)
        aoPass->debugView = std::max(std::min(value, 4), 0);
}

glm::AABB Application::getGridSize()
{
    // Looked up by name on each call, so the box follows a replaced scene; with no scene or no
    // grid the result is a default box.
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    return grid ? grid->getWorldBounds() : glm::AABB();
}

glm::AABB Application::getGtidBondBox()
{
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!grid)
        return glm::AABB();
    // The returned value is dropped here: the box handed back is the worldBounds member as it
    // stands after this call, so the order matters.
    grid->getWorldBounds();
    return grid->worldBounds;
}
